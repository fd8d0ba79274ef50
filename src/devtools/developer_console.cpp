// The developer console with its map overview editor and edit palette, and
// the cheat keys. Both entries are switched off: they return at once, so the
// developer flags and edit values keep their initial values in play.
#include "devtools/devtools.h"

void RunMapEditor() {}

void HandleDebugCheatKeys() {}
