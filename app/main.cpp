// volhost: creates ledgers, runs plug-in modules on them, lists, prints and posts vouchers.
#include "Cli.h"

int main(int argc, char** argv) { return volhost::RunCommandLine(argc, argv); }
