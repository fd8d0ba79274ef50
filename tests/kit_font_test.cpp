// The kit's fonts on the real headless kit: faces found by name, stand-ins
// for missing faces, invalid handles, and reference images of drawn text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "resources/fonts.h"
#include "resources/resources.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

// A decoded capture with three bytes a pixel in red, green, blue order and no padding between
// rows.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
};

// Reads the 24-bit BMP files the kit's screen capture writes.
bool ReadBmp(const std::string& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 54 bytes are the 14-byte file header and the 40-byte info header; below that length the fixed
  // offsets read next could lie outside the buffer.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // Puts a little-endian number together byte by byte; the top byte is widened to unsigned first,
  // as shifting it into the sign bit of an int would overflow.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                      (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
  };
  std::uint32_t offset = u32(10);
  int width = static_cast<int>(u32(18));
  int height = static_cast<int>(u32(22));
  // A positive height means the bottom row is stored first, a negative one the top row.
  bool bottomUp = height > 0;
  height = std::abs(height);
  if ((bytes[28] | (bytes[29] << 8)) != 24 || width <= 0) return false;
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes up 16.
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // Makes sure the last row lies inside the file before any is copied; picture is untouched on
  // each false return.
  if (offset + stride * height > bytes.size()) return false;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = bytes.data() + offset + stride * (bottomUp ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* out = &picture.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // The file holds blue, green, red; the order is turned round here.
      out[0] = row[x * 3 + 2];
      out[1] = row[x * 3 + 1];
      out[2] = row[x * 3];
    }
  }
  return true;
}

// Leaves capture.bmp in the working folder, which ExpectLikeReference reads again, so a capture
// has to come first there. On a failed read the check is recorded and the picture comes back
// empty.
Picture Capture(int width, int height) {
  EXPECT_EQ(SaveDrawScreen(0, 0, width, height, "capture.bmp"), 0);
  Picture picture;
  EXPECT_TRUE(ReadBmp("capture.bmp", picture));
  return picture;
}

// Counts pixels that are not pure black, which works because the fixture clears the screen to
// black.
int CountInk(const Picture& picture) {
  int ink = 0;
  for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
    if (picture.rgb[i] || picture.rgb[i + 1] || picture.rgb[i + 2]) ++ink;
  }
  return ink;
}

