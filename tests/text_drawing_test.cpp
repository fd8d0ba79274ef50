// Text drawing on the real headless kit: kit-font text with its inline codes
// and outlines, button icons and the bitmap-font text.
#include "core/text_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "events/events.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/fonts.h"
#include "resources/graphic_slots.h"
#include "resources/resources.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

std::string WhitePicture(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  return EncodePngBytes(width, height, rgba);
}

// The trace lines that start with one of the prefixes.
std::vector<std::string> Lines(const std::vector<std::string>& trace, const char* prefix) {
  // Works on a trace already taken, so one trace can be filtered several times, for example for
  // text and then for icons. The order of the calls is kept.
  std::vector<std::string> lines;
  for (const std::string& line : trace)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// Each test gets its own folder, kit and font. The drawing code reads global settings that outlive
// a test, so SetUp writes the ones these tests depend on, and a test may change them without
// putting them back.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    folder_.Write("pack/gfx/sys/key_a.png", WhitePicture(512, 512));
    folder_.Write("pack/gfx/font/4_a.png", WhitePicture(512, 768));
    screenWidth = 1280;
    screenHeight = 720;
    drawUnscaled = 0;
    eventId = 0;
    padInUse = 0;
    configRecord.remapped = 0;
    // Handles left by an earlier test belong to a kit that has been shut down; clearing them makes
    // the sheets load from this folder.
    for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) graphicSlotState[slot] = 0, graphicHandles[slot] = 0;
    savedLanguage_ = language;
    language = LANGUAGE_CHINESE;
    // The size of 24 is what the double-byte test relies on: a pair at x 10 is followed by one at
    // 34.
    fontHandles[4] = CreateFontToHandle("WenQuanYi Micro Hei", 24, 4, 2, LANGUAGE_CHINESE);
    ASSERT_GT(fontHandles[4], 0);
    SetBlendMode(1, 255);
    // Tracing starts last, so the calls above leave no lines for the tests to skip.
    SetKitTrace(true);
  }
  void TearDown() override {
    SetKitTrace(false);
    language = savedLanguage_;
  }
  // Must stay declared before kit_. The folder is then entered before the kit starts, and the kit
  // shuts down before the folder is deleted.
  ScratchFolder folder_;
  HeadlessKit kit_;
  int savedLanguage_ = 0;
};

// The last argument selects the outline here: -2 gives four copies two pixels out, -101 gives
// eight copies one pixel out. The text itself is drawn after its copies so that it lies on top.
TEST_F(TextDrawing, FourAgainstEightOutlineCopiesThenOutlineAlpha) {
  SetOutlineAlpha(200);
  DrawFontText("a", 100, 50, 4, 0, 255, 255, 255, -2);
  auto four = Lines(TakeKitTrace(), "DrawTextWithFont");
  const std::string h = std::to_string(fontHandles[4]);
  const std::vector<std::string> expectedFour = {
      "DrawTextWithFont 98 50 000000 " + h + " a",  "DrawTextWithFont 102 50 000000 " + h + " a",
      "DrawTextWithFont 100 48 000000 " + h + " a", "DrawTextWithFont 100 52 000000 " + h + " a",
      "DrawTextWithFont 100 50 FFFFFF " + h + " a"};
  EXPECT_EQ(four, expectedFour);
  // The outline alpha holds for one draw; the 200 set above is already used up.
  EXPECT_EQ(outlineAlpha, -1) << "the next outlined sprite's copies are invisible";

  DrawFontText("a", 100, 50, 4, 0, 300, 10, 20, -101);
  auto eight = Lines(TakeKitTrace(), "DrawTextWithFont");
  const std::vector<std::string> expectedEight = {
      "DrawTextWithFont 99 49 000000 " + h + " a",  "DrawTextWithFont 99 51 000000 " + h + " a",
      "DrawTextWithFont 101 49 000000 " + h + " a", "DrawTextWithFont 101 51 000000 " + h + " a",
      "DrawTextWithFont 99 50 000000 " + h + " a",  "DrawTextWithFont 101 50 000000 " + h + " a",
      "DrawTextWithFont 100 49 000000 " + h + " a", "DrawTextWithFont 100 51 000000 " + h + " a",
      "DrawTextWithFont 100 50 FF0A14 " + h + " a"};
  EXPECT_EQ(eight, expectedEight) << "diagonals first, then the sides; red capped at 255";
}

