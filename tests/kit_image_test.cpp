// Kit pictures: handles, shared textures, drawable pictures, filters and the
// screen capture slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/diagnostics.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/resources.h"
#include "test_support.h"

namespace {

using Rgba = std::vector<std::uint8_t>;

// Pictures reach the kit as real files: Load writes one into the scratch folder and opens it by
// name, so decoding is part of what these tests cover.
class KitImage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kit_.ok()); }
  int Load(const std::string& name, int w, int h, const Rgba& rgba) {
    folder_.Write(name, EncodePngBytes(w, h, rgba));
    return LoadImageFile(name.c_str());
  }
  // Built before the kit and destroyed after it, so files are still there while a decode left
  // waiting at the kit's end finishes.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

TEST_F(KitImage, HandlesAreNeverZeroAndStaleOnesStayInvalid) {
  // A missing picture is passed over quietly; one that cannot be decoded is
  // named on the standard error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadImageFile("missing.png"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  folder_.Write("broken.png", "\x89PNG\r\n\x1a\n garbage");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadImageFile("broken.png"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\"broken.png\" refused: cannot be decoded\n");
  for (int bad : {0, -1, 12345}) {
    EXPECT_EQ(DeleteImage(bad), -1);
    EXPECT_EQ(GetImageSize(bad, nullptr, nullptr), -1);
    EXPECT_EQ(DrawImageStretched(0, 0, 4, 4, bad, 1), -1);
    EXPECT_EQ(CreateSubImage(0, 0, 1, 1, bad), -1);
  }
  const int first = Load("a.png", 2, 2, Rgba(16, 255));
  ASSERT_GT(first, 0);
  ASSERT_EQ(DeleteImage(first), 0);
  EXPECT_EQ(DeleteImage(first), -1);
  const int second = Load("b.png", 3, 1, Rgba(12, 255));  // may reuse the freed place
  ASSERT_GT(second, 0);
  // The place may be the same but the number is not, so a handle kept too long cannot name a later
  // picture.
  EXPECT_NE(second, first);
  EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1);
  // The font sheets are TGA files.
  folder_.Write("sheet.tga", EncodeTgaBytes(2, 1, Rgba{1, 2, 3, 255, 4, 5, 6, 128}, 32, true, false));
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(LoadImageFile("sheet.tga"), &w, &h), 0);
  EXPECT_EQ(w, 2);
}

TEST_F(KitImage, SubPicturesShareTheTextureAndOutliveTheirSource) {
  const Rgba pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
  const int sheet = Load("sheet.png", 2, 2, pixels);
  EXPECT_EQ(CreateSubImage(1, 1, 2, 1, sheet), -1);  // leaves the picture
  EXPECT_EQ(CreateSubImage(-1, 0, 1, 1, sheet), -1);
  EXPECT_EQ(CreateSubImage(0, 0, 0, 1, sheet), -1);
  // Column 0 of row 1 is the third pixel of the list, the blue one; the source goes next, and the
  // read shows that the cell keeps the shared texture alive.
  const int cell = CreateSubImage(0, 1, 1, 1, sheet);
  ASSERT_GT(cell, 0);
  ASSERT_EQ(DeleteImage(sheet), 0);
  Rgba read;
  ASSERT_EQ(ReadImagePixels(cell, read), 0);
  EXPECT_EQ(read, (Rgba{0, 0, 255, 255}));
}

TEST_F(KitImage, DrawablePicturesTakeDrawing) {
  const int target = CreateDrawableImage(4, 4, 1);
  ASSERT_GT(target, 0);
  Rgba read;
  ASSERT_EQ(ReadImagePixels(target, read), 0);
  EXPECT_EQ(read, Rgba(64, 0));  // starts transparent
  const int red = Load("red.png", 1, 1, {255, 0, 0, 255});
  ASSERT_EQ(SetRenderTarget(target), 0);
  SetRenderBlend(1, 255);
  // Covers columns and rows 1 and 2, so pixel (0, 0) stays transparent and pixel (1, 1), at index
  // (1 * 4 + 1) * 4 = 20, turns red.
  DrawImageStretched(1, 1, 3, 3, red, 1);
  // -2 selects the back buffer, the value GetRenderTarget gives back at the end.
  SetRenderTarget(-2);
  ASSERT_EQ(ReadImagePixels(target, read), 0);
  EXPECT_EQ(read[0 * 4 + 3], 0);
  EXPECT_EQ(read[(1 * 4 + 1) * 4 + 0], 255);
  EXPECT_EQ(read[(1 * 4 + 1) * 4 + 3], 255);
  // Deleting the picture being drawn into returns drawing to the back buffer.
  SetRenderTarget(target);
  DeleteImage(target);
  EXPECT_EQ(GetRenderTarget(), -2);
}

