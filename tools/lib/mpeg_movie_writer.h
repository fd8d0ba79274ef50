// Writes short movies as MPEG-1 program streams (MPEG-1 video, MP2 sound):
// the opening movie's format.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture_canvas.h"

struct MpegMovieSpec {
  int width = 640;
  int height = 360;
  int framesPerSecond = 25;  // one of MPEG-1's rates: 24, 25, 30, 50, 60
  int frameCount = 75;
  int sampleRate = 44100;
  // Draws picture number index (canvas already width x height).
  std::function<void(int index, PictureCanvas& canvas)> drawFrame;
  // Interleaved stereo 16-bit samples; cut or padded with silence to the
  // movie's length.
  std::vector<int16_t> sound;
};

// Encoded single-threaded with the bit-exact flags, so the same spec gives
// the same file.
bool WriteMpegMovie(const std::string& path, const MpegMovieSpec& spec);
