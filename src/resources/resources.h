// Graphic and sound slots and the resource loader.
#pragma once

constexpr int GRAPHIC_SLOTS = 222;
extern int graphicHandles[GRAPHIC_SLOTS];
extern int requestedGraphicSlot;

// Loads a group: 0 the graphic slot requestedGraphicSlot, 1 fonts, 2 boot
// pictures, 3 text tables, 4 sounds.
void LoadResources(int mode);
void CacheAreaRoomTables();
