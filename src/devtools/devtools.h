// Developer tools: debug panels and the built-in editors.
#pragma once

#include <cstdint>

extern std::uint8_t debugDraw;
// The developer edit mode: -2 in play; 6 is the NPC look designer. A world
// reset keeps it.
extern std::int8_t editMode;
// The developer panel switch.
extern int debugPanel;
// The portrait viewer's scene mode (1 or more while it plays scenes) and
// whether it takes the music from the archive (1) or from loose files (0).
extern int standCgViewer;
extern int viewerPackedBgm;

void DrawTalkScene();
void DrawSpeedLabel();
void DrawDebugPanel();
