// Kit pictures on SDL's renderer (its OpenGL or OpenGL ES 2 back end).
//
// Every loaded picture owns one texture; its sub-pictures share it, and a
// texture lives until the last picture on it is deleted. Textures hold
// premultiplied alpha: that is what lets the multiply modes respect the
// picture's alpha and the blend parameter fade every mode through the colour
// and alpha modulation, with no shader of our own.
#include "kit/kit_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <strings.h>
#include <string>
#include <utility>

#include "kit/image_decode.h"
#include "kit/kit_core.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_file.h"
#include "kit/kit_internal.h"
#include "kit/kit_movie.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kIndexBits = 20;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
constexpr int kGenerationLimit = 1 << 10;
// Mask handles carry this bit, so a mask is never taken for a picture.
constexpr int kMaskBit = 1 << 30;
constexpr std::size_t kMaxPictureFile = std::size_t{256} << 20;

struct TextureRecord {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int users = 0;
  bool drawable = false;
  bool alpha = true;
  int scaleMode = -1;  // the sampling last set on the texture
  std::string path;  // the file a loaded picture came from, for reloading
};

struct Picture {
  int texture = -1;  // index into textures; -1 while the slot is free
  SDL_Rect rect{};
  int generation = 1;
};

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
  int generation = 1;
  bool used = false;
};

struct RenderState {
  int blendMode = 1;
  int blendParam = 255;
  int red = 255, green = 255, blue = 255;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
};

std::vector<TextureRecord> textures;
std::vector<int> freeTextures;
std::vector<Picture> pictures;
std::vector<int> freePictures;
std::vector<Mask> masks;
RenderState state;

// ---- handles ----

int MakeHandle(int index, int generation) { return (generation << kIndexBits) | (index + 1); }

template <typename Record>
Record* Find(std::vector<Record>& table, int handle) {
  if (handle <= 0) return nullptr;
  int index = (handle & kIndexMask) - 1;
  int generation = handle >> kIndexBits;
  if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
  Record& record = table[index];
  return record.generation == generation ? &record : nullptr;
}

Picture* FindPicture(int handle) {
  Picture* picture = Find(pictures, handle);
  return picture && picture->texture >= 0 ? picture : nullptr;
}

int AddTexture(const TextureRecord& record) {
  int index;
  if (!freeTextures.empty()) {
    index = freeTextures.back();
    freeTextures.pop_back();
    textures[index] = record;
  } else {
    index = static_cast<int>(textures.size());
    textures.push_back(record);
  }
  return index;
}

void ReleaseTexture(int index) {
  TextureRecord& record = textures[index];
  if (--record.users > 0) return;
  if (record.texture) SDL_DestroyTexture(record.texture);
  record = TextureRecord{};
  freeTextures.push_back(index);
}

int AddPicture(int texture, const SDL_Rect& rect) {
  int index;
  if (!freePictures.empty()) {
    index = freePictures.back();
    freePictures.pop_back();
  } else {
    if (static_cast<int>(pictures.size()) >= kIndexMask - 1) return -1;
    index = static_cast<int>(pictures.size());
    pictures.push_back(Picture{});
  }
  Picture& picture = pictures[index];
  picture.texture = texture;
  picture.rect = rect;
  textures[texture].users += 1;
  return MakeHandle(index, picture.generation);
}

// ---- pixels ----

void Premultiply(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

void Unpremultiply(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      rgba[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255 + a / 2) / a));
  }
}

// The picture's pixels are premultiplied in place (no second copy of a
// large picture), unless a decoder ahead already did: the callers have no
// use for them after the upload.
SDL_Texture* MakeStaticTexture(DecodedPicture& decoded, bool premultiplied = false) {
  if (!kit.renderer) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           decoded.width, decoded.height);
  if (!texture) return nullptr;
  if (!premultiplied) Premultiply(decoded.rgba);
  if (SDL_UpdateTexture(texture, nullptr, decoded.rgba.data(), decoded.width * 4) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

bool ClearDrawable(TextureRecord& record) {
  if (!SDL_SetRenderTarget(kit.renderer, record.texture)) {
    SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, record.alpha ? 0 : 255);
    SDL_RenderClear(kit.renderer);
  }
  KitRestoreRenderTarget();
  return true;
}

SDL_Texture* MakeTargetTexture(int width, int height) {
  return SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
}

