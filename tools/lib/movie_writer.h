// Writes small MPEG-1 movies with MP2 sound (an MPEG program stream), for test
// fixtures and demo data.
#pragma once

#include <string>

struct MovieRecipe {
  int width = 160;
  int height = 96;
  int frames = 10;
  int framesPerSecond = 25;  // one of MPEG-1's rates: 24, 25, 30, 50 or 60
  int soundRate = 44100;  // 0 for a movie without sound
  double toneHz = 440.0;
};

// Picture n is a flat grey of level 16 + 20 n (mod 220) with a moving white
// bar, the sound a sine tone. False when the encoders are not available or
// the file cannot be written.
bool WriteTestMovie(const std::string& path, const MovieRecipe& recipe);
