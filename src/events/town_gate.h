// The passage through the town gate, shared by the scenes that cross it (the
// arrival in town and the return from a trip, and the scenes set in the town
// of the past): the glow that gathers at the gate, the burst of light that
// replaces it, the move onto an area's arrival marker those scenes make in
// the dark, and the room cleared for them.
#pragma once

// One glow at the gate when clock a is one of its marks: every 40 steps at
// first, then closer and closer, and on every a from 1453 to 1580. It stands
// at targetPoint (a prop of the room sets it) on the scene's draw layer. The
// glow's effect slot, or -1 when a is no mark or none could be spawned.
int SpawnGateGlow(int a, int layer);
// Whether clock a is one of the glow's marks (the party warp's light keeps
// the same beat).
bool IsGlowMark(int a);

// The burst: every glow (effect type 77) freed, then 350 light particles
// scattered over the screen on the scene's draw layer, each from six draws
// (life, heading, speed, size, screen y, screen x, in that order).
void SpawnLightBurst(int layer);

// The heroine taken to an arrival marker of another area: currentArea and
// startPointIndex set, the area loaded, the room reset, and she is placed on
// the marker (she stays where she was when the area has none). The callers
// add their own shift and scene values after it.
void MoveToAreaMarker(int area, int marker);
// The cut into the town square under a black veil: the overlay off, the
// heroine on the town's marker 6 and 32 pixels east of it, the event camera
// and its lock released, the veil full.
void CutToTownSquare();

// Everyone but the props (type 1017) leaves slots 4..96: the room those
// scenes stage themselves in.
void ClearAllButProps();
