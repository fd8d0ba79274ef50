// The terrain pass: one entity's contact with the tile world in one step.
#pragma once

// Item pickup, ground, landing, push-out, hazard tiles, ceiling, the slide
// timer and walls for one entity step.
void RunTerrainPass(int slot);
