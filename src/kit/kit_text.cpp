// Kit text services without a window: lead bytes, decoding, line cutting.
#include "kit/kit_text.h"

#include <iconv.h>

#include <vector>

namespace {

// Decodes text in old code pages into Unicode through iconv, and cuts a byte stream into text
// lines. Decoding picks a page by character set, splits the text into units of one or two bytes
// and looks each unit up in that page's table, which fills as units are met. The pages and the
// default set are shared by all calls. Line cutting keeps its state in the caller's LineCutter:
// StartLine first, then CutLine for each block of data, then FinishLine.
int defaultCharacterSet = KIT_CHARSET_DEFAULT;

// One code page opened with iconv, with the characters met so far kept in a
// table: a dialogue line repeats few characters, and each is converted once.
struct CodePage {
  explicit CodePage(const char* codePageName) : name(codePageName) {}
  const char* name;
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  bool opened = false;
  std::vector<char32_t> known;  // by the unit's bytes; kUnknown until met
};
constexpr char32_t kUnknown = 0xFFFFFFFFu;
constexpr char32_t kInvalid = 0xFFFFFFFEu;
CodePage codePages[3] = {CodePage("CP1252"), CodePage("CP932"), CodePage("CP950")};

CodePage& CodePageOf(int charSet) {
  if (charSet == KIT_CHARSET_DEFAULT) charSet = defaultCharacterSet;
  if (charSet == KIT_CHARSET_SHIFTJIS) return codePages[1];
  if (charSet == KIT_CHARSET_BIG5) return codePages[2];
  return codePages[0];
}

bool IsDoubleByteCodePage(const CodePage& page) { return &page != &codePages[0]; }

// The code point of a unit of one or two bytes, or kInvalid.
char32_t ConvertUnit(CodePage& page, const unsigned char* unit, std::size_t length) {
  // Two-byte units are offset by 0x10000 so they never share a slot with single bytes: 0x82 0xA0
  // gives 0x182A0. The highest key is 0x1FFFF, which the table size covers.
  std::size_t key = length == 1 ? unit[0] : 0x10000u | (static_cast<std::size_t>(unit[0]) << 8) | unit[1];
  if (page.known.empty()) page.known.assign(0x20000, kUnknown);
  if (page.known[key] != kUnknown) return page.known[key];
  if (!page.opened) {
    // Set before the open, so a failed iconv_open is not tried again for each new unit.
    page.opened = true;
    page.converter = iconv_open("UTF-32LE", page.name);
  }
  char32_t result = kInvalid;
  if (page.converter != reinterpret_cast<iconv_t>(-1)) {
    // Returns the converter to its initial state, so nothing carries over from the unit before.
    iconv(page.converter, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(unit[0]), length == 2 ? static_cast<char>(unit[1]) : '\0'};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = length, outLeft = sizeof out;
    // Accepts only a unit consumed whole that gives exactly one four-byte code point.
    if (iconv(page.converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
        outLeft == 4) {
      result = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24));
    }
  }
  // Failures are stored too, so a bad unit costs one conversion.
  page.known[key] = result;
  return result;
}

}  // namespace

int CheckLeadByte(const char* text, int charSet) {
  if (!text) return 0;
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (charSet == KIT_CHARSET_BIG5) return c >= 0x80 ? 1 : 0;
  return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 1 : 0;
}

void SetDefaultCharacterSet(int charSet) { defaultCharacterSet = charSet; }
int GetDefaultCharacterSet() { return defaultCharacterSet; }

std::u32string DecodeTextForDrawing(const char* text, std::size_t length, int charSet) {
  std::u32string decoded;
  if (!text) return decoded;
  CodePage& page = CodePageOf(charSet);
  // CheckLeadByte does not resolve the default itself: with Big5 as default, passing 0 would test
  // 0xA4 against the other ranges and miss a lead byte.
  int leadSet = charSet == KIT_CHARSET_DEFAULT ? defaultCharacterSet : charSet;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; i < length;) {
    if (bytes[i] < 0x80) {
      decoded.push_back(bytes[i]);
      ++i;
      continue;
    }
    std::size_t unit = 1;
    // The page test comes first because CheckLeadByte also returns 1 for single-byte CP1252
    // letters such as 0xE9. A lead byte at the very end is converted alone.
    if (IsDoubleByteCodePage(page) && i + 1 < length && CheckLeadByte(text + i, leadSet)) unit = 2;
    char32_t c = ConvertUnit(page, bytes + i, unit);
    if (c != kInvalid) decoded.push_back(c);
    i += unit;
  }
  return decoded;
}

void StartLine(LineCutter& cutter, char* row, int capacity) {
  cutter.row = row;
  cutter.capacity = capacity;
  cutter.stored = 0;
  cutter.heldCr = false;
}

namespace {
void StoreLineByte(LineCutter& cutter, char c) {
  if (cutter.stored < cutter.capacity - 1) cutter.row[cutter.stored++] = c;
}
}  // namespace

std::size_t CutLine(LineCutter& cutter, const std::uint8_t* data, std::size_t n, bool& ended) {
  ended = false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n') {
      cutter.heldCr = false;
      ended = true;
      return i + 1;
    }
    // The held CR survives between calls, so a CRLF split over two blocks still ends the line
    // cleanly.
    if (cutter.heldCr) StoreLineByte(cutter, '\r');  // the CR was text after all
    cutter.heldCr = c == '\r';
    if (!cutter.heldCr) StoreLineByte(cutter, c);
  }
  return n;
}

int FinishLine(LineCutter& cutter) {
  cutter.heldCr = false;  // a CR just before the end of the file ends the line too
  // StoreLineByte stops at capacity - 1, so the terminator always has room.
  if (cutter.row && cutter.capacity > 0) cutter.row[cutter.stored] = '\0';
  return cutter.stored;
}
