// Movie playback: a movie the test encodes itself plays to its end headless,
// at its own clock, with its sound handed to the mixer. The kit's clock runs
// on presented frames here (as in replays), so what a frame shows is the
// same on a fast and a busy machine.
#include <gtest/gtest.h>

#include <fstream>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "movie_writer.h"
#include "test_support.h"

namespace {

// The kit's clock on presented frames for the scope.
struct FrameClock {
  FrameClock() { SetFrameClock(true); }
  ~FrameClock() { SetFrameClock(false); }
};

// Presents frames, each 1/60 s of the kit's clock.
void PresentFrames(int n) {
  for (int i = 0; i < n; ++i) PresentBackBuffer();
}

// Polls the state as the opening movie's screen does, once per frame, until
// the movie stops or the frames run out. The frames it took.
int PlayToEnd(int handle, int limitFrames) {
  int frames = 0;
  while (GetMovieImageState(handle) == 1 && frames < limitFrames) {
    ProcessWindowMessages();
    PresentFrames(1);
    frames += 1;
  }
  return frames;
}

}  // namespace

TEST(Movie, PlaysToItsEndWithSound) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  FrameClock clock;
  ScratchFolder folder;
  MovieRecipe recipe;  // 10 pictures at 25 a second: 0.4 s
  ASSERT_TRUE(WriteTestMovie(folder.path() + "/op.mpg", recipe));
  int movie = OpenMovieFile("op.mpg");
  ASSERT_GT(movie, 0);
  EXPECT_EQ(GetMovieImageState(movie), 0);  // opened, not yet playing
  ASSERT_EQ(PlayMovieImage(movie), 0);
  EXPECT_EQ(GetMovieImageState(movie), 1);
  const int frames = PlayToEnd(movie, 600);
  EXPECT_EQ(GetMovieImageState(movie), 0);
  // At the movie's own pace: 0.4 s is 24 frames, and the encoder's padding
  // of the last block of sound may add one or two.
  EXPECT_GE(frames, 24);
  EXPECT_LE(frames, 27);
  MovieProgress progress;
  ASSERT_TRUE(GetMovieProgress(movie, progress));
  EXPECT_EQ(progress.width, recipe.width);
  EXPECT_EQ(progress.height, recipe.height);
  EXPECT_EQ(progress.picturesShown, recipe.frames);
  // 0.4 s of sound at 48 kHz (the encoder pads its last block).
  EXPECT_GE(progress.soundFrames, 48000 * 4 / 10 - 1200);
  EXPECT_LE(progress.soundFrames, 48000 * 4 / 10 + 4800);
  EXPECT_EQ(DeleteMovie(movie), 0);
  EXPECT_EQ(GetMovieImageState(movie), -1);
}

TEST(Movie, PauseHoldsTheClock) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  FrameClock clock;
  ScratchFolder folder;
  MovieRecipe recipe;
  recipe.frames = 25;  // one second
  ASSERT_TRUE(WriteTestMovie(folder.path() + "/op.mpg", recipe));
  int movie = OpenMovieFile("op.mpg");
  ASSERT_GT(movie, 0);
  PlayMovieImage(movie);
  PresentFrames(12);  // 0.2 s: pictures 0..5 are due
  EXPECT_EQ(PauseMovieImage(movie), 0);
  EXPECT_EQ(GetMovieImageState(movie), 0);
  MovieProgress paused;
  GetMovieProgress(movie, paused);
  EXPECT_GE(paused.picturesShown, 5);
  EXPECT_LE(paused.picturesShown, 6);
  PresentFrames(18);
  MovieProgress later;
  GetMovieImageState(movie);
  GetMovieProgress(movie, later);
  EXPECT_EQ(later.picturesShown, paused.picturesShown);
  PlayMovieImage(movie);
  EXPECT_EQ(GetMovieImageState(movie), 1);
  // The rest of the second, from where it paused.
  const int frames = PlayToEnd(movie, 600);
  EXPECT_GE(frames, 47);
  EXPECT_LE(frames, 51);
  GetMovieProgress(movie, later);
  EXPECT_EQ(later.picturesShown, recipe.frames);
}

