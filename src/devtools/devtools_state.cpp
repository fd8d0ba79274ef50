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