bool LoadDecoded(const char* path, DecodedPicture& decoded) {
  std::vector<std::uint8_t> bytes;
  if (!path || !ReadWholeDataFile(path, bytes, kMaxPictureFile)) return false;
  return DecodePicture(bytes.data(), bytes.size(), decoded) || (ReportRefusedFile(path, "cannot be decoded"), false);
}

// ---- pictures decoded ahead ----
// A file the game will load soon is read now and decoded (and premultiplied)
// on a thread of its own; LoadImageFile of the same path then takes the
// pixels instead of decoding them in its frame. The texture and the handle
// are still made by that LoadImageFile, so handles and the order of loads
// are what they would be without it. Files are read here, on the game's
// thread, so the data-file handles the game sees do not change either.

struct DecodedAhead {
  bool ok = false;
  DecodedPicture picture;
};

struct PictureAhead {
  std::string path;
  std::future<DecodedAhead> result;
};

// A few at a time: each holds a whole decoded picture until it is taken.
constexpr std::size_t kMostPicturesAhead = 8;
std::vector<PictureAhead> picturesAhead;

// The pixels decoded ahead for path (waiting for them if the decoder is still
// at work), or false when there were none or they did not decode.
bool TakeDecodedAhead(const char* path, DecodedPicture& decoded) {
  for (auto it = picturesAhead.begin(); it != picturesAhead.end(); ++it) {
    if (it->path != path) continue;
    DecodedAhead ahead = it->result.get();
    picturesAhead.erase(it);
    if (!ahead.ok) return false;
    decoded = std::move(ahead.picture);
    return true;
  }
  return false;
}

// ---- blending ----

struct BlendRow {
  int mode;
  SDL_BlendFactor srcColour, dstColour, srcAlpha, dstAlpha;
  SDL_BlendOperation operation;  // the alpha operation is always the colour one
  bool paramFades;               // the parameter scales the source
};

// Factors for premultiplied sources. The destination alpha is kept by the
// modes that only change colour.
constexpr BlendRow kBlendRows[] = {
    {1, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
     SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, true},
    {2, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
     SDL_BLENDOPERATION_ADD, true},
    {3, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
     SDL_BLENDOPERATION_REV_SUBTRACT, true},
    {4, SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
     SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, false},
    {9, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
     SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, true},
    {11, SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
     SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, true},
};

// Mode 0 draws with the picture's own alpha, or copies it when the draw is
// not transparent; 5 is used by the game but never defined: it draws as
// subtractive, its nearest documented neighbour; 13 is additive and handled
// by repeating the draw; modes without a row draw as alpha.
const BlendRow& BlendRowOf(int mode) {
  if (mode == 5) mode = 3;
  if (mode == 13) mode = 2;
  for (const BlendRow& row : kBlendRows)
    if (row.mode == mode) return row;
  return kBlendRows[0];
}

SDL_BlendMode ComposedMode(const BlendRow& row) {
  return SDL_ComposeCustomBlendMode(row.srcColour, row.dstColour, row.operation, row.srcAlpha, row.dstAlpha,
                                    row.operation);
}

SDL_BlendMode CopyMode() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
}

std::uint8_t Scale255(int value, int factor) { return static_cast<std::uint8_t>((value * factor + 127) / 255); }

void TraceDraw(const char* what) {
  KitTrace("%s blend=%d,%d colour=%d,%d,%d nearest=%d", what, state.blendMode, state.blendParam, state.red,
           state.green, state.blue, state.scaleMode == SDL_ScaleModeNearest ? 1 : 0);
}

// ---- coverage ----

DrawCoverage frameCoverage;
DrawCoverage lastFrameCoverage;

