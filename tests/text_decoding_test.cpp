// Lead bytes of the double-byte character sets and decoding for drawing.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit_text.h"

namespace {

// The rows sit on both sides of each range's edges. Shift-JIS leads are 0x81 to 0x9F and 0xE0 to
// 0xFC, with single bytes between them; Big5 takes everything from 0x80 up. The default set agrees
// with Shift-JIS in each row.
TEST(CheckLeadByte, RangesPerCharacterSet) {
  struct Case {
    unsigned char byte;
    int big5, shiftJis, other;
  };
  const Case cases[] = {
      {0x41, 0, 0, 0}, {0x7F, 0, 0, 0}, {0x80, 1, 0, 0}, {0x81, 1, 1, 1}, {0x9F, 1, 1, 1},
      {0xA0, 1, 0, 0}, {0xDF, 1, 0, 0}, {0xE0, 1, 1, 1}, {0xFC, 1, 1, 1}, {0xFD, 1, 0, 0},
      {0xFF, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // The x gives a lead byte something to pair with; the array has no terminating zero.
    const char text[2] = {static_cast<char>(c.byte), 'x'};
    EXPECT_EQ(CheckLeadByte(text, KIT_CHARSET_BIG5), c.big5) << std::hex << int{c.byte};
    EXPECT_EQ(CheckLeadByte(text, KIT_CHARSET_SHIFTJIS), c.shiftJis) << std::hex << int{c.byte};
    EXPECT_EQ(CheckLeadByte(text, KIT_CHARSET_DEFAULT), c.other) << std::hex << int{c.byte};
  }
}

TEST(DecodeTextForDrawing, WindowsCodePagesOfBothLanguages) {
  struct Case {
    const char* name;
    std::string bytes;
    int charSet;
    std::u32string text;
  };
  // The literal "\xB1" "A" is split because a hex escape would otherwise swallow the A as another
  // digit. In the last row 0x81 claims 0x20 as its trail byte, so both vanish and the exclamation
  // mark remains.
  const Case cases[] = {
      // Characters only the Windows code page 932 has (strict Shift-JIS lacks
      // the circled digit and maps 8160 to a different wave dash).
      {"shift-jis", "\x82\xA0\x81\x60\x87\x40", KIT_CHARSET_SHIFTJIS, U"\u3042\uFF5E\u2460"},
      {"half-width katakana is one byte", "\xB1" "A", KIT_CHARSET_SHIFTJIS, U"\uFF71A"},
      // Big5 trail bytes that are ASCII characters: '@', '\' and '['.
      {"big5 trail @", "\xA4\x40", KIT_CHARSET_BIG5, U"\u4E00"},
      {"big5 trail backslash", "\xA5\x5C", KIT_CHARSET_BIG5, U"\u529F"},
      {"big5 trail bracket", "\xA4\x5B", KIT_CHARSET_BIG5, U"\u4E45"},
      {"big5 with ascii around", "x\xB3\x5Cy", KIT_CHARSET_BIG5, U"x\u8A31y"},
      {"a lone lead byte at the end is left out", "ab\xA4", KIT_CHARSET_BIG5, U"ab"},
      {"an undecodable pair is left out", "\x81\x20!", KIT_CHARSET_SHIFTJIS, U"!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeTextForDrawing(c.bytes.data(), c.bytes.size(), c.charSet), c.text) << c.name;
  }
}

// The same two bytes decode to one character under Big5 and to two under the default. The second
// call also puts the setting back for tests that run later in this process.
TEST(DecodeTextForDrawing, DefaultCharacterSetFollowsTheSetting) {
  const std::string bytes = "\xA4\x40";
  SetDefaultCharacterSet(KIT_CHARSET_BIG5);
  EXPECT_EQ(DecodeTextForDrawing(bytes.data(), bytes.size(), KIT_CHARSET_DEFAULT), U"\u4E00");
  SetDefaultCharacterSet(KIT_CHARSET_DEFAULT);
  EXPECT_EQ(DecodeTextForDrawing(bytes.data(), bytes.size(), KIT_CHARSET_DEFAULT), U"\u00A4@")
      << "the default stands for Windows Latin-1 until a language is set";
}

}  // namespace