// A missing, truncated or foreign file gives -1 and nothing else happens.
TEST(Movie, MissingOrBrokenFilesGiveMinusOne) {
  ScratchFolder folder;
  MovieRecipe recipe;
  ASSERT_TRUE(WriteTestMovie(folder.path() + "/whole.mpg", recipe));
  std::string whole = folder.Read("whole.mpg");
  ASSERT_GT(whole.size(), 100u);
  folder.Write("truncated.mpg", whole.substr(0, 64));
  folder.Write("text.mpg", "this is not a movie at all\n");
  folder.Write("empty.mpg", "");
  for (const char* path : {"missing.mpg", "truncated.mpg", "text.mpg", "empty.mpg"}) {
    EXPECT_EQ(OpenMovieFile(path), -1) << path;
  }
  for (int handle : {-1, 0, 12345}) {
    EXPECT_EQ(PlayMovieImage(handle), -1);
    EXPECT_EQ(GetMovieImageState(handle), -1);
    EXPECT_EQ(PauseMovieImage(handle), -1);
    EXPECT_EQ(DeleteMovie(handle), -1);
  }
}

// The picture drawn is the one due at the movie's clock: each test picture is
// a flat grey of its own level, read back through the renderer.
TEST(Movie, TextureShowsThePictureDueAtTheClock) {
  HeadlessKit headless;
  ASSERT_TRUE(headless.ok());
  FrameClock clock;
  ScratchFolder folder;
  MovieRecipe recipe;
  recipe.frames = 16;
  recipe.framesPerSecond = 24;
  ASSERT_TRUE(WriteTestMovie(folder.path() + "/op.mpg", recipe));
  int movie = OpenMovieFile("op.mpg");
  ASSERT_GT(movie, 0);
  EXPECT_TRUE(KitIsMovieHandle(movie));
  EXPECT_FALSE(KitIsMovieHandle(movie + 1));
  PlayMovieImage(movie);
  int checked = 0;
  int lastShown = 0;
  while (GetMovieImageState(movie) == 1) {
    SDL_Texture* texture = KitMovieTexture(movie);
    MovieProgress progress;
    GetMovieProgress(movie, progress);
    if (texture && progress.picturesShown != lastShown) {
      lastShown = progress.picturesShown;
      int w = 0, h = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
      EXPECT_EQ(w, recipe.width);
      EXPECT_EQ(h, recipe.height);
      SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
      SDL_Rect where{0, 0, w, h};
      SDL_RenderCopy(kit.renderer, texture, nullptr, &where);
      std::uint32_t pixel = 0;
      SDL_Rect probe{w - 4, h / 2, 1, 1};
      ASSERT_EQ(SDL_RenderReadPixels(kit.renderer, &probe, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
      int green = static_cast<int>((pixel >> 8) & 0xFF);
      int n = progress.picturesShown - 1;
      int expected = ((20 * n) % 220) * 255 / 219;  // luma 16 + (20 n mod 220) as full-range grey
      EXPECT_NEAR(green, expected, 12) << "picture " << n;
      ++checked;
    }
    PresentFrames(1);
  }
  // At 60 frames a second each picture of a 24-a-second movie is seen.
  EXPECT_EQ(checked, recipe.frames);
  KitRestoreRenderTarget();
  DeleteMovie(movie);
}

// The movie opens through the picture calls as the opening movie's screen
// uses it: a picture handle that draws the movie's current picture.
TEST(Movie, OpensAndDrawsAsAPicture) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  FrameClock clock;
  ScratchFolder folder;
  MovieRecipe recipe;
  recipe.frames = 25;
  ASSERT_TRUE(WriteTestMovie(folder.path() + "/op.mpg", recipe));
  int movie = LoadImageFile("op.mpg");
  ASSERT_GT(movie, 0);
  EXPECT_TRUE(KitIsMovieHandle(movie));
  ASSERT_EQ(PlayMovieImage(movie), 0);
  // The first picture is due at once; under the frame clock it is there.
  int width = 0, height = 0;
  EXPECT_EQ(GetImageSize(movie, &width, &height), 0);
  EXPECT_EQ(width, recipe.width);
  EXPECT_EQ(height, recipe.height);
  SetClearColour(0, 0, 0);
  ClearRenderTarget();
  SetRenderBlend(0, 255);
  EXPECT_EQ(DrawImageStretched(0, 0, 1280, 720, movie, 0), 0);
  std::vector<std::uint8_t> pixels;
  ASSERT_EQ(ReadBackBufferPixels(0, 0, 1280, 720, pixels), 0);
  // The pictures are grey (level 16 and up) with a white bar: not black.
  long sum = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
  EXPECT_GT(sum / (1280 * 720), 10);
  EXPECT_EQ(DeleteImage(movie), 0);
  EXPECT_EQ(GetMovieImageState(movie), -1);
  EXPECT_EQ(LoadImageFile("missing.mpg"), -1);
}
