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

// The music loop table "data/misc/loop.dat".
int ReadLoopPoints();

void CacheAreaRoomTables();

// Portrait sets: picture handles by set x 100 + layer, and the set that a
// character's sprite sheet brings along.
extern int standCgHandles[26][100];
void LoadSpeakerCg(int slot);
