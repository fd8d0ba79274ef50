// Shared state of the kit's own source files. Never included by game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

struct KitState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* backBuffer = nullptr;  // persistent: survives presentation
  int bufferWidth = 1280;
  int bufferHeight = 720;
  int currentTarget = -2;
  bool running = false;
};
extern KitState kit;

// Hooks between the kit's parts, called by the life cycle in kit_core.cpp.
// Each part implements its own in its source file.
void KitImagesStart();
void KitImagesStop();
// Called by the presentation: the frame's draw coverage becomes the last
// frame's.
void KitEndFrameCoverage();
// Texture of a drawable picture for SetRenderTarget; nullptr when not one.
SDL_Texture* KitDrawableTexture(int handle);
void KitFontsStop();
// The device and its textures were lost: the glyph atlases are rebuilt as
// text is drawn again.
void KitFontsDeviceLost();
// Draws a rectangle of a premultiplied texture tinted (red, green, blue) with
// the blend, its parameter and the brightness in force, as pictures are drawn
// (the fonts' glyphs go through it).
void KitRenderTinted(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& dest, int red, int green,
                     int blue);
void KitInputStart();
void KitInputStop();
void KitInputHandleEvent(const SDL_Event& event);
void KitAudioStart();
void KitAudioStop();
void KitAudioSetPaused(bool paused);
void KitMovieStop();
// The window went inactive (true) or active again: playing movies hold their
// clock meanwhile, as the sound does.
void KitMoviesSetPaused(bool paused);

// Sounds fed by their owner rather than a file (the movie's sound): a ring of
// capacityFrames frames the mixer reads like a streamed sound. Push returns
// the frames taken (fewer when the ring is full); End marks the last push.
int KitCreatePushedSound(int rate, int channels, int capacityFrames);
int KitPushSoundFrames(int handle, const std::int16_t* frames, int count);
int KitEndPushedSound(int handle);
// Frames the mixer has played of a pushed sound since it was made.
std::int64_t KitSoundFramesPlayed(int handle);

// Movies as picture handles. The picture code hands a movie file's path to
// OpenMovieFile (LoadImageFile of a ".mpg"), forwards DeleteImage of a movie
// handle to DeleteMovie and draws KitMovieTexture, which shows the picture due
// at the movie's own clock. Movie handles never collide with picture handles.
bool KitIsMovieHandle(int handle);
// nullptr for a handle that is not a movie or before its first picture.
SDL_Texture* KitMovieTexture(int handle);

// Where the back buffer lands in a window output of outW x outH pixels: scaled
// to fit with its shape kept, the rest letterboxed.
SDL_Rect KitLetterboxRect(int outW, int outH);

// Makes the game's current render target the renderer's target again (after
// the kit drew to the window or read pixels).
void KitRestoreRenderTarget();
