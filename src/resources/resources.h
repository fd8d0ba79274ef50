// Graphic and sound slots and the resource loader.
#pragma once

#include "resources/graphic_slots.h"

// The one loader: 0 the graphic slot requestedGraphicSlot, 1 the fonts,
// 2 the boot pictures, 3 the text tables and the music loop table, 4 all
// sound effects; other modes do nothing. The last kit handle made, or 0.
int LoadResources(int mode);

// The groups LoadResources dispatches to, one per mode.
int LoadRequestedGraphicSlot();
int LoadFontGroup();
int LoadBootPictures();
int LoadTextGroup();
int LoadSoundGroup();

// Selects a few listed graphic slots so that they load.
void PreloadGraphicGroup(int group);

// The music loop table "data/misc/loop.dat".
int ReadLoopPoints();
// Writes bgmLoopStarts to "data/misc/loop.dat": 1 written, 0 failed (the
// old file stays).
int WriteLoopPoints();
