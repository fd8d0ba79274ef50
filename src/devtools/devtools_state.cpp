#include "devtools/devtools.h"

std::uint8_t debugDraw = 0;
int editMode = -2;
int debugPanel = 0;
