// Kit fonts on FreeType, with fontconfig finding faces by family name.
//
// How the kit's font parameters map onto FreeType:
// - size: the pixel height of the face's em square (FT_Set_Pixel_Sizes with
//   that height). A full-width CJK glyph then advances by exactly the size,
//   which is how the game steps over double-byte characters.
// - thickness 0..9: a weight of thickness x 100 on the OpenType scale (400
//   regular, 700 bold). fontconfig is asked for that weight, so a family with
//   a bold file gives it; when the face found is still lighter by 200 or more
//   (a bold asked of a regular face) the outline is emboldened by up to
//   size / 16 pixels, growing with the missing weight.
// - font type: bit 0 an edge of edgeSize pixels (1 when -1) around every
//   glyph in the edge colour; the anti-aliasing bits draw grey-level glyphs,
//   without them glyphs are one-bit.
// Glyphs are rasterised once into an atlas texture of their font (white,
// premultiplied, as the kit's pictures are) and drawn from there, tinted with
// the text colour, under the blend and brightness in force.
#include "kit/kit_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <strings.h>
#include <unordered_map>

#include "kit/kit_core.h"
#include "kit/kit_internal.h"
#include "kit/kit_path_case.h"
#include "kit/kit_text.h"

namespace {

constexpr int kFirstHandle = 0x100;  // font handles never look like 0 or -1
constexpr int kPageSize = 1024;
constexpr int kLargestPage = 4096;

struct Glyph {
  int page = -1;  // -1: nothing to draw (a space), or not yet in the atlas
  bool imaged = false;
  SDL_Rect fill{};
  SDL_Rect edge{};
  int left = 0;  // from the pen to the fill's left edge
  int top = 0;   // from the cell's top to the fill's top edge
  int advance = 0;
};

struct FaceFile {
  std::string file;
  int index = 0;
};

struct Font {
  int size = 0;
  int thickness = 0;
  int type = 0;
  int charSet = 0;
  int edgeSize = 0;
  FaceFile file;
  FT_Face face = nullptr;
  FT_Pos embolden = 0;
  int ascent = 0;
  FT_Face cjkFace = nullptr;  // for characters the face lacks
  FT_Pos cjkEmbolden = 0;
  bool cjkTried = false;
  std::unordered_map<char32_t, Glyph> glyphs;
  std::vector<SDL_Texture*> pages;
  int pageSize = kPageSize;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

FT_Library library = nullptr;
FcConfig* fontConfig = nullptr;
std::vector<std::unique_ptr<Font>> fonts;  // by handle - kFirstHandle
std::unique_ptr<Font> defaultFont;
std::map<std::string, FaceFile> faceChoices;
std::set<std::string> notedFaces;
std::vector<std::string> fallbackNotes;
bool cjkChosen = false;
FaceFile cjkFallback;

bool StartFontLibraries() {
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  if (!fontConfig) fontConfig = FcInitLoadConfigAndFonts();
  return library && fontConfig;
}

bool FamilyIs(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  }
  return false;
}

// The best face of fontconfig for the families in order of preference. With
// exact set only a face of the first family counts.
bool MatchFace(const std::vector<const char*>& families, int weight, const char* lang, bool exact, FaceFile& out,
               std::string* familyFound) {
  FcPattern* pattern = FcPatternCreate();
  for (const char* family : families) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 100, 900)));
  if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(fontConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fontConfig, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = !exact || FamilyIs(match, families[0]);
  FcChar8* file = nullptr;
  int index = 0;
  if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out.file = reinterpret_cast<const char*>(file);
    out.index = index;
    FcChar8* family = nullptr;
    if (familyFound && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
      *familyFound = reinterpret_cast<const char*>(family);
    }
  } else {
    ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

bool IsCjkCharacterSet(int charSet) { return charSet == KIT_CHARSET_SHIFTJIS || charSet == KIT_CHARSET_BIG5; }
const char* LanguageOf(int charSet) { return charSet == KIT_CHARSET_SHIFTJIS ? "ja" : "zh-tw"; }

// The face file for a family name. A face this machine lacks (the original
// platform's system faces, "Trebuchet MS" or "Gisha") gets a free face from
// Debian's font packages instead, chosen once per name and noted for the log.
bool ResolveFace(const char* face, int thickness, int charSet, FaceFile& out) {
  bool cjk = IsCjkCharacterSet(charSet);
  std::string key = std::string(face) + "|" + std::to_string(thickness) + (cjk ? "|cjk" : "");
  auto known = faceChoices.find(key);
  if (known != faceChoices.end()) {
    out = known->second;
    return !out.file.empty();
  }
  FaceFile chosen;
  std::string family;
  if (!MatchFace({face}, thickness * 100, nullptr, true, chosen, &family)) {
    std::vector<const char*> fallbacks = cjk ? std::vector<const char*>{"WenQuanYi Micro Hei", "Noto Sans CJK TC", "sans-serif"}
                                             : std::vector<const char*>{"DejaVu Sans", "sans-serif"};
    if (MatchFace(fallbacks, thickness * 100, cjk ? LanguageOf(charSet) : nullptr, false, chosen, &family) &&
        notedFaces.insert(face).second) {
      fallbackNotes.push_back("Font \"" + std::string(face) + "\" is not on this machine; \"" + family + "\" (" +
                              chosen.file + ") stands in for it");
    }
  }
  faceChoices[key] = chosen;
  out = chosen;
  return !out.file.empty();
}

FT_Face OpenFace(const FaceFile& file, int size, int thickness, FT_Pos& embolden) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.file.c_str(), file.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 &&
      (face->num_fixed_sizes == 0 || FT_Select_Size(face, 0) != 0)) {
    FT_Done_Face(face);
    return nullptr;
  }
  int weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWeightClass >= 100) {
    weight = os2->usWeightClass;
  }
  int missing = thickness * 100 - weight;
  embolden = missing >= 200 ? static_cast<FT_Pos>(size) * 64 * std::min(missing, 500) / 8000 : 0;
  return face;
}

