// The portraits of the talk scenes: up to six stacked layer pictures of a
// character (body, cross-fading face, held item, blush, sweat and tear)
// that slide in, ease to their place, fade in and slide out again. The same
// slots carry the hurt cut-in, the attacker's close-up that freezes the world
// for a moment when certain enemies hurt the heroine.
#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "kit/kit_image.h"
#include "resources/graphic_slots.h"
#include "resources/portraits.h"
#include "resources/save_files.h"

namespace {

// What a slot outside 0..5 reads and writes: never drawn.
StandRecord scratchSlot;

// Per-character picture corrections: how much larger or smaller the set is
// drawn and how far its pictures sit from the common picture line.
struct PortraitFit {
  int character;
  double scaleChange;
  double startShift;
  double targetShift;
};
constexpr PortraitFit kPortraitFits[] = {
    {0, 0.0475, -4.9088, -4.9088}, {1, 0, -6.4, -14.72},      {2, 0.081, -73.92, -73.92},
    {3, 0.081, -73.92, -73.92},    {4, 0.085, -80, -80},       {5, -0.0025, -39.68, -39.68},
    {6, -0.0475, 0, 0},            {7, 0.095, 0, 0},           {8, 0.025, -67.2, -67.2},
    {13, 0, -51.2, -51.2},         {14, 0, -51.2, -51.2},      {15, 0.05, -6.4, -6.4},
    {18, 0.05, -6.4, -6.4},        {19, 0, -80, -80},          {22, 0.0475, -73.6, -73.6},
    {24, 0.0873, 17.28, 17.28},    {25, -0.055, 0, 0},
};

bool InStartMenu() { return gameMode == GAME_MODE_START_MENU; }

// The portrait viewer picks the slot under a fresh left click; the click is
// spent on it, so one click picks one portrait.
void PickInViewer(int slot, const StandRecord& s) {
  if (standCgViewer <= 0 || standCgViewerPick >= 0) return;
  if (!IsActionDown(0, ACTION_MOUSE_LEFT, 1)) return;
  // The mouse speaks back-buffer pixels, the portraits the 1280 x 720 screen.
  const double mx = screenWidth > 0 ? mouseX * 1280.0 / screenWidth : mouseX;
  const double my = screenHeight > 0 ? mouseY * 720.0 / screenHeight : mouseY;
  if (std::fabs(mx - s.x) >= 228 || std::fabs(my - s.y) >= 360) return;
  PlaySoundEffect(99, 1.0);
  inputLatches[0][ACTION_MOUSE_LEFT] = 0;
  standCgViewerPick = slot;
}
bool EarlyStory() { return saveRecord.chapter < 3; }

// Set while the cut-in's timer has run this frame, so a frame that drew no
// cut-in portrait still runs it once (FinishUndrawnCutIn).
bool cutInStepped = false;

// One layer of a slot's character at (x, y) in the slot's scale and facing.
// A layer outside the character's own 100, a character without a picture
// set or a missing picture draws nothing.
void DrawLayer(const StandRecord& s, int layer, double y, int blend, int alpha, bool black) {
  if (s.character < 0 || s.character >= STAND_CG_SETS || layer < 0 || layer >= STAND_CG_LAYERS || alpha <= 0) {
    return;
  }
  const int handle = standCgHandles[s.character][layer];
  int w = 0, h = 0;
  if (handle <= 0 || GetImageSize(handle, &w, &h) != 0) return;
  SelectStandCgSource(0, 0, w, h, s.character * STAND_CG_LAYERS + layer);
  if (black) SetDrawColour(0, 0, 0, 1.0);
  StageSprite(s.x, y, s.scale, SQUARE_REQUEST, 0, s.facing == -1 ? 1 : 0, blend, alpha, 0, 1);
  DrawStagedSprite(1, 0);
}

// A glow band of slot 58 over the whole width, centred on the cut-in's line.
void DrawGlowBand(double height, int blend, int alpha) {
  DrawSlotStretched(58, 181, 72, 46, 108, 0, 256 - height / 2, 1280, height, blend, alpha, 0);
}

// The timer's advance: the band height of this frame, the push away and the
// fade once the close-up has had its time.
int StepCutIn(StandRecord& s, int g) {
  cutInStepped = true;
  cutInTimer += 1;
  if (g > 73.6) g = 73;
  const double u = static_cast<double>(cutInTimer - 61) * (cutInTimer - 61);
  if (cutInTimer > 61 * 0.925) s.targetX += s.x > 640 ? 3 * u : -3 * u;
  if (cutInTimer > 61) {
    g = TruncToInt(g - u);
    s.alpha -= 0.1;
    if (s.alpha <= 0) cutInTimer = -1;
  }
  return std::max(g, 0);
}

// The end of a cut-in frame: the closed timer frees the slot.
void CloseCutIn(StandRecord& s) {
  if (cutInTimer != -1) return;
  cutInTimer = 0;
  s.active = 0;
}

// The close-up around a cut-in portrait: veil, glow, the band of streaks in
// the attacker's colour. The timer advances here.
void DrawCutInLayers(StandRecord& s) {
  const double d = minimizeEffects ? 2.5 : 1;
  const int type = s.character >= 0 && s.character < BOSS_ROSTER_SIZE ? bossTypes[s.character] : 0;
  int colour[3];
  for (int c = 0; c < 3; ++c) colour[c] = GetTypeColour(type, c);
  if (type == 1014 && s.pose == 1) colour[0] = colour[1] = colour[2] = 75;

  DrawSlotStretched(SLOT_PALETTE, 64, 0, 16, 16, 0, 0, 1280, 720, 1, TruncToInt(s.alpha * 255 * 20 / 23 / d), 1);

  int g = TruncToInt(static_cast<double>(cutInTimer) * cutInTimer * 0.8);
  for (int k = 0; k <= 9 - 3 * d; ++k) {
    if ((k + sFrame) % 2 != 0) continue;
    for (int side : {1, -1}) {
      SetDrawColour(colour[0], colour[1], colour[2], 1.0);
      DrawGlowBand(side * k * 0.5 * g, 2, TruncToInt(s.alpha * 255 / d));
    }
  }
  g = StepCutIn(s, g);

  if (!minimizeEffects) {
    SetMaskScreen(1);
    const double toPixels = screenHeight / 720.0;
    MaskScreenRows(maskHandle, TruncToInt((256 - g) * toPixels), TruncToInt((256 + g) * toPixels));
  }
  SetDrawColour(colour[0], colour[1], colour[2], 0.25);
  DrawSlotStretched(SLOT_PALETTE, 80, 0, 16, 16, 0, 0, 1280, 720, 1, TruncToInt(255 / d), 1);

  const long long t = s.facing == -1 ? sFrame : 1000000LL - sFrame;
  for (int i = 0; i < 58; ++i) {
    const long long o = static_cast<long long>(i) * i * i;
    const long long width = o % 100 + 50;
    const int height = i % 3 + 2;
    // C's remainder: once a very long stay in one room takes the count
    // below 0, the streaks lie left of the screen.
    const long long x = (o + t * (i % 22 + 8)) % 1680 - 200;
    const double y = minimizeEffects ? static_cast<double>(o % 720) : std::trunc(256 - 76.8 + o % 153);
    const double* rainbow = RainbowEntry(static_cast<long long>(std::trunc(i * 77 + sFrame * 10.2)));
    const int divisor = 5 + i % 4;
    for (int pass = 0; pass < 2; ++pass) {
      const int blend = pass == 1 || sFrame % divisor == 0 ? 13 : 1;
      SetDrawColour(TruncToInt(rainbow[0]), TruncToInt(rainbow[1]), TruncToInt(rainbow[2]), 1.77);
      DrawSlotStretched(2, 544, 0, 32, 32, static_cast<double>(x), y, static_cast<double>(width), height, blend,
                        pass == 0 ? 70 : 67, 0);
    }
  }

  // The edge bands: the upright one alpha-blended, its mirror additive but
  // on every third frame.
  SetDrawColour(colour[0], colour[1], colour[2], 1.0);
  DrawGlowBand(76.8, 1, 255);
  if (sFrame % 3 != 0) {
    SetDrawColour(colour[0], colour[1], colour[2], 1.0);
    DrawGlowBand(-76.8, 2, 255);
  }
}

// Rises toward the chosen picture and falls elsewhere, each weight held in 0..1.
void StepFeature(double (&fade)[20], int chosen, double step) {
  for (int n = 0; n < 20; ++n) {
    fade[n] = std::clamp(fade[n] + (n == chosen ? step : -1.15 * step), 0.0, 1.0);
  }
}

// An overlay that fades in by `in` while wanted and out by 12 otherwise.
void StepOverlay(int wanted, int& alpha, int in) {
  alpha = wanted ? std::min(alpha + in, 255) : std::max(alpha - 12, 0);
}

}  // namespace