// The limit counts bytes of the string, codes included: a and b are bytes 0 and 1, the icon code 2
// and 3, the space 4. A limit of 5 therefore stops before c.
TEST_F(TextDrawing, TypewriterLimitIconAndDoubleBytePairs) {
  // Two letters, an icon code for icon 4, a space and two more letters;
  // limit 5 draws the letters, the icon of action 1 and the space.
  DrawFontText("ab*4 cd", 0, 0, 4, 0, 255, 255, 255, 5);
  auto trace = TakeKitTrace();
  auto text = Lines(trace, "DrawTextWithFont");
  ASSERT_EQ(text.size(), 3u);
  EXPECT_NE(text[0].find(" a"), std::string::npos);
  EXPECT_NE(text[1].find(" b"), std::string::npos);
  // The last two characters are the trace's separator and the drawn space.
  EXPECT_EQ(text[2].substr(text[2].size() - 2), "  ") << "the space after the icon; 'c' is byte 5";
  auto icons = Lines(trace, "DrawImageRotated");
  ASSERT_EQ(icons.size(), 1u);
  // Measured from the font in use, so the expected icon position does not depend on fixed glyph
  // widths.
  int penAfterB = MeasureTextWidth("a", 1, fontHandles[4]) + MeasureTextWidth("b", 1, fontHandles[4]);
  EXPECT_EQ(icons[0].rfind("DrawImageRotated " + std::to_string(penAfterB + 36 - 7) + " 11 ", 0), 0u) << icons[0];

  // A Big5 pair is one piece advancing by the font's size, also when the
  // limit cuts between its bytes.
  DrawFontText("\xA4\x40\xA4\x40z", 10, 0, 4, 0, 255, 255, 255, 3);
  text = Lines(TakeKitTrace(), "DrawTextWithFont");
  ASSERT_EQ(text.size(), 2u);
  // The trail byte 0x40 is also the @ that breaks a line when it stands alone; inside a pair it
  // must not, so y stays 0. Limit 3 falls in the middle of the second pair, which is still drawn
  // whole, and z is left out.
  EXPECT_EQ(text[0], "DrawTextWithFont 10 0 FFFFFF " + std::to_string(fontHandles[4]) + " \\xA4@");
  EXPECT_EQ(text[1], "DrawTextWithFont 34 0 FFFFFF " + std::to_string(fontHandles[4]) + " \\xA4@");
}

TEST_F(TextDrawing, NewLinesFixedPitchAndScaledPositions) {
  DrawFontText("a@b", 10, 20, 4, 30, 255, 255, 255, 0);
  auto text = Lines(TakeKitTrace(), "DrawTextWithFont");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].rfind("DrawTextWithFont 10 50 ", 0), 0u) << "back to the line start, one line down";

  DrawFontText("AIB", 0, 0, 4, -20, 255, 255, 255, 0);
  text = Lines(TakeKitTrace(), "DrawTextWithFont");
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0].rfind("DrawTextWithFont 0 0 ", 0), 0u);
  EXPECT_EQ(text[1].rfind("DrawTextWithFont 30 0 ", 0), 0u) << "I sits 10 pixels into its cell";
  EXPECT_EQ(text[2].rfind("DrawTextWithFont 40 0 ", 0), 0u) << "every character advances 20";

  // The scale becomes 1600 / 1280 = 1.25. The start is rounded up to 127 and 42, while the line
  // step of 37.5 is cut to 37, so the second line is at 42 + 37 = 79.
  screenWidth = 1600;
  screenHeight = 900;
  DrawFontText("a@b", 101, 33, 4, 30, 255, 255, 255, 0);
  text = Lines(TakeKitTrace(), "DrawTextWithFont");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].rfind("DrawTextWithFont 127 42 ", 0), 0u) << "ceil(126.25), ceil(41.25)";
  EXPECT_EQ(text[1].rfind("DrawTextWithFont 127 79 ", 0), 0u) << "down by trunc(30 x 1.25)";
}

