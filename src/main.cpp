// The game takes no command line and no environment variable of its own.
#include "core/startup.h"

int main() { return GameMain(nullptr) == -1 ? -1 : 0; }
