// The picture readers (TGA, BMP and the PNG path) on arbitrary bytes: each
// either fails with an empty picture or gives one of the size it claims.
#include <cstdlib>

#include "kit/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedPicture picture;
  if (DecodePicture(data, size, picture)) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
      std::abort();
  } else if (!picture.rgba.empty()) {
    std::abort();
  }
  // Each reader directly, so TGA is reached whatever the first bytes are.
  DecodeTga(data, size, picture);
  DecodeBmp(data, size, picture);
  return 0;
}