// Covers a font slot with a bad handle and indexes past both ends of the table. Each call has to
// answer 0 before any drawing.
TEST_F(TextDrawing, InvalidFontIndexOrHandleDrawsNothing) {
  fontHandles[6] = -1;
  EXPECT_EQ(DrawFontText("abc", 0, 0, 6, 0, 255, 255, 255, 0), 0);
  EXPECT_EQ(DrawFontText("abc", 0, 0, 99, 0, 255, 255, 255, 0), 0);
  EXPECT_EQ(DrawFontText("abc", 0, 0, -1, 0, 255, 255, 255, 0), 0);
  std::vector<std::uint8_t> pixels;
  ASSERT_EQ(ReadBackBufferPixels(0, 0, 64, 32, pixels), 0);
  // Accepts a cleared buffer of plain 0 and 255 values, alpha included; a smoothed glyph edge
  // would show as something in between.
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0 || v == 255; }));
}

TEST_F(TextDrawing, TextFollowsTheBlendInForce) {
  // Steps four bytes at a time and so looks at red alone, which is enough for white text on black.
  // The area covers a 24 pixel glyph at the origin.
  auto brightest = [] {
    std::vector<std::uint8_t> pixels;
    EXPECT_EQ(ReadBackBufferPixels(0, 0, 64, 40, pixels), 0);
    int most = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) most = std::max<int>(most, pixels[i]);
    return most;
  };
  SetClearColour(0, 0, 0);
  ClearRenderTarget();
  DrawFontText("\xA4\x40", 0, 0, 4, 0, 255, 255, 255, 0);
  int full = brightest();
  // Without this clear the full-strength strokes would still be there and would win the second
  // maximum.
  ClearRenderTarget();
  SetBlendMode(1, 128);
  DrawFontText("\xA4\x40", 0, 0, 4, 0, 255, 255, 255, 0);
  int half = brightest();
  SetBlendMode(1, 255);
  EXPECT_GT(full, 240);
  // White at 128 of 255 over black comes to about 128; the margin of 8 allows for rounding.
  EXPECT_NEAR(half, 128, 8);
}

TEST_F(TextDrawing, ButtonIconRowsAndJapaneseEventShift) {
  struct Case {
    const char* name;
    int icon;
    bool pad, remapped;
    int language, event;
    const char* line;  // the icon's draw, as a prefix
  };
  // The icon sheet is 512 x 512 here; the trace shows the selected cell
  // through the draw's centre and the staged position.
  const Case cases[] = {
      {"arrow turned", 2, false, false, LANGUAGE_CHINESE, 0, "DrawImageRotated 300 200 64 64 0.3000 0.3000 3.1416"},
      {"keyboard row", 5, false, false, LANGUAGE_CHINESE, 0, "DrawImageRotated 300 200 64 64 0.3000 0.3000 0.0000"},
      {"japanese event moves left", 5, false, false, LANGUAGE_JAPANESE, 300, "DrawImageRotated 44 200 "},
  };
  // Taking the trace in each round empties it, so the count of one draw applies to that case
  // alone. The Japanese event row moves the icon 256 pixels left, from 300 to 44.
  for (const Case& c : cases) {
    padInUse = c.pad;
    configRecord.remapped = c.remapped;
    language = c.language;
    eventId = c.event;
    DrawButtonIcon(300, 200, c.icon, 0.3);
    auto icons = Lines(TakeKitTrace(), "DrawImageRotated");
    ASSERT_EQ(icons.size(), 1u) << c.name;
    EXPECT_EQ(icons[0].rfind(c.line, 0), 0u) << c.name << ": " << icons[0];
  }
  eventId = 0;
  DrawButtonIcon(300, 200, -3, 0.3);
  EXPECT_TRUE(Lines(TakeKitTrace(), "DrawImageRotated").empty()) << "a negative icon draws nothing";
}

