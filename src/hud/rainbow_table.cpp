// The 700-step colour ramp behind every rainbow effect.
#include "hud/hud.h"

namespace {

// Key colours by block of entries: up to 100 red, then yellow, green, cyan,
// blue, magenta, and red again from 601.
constexpr double kKeyColours[7][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},  {0, 255, 255},
                                      {0, 0, 255},   {255, 0, 255}, {255, 0, 0}};

int KeyColourOfEntry(int n) { return n <= 100 ? 0 : (n - 1) / 100; }

}  // namespace

void BuildRainbowTable() {
  // The running colour chases the key colour of its block by 2 per entry,
  // so each block blends from the previous key; the cycle does not close
  // exactly (entry 699 is still on its way back to red).
  double colour[3] = {255, 0, 0};
  for (int n = 0; n < 700; ++n) {
    const double* target = kKeyColours[KeyColourOfEntry(n)];
    for (int c = 0; c < 3; ++c) {
      if (colour[c] < target[c]) colour[c] = colour[c] + 2 > target[c] ? target[c] : colour[c] + 2;
      else if (colour[c] > target[c]) colour[c] = colour[c] - 2 < target[c] ? target[c] : colour[c] - 2;
      rainbowTable[n][c] = colour[c];
    }
  }
}