TEST_F(KitImage, APictureDecodedAheadLoadsAsItsFileWould) {
  // Half-covered pixels show a second (or missing) premultiplication.
  const Rgba pixels = {200, 100, 50, 128, 10, 20, 30, 0, 255, 255, 255, 255, 90, 180, 40, 64};
  folder_.Write("plain.png", EncodePngBytes(2, 2, pixels));
  folder_.Write("ahead.png", EncodePngBytes(2, 2, pixels));
  folder_.Write("broken.png", "\x89PNG\r\n\x1a\n garbage");
  // Taken before the requests, so that a picture made by decoding in advance of its load would
  // raise the count.
  const int live = CountLiveImages();
  // One name comes twice, and a broken and a missing file are among them: such requests must do no
  // harm, and the later load still returns -1 for those two.
  for (const char* name : {"ahead.png", "ahead.png", "broken.png", "missing.png", "movie.mpg"}) {
    DecodeImageFileAhead(name);
  }
  EXPECT_EQ(CountLiveImages(), live) << "no picture before its load";
  Rgba plain, read;
  ASSERT_EQ(ReadImagePixels(LoadImageFile("plain.png"), plain), 0);
  for (int load = 0; load < 2; ++load) {  // taken by the first; the second decodes the file again
    const int handle = LoadImageFile("ahead.png");
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(handle, &w, &h), 0) << load;
    EXPECT_EQ(w, 2) << load;
    EXPECT_EQ(h, 2) << load;
    ASSERT_EQ(ReadImagePixels(handle, read), 0) << load;
    EXPECT_EQ(read, plain) << load;
  }
  EXPECT_EQ(LoadImageFile("broken.png"), -1);
  EXPECT_EQ(LoadImageFile("missing.png"), -1);
  // Left waiting at the kit's end: the decoder is waited for, nothing leaks.
  DecodeImageFileAhead("plain.png");
}

TEST_F(KitImage, ReloadingAfterALostDeviceRestoresFilesAndClearsDrawables) {
  const int picture = Load("p.png", 1, 1, {10, 20, 30, 255});
  const int sub = CreateSubImage(0, 0, 1, 1, picture);
  ASSERT_EQ(ApplyImageFilter(picture, picture, 4, 0, 0, 0, 100), 0);  // changed in memory only
  // The last argument 0 makes the picture opaque: after the reload its alpha is 255, where the one
  // made with 1 above starts at 0.
  const int target = CreateDrawableImage(2, 2, 0);
  SetRenderTarget(target);
  SetRenderBlend(1, 255);
  DrawImageStretched(0, 0, 2, 2, picture, 1);
  SetRenderTarget(-2);
  // The file's pixels come back and the filter's change is lost; the sub-picture shows it because
  // it shares the reloaded texture. A drawable has no file, so it is only cleared.
  ASSERT_EQ(ReloadAllGraphics(), 0);
  Rgba read;
  ASSERT_EQ(ReadImagePixels(sub, read), 0);
  EXPECT_EQ(read, (Rgba{10, 20, 30, 255}));
  ASSERT_EQ(ReadImagePixels(target, read), 0);
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read[3], 255);
}