TEST_F(TextDrawing, ButtonIconRowFollowsTheInputInUse) {
  // An icon sheet whose rows have colours of their own: 0 white, 1 red
  // (pad), 2 green (keyboard), 3 blue (remapped).
  std::vector<std::uint8_t> rgba(512 * 512 * 4, 255);
  const std::uint8_t colours[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Each row of icons is 128 pixels high, so y / 128 picks its colour. Three bytes are copied,
  // which leaves alpha at 255.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) std::memcpy(&rgba[(y * 512 + x) * 4], colours[y / 128], 3);
  folder_.Write("pack/gfx/sys/key_a.png", EncodePngBytes(512, 512, rgba));
  // Done after the file is rewritten, so that the next draw loads the coloured sheet.
  graphicSlotState[124] = 0;
  struct Case {
    bool pad, remapped;
    int row;
  };
  // Remapped keys win over the pad: with both set, row 3 is expected and not row 1.
  for (Case c : {Case{false, false, 2}, Case{true, false, 1}, Case{true, true, 3}, Case{false, true, 3}}) {
    padInUse = c.pad;
    configRecord.remapped = c.remapped;
    SetClearColour(0, 0, 0);
    ClearRenderTarget();
    DrawButtonIcon(300, 200, 6, 0.3);
    std::vector<std::uint8_t> pixel;
    // One pixel at the draw position is enough, since the icon is centred there and spans about
    // 128 x 0.3 = 38 pixels.
    ASSERT_EQ(ReadBackBufferPixels(300, 200, 1, 1, pixel), 0);
    EXPECT_EQ(pixel[0], colours[c.row][0]) << "pad " << c.pad << " remapped " << c.remapped;
    EXPECT_EQ(pixel[1], colours[c.row][1]) << "pad " << c.pad << " remapped " << c.remapped;
    EXPECT_EQ(pixel[2], colours[c.row][2]) << "pad " << c.pad << " remapped " << c.remapped;
  }
}

TEST_F(TextDrawing, SpriteTextOutlineOrderColourAndReset) {
  SetSpriteTextOutlineColour(100, 50, 300, 1.0);
  SetSpriteTextBlend(2, 128);
  DrawSpriteText("A B", 10.5, 20, 16, 20, 39, 3, 255, 255, 255, 2, 1);
  auto draws = Lines(TakeKitTrace(), "DrawImageStretched");
  ASSERT_EQ(draws.size(), 18u) << "two glyphs of eight copies and the glyph; the space draws nothing";
  const char* corners[8] = {"DrawImageStretched 8 20 24 36",  "DrawImageStretched 12 20 28 36",
                            "DrawImageStretched 10 18 26 34", "DrawImageStretched 10 22 26 38",
                            "DrawImageStretched 8 18 24 34",  "DrawImageStretched 8 22 24 38",
                            "DrawImageStretched 12 22 28 38", "DrawImageStretched 12 18 28 34"};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(draws[k].rfind(corners[k], 0), 0u) << draws[k];
    EXPECT_NE(draws[k].find("blend=2,128 colour=100,50,255"), std::string::npos) << draws[k];
  }
  EXPECT_NE(draws[8].find("colour=255,255,255"), std::string::npos) << draws[8];
  // Draws 0 to 8 belong to A, so 9 is B's first copy, two pixels left of its place: 50.5 - 2 =
  // 48.5, cut to 48. The space still takes up position 1.
  EXPECT_EQ(draws[9].rfind("DrawImageStretched 48 20 ", 0), 0u) << "position 2 at 2 x 20 + 10.5, truncated";
  // Blend and outline colour hold for one text; after it they are back to mode 1 at 255 and black.
  EXPECT_EQ(spriteTextBlendMode, 1);
  EXPECT_EQ(spriteTextBlendParam, 255);
  EXPECT_EQ(spriteTextOutlineColour[0] + spriteTextOutlineColour[1] + spriteTextOutlineColour[2], 0);
}

TEST_F(TextDrawing, SpriteTextStaysInsideItsBuffer) {
  std::string longText(3000, 'W');
  // Outline 0 means one draw per glyph, so the number of draws equals the number of characters
  // kept: 512 out of 3000, although 100000 are asked for.
  DrawSpriteText(longText.c_str(), 0, 0, 1, 0.001, 39, 100000, 255, 255, 255, 0, 1);
  EXPECT_EQ(Lines(TakeKitTrace(), "DrawImageStretched").size(), 512u) << "positions are clamped to the buffer";
  // Fills the buffer without a terminating zero, so the conversion can stop at 128 by its own
  // limit alone.
  std::memset(textBuffer, 'a', sizeof textBuffer);
  UppercaseTextBuffer();
  EXPECT_EQ(textBuffer[127], 'A');
  EXPECT_EQ(textBuffer[128], 'a') << "only the first 128 bytes";
}

}  // namespace
