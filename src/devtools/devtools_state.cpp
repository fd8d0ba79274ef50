#include "devtools/devtools.h"

// None of these is touched by a world reset: the developer's choices stay
// across game modes.
std::uint8_t debugDraw = 0;
std::int8_t editMode = -2;
int debugPanel = 0;
std::uint8_t debugUnscaled = 0;
int layerMode = 0;
int editBrush = 0;
std::int16_t paletteTileId = 0;
int editorRow = 0;
int loopSeekStep = 0;
int npcEditorSet = 0;
// The portrait viewer's mode (0 off, 1 viewer, 2 scenes), where its scenes
// take the music from (0 loose files, 1 the packed music) and the slot it
// edits (-1 none).
int standCgViewer = 0;
int viewerPackedBgm = 0;
int standCgViewerPick = -1;
