// The asset groups the boot screens load: the language's text tables with the
// music loop table, and every sound effect.
#include "frontend/frontend.h"
#include "resources/resources.h"

void LoadTextAssets() { LoadResources(3); }

void LoadSoundEffects() { LoadResources(4); }
