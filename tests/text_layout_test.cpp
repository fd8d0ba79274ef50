// How kit-font and bitmap-font text is cut into what gets drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_layout.h"
#include "kit/kit_text.h"

namespace {

// The pieces as short words: "a" a character, "[A4 40]" a double-byte
// pair, "*4" icon 4, "@" a new line.
std::string Describe(const std::string& text, int limit, int spacing, int charSet) {
  std::string out;
  // Offsets are byte indexes into text, so a character piece can be shown as the very bytes it
  // covers.
  for (const TextPiece& piece : SplitFontText(text.c_str(), limit, spacing, charSet)) {
    if (!out.empty()) out += ' ';
    if (piece.kind == TEXT_PIECE_ICON) {
      out += "*" + std::to_string(piece.icon);
    } else if (piece.kind == TEXT_PIECE_NEW_LINE) {
      out += "@";
    } else if (piece.length == 2) {
      char pair[16];
      // The casts keep a byte of 0x80 or more from widening to a negative int, which would print
      // A4 as FFFFFFA4 where char is signed. The output is 7 characters and an end mark, so 16
      // bytes are enough.
      std::snprintf(pair, sizeof pair, "[%02X %02X]", static_cast<unsigned char>(text[piece.offset]),
                    static_cast<unsigned char>(text[piece.offset + 1]));
      out += pair;
    } else {
      out += text[piece.offset];
    }
  }
  return out;
}

TEST(SplitFontText, SegmentationTable) {
  struct Case {
    const char* name;
    std::string text;
    int limit, spacing, charSet;
    std::string pieces;
  };
  // Literals such as "\xA4\x40" "a" are split because a hex escape swallows every hex digit after
  // it. An icon number is the byte after the star less 48: '4' gives 52 - 48 = 4, the end mark 0 -
  // 48 = -48. A piece is taken whole if its first byte lies below the limit: with limit 2 the pair
  // starting at byte 1 stays and the z at byte 3 goes.
  const Case cases[] = {
      {"big5 lead from 0x80", "\x80\x41z", 0, 0, KIT_CHARSET_BIG5, "[80 41] z"},
      {"big5 trail byte @ is not a new line", "\xA4\x40" "a", 0, 30, KIT_CHARSET_BIG5, "[A4 40] a"},
      {"big5 trail byte star is not an icon", "ab\xA4*1", 0, 0, KIT_CHARSET_BIG5, "a b [A4 2A] 1"},
      {"0x80 is single in shift-jis", "\x80x", 0, 0, KIT_CHARSET_SHIFTJIS, "\x80 x"},
      {"0xA0 is single in shift-jis", "\xA0x", 0, 0, KIT_CHARSET_SHIFTJIS, "\xA0 x"},
      {"shift-jis leads 0x81 and 0xE0", "\x81\x40\xE0\x40", 0, 0, KIT_CHARSET_SHIFTJIS, "[81 40] [E0 40]"},
      {"english uses the shift-jis ranges", "\x9F\x40\xFD", 0, 0, KIT_CHARSET_DEFAULT, "[9F 40] \xFD"},
      {"a star at byte 0 is drawn, at byte 2 an icon", "*4*5", 0, 0, KIT_CHARSET_DEFAULT, "* 4 *5"},
      {"a star at byte 1 is drawn", "a*4", 0, 0, KIT_CHARSET_DEFAULT, "a * 4"},
      {"a star from byte 2 is an icon", "ab*4c", 0, 0, KIT_CHARSET_DEFAULT, "a b *4 c"},
      {"a star at the very end is an icon of its end mark", "ab*", 0, 0, KIT_CHARSET_DEFAULT, "a b *-48"},
      {"@ is a new line with spacing above 0", "a@b", 0, 20, KIT_CHARSET_DEFAULT, "a @ b"},
      {"@ is a character with spacing 0", "a@b", 0, 0, KIT_CHARSET_DEFAULT, "a @ b"},
      {"@ is a character with a fixed pitch", "a@b", 0, -20, KIT_CHARSET_DEFAULT, "a @ b"},
      {"the limit counts bytes", "ab*4 cd", 5, 0, KIT_CHARSET_DEFAULT, "a b *4  "},
      {"a pair cut by the limit is drawn whole", "a\xA4\x40z", 2, 0, KIT_CHARSET_BIG5, "a [A4 40]"},
      {"a lead byte at the string's end is single", "a\xA4", 0, 0, KIT_CHARSET_BIG5, "a \xA4"},
      {"a limit past the end draws the string", "ab", 50, 0, KIT_CHARSET_DEFAULT, "a b"},
      {"an outline draws the whole string", "abc", -101, 0, KIT_CHARSET_DEFAULT, "a b c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(c.text, c.limit, c.spacing, c.charSet), c.pieces) << c.name;
  }
  // The "@" case with spacing 0 must stay a character piece, not a new line.
  auto pieces = SplitFontText("a@b", 0, 0, KIT_CHARSET_DEFAULT);
  // Describe writes "@" for both kinds, so the kind is read from the piece itself. The fatal size
  // check comes first because pieces[1] must exist.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].kind, TEXT_PIECE_CHARACTER);
}

TEST(ReadFontTextLimit, BytesAndOutlines) {
  struct Case {
    int argument;
    int bytes, outline;
    bool eightWay;
  };
  // With 10 bytes available, 0 and 50 both give 10 and 4 gives 4. A negative argument keeps all 10
  // and asks for an outline: down to -100 its width is the argument negated, below that 100 is
  // taken off and eightWay is set, so -102 gives 102 - 100 = 2.
  const Case cases[] = {
      {0, 10, 0, false},   {4, 4, 0, false},     {50, 10, 0, false},  {-1, 10, 1, false},
      {-100, 10, 100, false}, {-101, 10, 1, true}, {-102, 10, 2, true},
  };
  for (const Case& c : cases) {
    FontTextLimit limit = ReadFontTextLimit(c.argument, 10);
    EXPECT_EQ(limit.byteCount, c.bytes) << c.argument;
    EXPECT_EQ(limit.outlineWidth, c.outline) << c.argument;
    EXPECT_EQ(limit.eightWay, c.eightWay) << c.argument;
  }
}

TEST(LayOutSpriteText, PrintableCharactersWithinPositions) {
  // The c stands in its own literal because it is a hex digit and would join \x7F. The bytes take
  // positions A 0, space 1, B 2, ~ 3, DEL 4, c 5.
  auto glyphs = LayOutSpriteText("A B~\x7F" "c", 10);
  std::string drawn;
  std::vector<int> at;
  for (const SpriteTextGlyph& g : glyphs) {
    drawn += g.character;
    at.push_back(g.position);
  }
  EXPECT_EQ(drawn, "AB~c") << "spaces and DEL take a position but draw nothing";
  EXPECT_EQ(at, (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(LayOutSpriteText("ABCDEF", 3).size(), 3u);
}

TEST(LayOutSpriteText, LongTextAndPositionsStayInsideTheBuffer) {
  std::string text(2000, 'X');
  auto glyphs = LayOutSpriteText(text.c_str(), 100000);
  // Both the text and the limit exceed the buffer, so its size decides the count. The check is
  // fatal because back() needs a list that is not empty.
  ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(SPRITE_TEXT_BYTES));
  EXPECT_EQ(glyphs.back().position, SPRITE_TEXT_BYTES - 1);
  EXPECT_TRUE(LayOutSpriteText(text.c_str(), -5).empty());
  EXPECT_TRUE(LayOutSpriteText(nullptr, 10).empty());
}

}  // namespace
