#pragma once
// Symbols that the host's libraries (interfaces, SQL layer, runtime) export to plug-ins, the
// launcher and the tests; everything else stays hidden.
#define VOLHOST_API __attribute__((visibility("default")))
