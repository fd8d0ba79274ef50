// Ogg pages edited in place: each whole page of an image gets the checksum
// its bytes now call for. The Ogg length test rewrites a page's granule
// position with it, and the Vorbis fuzz target stamps every page it is given,
// so a change inside a page is read rather than thrown away as damage.
#pragma once

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>

// Walks the pages from the start of the image; stops at the first byte that
// does not begin a whole page.
inline void StampOggPageChecksums(std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t kHeader = 27;
  std::size_t at = 0;
  while (size - at >= kHeader && bytes[at] == 'O' && bytes[at + 1] == 'g' && bytes[at + 2] == 'g' &&
         bytes[at + 3] == 'S') {
    const std::size_t segments = bytes[at + 26];
    if (size - at < kHeader + segments) return;
    std::size_t body = 0;
    for (std::size_t k = 0; k < segments; ++k) body += bytes[at + kHeader + k];
    const std::size_t header = kHeader + segments;
    if (size - at - header < body) return;
    ogg_page page{bytes + at, static_cast<long>(header), bytes + at + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}