// The area of the draw's quad (the rectangle turned by degrees about centre,
// as the renderer turns it) inside 0..width x 0..height: the quad clipped
// edge by edge, then measured.
double ClippedQuadArea(const SDL_FRect& dest, double degrees, const SDL_FPoint& centre, int width, int height) {
  if (degrees == 0) {
    // Unturned: the overlap of two rectangles.
    const double w = std::min<double>(dest.x + dest.w, width) - std::max<double>(dest.x, 0);
    const double h = std::min<double>(dest.y + dest.h, height) - std::max<double>(dest.y, 0);
    return w > 0 && h > 0 ? w * h : 0;
  }
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double cx = dest.x + centre.x, cy = dest.y + centre.y;
  const double corners[4][2] = {{0, 0}, {dest.w, 0}, {dest.w, dest.h}, {0, dest.h}};
  double poly[12][2];
  int n = 0;
  for (const auto& corner : corners) {
    const double x = corner[0] - centre.x, y = corner[1] - centre.y;
    poly[n][0] = c * x - s * y + cx;
    poly[n][1] = s * x + c * y + cy;
    ++n;
  }
  bool inside = true;
  for (int i = 0; i < 4; ++i) {
    inside = inside && poly[i][0] >= 0 && poly[i][0] <= width && poly[i][1] >= 0 && poly[i][1] <= height;
  }
  if (inside) return static_cast<double>(dest.w) * dest.h;
  // Each edge of the target: keep the side where sign * (coordinate - limit) >= 0.
  const struct { int axis; double limit, sign; } kEdges[] = {
      {0, 0.0, 1.0}, {0, static_cast<double>(width), -1.0}, {1, 0.0, 1.0}, {1, static_cast<double>(height), -1.0}};
  for (const auto& edge : kEdges) {
    double out[12][2];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const double* p = poly[i];
      const double* q = poly[(i + 1) % n];
      const double dp = edge.sign * (p[edge.axis] - edge.limit), dq = edge.sign * (q[edge.axis] - edge.limit);
      if (dp >= 0 && m < 12) {
        out[m][0] = p[0];
        out[m][1] = p[1];
        ++m;
      }
      if ((dp < 0) != (dq < 0) && m < 12) {
        const double t = dp / (dp - dq);
        out[m][0] = p[0] + t * (q[0] - p[0]);
        out[m][1] = p[1] + t * (q[1] - p[1]);
        ++m;
      }
    }
    n = m;
    for (int i = 0; i < n; ++i) {
      poly[i][0] = out[i][0];
      poly[i][1] = out[i][1];
    }
    if (n < 3) return 0;
  }
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    const double* p = poly[i];
    const double* q = poly[(i + 1) % n];
    twice += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(twice) / 2;
}

void TargetSize(int& width, int& height) {
  width = kit.bufferWidth;
  height = kit.bufferHeight;
  if (kit.currentTarget == -2) return;
  if (SDL_Texture* target = KitDrawableTexture(kit.currentTarget)) {
    SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
  }
}

// A source faded to nothing (colour and alpha 0) leaves the destination as
// it was when both destination factors are one for it and the operation
// adds or takes the source from the destination. The modes that multiply
// by the destination's colour are left to draw, whatever they would do.
bool NothingChangesNothing(const BlendRow& row) {
  auto keeps = [](SDL_BlendFactor f) {
    return f == SDL_BLENDFACTOR_ONE || f == SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA ||
           f == SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
  };
  auto readsDestination = [](SDL_BlendFactor f) {
    return f == SDL_BLENDFACTOR_DST_COLOR || f == SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR ||
           f == SDL_BLENDFACTOR_DST_ALPHA || f == SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
  };
  const bool operationKeeps =
      row.operation == SDL_BLENDOPERATION_ADD || row.operation == SDL_BLENDOPERATION_REV_SUBTRACT;
  return operationKeeps && keeps(row.dstColour) && keeps(row.dstAlpha) && !readsDestination(row.srcColour) &&
         !readsDestination(row.srcAlpha);
}

// What a draw call reads from: a picture's texture and rectangle, or the
// current picture of a movie.
struct DrawSource {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};
  int* scaleMode = nullptr;  // the sampling last set on the texture
};

int movieScaleMode = -1;

bool FindDrawSource(int handle, DrawSource& source) {
  if (KitIsMovieHandle(handle)) {
    source.texture = KitMovieTexture(handle);
    if (!source.texture) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(source.texture, nullptr, nullptr, &w, &h);
    source.rect = SDL_Rect{0, 0, w, h};
    source.scaleMode = &movieScaleMode;
    return true;
  }
  Picture* picture = FindPicture(handle);
  if (!picture) return false;
  TextureRecord& record = textures[picture->texture];
  source.texture = record.texture;
  source.rect = picture->rect;
  source.scaleMode = &record.scaleMode;
  return true;
}

