// The statement texts are constants of Statements.h; this unit gives the library a body.
#include "data/Statements.h"