void ForgetAtlas(Font& font) {
  for (SDL_Texture* page : font.pages) {
    if (page && kit.renderer) SDL_DestroyTexture(page);
  }
  font.pages.clear();
  font.glyphs.clear();
  font.pageSize = kPageSize;
  font.shelfX = font.shelfY = font.shelfHeight = 0;
}

void DestroyFont(Font& font) {
  ForgetAtlas(font);
  if (font.face) FT_Done_Face(font.face);
  if (font.cjkFace) FT_Done_Face(font.cjkFace);
  font.face = font.cjkFace = nullptr;
}

// The face for the Chinese and Japanese characters a font's own face lacks,
// chosen once with the first font, so the note of it reaches the log together
// with the faces that stand in for whole fonts.
void ChooseCjkFallback() {
  if (cjkChosen) return;
  cjkChosen = true;
  std::string family;
  if (MatchFace({"WenQuanYi Micro Hei", "Noto Sans CJK TC", "sans-serif"}, 400, "zh-tw", false, cjkFallback,
                &family)) {
    fallbackNotes.push_back("Characters a face lacks come from \"" + family + "\" (" + cjkFallback.file + ")");
  }
}

std::unique_ptr<Font> MakeFont(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize) {
  if (!face || size <= 0 || !StartFontLibraries()) return nullptr;
  ChooseCjkFallback();
  auto font = std::make_unique<Font>();
  font->size = size;
  font->thickness = std::clamp(thickness, 0, 9);
  font->type = fontType;
  font->charSet = charSet < 0 ? KIT_CHARSET_DEFAULT : charSet;
  font->edgeSize = (fontType & KIT_FONT_EDGE) ? (edgeSize < 0 ? 1 : std::min(edgeSize, 16)) : 0;
  if (!ResolveFace(face, font->thickness, font->charSet, font->file)) return nullptr;
  font->face = OpenFace(font->file, size, font->thickness, font->embolden);
  if (!font->face) return nullptr;
  font->ascent = static_cast<int>((font->face->size->metrics.ascender + 63) >> 6);
  return font;
}

Font* FontOf(int handle) {
  long index = static_cast<long>(handle) - kFirstHandle;
  if (index < 0 || index >= static_cast<long>(fonts.size())) return nullptr;
  return fonts[index].get();
}

// The face a character is drawn from: the font's own, or the CJK face that
// stands in for characters it lacks (chosen once for the whole kit).
FT_Face FaceFor(Font& font, char32_t c, FT_UInt& index, FT_Pos& embolden) {
  index = FT_Get_Char_Index(font.face, c);
  embolden = font.embolden;
  if (index != 0 || c < 0x80) return font.face;
  if (!font.cjkTried) {
    font.cjkTried = true;
    if (!cjkFallback.file.empty()) font.cjkFace = OpenFace(cjkFallback, font.size, font.thickness, font.cjkEmbolden);
  }
  if (font.cjkFace) {
    FT_UInt other = FT_Get_Char_Index(font.cjkFace, c);
    if (other != 0) {
      index = other;
      embolden = font.cjkEmbolden;
      return font.cjkFace;
    }
  }
  return font.face;  // its missing-glyph box
}

