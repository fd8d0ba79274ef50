// The font group of the resource loader: the game's font files and the font
// table per language.
#include "resources/fonts.h"

#include <cstring>
#include <string>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/text_tables.h"

int fontHandles[FONT_HANDLES] = {};

namespace {

// The game's own font files and the family each provides. A file that is
// missing or broken leaves the handles of its family invalid: text drawn
// with them draws nothing.
struct FontFile {
  const char* path;
  const char* family;
};
constexpr FontFile kFontFiles[4] = {
    {"data/font/NotoSansHant-Black.otf", "Noto Sans T Chinese Black"},
    {"data/font/CP Font.ttf", "CP Font"},
    {"data/font/mini-wakuwaku.otf", "mini-wakuwaku"},
    {"data/font/RationalInteger.ttf", "Rational Integer"},
};

constexpr int kAntialiased = 2;       // the kit's anti-aliased type
constexpr int kAntialiasedEdge = 35;  // anti-aliased with 8 x 8 sampling and an edge

struct FontSpec {
  const char* face;  // nullptr: not created in this language
  int size;
  int thickness;
  int type;
};

// The language fonts, per handle: Chinese, Japanese, English.
struct LanguageFontRow {
  int handle;
  FontSpec byLanguage[3];
};
constexpr const char* kNoto = "Noto Sans T Chinese Black";
constexpr const char* kCp = "CP Font";
constexpr const char* kMini = "mini-wakuwaku";
constexpr LanguageFontRow kLanguageFonts[] = {
    {0, {{kNoto, 26, 9, kAntialiasedEdge}, {kCp, 26, 0, kAntialiasedEdge}, {kMini, 26, 1, kAntialiasedEdge}}},
    {2, {{kNoto, 24, 9, kAntialiased}, {kCp, 16, 0, kAntialiased}, {kMini, 18, 9, kAntialiased}}},
    {4, {{kNoto, 24, 9, kAntialiased}, {kCp, 22, 0, kAntialiased}, {kMini, 24, 9, kAntialiased}}},
    {5, {{kNoto, 14, 5, kAntialiased}, {kCp, 14, 0, kAntialiased}, {kMini, 14, 5, kAntialiased}}},
    {6, {{kNoto, 14, 9, kAntialiased}, {kCp, 13, 0, kAntialiased}, {kMini, 14, 3, kAntialiased}}},
    {7, {{kNoto, 70, 9, kAntialiased}, {nullptr, 0, 0, 0}, {kMini, 70, 7, kAntialiased}}},
    {8, {{kNoto, 30, 9, kAntialiased}, {kCp, 27, 0, kAntialiased}, {kMini, 30, 7, kAntialiased}}},
    {10, {{kNoto, 23, 5, kAntialiasedEdge}, {kCp, 23, 0, kAntialiasedEdge}, {kMini, 19, 9, kAntialiasedEdge}}},
    {14, {{kNoto, 19, 5, kAntialiasedEdge}, {kCp, 19, 0, kAntialiasedEdge}, {kMini, 18, 9, kAntialiasedEdge}}},
    {15, {{kNoto, 12, 5, kAntialiased}, {kCp, 10, 0, kAntialiased}, {kMini, 12, 9, kAntialiased}}},
};

// The fonts every language shares, all with the default character set.
struct FixedFontRow {
  int handle;
  FontSpec spec;
};
constexpr FixedFontRow kFixedFonts[] = {
    {1, {"Trebuchet MS", 17, 9, kAntialiased}},     {3, {"Gisha", 15, 5, kAntialiased}},
    {9, {"Gisha", 12, 7, kAntialiased}},            {11, {"Rational Integer", 18, 7, kAntialiased}},
    {12, {"Rational Integer", 32, 7, kAntialiased}}, {13, {"Rational Integer", 48, 7, kAntialiased}},
    {16, {kCp, 20, 4, kAntialiased}},               {17, {kMini, 70, 9, kAntialiased}},
};

int LanguageColumn() {
  if (language == LANGUAGE_CHINESE) return 0;
  if (language == LANGUAGE_JAPANESE) return 1;
  return 2;
}

bool installed[4] = {};

bool IsFaceAvailable(const char* face) {
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(kFontFiles[i].family, face) == 0) return installed[i];
  }
  return true;  // a system face: the kit finds it or a free face for it
}

// Sizes follow the back buffer's width, truncated.
int CreateGameFont(int handle, const FontSpec& spec, int charSet) {
  if (!IsFaceAvailable(spec.face)) {
    fontHandles[handle] = -1;
    return 0;
  }
  int size = TruncToInt(spec.size * (screenWidth / 1280.0));
  fontHandles[handle] = CreateFontToHandle(spec.face, size, spec.thickness, spec.type, charSet, -1, 0, -1);
  return fontHandles[handle] > 0 ? fontHandles[handle] : 0;
}

}  // namespace

int LoadFontGroup() {
  for (int i = 0; i < 4; ++i) installed[i] = InstallPrivateFont(kFontFiles[i].path) == 0;
  ResetAllFonts();
  // Text of the default character set decodes as the player's language would
  // on the original platform, where it is the system's code page.
  SetDefaultCharacterSet(language);
  int last = 0;
  int column = LanguageColumn();
  for (const LanguageFontRow& row : kLanguageFonts) {
    const FontSpec& spec = row.byLanguage[column];
    if (!spec.face) continue;  // it keeps its earlier value
    if (int made = CreateGameFont(row.handle, spec, language)) last = made;
  }
  for (const FixedFontRow& row : kFixedFonts) {
    if (int made = CreateGameFont(row.handle, row.spec, 0)) last = made;
  }
  for (int i = 0; i < 4; ++i) {
    if (!installed[i]) WriteLog(0, "Font file \"%s\" is missing or broken\n", kFontFiles[i].path);
  }
  for (const std::string& note : TakeFontFallbackNotes()) WriteLog(0, "%s\n", note.c_str());
  return last;
}