TEST_F(KitImage, FiltersBlurAndTurnColours) {
  Rgba dot(9 * 9 * 4, 0);
  // Makes all pixels opaque, then one red dot in the middle gives the blur something to spread.
  for (int i = 3; i < 9 * 9 * 4; i += 4) dot[i] = 255;
  dot[(4 * 9 + 4) * 4 + 0] = 255;
  const int source = Load("dot.png", 9, 9, dot);
  const int blurred = CreateDrawableImage(9, 9, 0);
  ASSERT_EQ(ApplyImageFilter(source, blurred, 1, 2, 100), 0);
  Rgba read;
  ASSERT_EQ(ReadImagePixels(blurred, read), 0);
  const int centre = read[(4 * 9 + 4) * 4], beside = read[(4 * 9 + 5) * 4], corner = read[0];
  // A blur lowers the dot and lifts its neighbour, but at this strength does not reach the corner
  // four pixels away.
  EXPECT_LT(centre, 255);
  EXPECT_GT(beside, 0);
  EXPECT_GT(centre, beside);
  EXPECT_EQ(corner, 0);
  EXPECT_EQ(ApplyImageFilter(source, CreateDrawableImage(8, 9, 0), 1, 2, 100), -1);  // sizes differ
  EXPECT_EQ(ApplyImageFilter(source, source, 7), -1);                               // no such filter

  const int colour = Load("colour.png", 2, 1, {255, 0, 0, 255, 40, 200, 90, 255});
  ASSERT_EQ(ApplyImageFilter(colour, colour, 4, 0, 0, -255, 0), 0);  // in place, no saturation
  ASSERT_EQ(ReadImagePixels(colour, read), 0);
  for (int p = 0; p < 2; ++p) {
    // Without saturation the three channels are equal, to within 1 for rounding.
    EXPECT_NEAR(read[p * 4 + 0], read[p * 4 + 1], 1);
    EXPECT_NEAR(read[p * 4 + 1], read[p * 4 + 2], 1);
  }
  const int hue = Load("hue.png", 1, 1, {255, 0, 0, 255});
  ASSERT_EQ(ApplyImageFilter(hue, hue, 4, 0, 120, 0, 0), 0);  // red turns toward green
  ASSERT_EQ(ReadImagePixels(hue, read), 0);
  EXPECT_GT(read[1], 200);
  EXPECT_LT(read[0], 40);
}

TEST_F(KitImage, ScreenCaptureFillsItsSlotAndReleasesTheLastOne) {
  // The capture passes through a file in this folder, so it has to exist first.
  std::filesystem::create_directories("save");
  SetClearColour(10, 20, 30);
  ClearRenderTarget();
  CaptureScreen();
  const int first = graphicHandles[28];
  ASSERT_GT(first, 0);
  EXPECT_EQ(graphicSlotState[28], 1);
  int w = 0, h = 0;
  GetImageSize(first, &w, &h);
  EXPECT_EQ(w, screenWidth);
  Rgba read;
  // Reads one pixel through a sub-picture instead of the whole screen.
  ASSERT_EQ(ReadImagePixels(CreateSubImage(5, 5, 1, 1, first), read), 0);
  EXPECT_EQ(read, (Rgba{10, 20, 30, 255}));
  // The second capture fills the same slot and must free the handle it replaces.
  CaptureScreen();
  EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1);
  EXPECT_GT(graphicHandles[28], 0);
}

TEST_F(KitImage, BlurredCaptureReplacesTheLastStillAndAFailedOneLeavesNone) {
  std::filesystem::create_directories("save");
  SetClearColour(200, 40, 40);
  ClearRenderTarget();
  ASSERT_TRUE(CaptureBlurredScreen(275));
  const int first = graphicHandles[29];
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(first, &w, &h), 0);
  EXPECT_EQ(w, screenWidth);
  EXPECT_EQ(h, screenHeight);
  Rgba read;
  ASSERT_EQ(ReadImagePixels(CreateSubImage(640, 360, 1, 1, first), read), 0);
  EXPECT_EQ(read, (Rgba{200, 40, 40, 255})) << "a flat screen blurs to itself";
  // Counted after the one-pixel sub-picture above was made, so that does not upset the
  // comparisons; an equal count after the second capture shows nothing was leaked.
  const int live = CountLiveImages();
  ASSERT_TRUE(CaptureBlurredScreen(275));
  EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1) << "the last still released";
  EXPECT_EQ(CountLiveImages(), live);

  // No folder to write the capture into: no still at all, not the old one.
  std::filesystem::remove_all("save");
  // A plain file of this name keeps the folder from being made again.
  folder_.Write("save", "not a folder");
  EXPECT_FALSE(CaptureBlurredScreen(275));
  EXPECT_EQ(graphicHandles[29], -1);
  EXPECT_EQ(graphicHandles[28], -1);
  // Two fewer than before, as both slots gave up their pictures: the screen capture in 28 and the
  // blurred one in 29.
  EXPECT_EQ(CountLiveImages(), live - 2);
}

}  // namespace
