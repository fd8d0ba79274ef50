// Kit movie services: a movie (MPEG through FFmpeg) opens as a picture handle
// whose picture follows the movie's own clock; its sound plays through the
// kit's mixer.
#pragma once

#include <cstdint>

// A movie handle (also a picture handle: LoadImageFile of a ".mpg" gives one),
// or -1 when the file is missing or holds no picture we can decode.
int OpenMovieFile(const char* path);
int DeleteMovie(int handle);
// Starts a movie from its start; a paused movie goes on where it stopped.
int PlayMovieImage(int handle);
// 1 while the movie plays, 0 when paused or at its end, -1 for no movie.
int GetMovieImageState(int handle);
int PauseMovieImage(int handle);

// What a movie has done so far (for tests and tools).
struct MovieProgress {
  int width = 0;
  int height = 0;
  int picturesShown = 0;          // pictures that became current, in order
  std::int64_t soundFrames = 0;   // 48 kHz frames handed to the mixer
};
bool GetMovieProgress(int handle, MovieProgress& progress);