// One draw of a texture rectangle through the renderer with the current
// blend, brightness and sampling; tint multiplies the brightness (the text
// colour of the fonts' glyphs, white for pictures). scaleMode is the sampling
// last set on the texture, or nullptr for a texture drawn only at its own size
// (the fonts' glyph atlases), whose sampling never matters.
int RenderTexture(SDL_Texture* texture, int* scaleMode, const SDL_Rect& source, const SDL_FRect& dest,
                  double degrees, const SDL_FPoint& centre, int flip, int transparent, const int tint[3]) {
  if (!kit.renderer) return -1;
  if (!texture || dest.w <= 0 || dest.h <= 0) return 0;
  int targetWidth = 0, targetHeight = 0;
  TargetSize(targetWidth, targetHeight);
  const double covered = ClippedQuadArea(dest, degrees, centre, targetWidth, targetHeight);
  const bool onScreen = kit.currentTarget == -2;
  // Wholly off its target: the rasteriser would find no pixel to fill.
  if (covered <= 0) {
    if (onScreen) frameCoverage.skipped += 1;
    return 0;
  }
  // An undrawn frame (replays and sessions that read only the game's state)
  // rasterises nothing and counts no coverage.
  if (IsDrawingSkipped()) return 0;
  // The renderer keeps a texture's sampling on the texture, not with each
  // queued draw: draws queued before a change must go out first.
  if (scaleMode && *scaleMode != state.scaleMode) {
    if (*scaleMode != -1) SDL_RenderFlush(kit.renderer);
    SDL_SetTextureScaleMode(texture, state.scaleMode);
    *scaleMode = state.scaleMode;
  }
  const int mode = state.blendMode;
  const int param = std::clamp(state.blendParam, 0, 255);
  const BlendRow& row = BlendRowOf(mode);
  int passes = 1;
  int amounts[4] = {row.paramFades ? param : 255, 0, 0, 0};
  if (mode == 0) amounts[0] = 255;
  if (mode == 13) {
    // Up to four times the source: whole additive passes, then the rest.
    int left = param * 4;
    passes = 0;
    while (left > 0 && passes < 4) {
      amounts[passes++] = std::min(255, left);
      left -= 255;
    }
  }
  SDL_SetTextureBlendMode(texture, mode == 0 && !transparent ? CopyMode() : ComposedMode(row));
  const int red = Scale255(state.red, tint[0]), green = Scale255(state.green, tint[1]);
  const int blue = Scale255(state.blue, tint[2]);
  const bool fadedKeepsAll = NothingChangesNothing(row);
  for (int i = 0; i < passes; ++i) {
    if (amounts[i] == 0 && fadedKeepsAll && mode != 0) {
      if (onScreen) {
        frameCoverage.skipped += 1;
        frameCoverage.skippedPixels += covered;
      }
      continue;
    }
    if (onScreen) {
      frameCoverage.draws += 1;
      frameCoverage.pixels += covered;
    }
    SDL_SetTextureColorMod(texture, Scale255(red, amounts[i]), Scale255(green, amounts[i]), Scale255(blue, amounts[i]));
    SDL_SetTextureAlphaMod(texture, static_cast<std::uint8_t>(amounts[i]));
    SDL_RenderCopyExF(kit.renderer, texture, &source, &dest, degrees, &centre, static_cast<SDL_RendererFlip>(flip));
  }
  return 0;
}

int RenderPicture(const DrawSource& source, const SDL_FRect& dest, double degrees, const SDL_FPoint& centre,
                  int flip, int transparent) {
  static constexpr int kWhite[3] = {255, 255, 255};
  return RenderTexture(source.texture, source.scaleMode, source.rect, dest, degrees, centre, flip, transparent,
                       kWhite);
}

// Reads the pixels of a picture (premultiplied) by copying it into a
// scratch target.
bool ReadPremultiplied(const Picture& picture, std::vector<std::uint8_t>& rgba) {
  const SDL_Rect& r = picture.rect;
  SDL_Texture* scratch = MakeTargetTexture(r.w, r.h);
  if (!scratch) return false;
  rgba.assign(static_cast<std::size_t>(r.w) * r.h * 4, 0);
  SDL_Texture* source = textures[picture.texture].texture;
  bool ok = SDL_SetRenderTarget(kit.renderer, scratch) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(source, CopyMode());
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_Rect dest{0, 0, r.w, r.h};
    ok = SDL_RenderCopy(kit.renderer, source, &r, &dest) == 0 &&
         SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), r.w * 4) == 0;
  }
  KitRestoreRenderTarget();
  SDL_DestroyTexture(scratch);
  return ok;
}

