// The resource loader by group.
#include "resources/resources.h"

// Hands a mode to its group loader and returns that loader's result unchanged.
int LoadResources(int mode) {
  switch (mode) {
    case 0: return LoadRequestedGraphicSlot();
    case 1: return LoadFontGroup();
    case 2: return LoadBootPictures();
    case 3: return LoadTextGroup();
    case 4: return LoadSoundGroup();
    default: return 0;
  }
}
