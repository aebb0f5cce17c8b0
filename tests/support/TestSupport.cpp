// Shared test fixtures live in this folder; see TestSupport.h.
#include "support/TestSupport.h"