bool WritePremultiplied(const Picture& picture, const std::vector<std::uint8_t>& rgba) {
  return SDL_UpdateTexture(textures[picture.texture].texture, &picture.rect, rgba.data(), picture.rect.w * 4) == 0;
}

// ---- filters ----

// Three box blurs in a row come within a few percent of a Gaussian and cost
// the same at any strength, which matters for a full-screen backdrop.
void BoxBlurPass(std::vector<std::uint8_t>& rgba, int width, int height, int radius, bool horizontal) {
  if (radius <= 0) return;
  const int length = horizontal ? width : height;
  const int lines = horizontal ? height : width;
  const std::size_t step = horizontal ? 4 : static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(length) * 4);
  const int span = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    std::uint8_t* start = rgba.data() + (horizontal ? static_cast<std::size_t>(l) * width * 4 : l * 4);
    for (int i = 0; i < length; ++i) std::memcpy(&line[i * 4], start + i * step, 4);
    for (int c = 0; c < 4; ++c) {
      auto at = [&](int i) { return static_cast<int>(line[std::clamp(i, 0, length - 1) * 4 + c]); };
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += at(i);
      for (int i = 0; i < length; ++i) {
        start[i * step + c] = static_cast<std::uint8_t>((sum + span / 2) / span);
        sum += at(i + radius + 1) - at(i - radius);
      }
    }
  }
}

void GaussianBlur(std::vector<std::uint8_t>& rgba, int width, int height, int strength) {
  const double sigma = strength / 100.0;
  if (sigma <= 0) return;
  // Box width for three passes of the same spread (the usual estimate).
  int radius = static_cast<int>(std::lround((std::sqrt(12.0 * sigma * sigma / 3 + 1) - 1) / 2));
  radius = std::clamp(radius, 1, 256);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurPass(rgba, width, height, radius, true);
    BoxBlurPass(rgba, width, height, radius, false);
  }
}

// Hue turned about the grey axis, saturation moved toward or away from grey,
// brightness added; on straight colours.
void HueSaturationBrightness(std::vector<std::uint8_t>& rgba, int hueDegrees, int saturation, int brightness) {
  const double angle = hueDegrees * kPi / 180.0;
  const double cosA = std::cos(angle), sinA = std::sin(angle);
  // Rotation about (1, 1, 1) / sqrt(3).
  const double k = (1 - cosA) / 3, s = sinA / std::sqrt(3.0);
  const double m[3][3] = {{cosA + k, k - s, k + s}, {k + s, cosA + k, k - s}, {k - s, k + s, cosA + k}};
  const double satFactor = 1.0 + std::clamp(saturation, -255, 255) / 255.0;
  const double add = std::clamp(brightness, -255, 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    double in[3] = {double(rgba[i]), double(rgba[i + 1]), double(rgba[i + 2])};
    double out[3];
    for (int c = 0; c < 3; ++c) out[c] = m[c][0] * in[0] + m[c][1] * in[1] + m[c][2] * in[2];
    const double grey = 0.299 * out[0] + 0.587 * out[1] + 0.114 * out[2];
    for (int c = 0; c < 3; ++c) {
      double v = grey + (out[c] - grey) * satFactor + add;
      rgba[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
}

}  // namespace

// ---- life cycle hooks ----

DrawCoverage GetLastFrameCoverage() { return lastFrameCoverage; }

void KitEndFrameCoverage() {
  lastFrameCoverage = frameCoverage;
  frameCoverage = DrawCoverage{};
}

void KitImagesStart() { state = RenderState{}; }

void KitImagesStop() {
  picturesAhead.clear();  // waits for the decoders still at work
  for (TextureRecord& record : textures)
    if (record.texture) SDL_DestroyTexture(record.texture);
  textures.clear();
  freeTextures.clear();
  // Generations survive a restart so that old handles stay invalid.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].texture >= 0) pictures[i].generation = pictures[i].generation % (kGenerationLimit - 1) + 1;
    pictures[i].texture = -1;
  }
  freePictures.clear();
  for (int i = static_cast<int>(pictures.size()) - 1; i >= 0; --i) freePictures.push_back(i);
  masks.clear();
}

SDL_Texture* KitDrawableTexture(int handle) {
  Picture* picture = FindPicture(handle);
  if (!picture || !textures[picture->texture].drawable) return nullptr;
  return textures[picture->texture].texture;
}

// ---- pictures ----

// The opening movie opens as a picture whose contents follow the movie's clock.
bool IsMoviePath(const char* path) {
  if (!path) return false;
  std::size_t n = std::strlen(path);
  return n >= 4 && strcasecmp(path + n - 4, ".mpg") == 0;
}

void DecodeImageFileAhead(const char* path) {
  if (!kit.renderer || !path || IsMoviePath(path) || picturesAhead.size() >= kMostPicturesAhead) return;
  for (const PictureAhead& ahead : picturesAhead) {
    if (ahead.path == path) return;
  }
  // A file that cannot be read is left to the load, which finds it missing.
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeDataFile(path, bytes, kMaxPictureFile)) return;
  auto decode = [](std::vector<std::uint8_t> file) {
    DecodedAhead ahead;
    ahead.ok = DecodePicture(file.data(), file.size(), ahead.picture);
    if (ahead.ok) Premultiply(ahead.picture.rgba);
    return ahead;
  };
  picturesAhead.push_back(PictureAhead{path, std::async(std::launch::async, decode, std::move(bytes))});
}