// Finds room for a w x h block in the font's atlas, opening a page when full.
bool PlaceInAtlas(Font& font, int w, int h, int& page, int& x, int& y) {
  if (w > kLargestPage || h > kLargestPage) return false;
  if (font.pages.empty() || font.shelfX + w > font.pageSize) {
    font.shelfY += font.shelfHeight;
    font.shelfX = 0;
    font.shelfHeight = 0;
  }
  if (font.pages.empty() || font.shelfY + h > font.pageSize) {
    int size = kPageSize;
    while (size < w || size < h) size *= 2;
    SDL_Texture* texture =
        SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) return false;
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(size) * size, 0);
    SDL_UpdateTexture(texture, nullptr, clear.data(), size * 4);
    font.pages.push_back(texture);
    font.pageSize = size;
    font.shelfX = font.shelfY = font.shelfHeight = 0;
  }
  page = static_cast<int>(font.pages.size()) - 1;
  x = font.shelfX;
  y = font.shelfY;
  font.shelfX += w;
  font.shelfHeight = std::max(font.shelfHeight, h);
  return true;
}

void Upload(SDL_Texture* page, const SDL_Rect& rect, const std::vector<std::uint8_t>& coverage) {
  std::vector<std::uint32_t> pixels(coverage.size());
  // Premultiplied white: the text colour then tints it through the colour modulation.
  for (std::size_t i = 0; i < coverage.size(); ++i) pixels[i] = static_cast<std::uint32_t>(coverage[i]) * 0x01010101u;
  SDL_UpdateTexture(page, &rect, pixels.data(), rect.w * 4);
}

// The edge of a glyph: its coverage spread over a disc of the edge size.
std::vector<std::uint8_t> SpreadCoverage(const std::vector<std::uint8_t>& fill, int w, int h, int e) {
  int ew = w + 2 * e, eh = h + 2 * e;
  std::vector<std::uint8_t> edge(static_cast<std::size_t>(ew) * eh, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t c = fill[static_cast<std::size_t>(y) * w + x];
      if (c == 0) continue;
      for (int dy = -e; dy <= e; ++dy) {
        for (int dx = -e; dx <= e; ++dx) {
          if (dx * dx + dy * dy > e * e + e) continue;
          std::uint8_t& out = edge[static_cast<std::size_t>(y + e + dy) * ew + (x + e + dx)];
          out = std::max(out, c);
        }
      }
    }
  }
  return edge;
}

// A glyph of the font, rasterised into its atlas on first use. Without a
// renderer (before the kit started) only its metrics are kept.
Glyph* GetGlyph(Font& font, char32_t c) {
  auto found = font.glyphs.find(c);
  if (found != font.glyphs.end() && (found->second.imaged || !kit.renderer)) return &found->second;
  FT_UInt index = 0;
  FT_Pos embolden = 0;
  FT_Face face = FaceFor(font, c, index, embolden);
  bool mono = (font.type & KIT_FONT_ANTIALIASED) == 0;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL)) != 0) {
    return nullptr;
  }
  KitTrace("RasteriseGlyph U+%04X", static_cast<unsigned int>(c));
  FT_GlyphSlot slot = face->glyph;
  if (embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, embolden);
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  Glyph glyph;
  glyph.advance = static_cast<int>((slot->advance.x + embolden + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = font.ascent - slot->bitmap_top;
  const FT_Bitmap& bitmap = slot->bitmap;
  int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  glyph.imaged = w == 0 || h == 0;  // a space has nothing to keep
  if (!glyph.imaged && kit.renderer) {
    std::vector<std::uint8_t> fill(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
      for (int x = 0; x < w; ++x) {
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) value = row[x];
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) value = row[x * 4 + 3];
        fill[static_cast<std::size_t>(y) * w + x] = value;
      }
    }
    int e = font.edgeSize;
    int blockW = w + 1 + (e > 0 ? w + 2 * e + 1 : 0);
    int blockH = h + 2 * e + 1;
    int page = 0, x = 0, y = 0;
    if (PlaceInAtlas(font, blockW, blockH, page, x, y)) {
      glyph.page = page;
      glyph.fill = SDL_Rect{x, y, w, h};
      Upload(font.pages[page], glyph.fill, fill);
      if (e > 0) {
        glyph.edge = SDL_Rect{x + w + 1, y, w + 2 * e, h + 2 * e};
        Upload(font.pages[page], glyph.edge, SpreadCoverage(fill, w, h, e));
      }
      glyph.imaged = true;
    }
  }
  font.glyphs[c] = glyph;
  return &font.glyphs[c];
}

void TraceText(const char* name, int x, int y, unsigned int colour, int handle, const char* text) {
  if (!IsKitTraceEnabled()) return;
  std::string shown;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  KitTrace("%s %d %d %06X %d %s", name, x, y, colour & 0xFFFFFFu, handle, shown.c_str());
}

