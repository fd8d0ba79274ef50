// Kit pictures: loading, sub-pictures, drawable pictures, masks, drawing,
// blend modes and filters. Handles are int32; 0 and -1 are never handed out
// and every call on them (or on a deleted handle) does nothing and gives -1.
#pragma once

#include <cstdint>
#include <vector>

// A picture file (PNG, TGA, BMP) through the data-file layer; -1 when missing
// or broken.
int LoadImageFile(const char* path);
// Reads a picture file now and decodes it on another thread, so that a later
// LoadImageFile of the same path only makes its texture. Nothing else
// changes: that load still makes the handle, and one of a file that did not
// decode gives -1 as it would. A path already waiting, a movie, a missing
// file, or more than a few pictures waiting at once: nothing is done.
void DecodeImageFileAhead(const char* path);
// A rectangle of a picture sharing its texture; -1 when it leaves the picture.
int CreateSubImage(int srcX, int srcY, int width, int height, int handle);
// A picture the game can draw into (SetRenderTarget); cleared to transparent
// with alpha, to opaque black without.
int CreateDrawableImage(int width, int height, int alpha);
// 0, or -1 for an invalid handle. A texture lives until its last picture goes.
int DeleteImage(int handle);
int GetImageSize(int handle, int* width, int* height);
// The pictures alive now (sub-pictures count), so a leak of pictures shows.
int CountLiveImages();
// Reloads every picture that came from a file and clears drawable pictures
// (after the graphics device was lost); 0 on success.
int ReloadAllGraphics();

// A mask picture (BMP or another picture file): one coverage byte a pixel.
int LoadMaskFile(const char* path);
int DeleteMask(int handle);
int GetMaskSize(int handle, int* width, int* height);
// The mask screen: while on, the draws that follow show only where the last
// mask laid over it left the screen open. Switching it off shows everything again.
void SetMaskScreen(int on);
// With the mask screen on: the mask leaves open only the full-width rows
// top .. bottom of the current target (in its pixels); an empty band hides
// everything. -1 (and nothing changes) while the mask screen is off.
int MaskScreenRows(int maskHandle, int top, int bottom);

// Draws a picture scaled and rotated (radians, clockwise) so that its point
// (cx, cy) lands on (x, y); turn mirrors it about that point. A negative scale
// mirrors that axis too.
int DrawImageRotated(int x, int y, int cx, int cy, double scaleX, double scaleY, double angle, int handle,
                     int transparent, int turn);
// Draws a picture stretched from corner (x1, y1) to (x2, y2); reversed
// corners draw it mirrored.
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);

// 0 nearest-pixel sampling, 1 bilinear, for the following draws.
void SetTextureSampling(int mode);
// Blend modes: 0 none (the picture's own alpha), 1 alpha, 2 additive,
// 3 subtractive, 4 multiply, 5 drawn as subtractive, 9 source times the
// inverse destination, 11 multiply respecting alpha, 13 additive at up to four
// times the source; param 0..255 (other modes draw as alpha).
void SetRenderBlend(int mode, int param);
// Colour modulation of the following draws, each channel 0..255.
void SetRenderBrightness(int red, int green, int blue);

// Picture filters, on the CPU over read-back pixels. source and dest may be
// the same picture; their sizes must agree. kind 1: Gaussian blur (p1 kept for
// the callers' quality setting, p2 the strength: 100 is one pixel of spread);
// kind 4: hue, saturation and brightness (p1 0, p2 hue degrees, p3 saturation
// -255..255, p4 brightness -255..255). 0 on success, -1 otherwise.
int ApplyImageFilter(int source, int dest, int kind, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0);

// Reads a rectangle of the back buffer as RGBA bytes (for tests and filters);
// 0 on success, -1 when it leaves the back buffer.
// What the draws into the back buffer covered in the last presented frame:
// the pixels of each draw clipped to the screen, summed (a pixel drawn twice
// counts twice; an additive draw in several passes counts each), the draws
// made, and the draws left out because they could change no pixel (wholly
// off their target, or faded to nothing under a blend where nothing adds
// nothing) with the pixels those faded ones would have covered.
struct DrawCoverage {
  double pixels = 0;
  std::int64_t draws = 0;
  std::int64_t skipped = 0;
  double skippedPixels = 0;
};
DrawCoverage GetLastFrameCoverage();
int ReadBackBufferPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);
// Reads a picture's pixels as straight RGBA bytes; 0 on success.
int ReadImagePixels(int handle, std::vector<std::uint8_t>& rgba);