int LoadImageFile(const char* path) {
  if (!kit.renderer) return -1;
  if (IsMoviePath(path)) return OpenMovieFile(path);
  DecodedPicture decoded;
  int handle = -1;
  const bool premultiplied = path && TakeDecodedAhead(path, decoded);
  if (premultiplied || LoadDecoded(path, decoded)) {
    if (SDL_Texture* texture = MakeStaticTexture(decoded, premultiplied)) {
      TextureRecord record;
      record.texture = texture;
      record.width = decoded.width;
      record.height = decoded.height;
      record.path = path;
      int index = AddTexture(record);
      handle = AddPicture(index, SDL_Rect{0, 0, decoded.width, decoded.height});
      if (handle == -1) ReleaseTexture(index);
    }
  }
  KitTrace("LoadImageFile %s -> %s", path ? path : "(null)", handle == -1 ? "-1" : "ok");
  return handle;
}

int CreateSubImage(int srcX, int srcY, int width, int height, int handle) {
  Picture* source = FindPicture(handle);
  if (!source || width <= 0 || height <= 0 || srcX < 0 || srcY < 0) return -1;
  if (srcX > source->rect.w - width || srcY > source->rect.h - height) return -1;
  SDL_Rect rect{source->rect.x + srcX, source->rect.y + srcY, width, height};
  return AddPicture(source->texture, rect);
}

int CreateDrawableImage(int width, int height, int alpha) {
  if (!kit.renderer || width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) return -1;
  SDL_Texture* texture = MakeTargetTexture(width, height);
  if (!texture) return -1;
  TextureRecord record;
  record.texture = texture;
  record.width = width;
  record.height = height;
  record.drawable = true;
  record.alpha = alpha != 0;
  int index = AddTexture(record);
  ClearDrawable(textures[index]);
  int handle = AddPicture(index, SDL_Rect{0, 0, width, height});
  if (handle == -1) ReleaseTexture(index);
  return handle;
}

int DeleteImage(int handle) {
  if (KitIsMovieHandle(handle)) return DeleteMovie(handle);
  Picture* picture = FindPicture(handle);
  if (!picture) return -1;
  int index = static_cast<int>(picture - pictures.data());
  if (kit.currentTarget == handle) SetRenderTarget(-2);
  ReleaseTexture(picture->texture);
  picture->texture = -1;
  picture->generation = picture->generation % (kGenerationLimit - 1) + 1;
  freePictures.push_back(index);
  return 0;
}

int CountLiveImages() {
  int live = 0;
  for (const Picture& picture : pictures) live += picture.texture >= 0 ? 1 : 0;
  return live;
}

int GetImageSize(int handle, int* width, int* height) {
  DrawSource picture;
  if (!FindDrawSource(handle, picture)) return -1;
  if (width) *width = picture.rect.w;
  if (height) *height = picture.rect.h;
  return 0;
}

