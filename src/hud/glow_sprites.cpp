// The circular light picture drawn additively: the glows of the bosses'
// muzzles and of the glowing enemies, and the glow of light-source tiles by
// the room's background.
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

constexpr int kGlowSlot = 102;
constexpr int kBlendAdd = 2;

}  // namespace

void DrawLightPicture(double x, double y, int r, int g, int b, double scale, int alpha) {
  SetDrawColour(r, g, b, 1.0);
  SelectSpriteSource(0, 0, 256, 256, kGlowSlot);
  StageSprite(x, y, scale, scale, 0, 0, kBlendAdd, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}

void DrawGlowSprite(int x, int y, double scale, int jitter, int r, int g, int b, int alpha) {
  const int grow = RandomInt(0, jitter);
  DrawLightPicture(x + static_cast<double>(camX), y + static_cast<double>(camY), r, g, b, scale + grow * 0.001, alpha);
}

// ---- the glow of light-source tiles ----

namespace {

// Where a light's colour comes from.
enum class GlowColour { Keep, Own, InverseOfLayer1, RoomTint };
// What a background does to the flicker: keeps it, scales the one drawn at
// the start, draws a new one (RandomInt(0, max) x factor) or stills it.
enum class Flicker { Keep, Scale, Draw, Still };

constexpr int kKeep = -1;

// One row of the lights' table: the backgrounds it applies to (up to seven,
// the rest 0) and what it sets; kKeep (and Keep) leave the starting value.
struct GlowRow {
  int ids[7];
  GlowColour colourFrom;
  int r, g, b;
  int alpha;
  double scale;           // kKeep: keeps 2.5
  double (*scaleWave)();  // added to the scale, when given
  Flicker flicker;
  int max;
  double factor;
};

const GlowRow kGlowRows[] = {
    {{82}, GlowColour::Keep, 0, 0, 0, 192, 3.33, nullptr, Flicker::Scale, 0, 0.1},
    {{91}, GlowColour::Keep, 0, 0, 0, 0, kKeep, nullptr, Flicker::Keep, 0, 0},
    {{12, 108}, GlowColour::Own, 222, 198, 25, 154, 1.75, nullptr, Flicker::Keep, 0, 0},
    {{100}, GlowColour::Own, 32, 148, 198, 85, 5, nullptr, Flicker::Draw, 20, 0.006},
    {{29}, GlowColour::Own, 32, 198, 155, 154, 5, nullptr, Flicker::Draw, 20, 0.006},
    {{30, 31, 32}, GlowColour::Own, 32, 222, 122, 108, 5.5, nullptr, Flicker::Draw, 20, 0.008},
    {{33, 34}, GlowColour::Own, 32, 42, 255, 104, 7, nullptr, Flicker::Draw, 50, 0.01},
    {{35}, GlowColour::Own, 255, 226, 148, 85, 7.5, nullptr, Flicker::Draw, 4, 0.01},
    {{36}, GlowColour::Own, 56, 72, 255, 56, 8, nullptr, Flicker::Draw, 50, 0.01},
    {{11}, GlowColour::Own, 86, 82, 255, 56, 8.2, nullptr, Flicker::Draw, 120, 0.01},
    {{7, 59, 61, 62}, GlowColour::Own, 0, 0, 200, 204, 2.75, nullptr, Flicker::Draw, 60, 0.01},
    {{67}, GlowColour::Own, 234, 180, 116, 141, 5, nullptr, Flicker::Draw, 20, 0.01},
    {{68}, GlowColour::Own, 234, 180, 116, 110, 4.3, nullptr, Flicker::Draw, 30, 0.01},
    {{6}, GlowColour::Own, 0, 0, 255, 127, 4.75, nullptr, Flicker::Draw, 35, 0.01},
    {{63}, GlowColour::Own, 0, 0, 255, 141, 2.85, nullptr, Flicker::Draw, 50, 0.01},
    {{58}, GlowColour::Own, 0, 0, 255, 141, 3.85, nullptr, Flicker::Draw, 50, 0.01},
    {{64}, GlowColour::Own, 0, 0, 255, 106, 2.95, nullptr, Flicker::Draw, 70, 0.01},
    {{65, 81}, GlowColour::InverseOfLayer1, 0, 0, 0, 127, 4.95, [] { return SineWave(1, frame, 0.76); },
     Flicker::Still, 0, 0},
    {{66}, GlowColour::Own, 255, 0, 0, 115, 4.35, [] { return SineWave(1, frame, 0.96); }, Flicker::Still, 0, 0},
    {{14, 15}, GlowColour::Own, 222, 42, 32, 127, 5, nullptr, Flicker::Draw, 50, 0.02},
    {{49}, GlowColour::Own, 252, 32, 252, 92, 3.5, [] { return SineWave(250, sFrame, 2.36) * 0.01; },
     Flicker::Draw, 50, 0.005},
    {{4}, GlowColour::Own, 152, 155, 0, 89, 8, nullptr, Flicker::Draw, 50, 0.005},
    {{17, 18, 19, 20, 21, 22, 23}, GlowColour::RoomTint, 0, 0, 0, 204, 4, nullptr, Flicker::Draw, 25, 0.003},
    {{24, 25, 26, 27}, GlowColour::Own, 92, 150, 255, 188, 2.15, nullptr, Flicker::Draw, 20, 0.004},
    {{53}, GlowColour::Own, 92, 150, 255, 188, 4, nullptr, Flicker::Draw, 20, 0.004},
    {{51}, GlowColour::Own, 150, 92, 0, 170, 2.75, nullptr, Flicker::Keep, 0, 0},
    {{52}, GlowColour::Own, 255, 226, 127, kKeep, 3, nullptr, Flicker::Keep, 0, 0},
    {{54}, GlowColour::Own, 44, 226, 226, 153, 2.25, nullptr, Flicker::Scale, 0, 1.0 / 6},
};

struct Glow {
  int r = 255, g = 255, b = 255;
  int alpha = 255;
  double scale = 2.5;
  double jitter = 0;
};

bool AppliesTo(const GlowRow& row, int background) {
  for (int id : row.ids)
    if (id != 0 && id == background) return true;
  return false;
}

void ApplyGlowRow(const GlowRow& row, Glow& glow) {
  switch (row.colourFrom) {
    case GlowColour::Own: glow.r = row.r, glow.g = row.g, glow.b = row.b; break;
    case GlowColour::InverseOfLayer1:
      glow.r = 255 - hue1Tint[1].r, glow.g = 255 - hue1Tint[1].g, glow.b = 255 - hue1Tint[1].b;
      break;
    case GlowColour::RoomTint: glow.r = roomTint.r, glow.g = roomTint.g, glow.b = roomTint.b; break;
    case GlowColour::Keep: break;
  }
  if (row.alpha != kKeep) glow.alpha = row.alpha;
  if (row.scale != kKeep) glow.scale = row.scale + (row.scaleWave ? row.scaleWave() : 0.0);
  switch (row.flicker) {
    case Flicker::Scale: glow.jitter *= row.factor; break;
    case Flicker::Draw: {
      const int drawn = RandomInt(0, row.max);
      glow.jitter = drawn * row.factor;
      break;
    }
    case Flicker::Still: glow.jitter = 0; break;
    case Flicker::Keep: break;
  }
}

}  // namespace

void DrawLightGlow(int x, int y) {
  if (GetOption(3, 0) > 0) return;  // MINIMIZE EFFECT: no glow, no flicker drawn
  Glow glow;
  const int start = RandomInt(0, 20);
  glow.jitter = start * 0.006;
  for (const GlowRow& row : kGlowRows)
    if (AppliesTo(row, saveRecord.backgroundId)) ApplyGlowRow(row, glow);
  // Lights fade in over the first 255 frames of a new game.
  const long long playTime = saveRecord.playTime;
  long long alpha = glow.alpha;
  if (playTime < 255) alpha -= 255 - playTime;
  if (alpha <= 0) return;
  DrawLightPicture(x + static_cast<double>(camX), y + static_cast<double>(camY), glow.r, glow.g, glow.b,
                   glow.scale + glow.jitter, static_cast<int>(alpha));
}