StandRecord& StandSlot(int slot) {
  if (slot >= 0 && slot < STAND_SLOTS) return standTable[slot];
  scratchSlot = StandRecord{};
  return scratchSlot;
}

void ResetPortraitSlot(int slot) {
  StandRecord& s = StandSlot(slot);
  s = StandRecord{};
  s.y = 360;
}

void ResetPortraits() {
  nameSuffix = 0;
  for (int i = 0; i < STAND_SLOTS; ++i) ResetPortraitSlot(i);
}

int PlacePortrait(int slot, double targetX, double targetY, double startX, double startY, int character, int facing) {
  if (!InStartMenu()) {
    if (targetX < 0 || targetX > 1280) startX = startX >= 640 ? 2240 : -960;
    if (slot < 0) {
      slot = -1;
      for (int i = 0; i < STAND_SLOTS && slot < 0; ++i) {
        if (standTable[i].active <= 0) slot = i;
      }
    }
  }
  // All six in use, or a slot no table holds: nothing opens.
  if (slot < 0 || slot >= STAND_SLOTS) return -1;
  double scale = 0.8;
  for (const PortraitFit& fit : kPortraitFits) {
    if (fit.character != character) continue;
    scale += fit.scaleChange;
    startY += fit.startShift;
    targetY += fit.targetShift;
  }
  if (EarlyStory() && GetEventFlag(415) != 1) {
    startY += 48;
    targetY += 48;
  }
  if (cutInTimer > 0) scale *= 2.25;
  if (InStartMenu()) scale *= 1.65;
  StandRecord& s = standTable[slot];
  s.x = startX;
  s.y = startY;
  s.targetX = targetX;
  s.targetY = targetY;
  s.scale = scale;
  s.alpha = 0;
  s.character = character;
  s.facing = facing;
  s.active = 1;
  return slot;
}

