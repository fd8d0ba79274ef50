// The soft light the glowing cube and the crystal shine with.
#pragma once

struct EntityRecord;

// A cell of a sheet, square.
struct GlowingCell {
  int srcX;
  int srcY;
  int size;
  int sheet;
};
// The glowing body of the cube and the crystal, with the cell selected: the
// body in its colour, a larger additive rim, the light halo (scale x
// haloFactor plus a random jitter), the burst and the yellow invincibility
// flicker of the same cell, every alpha scaled by fade; then the developer dot.
void DrawGlowingCell(const EntityRecord& e, const GlowingCell& cell, const int colour[3], double scale,
                     double haloFactor, double fade);
