// Developer tools: debug panels and the built-in editors.
#pragma once

#include <cstdint>

extern std::uint8_t debugDraw;
// The developer edit mode: -2 in play; 6 is the NPC look designer, 7 the
// music loop editor. A world reset keeps it.
extern std::int8_t editMode;
// The developer panel switch.
extern int debugPanel;
// The switched-off console's other values, all 0 in play: drawing in
// back-buffer pixels, the map editor's layer and brush, and the palette's
// picked cell (shown by the debug panel as "TileID").
extern std::uint8_t debugUnscaled;
extern int layerMode;
extern int editBrush;
extern std::int16_t paletteTileId;
// The cursor row both editors share: each clamps it to its own rows.
extern int editorRow;
// The loop editor's seek step: a seek moves loopSeekStep + 10 seconds.
extern int loopSeekStep;
// The number n of the look file "data/npc/set%d.npc" the look designer
// loads and saves.
extern int npcEditorSet;
// The portrait viewer's mode: 0 off, 1 editing portraits, 2 playing scenes
// (events and conversations run); and whether its scenes take the music
// from the archive (1) or from loose files (0).
extern int standCgViewer;
extern int viewerPackedBgm;
// The portrait slot the viewer edits, -1 none.
extern int standCgViewerPick;
// The portrait viewer's step at the end of the talk scene layer, while DEV
// EDIT MODE is 1 or more: its four buttons, the test conversation of its
// viewer mode, the editing panel of the picked slot, and in scene mode the
// music loop editor (edit mode 7) or a world that keeps running.
void RunPortraitViewerStep();
// The frames-per-second readout (F5) and the label of a game speed other
// than normal; the last steps of the overlay pass.
void DrawSpeedLabel();
// The debug message list and fourteen lines of labelled values, only while
// debugPanel is set (never in play).
void DrawDebugPanel();
// The developer console with its map overview editor, and the cheat keys:
// switched off, they return at once.
void RunMapEditor();
void HandleDebugCheatKeys();
// The "MUSIC LOOP POSITION EDITOR": one frame of its input and drawing.
void RunMusicLoopEditor();
// The "NPC DESIGN EDITOR" over the look of slot 0: one frame.
void RunNpcDesignEditor();
