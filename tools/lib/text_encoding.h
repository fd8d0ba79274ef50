// Converts UTF-8 text into the legacy encodings of the text tables.
#pragma once

#include <string>

// encoding: an iconv name such as "CP950" (Big5) or "CP932" (Shift-JIS).
// False when the encoding is unknown or a character has no code in it.
bool ConvertFromUtf8(const std::string& text, const char* encoding, std::string& converted);