// Compares with the reference picture of the fixture folder; with
// GAME_UPDATE_FIXTURES set the reference is written instead.
void ExpectLikeReference(const std::string& name) {
  const std::string reference = std::string(GAME_FIXTURES_DIR) + "/KitFonts/" + name + ".bmp";
  if (std::getenv("GAME_UPDATE_FIXTURES")) {
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    std::filesystem::copy_file("capture.bmp", reference, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  Picture drawn, expected;
  ASSERT_TRUE(ReadBmp("capture.bmp", drawn));
  ASSERT_TRUE(ReadBmp(reference, expected)) << reference;
  // The sizes have to agree before the loop, which indexes both pictures by the length of one.
  ASSERT_EQ(drawn.width, expected.width);
  ASSERT_EQ(drawn.height, expected.height);
  int different = 0;
  for (std::size_t i = 0; i < drawn.rgb.size(); ++i) {
    // Counts channels, not pixels, and lets a difference of up to 24 pass, so slight differences
    // in edge smoothing do not fail the test.
    if (std::abs(drawn.rgb[i] - expected.rgb[i]) > 24) ++different;
  }
  EXPECT_EQ(different, 0) << name << " differs from its reference picture";
  // Two empty pictures would match, so a minimum of ink is asked for as well.
  EXPECT_GT(CountInk(drawn), 50) << name << " drew hardly anything";
}

class KitFonts : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  HeadlessKit kit;
  void SetUp() override {
    ASSERT_TRUE(kit.ok());
    SetClearColour(0, 0, 0);
    ClearRenderTarget();
  }
};

TEST_F(KitFonts, ReferenceImagesOfLatinBig5AndShiftJis) {
  struct Line {
    const char* name;
    const char* face;
    int charSet;
    const char* text;
  };
  // The text is split before the final letter because a hex escape takes in every hex digit after
  // it: \x5C followed by A would be read as one number.
  const Line lines[] = {
      {"latin", "DejaVu Sans", 0, "Velmora 0.8h"},
      {"big5", "WenQuanYi Micro Hei", 3, "\xA4\x40\xA5\x5C\xB3\x5C" "A"},        // 一功許A
      {"shiftjis", "WenQuanYi Micro Hei", 1, "\x82\xA0\x81\x60\x87\x40" "B"},  // あ～①B
  };
  for (const Line& line : lines) {
    ClearRenderTarget();
    int plain = CreateFontToHandle(line.face, 20, 4, 2, line.charSet);
    // Drawn with a second colour for its edge, 28 pixels below the plain line so that one 160 x 56
    // capture holds both.
    int edged = CreateFontToHandle(line.face, 20, 4, 35, line.charSet);
    ASSERT_GT(plain, 0);
    ASSERT_GT(edged, 0);
    EXPECT_EQ(DrawTextWithFont(2, 2, line.text, MakeColourValue(255, 255, 255), plain), 0);
    EXPECT_EQ(DrawTextWithFont(2, 30, line.text, MakeColourValue(255, 200, 0), edged, MakeColourValue(0, 0, 255)), 0);
    Capture(160, 56);
    ExpectLikeReference(line.name);
  }
}

TEST_F(KitFonts, GlyphsAreRasterisedOnceAndSizesMeasure) {
  int font = CreateFontToHandle("WenQuanYi Micro Hei", 24, 4, 2, 3);
  ASSERT_GT(font, 0);
  int size = 0, thickness = 0, type = 0;
  EXPECT_EQ(GetFontParameters(font, &size, &thickness, &type), 0);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(thickness, 4);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(MeasureTextWidth("\xA4\x40\xA4\x40", -1, font), 48) << "a full-width character advances by the size";
  // The length counts bytes: two of them make one Big5 character, 24 wide, while -1 above takes
  // the whole text.
  EXPECT_EQ(MeasureTextWidth("\xA4\x40\xA4\x40", 2, font), 24);
  // The same text drawn twice gives the same picture; its glyphs are
  // rasterised only the first time.
  SetKitTrace(true);
  DrawTextWithFont(0, 0, "\xA4\x40x", MakeColourValue(255, 255, 255), font);
  Picture first = Capture(64, 32);
  // Each call takes the lines traced since the one before, so the second count covers only the two
  // later draws.
  auto rasterised = [] {
    int count = 0;
    for (const std::string& line : TakeKitTrace()) count += line.rfind("RasteriseGlyph", 0) == 0;
    return count;
  };
  EXPECT_EQ(rasterised(), 1) << "the measured character is in the atlas already, 'x' is new";
  ClearRenderTarget();
  DrawTextWithFont(0, 0, "\xA4\x40x", MakeColourValue(255, 255, 255), font);
  // At y = 40 this lies below the 32 rows captured, so it tests the atlas in another order of
  // characters without changing the picture.
  DrawTextWithFont(0, 40, "x\xA4\x40", MakeColourValue(255, 255, 255), font);
  EXPECT_EQ(rasterised(), 0);
  Picture second = Capture(64, 32);
  SetKitTrace(false);
  EXPECT_EQ(first.rgb, second.rgb);
  EXPECT_GT(CountInk(first), 20);
}

TEST_F(KitFonts, InvalidHandlesDrawNothing) {
  for (int handle : {0, -1, 12345}) {
    EXPECT_EQ(DrawTextWithFont(0, 0, "text", MakeColourValue(255, 255, 255), handle), -1);
    EXPECT_EQ(MeasureTextWidth("text", -1, handle), -1);
    EXPECT_EQ(GetFontParameters(handle, nullptr, nullptr, nullptr), -1);
  }
  int font = CreateFontToHandle("DejaVu Sans", 16, 4, 2, 0);
  ASSERT_GT(font, 0);
  ResetAllFonts();
  EXPECT_EQ(DrawTextWithFont(0, 0, "text", MakeColourValue(255, 255, 255), font), -1)
      << "a handle from before the reset is no font";
  EXPECT_EQ(CountInk(Capture(64, 32)), 0);
  EXPECT_EQ(CreateFontToHandle("DejaVu Sans", 0, 4, 2, 0), -1);
  EXPECT_EQ(CreateFontToHandle(nullptr, 16, 4, 2, 0), -1);
}

TEST_F(KitFonts, MissingSystemFacesFallBackOnceAndAreNoted) {
  // Takes away notes already pending, so that the count of one below belongs to the missing face
  // alone.
  CreateFontToHandle("DejaVu Sans", 10, 4, 2, 0);
  TakeFontFallbackNotes();
  int a = CreateFontToHandle("Trebuchet MS", 17, 9, 2, 0);
  int b = CreateFontToHandle("Trebuchet MS", 12, 9, 2, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Where the machine has the real face no fallback happens and there is nothing to check, so the
  // rest is skipped.
  if (GetFontFile(a).find("DejaVu") == std::string::npos) GTEST_SKIP() << "this machine has the face itself";
  std::vector<std::string> notes = TakeFontFallbackNotes();
  ASSERT_EQ(notes.size(), 1u) << "one note per face";
  EXPECT_NE(notes[0].find("Trebuchet MS"), std::string::npos);
  EXPECT_NE(notes[0].find("DejaVu Sans"), std::string::npos);
  int cjk = CreateFontToHandle("Some Missing CJK Face", 20, 4, 2, 3);
  EXPECT_NE(GetFontFile(cjk).find("wqy"), std::string::npos) << "a CJK face falls back to a CJK face";
}

TEST_F(KitFonts, CjkCharactersALatinFaceLacksComeFromTheCjkFace) {
  int font = CreateFontToHandle("DejaVu Sans", 20, 4, 2, 3);
  ASSERT_GT(font, 0);
  // The character measures the full font size of 20, as in a CJK face, though the font was asked
  // for by a Latin name.
  EXPECT_EQ(MeasureTextWidth("\xA4\x40", -1, font), 20);
  DrawTextWithFont(0, 0, "\xA4\x40", MakeColourValue(255, 255, 255), font);
  EXPECT_GT(CountInk(Capture(32, 32)), 10);
}

TEST_F(KitFonts, FormattedTextUsesTheDefaultFont) {
  SetKitTrace(true);
  EXPECT_EQ(DrawFormattedText(5, 4, MakeColourValue(255, 255, 0), "OBJ COUNT %d (%d ACTIVE)", 12, 3), 0);
  auto trace = TakeKitTrace();
  SetKitTrace(false);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], "DrawFormattedText 5 4 FFFF00 0 OBJ COUNT 12 (3 ACTIVE)");
  EXPECT_GT(CountInk(Capture(200, 24)), 50);
}

