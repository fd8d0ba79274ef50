// Pending: the settings file (listed in docs/PENDING.md).
#include "resources/settings_file.h"

ConfigRecord configRecord{};

int ReadConfig(int) { return 0; }
int WriteConfig(int) { return 0; }
int GetOption(int page, int item) { return configRecord.options[page * 10 + item]; }
