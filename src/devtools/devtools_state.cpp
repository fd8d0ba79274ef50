#include "devtools/devtools.h"

std::uint8_t debugDraw = 0;
std::int8_t editMode = -2;
int debugPanel = 0;