// The font group: the game's four font files, the table per language.
class FontGroup : public KitFonts {
 protected:
  // Read when the fixture is built, before a test changes the global, and put back in TearDown.
  int savedLanguage = language;
  void TearDown() override {
    language = savedLanguage;
    debugLogEnabled = false;
  }
  // Stands the free faces in for the game's files: installing them works,
  // their family names differ, so the faces fall back as on a machine
  // without the game's fonts under those names.
  void InstallFontFiles(bool withCpFont) {
    // copy_file throws if this face is not at the path, so the tests in this group need it there.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (const char* name : {"NotoSansHant-Black.otf", "mini-wakuwaku.otf", "RationalInteger.ttf", "CP Font.ttf"}) {
      if (!withCpFont && std::string(name) == "CP Font.ttf") continue;
      std::filesystem::create_directories("data/font");
      std::filesystem::copy_file(dejavu, std::string("data/font/") + name);
    }
  }
};

TEST_F(FontGroup, HandleSevenIsNotCreatedInJapanese) {
  InstallFontFiles(true);
  // A marker put in by hand: it survives if loading leaves the entry alone and is replaced if it
  // does not.
  fontHandles[7] = 4242;
  language = LANGUAGE_JAPANESE;
  EXPECT_GT(LoadResources(1), 0);
  EXPECT_EQ(fontHandles[7], 4242) << "it keeps its earlier value";
  for (int i = 0; i < FONT_HANDLES; ++i) {
    if (i != 7) {
      EXPECT_GT(fontHandles[i], 0) << i;
    }
  }
  language = LANGUAGE_CHINESE;
  LoadResources(1);
  EXPECT_GT(fontHandles[7], 0);
  EXPECT_NE(fontHandles[7], 4242);
  int size = 0, thickness = 0, type = 0;
  GetFontParameters(fontHandles[0], &size, &thickness, &type);
  EXPECT_EQ(size, 26);
  EXPECT_EQ(thickness, 9);
  EXPECT_EQ(type, 35);
}

TEST_F(FontGroup, SizesFollowTheBackBufferWidth) {
  InstallFontFiles(true);
  language = LANGUAGE_ENGLISH;
  int savedWidth = screenWidth;
  screenWidth = 1600;
  LoadResources(1);
  screenWidth = savedWidth;
  int size = 0;
  GetFontParameters(fontHandles[2], &size, nullptr, nullptr);
  EXPECT_EQ(size, 22) << "18 x 1600 / 1280 = 22.5, truncated";
}

TEST_F(FontGroup, AMissingOrBrokenFontFileLeavesItsHandlesInvalid) {
  InstallFontFiles(false);
  // The file is there but holds no font, the second way of failing beside the CP Font file left
  // out above.
  scratch.Write("data/font/mini-wakuwaku.otf", std::string(4000, '\x7F'));  // broken
  // Has to be on before loading, since the log lines checked at the end are written then.
  debugLogEnabled = true;
  language = LANGUAGE_JAPANESE;
  LoadResources(1);
  // Each use of the missing file's family must end as -1, and drawing with it must fail without
  // leaving ink.
  for (int handle : {0, 2, 4, 5, 6, 8, 10, 14, 15, 16}) {
    EXPECT_EQ(fontHandles[handle], -1) << handle << " is a CP Font handle";
    EXPECT_EQ(DrawTextWithFont(0, 0, "\x82\xA0", MakeColourValue(255, 255, 255), fontHandles[handle]), -1);
  }
  EXPECT_EQ(fontHandles[17], -1) << "the broken file's family";
  EXPECT_GT(fontHandles[1], 0) << "a system face falls back to a free face";
  EXPECT_GT(fontHandles[11], 0);
  EXPECT_EQ(CountInk(Capture(64, 32)), 0);
  std::ifstream log("dLog.txt");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("data/font/CP Font.ttf"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"Gisha\" is not on this machine"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Characters a face lacks come from \"WenQuanYi Micro Hei\""), std::string::npos)
      << text.str();
}

}  // namespace
