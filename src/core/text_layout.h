// How the two kinds of game text are cut into what gets drawn: the pieces of
// a kit-font string and the glyph positions of a bitmap-font string. Plain
// bytes in, lists out (no drawing), so both are also fuzzed alone.
#pragma once

#include <cstddef>
#include <vector>

// The size of the bitmap-font text's copy of its string, and so the most
// character positions one call draws.
constexpr int SPRITE_TEXT_BYTES = 512;

struct SpriteTextGlyph {
  int position;
  char character;
};
// The printable characters (33..126) among the first positions bytes of text
// as the bitmap-font text draws them: the string's bytes up to its end, spaces
// after it. positions is clamped to 0..SPRITE_TEXT_BYTES.
std::vector<SpriteTextGlyph> LayOutSpriteText(const char* text, int positions);

constexpr int TEXT_PIECE_CHARACTER = 0;  // one byte, or a double-byte pair
constexpr int TEXT_PIECE_ICON = 1;       // a star and a digit: a button icon
constexpr int TEXT_PIECE_NEW_LINE = 2;   // "@" while the line spacing is above 0

struct TextPiece {
  int kind;
  int offset;  // of its first byte in the string
  int length;  // bytes of a character piece (1 or 2)
  int icon;    // the icon number of an icon piece
};

// The reading of the kit-font text's last argument: above 0 the number of
// bytes drawn (the typewriter), 0 the whole string, -1..-100 the whole string
// with a four-way outline of that width, below -100 with an eight-way outline
// of width -value - 100.
struct FontTextLimit {
  int byteCount;
  int outlineWidth;
  bool eightWay;
};
FontTextLimit ReadFontTextLimit(int limitOrOutline, std::size_t length);

// The pieces of a kit-font string. A double-byte character of the character
// set is one piece, also when the byte limit cuts between its two bytes (the
// pair is taken at its first byte) but never past the string's end. A star
// from byte 2 on is an icon (at the string's end an icon piece of one byte).
// "@" is a new line only with a line spacing above 0.
std::vector<TextPiece> SplitFontText(const char* text, int limitOrOutline, int spacing, int charSet);