// After a lost device the old textures cannot be trusted: each is made anew
// (the pictures and sub-pictures on it keep their handles).
int ReloadAllGraphics() {
  if (!kit.renderer) return -1;
  int result = 0;
  for (TextureRecord& record : textures) {
    if (record.users == 0) continue;
    SDL_Texture* fresh = nullptr;
    if (record.drawable) {
      fresh = MakeTargetTexture(record.width, record.height);
    } else {
      DecodedPicture decoded;
      if (LoadDecoded(record.path.c_str(), decoded) && decoded.width == record.width &&
          decoded.height == record.height)
        fresh = MakeStaticTexture(decoded);
    }
    if (!fresh) {
      result = -1;  // the old texture stays: better a stale picture than none
      continue;
    }
    if (record.texture) SDL_DestroyTexture(record.texture);
    record.texture = fresh;
    record.scaleMode = -1;
    if (record.drawable) ClearDrawable(record);
  }
  KitRestoreRenderTarget();
  return result;
}

// ---- masks ----

int LoadMaskFile(const char* path) {
  DecodedPicture decoded;
  if (!LoadDecoded(path, decoded)) return -1;
  Mask mask;
  mask.width = decoded.width;
  mask.height = decoded.height;
  mask.used = true;
  mask.coverage.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
  for (std::size_t i = 0; i < mask.coverage.size(); ++i) {
    const std::uint8_t* p = &decoded.rgba[i * 4];
    mask.coverage[i] = static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
  }
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (!masks[i].used) {
      mask.generation = masks[i].generation;
      masks[i] = std::move(mask);
      return MakeHandle(static_cast<int>(i), masks[i].generation) | kMaskBit;
    }
  }
  masks.push_back(std::move(mask));
  return MakeHandle(static_cast<int>(masks.size() - 1), 1) | kMaskBit;
}

namespace {
Mask* FindMask(int handle) {
  if (handle <= 0 || !(handle & kMaskBit)) return nullptr;
  Mask* mask = Find(masks, handle & ~kMaskBit);
  return mask && mask->used ? mask : nullptr;
}
}  // namespace

int DeleteMask(int handle) {
  Mask* mask = FindMask(handle);
  if (!mask) return -1;
  int generation = mask->generation % (kGenerationLimit - 1) + 1;
  *mask = Mask{};
  mask->generation = generation;
  return 0;
}

int GetMaskSize(int handle, int* width, int* height) {
  Mask* mask = FindMask(handle);
  if (!mask) return -1;
  if (width) *width = mask->width;
  if (height) *height = mask->height;
  return 0;
}

namespace {
bool maskScreenOn = false;
}  // namespace

void SetMaskScreen(int on) {
  maskScreenOn = on != 0;
  if (IsKitTraceEnabled()) TraceDraw(maskScreenOn ? "MaskScreen on" : "MaskScreen off");
  // A closed mask screen hides nothing until a mask opens rows of it.
  if (!maskScreenOn) SDL_RenderSetClipRect(kit.renderer, nullptr);
}

int MaskScreenRows(int maskHandle, int top, int bottom) {
  // The band is what the mask leaves open; a mask that failed to load
  // still shows only the band.
  (void)maskHandle;
  if (!maskScreenOn) return -1;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(kit.renderer, &width, &height) != 0) return -1;
  SDL_Texture* target = SDL_GetRenderTarget(kit.renderer);
  if (target) SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
  top = std::clamp(top, 0, height);
  bottom = std::clamp(bottom, top, height);
  // SDL takes an empty clip rectangle for none: a one-row band off the
  // target hides everything instead.
  SDL_Rect rows{0, top, width, bottom - top};
  if (rows.h <= 0) rows = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(kit.renderer, &rows);
  if (IsKitTraceEnabled()) {
    char line[80];
    std::snprintf(line, sizeof line, "MaskScreenRows %d %d", top, bottom);
    TraceDraw(line);
  }
  return 0;
}

// ---- drawing ----

