// A library that a host can load but that exports no StartPlug.
extern "C" __attribute__((visibility("default"))) int NotTheEntry() { return 0; }
