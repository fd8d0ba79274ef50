// Text drawing: bitmap-font text, kit-font text and button icons.
#include "core/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_layout.h"
#include "events/events.h"
#include "kit/kit.h"
#include "resources/fonts.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

// Draws text in two ways and mixes button icons into it. Bitmap-font text is laid out into glyphs,
// each of which goes through the select, stage and draw steps of the sprite code; kit-font text is
// split into pieces that a pen position walks through. Both depend on shared state: the blend last
// set through SetBlendMode also applies to kit-font text. The sprite text blend and outline colour
// last for one DrawSpriteText call, whereas the icon offset and blend stay until they are set
// again.
int spriteTextBlendMode = 1;
int spriteTextBlendParam = 255;
int spriteTextOutlineColour[3] = {0, 0, 0};
int buttonIconOffsetX = 0;
int buttonIconOffsetY = 0;
double buttonIconScaleOffset = 0.0;
int buttonIconBlendMode = 0;
int buttonIconBlendParam = 0;
char textBuffer[TEXT_BUFFER_BYTES] = {};

namespace {

constexpr int kDamageDigitsSlot = 139;
constexpr int kDamageDigitsSlot2 = 140;
constexpr int kBigDigitsSlot = 183;
constexpr int kIconSlot = 124;

// The screen factors, or 1 while positions are back-buffer pixels already.
double FactorX() { return drawUnscaled ? 1.0 : screenWidth / 1280.0; }
double FactorY() { return drawUnscaled ? 1.0 : screenHeight / 720.0; }

// An index outside the font table becomes handle -1 instead of reading past the array.
int KitFont(int font) { return (font >= 0 && font < FONT_HANDLES) ? fontHandles[font] : -1; }

// The eight outline directions of the bitmap-font text, in drawing order:
// left, right, up, down, up-left, down-left, down-right, up-right.
constexpr int kSpriteOutline[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
// The kit-font outline copies: the diagonals first (eight-way only), then
// left, right, up, down.
constexpr int kFontDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kFontSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

}  // namespace

void SetSpriteTextOutlineColour(int r, int g, int b, double brightness) {
  int* c = spriteTextOutlineColour;
  // Only the upper end is limited: 200 at brightness 1.5 gives 300 and is stored as 255.
  c[0] = std::min(TruncToInt(r * brightness), 255);
  c[1] = std::min(TruncToInt(g * brightness), 255);
  c[2] = std::min(TruncToInt(b * brightness), 255);
}

// Besides storing the blend for the coming glyphs, this applies it at once, so a DrawFontString
// that follows uses it too.
void SetSpriteTextBlend(int mode, int param) {
  spriteTextBlendMode = mode;
  spriteTextBlendParam = param;
  SetBlendMode(mode, param);
}

// Draws one character with its top left corner at x, y, stretched to a square of the given size.
// Damage and big digit slots hold one row starting at '0', so only digits pick a meaningful cell
// there.
void DrawSpriteGlyph(int character, double x, double y, double size, int slot, int nearest) {
  // Glyphs more than 64 beyond an edge are dropped before any picture is selected. The limits are
  // logical (1280 + 64, 720 + 64) unless positions are already back-buffer pixels.
  double right = drawUnscaled ? screenWidth + 64 : 1344;
  double bottom = drawUnscaled ? screenHeight + 64 : 784;
  if (x < -64 || x > right || y < -64 || y > bottom) return;
  if (slot == kDamageDigitsSlot || slot == kDamageDigitsSlot2) {
    // The digit is drawn at half size and centred in its cell: size 32 becomes 16, and the corner
    // moves by 8 in both directions.
    size /= 2;
    x += size / 2;
    y += size / 2;
    SelectSpriteSource((character - '0') * 5, 0, 5, 7, slot);
  } else if (slot == kBigDigitsSlot) {
    SelectSpriteSource((character - '0') * 80, 0, 80, 80, slot);
  } else {
    // The font sheet starts at the space character and has 8 cells of 64 pixels per row. 'A' (65)
    // is cell 33, so column 1, row 4, at (64, 256).
    int cell = character - 32;
    SelectSpriteSource((cell % 8) * 64, (cell / 8) * 64, 64, 64, slot);
  }
  StageSprite(x, y, size, size, 0, 0, spriteTextBlendMode, spriteTextBlendParam, nearest, 1);
  DrawStagedSprite(1, 1);
}

// Each glyph is drawn with its outline copies first and its fill on top. Blend and outline colour
// return to their defaults at the end, so a caller has to set them before every text that needs
// others.
void DrawSpriteText(const char* text, double x, double y, double size, double spacing, int slot, int positions,
                    int r, int g, int b, int outline, int nearest) {
  r = std::min(r, 255);
  g = std::min(g, 255);
  b = std::min(b, 255);
  // The damage digits are drawn narrower than their nominal size, so their advance shrinks as
  // well: spacing 31 becomes 20 for the first slot.
  if (slot == kDamageDigitsSlot) spacing /= 1.55;
  if (slot == kDamageDigitsSlot2) spacing /= 1.35;
  for (const SpriteTextGlyph& glyph : LayOutSpriteText(text, positions)) {
    double gx = glyph.position * spacing + x;
    if (outline > 0) {
      for (const auto& d : kSpriteOutline) {
        // The colour is set again for every copy because DrawStagedSprite puts the brightness back
        // to white after each draw. The stored outline colour already includes its brightness
        // factor, so it goes to the kit directly.
        SetRenderBrightness(spriteTextOutlineColour[0], spriteTextOutlineColour[1], spriteTextOutlineColour[2]);
        DrawSpriteGlyph(glyph.character, TruncToInt(gx + d[0] * outline), TruncToInt(y + d[1] * outline), size,
                        slot, nearest);
      }
    }
    SetDrawColour(r, g, b, 1.0);
    DrawSpriteGlyph(glyph.character, gx, y, size, slot, nearest);
  }
  spriteTextBlendMode = 1;
  spriteTextBlendParam = 255;
  spriteTextOutlineColour[0] = spriteTextOutlineColour[1] = spriteTextOutlineColour[2] = 0;
}

void DrawFontString(const char* text, double x, double y, int r, int g, int b, int font, int scalePosition) {
  if (scalePosition) {
    x = std::ceil(x * FactorX());
    y = std::ceil(y * FactorY());
  }
  // Applies the last recorded blend again, so the text follows whatever mode was set through
  // SetBlendMode.
  SetBlendMode(drawState.appliedBlendMode, drawState.appliedBlendParam);
  DrawTextWithFont(TruncToInt(x), TruncToInt(y), text, MakeColourValue(r, g, b), KitFont(font), 0, 0);
}

// A null text or a negative result from the kit counts as width 0.
int GetFontTextWidth(const char* text, int font) {
  return text ? std::max(MeasureTextWidth(text, -1, KitFont(font)), 0) : 0;
}

// The pen runs in back-buffer pixels, scaled once at the start, which is why the strings below are
// drawn with scalePosition 0. A negative spacing selects a fixed pitch of that many pixels for
// single-byte characters; otherwise each advances by its measured width.
int DrawFontText(const char* text, double x, double y, int font, int spacing, int r, int g, int b,
                 int limitOrOutline) {
  if (!text) return 0;
  r = std::min(r, 255);
  g = std::min(g, 255);
  b = std::min(b, 255);
  const double sx = FactorX(), sy = FactorY();
  int penX = TruncToInt(std::ceil(x * sx));
  int penY = TruncToInt(std::ceil(y * sy));
  const int lineStart = penX;
  const FontTextLimit limit = ReadFontTextLimit(limitOrOutline, std::strlen(text));
  const int o = limit.outlineWidth;
  int size = 0;
  // The font's size is the advance of a two-byte character, in fixed pitch too.
  GetFontParameters(KitFont(font), &size, nullptr, nullptr);
  for (const TextPiece& piece : SplitFontText(text, limitOrOutline, spacing, language)) {
    if (piece.kind == TEXT_PIECE_ICON) {
      // The icon is centred 29 pixels right of the old pen position (36 - 7), and the pen moves on
      // by 55 in total.
      penX += 36;  // trunc(128 x 0.3 x 0.95)
      DrawButtonIcon(penX - 7, penY + 11, piece.icon, 0.3);
      penX += 19;  // trunc(128 x 0.3 x 0.5)
      continue;
    }
    if (piece.kind == TEXT_PIECE_NEW_LINE) {
      penX = lineStart;
      penY += TruncToInt(spacing * sy);
      continue;
    }
    char bytes[3] = {text[piece.offset], piece.length == 2 ? text[piece.offset + 1] : '\0', '\0'};
    // "I" in a fixed pitch sits in the middle of its cell.
    int drawX = penX;
    // At spacing -20 the letter moves 10 pixels to the right. Only the drawing position shifts;
    // the pen keeps to the grid.
    if (spacing < 0 && piece.length == 1 && bytes[0] == 'I') drawX += TruncToInt(-spacing * 0.5);
    if (o > 0 && limit.eightWay) {
      for (const auto& d : kFontDiagonals) DrawFontString(bytes, drawX + d[0] * o, penY + d[1] * o, 0, 0, 0, font, 0);
    }
    if (o > 0) {
      for (const auto& d : kFontSides) DrawFontString(bytes, drawX + d[0] * o, penY + d[1] * o, 0, 0, 0, font, 0);
    }
    DrawFontString(bytes, drawX, penY, r, g, b, font, 0);
    if (piece.length == 2) {
      penX += size;
    } else if (spacing < 0) {
      penX += -spacing;
    } else {
      penX += std::max(MeasureTextWidth(bytes, 1, KitFont(font)), 0);
    }
  }
  // The next outlined sprite's copies stay invisible unless its caller sets
  // the outline alpha first.
  outlineAlpha = -1;
  return 0;
}

// Icons 0 to 3 are quarter turns of the first picture, for example icon 2 is turned by 180
// degrees. Icons 4 to 19 take columns 0 to 15 of a row chosen by the input in use, and higher ones
// take row 0 from column 1 on. Negative numbers draw nothing.
void DrawButtonIcon(double x, double y, int icon, double scale) {
  if (icon < 0) return;
  int column = 0, row = 0;
  double degrees = 0;
  if (icon <= 3) {
    degrees = icon * 90.0;
  } else if (icon < 20) {
    column = icon - 4;
    row = configRecord.remapped ? 3 : (padInUse ? 1 : 2);
  } else {
    column = icon - 19;
  }
  if (language == LANGUAGE_JAPANESE && eventId > 0) x -= 256;
  // The blend in force is remembered because drawing the icon overwrites it, and text drawn after
  // an icon in the same string reads it again.
  const int savedMode = drawState.appliedBlendMode;
  const int savedParam = drawState.appliedBlendParam;
  const int mode = buttonIconBlendMode > 0 ? buttonIconBlendMode : savedMode;
  const int param = buttonIconBlendMode > 0 ? buttonIconBlendParam : savedParam;
  SelectSpriteSource(column * 128, row * 128, 128, 128, kIconSlot);
  // In rotate mode x and y are the icon's centre and the width is a scale factor, so 0.3 draws the
  // 128 pixel cell about 38 wide before screen scaling. SQUARE_REQUEST makes the height follow the
  // width.
  StageSprite(x + buttonIconOffsetX, y + buttonIconOffsetY, scale + buttonIconScaleOffset, SQUARE_REQUEST,
              DegToRad(degrees), 0, mode, param, 0, 1);
  DrawStagedSprite(1, 0);
  SetBlendMode(savedMode, savedParam);
}

// A mode of 0 or less switches the override off, and icons then use the blend in force when they
// are drawn.
void SetButtonIconBlend(int mode, int param) {
  buttonIconBlendMode = mode;
  buttonIconBlendParam = param;
}

void SetButtonIconOffset(int dx, int dy, double scaleOffset) {
  buttonIconOffsetX = dx;
  buttonIconOffsetY = dy;
  buttonIconScaleOffset = scaleOffset;
}

void ResetButtonIconOffset() { SetButtonIconOffset(0, 0, 0.0); }

// Converts only the letters a to z in the first 128 bytes. A terminating 0 does not stop the loop,
// so bytes behind the text are converted as well.
void UppercaseTextBuffer() {
  for (int i = 0; i < 128; ++i) {
    char& c = textBuffer[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}
