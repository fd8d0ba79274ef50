#include "devtools/devtools.h"

std::uint8_t debugDraw = 0;
