// Kit text services that need no window: the lead-byte test of the
// double-byte character sets, decoding text for drawing, and the cutting of
// text lines. Plain bytes in, results out, so they are also fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The kit's character sets: 0 the default, 1 Shift-JIS, 3 Big5 (the game's
// language codes are the same numbers).
constexpr int KIT_CHARSET_DEFAULT = 0;
constexpr int KIT_CHARSET_SHIFTJIS = 1;
constexpr int KIT_CHARSET_BIG5 = 3;

// 1 when a double-byte character of the character set starts at text[0],
// else 0. Big5: every byte from 0x80; the others: 0x81..0x9F and 0xE0..0xFC.
int CheckLeadByte(const char* text, int charSet);

// The character set that "default" stands for when text is decoded: on the
// original platform the system's code page, which follows the player's
// language. Before it is set, default text decodes as Windows Latin-1.
void SetDefaultCharacterSet(int charSet);
int GetDefaultCharacterSet();

// Decodes length bytes of text in a character set into Unicode code points
// for drawing only (the game keeps raw bytes everywhere else). Big5 text is
// decoded as Windows code page 950 and Shift-JIS as code page 932: the strict
// BIG5 and SHIFT_JIS tables decode some of the game's characters wrongly.
// A character that does not decode is left out.
std::u32string DecodeTextForDrawing(const char* text, std::size_t length, int charSet);

// One text line being cut out of a stream of bytes. The caller's row holds
// capacity bytes with the terminating 0: what fits is kept, the rest of the
// line is dropped. The line end (LF or CRLF) is never stored; a lone CR in the
// middle of a line is text.
struct LineCutter {
  char* row = nullptr;
  int capacity = 0;
  int stored = 0;
  bool heldCr = false;  // a CR that is a line end if an LF follows
};
// Starts a line into row (capacity >= 1).
void StartLine(LineCutter& cutter, char* row, int capacity);
// Takes bytes of data[0..n) up to and including the line's LF; returns the
// count taken and sets ended when the LF was among them.
std::size_t CutLine(LineCutter& cutter, const std::uint8_t* data, std::size_t n, bool& ended);
// Ends the line (at its LF or at the end of the file): stores the
// terminating 0 and returns the bytes stored.
int FinishLine(LineCutter& cutter);
