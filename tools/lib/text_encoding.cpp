// Text encodings through the C library's iconv.
#include "text_encoding.h"

#include <iconv.h>

#include <vector>

bool ConvertFromUtf8(const std::string& text, const char* encoding, std::string& converted) {
  iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> in(text.begin(), text.end());
  // Two bytes per input byte is ample for the double-byte encodings; should the room run out,
  // iconv reports an error and the call fails.
  std::vector<char> out(text.size() * 2 + 16);
  char* inPointer = in.data();
  size_t inLeft = in.size();
  char* outPointer = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // Failure leaves converted untouched, so the caller's earlier value stays.
  if (result == static_cast<size_t>(-1) || inLeft != 0) return false;
  converted.assign(out.data(), out.size() - outLeft);
  return true;
}
