// Web pages: SDL hands the URL to the desktop's opener as a single argument.
#include "kit/kit_web.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/kit_core.h"

namespace {

// Checks a web address and passes it to SDL, or only traces it when record-only mode is on.
// OpenWebPage first builds an escaped copy for messages, and the raw URL goes to SDL only after
// IsOpenableWebUrl accepts it.
bool recordOnly = false;

constexpr std::size_t kMaxUrlBytes = 2048;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The URL as it may be printed: anything outside printable ASCII as \xNN,
// cut after the longest URL taken.
std::string PrintableUrl(const char* url) {
  if (!url) return "(null)";
  std::string shown;
  // Shows up to 2049 bytes, one past the limit.
  for (std::size_t i = 0; url[i] != '\0' && i <= kMaxUrlBytes; ++i) {
    const auto byte = static_cast<unsigned char>(url[i]);
    // The backslash is escaped as well, so a shown \x20 can only mean a space byte.
    if (byte > 0x20 && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace

bool IsOpenableWebUrl(const char* url) {
  if (!url) return false;
  const std::size_t scheme = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
  if (scheme == 0) return false;
  // Counting stops at 2049, enough to tell that a URL is too long.
  const std::size_t length = strnlen(url, kMaxUrlBytes + 1);
  if (length <= scheme || length > kMaxUrlBytes) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(url[i]);
    if (byte <= 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

int OpenWebPage(const char* url) {
  const std::string shown = PrintableUrl(url);
  if (!IsOpenableWebUrl(url)) {
    KitTrace("OpenWebPage %s -> refused", shown.c_str());
    std::fprintf(stderr, "OpenWebPage: refused \"%s\" (only http:// and https:// addresses of printable characters)\n",
                 shown.c_str());
    return -1;
  }
  // Tested after validation, so a bad URL returns -1 in this mode too.
  if (recordOnly) {
    KitTrace("OpenWebPage %s -> recorded", shown.c_str());
    return 0;
  }
  const int result = SDL_OpenURL(url) == 0 ? 0 : -1;
  KitTrace("OpenWebPage %s -> %s", shown.c_str(), result == 0 ? "opened" : "failed");
  if (result != 0) std::fprintf(stderr, "OpenWebPage: could not open %s: %s\n", shown.c_str(), SDL_GetError());
  return result;
}

void SetWebPagesRecordOnly(bool on) { recordOnly = on; }
