// The colours townsfolk are dressed in.
#include "hud/hud.h"

// Looks up one component of a fixed colour, so a full colour takes three calls.
int GetLookColour(int colourIndex, int channel) {
  static const int kPalette[10][3] = {{255, 118, 119}, {255, 174, 118}, {255, 225, 118}, {138, 189, 133},
                                      {133, 189, 169}, {133, 175, 189}, {94, 116, 159},   {179, 118, 186},
                                      {213, 116, 182}, {127, 127, 127}};
  if (colourIndex < 0 || colourIndex > 9) return 0;  // black
  // Any channel but 0 or 1, even a negative one, reads blue.
  return kPalette[colourIndex][channel == 0 ? 0 : channel == 1 ? 1 : 2];
}