int DrawImageRotated(int x, int y, int cx, int cy, double scaleX, double scaleY, double angle, int handle,
                     int transparent, int turn) {
  DrawSource picture;
  if (!FindDrawSource(handle, picture)) return -1;
  if (IsKitTraceEnabled()) {
    char line[200];
    std::snprintf(line, sizeof line, "DrawImageRotated %d %d %d %d %.4f %.4f %.4f t=%d turn=%d", x, y, cx, cy, scaleX,
                  scaleY, angle, transparent, turn);
    TraceDraw(line);
  }
  const int w = picture.rect.w, h = picture.rect.h;
  int flip = SDL_FLIP_NONE;
  if ((turn != 0) != (scaleX < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (scaleY < 0) flip |= SDL_FLIP_VERTICAL;
  const double sx = std::fabs(scaleX), sy = std::fabs(scaleY);
  // The anchor inside the mirrored picture: mirroring is about the point.
  const double ax = (flip & SDL_FLIP_HORIZONTAL) ? w - cx : cx;
  const double ay = (flip & SDL_FLIP_VERTICAL) ? h - cy : cy;
  SDL_FRect dest{static_cast<float>(x - ax * sx), static_cast<float>(y - ay * sy), static_cast<float>(w * sx),
                 static_cast<float>(h * sy)};
  SDL_FPoint centre{static_cast<float>(ax * sx), static_cast<float>(ay * sy)};
  return RenderPicture(picture, dest, angle * 180.0 / kPi, centre, flip, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  DrawSource picture;
  if (!FindDrawSource(handle, picture)) return -1;
  if (IsKitTraceEnabled()) {
    char line[160];
    std::snprintf(line, sizeof line, "DrawImageStretched %d %d %d %d t=%d", x1, y1, x2, y2, transparent);
    TraceDraw(line);
  }
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) flip |= SDL_FLIP_HORIZONTAL;
  if (y2 < y1) flip |= SDL_FLIP_VERTICAL;
  SDL_FRect dest{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                 // The corners may lie at either end of the int range: the extent in a double.
                 static_cast<float>(std::abs(static_cast<double>(x2) - x1)),
                 static_cast<float>(std::abs(static_cast<double>(y2) - y1))};
  SDL_FPoint centre{0, 0};
  return RenderPicture(picture, dest, 0.0, centre, flip, transparent);
}

void SetTextureSampling(int mode) { state.scaleMode = mode == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear; }

void SetRenderBlend(int mode, int param) {
  state.blendMode = mode;
  state.blendParam = std::clamp(param, 0, 255);
}

void SetRenderBrightness(int red, int green, int blue) {
  state.red = std::clamp(red, 0, 255);
  state.green = std::clamp(green, 0, 255);
  state.blue = std::clamp(blue, 0, 255);
}

void KitRenderTinted(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& dest, int red, int green,
                     int blue) {
  const int tint[3] = {red, green, blue};
  SDL_FRect to{static_cast<float>(dest.x), static_cast<float>(dest.y), static_cast<float>(dest.w),
               static_cast<float>(dest.h)};
  RenderTexture(texture, nullptr, source, to, 0.0, SDL_FPoint{0, 0}, SDL_FLIP_NONE, 1, tint);
}

// ---- filters and read-back ----

int ApplyImageFilter(int source, int dest, int kind, int p1, int p2, int p3, int p4) {
  (void)p1;
  Picture* from = FindPicture(source);
  Picture* to = FindPicture(dest);
  KitTrace("ApplyImageFilter %d %d %d %d %d", kind, p1, p2, p3, p4);
  if (!from || !to || !kit.renderer || from->rect.w != to->rect.w || from->rect.h != to->rect.h) return -1;
  if (kind != 1 && kind != 4) return -1;
  std::vector<std::uint8_t> rgba;
  if (!ReadPremultiplied(*from, rgba)) return -1;
  if (kind == 1) {
    GaussianBlur(rgba, from->rect.w, from->rect.h, p2);
  } else {
    Unpremultiply(rgba);
    HueSaturationBrightness(rgba, p2, p3, p4);
    Premultiply(rgba);
  }
  return WritePremultiplied(*to, rgba) ? 0 : -1;
}

int ReadBackBufferPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
  if (!kit.renderer || width <= 0 || height <= 0 || x < 0 || y < 0 || x > kit.bufferWidth - width ||
      y > kit.bufferHeight - height)
    return -1;
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  SDL_Rect rect{x, y, width, height};
  SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  int result = SDL_RenderReadPixels(kit.renderer, &rect, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
  KitRestoreRenderTarget();
  return result == 0 ? 0 : -1;
}

int ReadImagePixels(int handle, std::vector<std::uint8_t>& rgba) {
  Picture* picture = FindPicture(handle);
  if (!picture || !kit.renderer || !ReadPremultiplied(*picture, rgba)) return -1;
  Unpremultiply(rgba);
  return 0;
}
