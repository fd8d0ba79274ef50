// A replay hook beside the frame clock of kit_core.h: frames nobody looks at.
//
// While on, the kit takes every draw call as usual (pictures load, the trace
// records, the game's draw passes run and change what they change) but
// nothing is rasterised: no sprite, clear or present reaches the renderer.
// A replay that only reads the game's state skips most of a frame's cost;
// one that takes a picture of the screen keeps drawing.
#pragma once

void SetDrawingSkipped(bool on);
bool IsDrawingSkipped();
