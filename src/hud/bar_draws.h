// What the heroine's gauge and the health bars share: the fill of a bar for a
// value, the shake of a character under hit stun and the colour settings.
#pragma once

#include <algorithm>

#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "events/events.h"
#include "hud/hud.h"

// The filled part of a bar `full` source pixels long for value of max: none
// while the maximum or the value is 0 or less (a negative HP at death must not
// draw a mirrored bar), never longer than the whole bar.
inline int BarFill(double value, int full, double max) {
  if (max <= 0 || value <= 0) return 0;
  return std::min(full, TruncToInt(value * full / max));
}

struct HitJitter {
  int x;
  int y;
};
// The shake of a character under hit stun, up to n pixels each way: the two
// sizes first, then the two signs (0 negates x, 1 negates y).
inline HitJitter DrawHitJitter(int n) {
  HitJitter j{RandomInt(1, n), RandomInt(1, n)};
  if (RandomInt(0, 1) == 0) j.x = -j.x;
  if (RandomInt(0, 1) == 1) j.y = -j.y;
  return j;
}

struct BarColour {
  double r;
  double g;
  double b;
};
inline BarColour TypeColourOf(int type, int first = 0) {
  return {static_cast<double>(GetTypeColour(type, first)), static_cast<double>(GetTypeColour(type, first + 1)),
          static_cast<double>(GetTypeColour(type, first + 2))};
}
// Rainbow entry n with each channel capped at 255.
inline BarColour RainbowColour(long long n) {
  const double* c = RainbowEntry(n);
  return {std::min(255.0, c[0]), std::min(255.0, c[1]), std::min(255.0, c[2])};
}
inline void SetBarColour(BarColour c, double brightness) {
  SetDrawColour(TruncToInt(c.r), TruncToInt(c.g), TruncToInt(c.b), brightness);
}
constexpr BarColour kWhite{255, 255, 255};
