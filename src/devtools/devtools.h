// Developer tools: debug panels and the built-in editors.
#pragma once

#include <cstdint>

extern std::uint8_t debugDraw;

void DrawTalkScene();
void DrawSpeedLabel();
void DrawDebugPanel();