int DrawWithFont(Font& font, int x, int y, const char* text, unsigned int colour, unsigned int edgeColour) {
  if (!kit.renderer) return 0;
  std::u32string decoded = DecodeTextForDrawing(text, std::strlen(text), font.charSet);
  // The edges of the whole string go first, so no edge covers a neighbour.
  for (int pass = font.edgeSize > 0 ? 0 : 1; pass < 2; ++pass) {
    int pen = x;
    for (char32_t c : decoded) {
      Glyph* glyph = GetGlyph(font, c);
      if (!glyph) continue;
      if (glyph->page >= 0) {
        SDL_Texture* page = font.pages[glyph->page];
        const SDL_Rect& source = pass == 0 ? glyph->edge : glyph->fill;
        int shift = pass == 0 ? font.edgeSize : 0;
        SDL_Rect dest{pen + glyph->left - shift, y + glyph->top - shift, source.w, source.h};
        unsigned int tint = pass == 0 ? edgeColour : colour;
        KitRenderTinted(page, source, dest, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF);
      }
      pen += glyph->advance;
    }
  }
  return 0;
}

}  // namespace

int InstallPrivateFont(const char* path) {
  if (!path || !StartFontLibraries()) return -1;
  char* full = realpath(path, nullptr);
  std::string found;
  if (!full && FindPathIgnoringCase(path, found)) full = realpath(found.c_str(), nullptr);
  if (!full) return -1;
  FcBool added = FcConfigAppFontAddFile(fontConfig, reinterpret_cast<const FcChar8*>(full));
  std::free(full);
  if (!added) return -1;
  faceChoices.clear();  // a face that stood in may now be had for real
  return 0;
}

int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize, int,
                       int handle) {
  std::unique_ptr<Font> font = MakeFont(face, size, thickness, fontType, charSet, edgeSize);
  if (Font* old = FontOf(handle)) {
    if (!font) return -1;
    DestroyFont(*old);
    fonts[handle - kFirstHandle] = std::move(font);
    return handle;
  }
  if (!font) return -1;
  if (fonts.size() >= static_cast<std::size_t>(INT_MAX - kFirstHandle)) return -1;
  fonts.push_back(std::move(font));
  return kFirstHandle + static_cast<int>(fonts.size()) - 1;
}

int ResetAllFonts() {
  for (auto& font : fonts) {
    if (font) DestroyFont(*font);
    font.reset();
  }
  return 0;
}

int DeleteFontHandle(int handle) {
  Font* font = FontOf(handle);
  if (!font) return -1;
  DestroyFont(*font);
  fonts[handle - kFirstHandle].reset();
  return 0;
}

int GetFontParameters(int handle, int* size, int* thickness, int* fontType) {
  Font* font = FontOf(handle);
  if (!font) return -1;
  if (size) *size = font->size;
  if (thickness) *thickness = font->thickness;
  if (fontType) *fontType = font->type;
  return 0;
}

unsigned int MakeColourValue(int red, int green, int blue) {
  auto channel = [](int v) { return static_cast<unsigned int>(std::clamp(v, 0, 255)); };
  return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int handle, unsigned int edgeColour, int) {
  Font* font = FontOf(handle);
  if (!font || !text) return -1;
  TraceText("DrawTextWithFont", x, y, colour, handle, text);
  return DrawWithFont(*font, x, y, text, colour, edgeColour);
}

int MeasureTextWidth(const char* text, int length, int handle) {
  Font* font = FontOf(handle);
  if (!font || !text) return -1;
  std::size_t n = length < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(length));
  int width = 0;
  for (char32_t c : DecodeTextForDrawing(text, n, font->charSet)) {
    if (Glyph* glyph = GetGlyph(*font, c)) width += glyph->advance;
  }
  return width;
}

int DrawFormattedText(int x, int y, unsigned int colour, const char* format, ...) {
  if (!format) return -1;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  TraceText("DrawFormattedText", x, y, colour, 0, line);
  if (!defaultFont) defaultFont = MakeFont("DejaVu Sans", 16, 4, 2, KIT_CHARSET_DEFAULT, -1);
  if (!defaultFont) return -1;
  return DrawWithFont(*defaultFont, x, y, line, colour, 0);
}

std::vector<std::string> TakeFontFallbackNotes() {
  std::vector<std::string> notes;
  notes.swap(fallbackNotes);
  return notes;
}

std::string GetFontFile(int handle) {
  Font* font = FontOf(handle);
  return font ? font->file.file : std::string();
}

void KitFontsDeviceLost() {
  for (auto& font : fonts) {
    if (font) ForgetAtlas(*font);
  }
  if (defaultFont) ForgetAtlas(*defaultFont);
}

void KitFontsStop() {
  ResetAllFonts();
  fonts.clear();
  if (defaultFont) DestroyFont(*defaultFont);
  defaultFont.reset();
  faceChoices.clear();
  cjkChosen = false;
  cjkFallback = FaceFile{};
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  if (fontConfig) FcConfigDestroy(fontConfig);
  fontConfig = nullptr;
}