void UpdatePortraits() {
  if (EarlyStory() && GetEventFlag(370) > 0 && !InStartMenu()) return;
  for (int slot = 0; slot < STAND_SLOTS; ++slot) {
    StandRecord& s = standTable[slot];
    if (s.active != 1) continue;
    s.age += 1;
    if (s.alpha < 1) s.alpha = std::min(s.alpha + 0.05, 1.0);
    PickInViewer(slot, s);
    if (conversationId <= 0 && cutInTimer == 0 && !InStartMenu()) s.targetX = s.x >= 640 ? 1780 : -509;
    s.x += std::trunc(s.targetX - s.x) * (cutInTimer != 0 ? 0.1 : 0.2);
    s.y += std::trunc(s.targetY - s.y) * (cutInTimer != 0 ? 1.0 / 13 : 0.2);
    DrawPortrait(slot);
  }
}

void DrawPortrait(int slot) {
  StandRecord& s = StandSlot(slot);
  if (s.pose > 9) return;
  const bool cutIn = cutInTimer > 0;
  if (cutIn) DrawCutInLayers(s);

  if (s.character >= 0 && s.character < STAND_CG_SETS && !standCgLoaded[s.character]) {
    WriteLog(0, "Loading Character CG %d\n", s.character);
    LoadStandCgSet(s.character);
  }
  if (s.eyes == 0) s.eyes = 1;
  if (s.brows == 0) s.brows = 1;
  if (s.mouth == 0) s.mouth = 1;

  const bool black = EarlyStory() && s.character == 19;
  const int alpha = TruncToInt(s.alpha * 255);
  if (s.pose >= 0) {
    if (shopOpen > 0) {
      for (int width : {-3, 3, -1, 1}) {
        const int handle = s.character >= 0 && s.character < STAND_CG_SETS ? standCgHandles[s.character][s.pose] : -1;
        int w = 0, h = 0;
        if (handle <= 0 || GetImageSize(handle, &w, &h) != 0) break;
        SelectStandCgSource(0, 0, w, h, s.character * STAND_CG_LAYERS + s.pose);
        StageSprite(s.x, s.y, s.scale, SQUARE_REQUEST, 0, s.facing == -1 ? 1 : 0, 1, alpha, 0, 1);
        SetOutlineAlpha(alpha);
        const int c = black ? 0 : 255;
        DrawStagedSpriteOutlined(1, 0, width, c, c, c);
      }
    } else {
      DrawLayer(s, s.pose, s.y, 1, alpha, black);
    }
    if (standCgViewer > 0 && standCgViewerPick == slot) {
      // A pulse of up to half the portrait's own fade.
      DrawLayer(s, s.pose, s.y, 2, TruncToInt(TriangleWave(sFrame, 1.4) * 0.5 * s.alpha), black);
    }
  }

  const double faceY = s.y + TruncToInt(s.scale * -310);
  if (s.item > 0 && s.item <= STAND_CG_LAYERS - 69) {
    DrawLayer(s, 69 + s.item, s.character == 17 ? s.y : faceY, 1, alpha, black);
  }

  const double step = InStartMenu() || s.age < 10 ? 7.0 : 0.07;
  struct Feature {
    double (&fade)[20];
    int chosen;
    int base;
  };
  const Feature features[] = {{s.eyeFade, s.eyes, 10}, {s.browFade, s.brows, 30}, {s.mouthFade, s.mouth, 50}};
  for (const Feature& f : features) {
    StepFeature(f.fade, f.chosen, step);
    for (int n = 0; n < 20; ++n) {
      if (f.fade[n] > 0) DrawLayer(s, f.base + n, faceY, 1, TruncToInt(f.fade[n] * 255), black);
    }
  }

  StepOverlay(s.blush, s.blushAlpha, 12);
  if (s.blush) DrawLayer(s, 90, faceY, 1, TruncToInt(s.blushAlpha * s.alpha), black);
  StepOverlay(s.tear, s.tearAlpha, 12);
  if (s.tear) DrawLayer(s, 92, faceY, 1, TruncToInt(s.tearAlpha * s.alpha), black);
  if (s.sweat) DrawLayer(s, 91, faceY, 1, TruncToInt(s.sweatAlpha * s.alpha), black);
  StepOverlay(s.sweat, s.sweatAlpha, 8);

  if (cutIn) {
    if (!minimizeEffects) SetMaskScreen(0);
    CloseCutIn(s);
  }
}

int CountOnScreenPortraits() {
  int count = 0;
  for (int i = 0; i < STAND_SLOTS; ++i) {
    const StandRecord& s = standTable[i];
    if (s.active == 1 && s.x > 0 && s.x < 1280 && s.character < 27) count += 1;
  }
  return count;
}

void FinishUndrawnCutIn() {
  const bool stepped = cutInStepped;
  cutInStepped = false;
  if (stepped || cutInTimer == 0) return;
  // The cut-in's own slot is the first open one; with none left the frozen
  // world simply resumes.
  StandRecord* s = nullptr;
  for (int i = 0; i < STAND_SLOTS && !s; ++i) {
    if (standTable[i].active == 1) s = &standTable[i];
  }
  if (!s) {
    cutInTimer = 0;
    return;
  }
  if (cutInTimer > 0) {
    StepCutIn(*s, TruncToInt(static_cast<double>(cutInTimer) * cutInTimer * 0.8));
    cutInStepped = false;
  }
  CloseCutIn(*s);
}
