#pragma once
// Symbols of the host framework library that plug-ins and the launcher may use.
#if defined(VOLHOST_BUILDING)
#define VOLHOST_API __attribute__((visibility("default")))
#else
#define VOLHOST_API __attribute__((visibility("default")))
#endif
