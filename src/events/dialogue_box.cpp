// The dialogue box: the panel a conversation is typed in, in the speaker's
// colour, sliding in and out, shaking on command, with the speaker's name
// plate, the scrolling border strips that frame the scene and the bobbing
// next-line icon. Drawing it also runs the open conversation's per-frame
// bookkeeping: the line start, the reveal's pause and the world hold.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

int talkBoxColour[3] = {0, 0, 0};
int namePlateAlpha = 0;
int namePlateSpeaker = 0;
int namePlateX = 0;
double talkBackdropZoom = 150.0;

// The box's colour and name plate; its height and the backdrop's zoom rest
// where no conversation shows them and keep their values.
void ResetDialogueBoxState() {
  for (int& channel : talkBoxColour) channel = 0;
  namePlateAlpha = namePlateSpeaker = namePlateX = 0;
}

namespace {

constexpr int kPanelSlot = 80;
constexpr int kPlateSlot = 81;
constexpr int kStripSlot = 82;
constexpr int kNextLineSlot = 83;
constexpr int kBackdropSlot = 107;

bool EarlyStory() { return saveRecord.chapter < 3 && GetEventFlag(261) <= 0; }

void TintByBox() { SetDrawColour(talkBoxColour[0], talkBoxColour[1], talkBoxColour[2], 1.0); }

// The speaker's colour: its own character colour, the script's colour for
// characters above 26, the heroine's type colour when the slot is empty.
void TakeSpeakerColour() {
  const StandRecord& s = StandSlot(talkingPortrait);
  for (int c = 0; c < 3; ++c) {
    if (s.character > 26) {
      talkBoxTargetColour[c] = talkBoxColourOverride[c];
    } else if (s.active) {
      talkBoxTargetColour[c] = GetCharacterColour(s.character, c);
    } else {
      talkBoxTargetColour[c] = GetTypeColour(entityTable[HEROINE_SLOT].typeCode, c);
    }
  }
}

// The row of characterNames a speaker's plate shows, or -1 for none.
int NameRow(int k) {
  if (k < 0) return -1;
  const int row = k >= 28 && nameSuffix > 0 ? 120 + nameSuffix : k;
  return row < static_cast<int>(sizeof characterNames / sizeof characterNames[0]) ? row : -1;
}

void DrawNamePlate(int sx, int sy, int plateX, double dim) {
  const StandRecord& s = StandSlot(talkingPortrait);
  if (s.character == 28 && nameSuffix <= 0) {
    namePlateAlpha = 0;
    return;
  }
  int k = -1;
  if (s.active && s.character >= 0 && s.character < BOSS_ROSTER_SIZE) k = bossTypes[s.character] - 1000;
  if (k != namePlateSpeaker) namePlateAlpha = 0;
  namePlateSpeaker = k;
  if (s.active && s.targetX >= 0 && s.x <= 1280) {
    namePlateAlpha = std::min(namePlateAlpha + 12, 255);
    for (int blend : {1, 13}) {
      const int alpha = blend == 1 ? TruncToInt(namePlateAlpha / dim) : TruncToInt(TruncToInt(namePlateAlpha / 15.0) / dim);
      TintByBox();
      DrawSlotCentred(kPlateSlot, 0, 0, 486, 277, plateX - sx, talkBoxY - sy - 32, 0.75, SQUARE_REQUEST, 0, 0, blend,
                      alpha, 0);
    }
    const int t = s.x > 640 ? 960 : 320;
    namePlateX = TruncToInt(namePlateX + (t - namePlateX) * 4.0 / 9);
  }
  const int row = NameRow(k);
  if (row < 0 || namePlateAlpha <= 0) return;
  const int* c = talkBoxColour;
  SetBlendMode(1, TruncToInt(namePlateAlpha * 0.825));
  DrawFontText(characterNames[row], plateX - sx - 85, talkBoxY - sy - 44, 16, 0, c[0] * 2 / 3, c[1] * 2 / 3,
               c[2] * 2 / 3, 0);
  SetBlendMode(2, TruncToInt(namePlateAlpha * 0.625));
  DrawFontText(characterNames[row], plateX - sx - 85, talkBoxY - sy - 44, 16, 0, c[0], c[1], c[2], 0);
}

// The four bands of five strips that frame the scene, scrolling.
void DrawBorderStrips(double dim) {
  struct Band {
    double degrees;
    int baseX;
    int baseY;
  };
  const Band bands[4] = {{-45, -192, TruncToInt(480.0 - talkBackdropZoom)},
                         {225, 1472, TruncToInt(480.0 - talkBackdropZoom)},
                         {45, -192, TruncToInt(240.0 + talkBackdropZoom)},
                         {135, 1472, TruncToInt(240.0 + talkBackdropZoom)}};
  // One-pixel seam corrections: side, strip, dx, dy.
  static constexpr int kSeams[4][4] = {{0, 3, 1, -1}, {1, 3, -1, -1}, {3, 2, 1, -1}, {3, 1, 1, 0}};
  const int sourceX = ModInt(TruncToInt(sFrame * 1.7), 268);
  for (int side = 0; side < 4; ++side) {
    const double a = DegToRad(bands[side].degrees);
    for (int j = -1; j <= 3; ++j) {
      int x = TruncToInt(std::cos(a) * j * 268 + bands[side].baseX);
      int y = TruncToInt(std::sin(a) * j * 268 + bands[side].baseY);
      for (const auto& seam : kSeams) {
        if (seam[0] != side || seam[1] != j) continue;
        x += seam[2];
        y += seam[3];
      }
      TintByBox();
      DrawSlotCentred(kStripSlot, sourceX, 98, 268, 71, x, y, 1, SQUARE_REQUEST, a, 0, 1, TruncToInt(255 / dim), 0);
    }
  }
}

void DrawNextLineIcon(int sx, int sy) {
  const int alpha = std::min(255, TruncToInt(endChat * 3.3));
  const double bob = std::min(SineWave(7, sFrame, 7), 0.0);
  const double y = talkBoxY + sy + 96 + bob + (EarlyStory() ? 22 : 0);
  if (alpha <= 0) return;
  SelectSpriteSource(ModInt(TruncToInt(sFrame * 0.6), 15) * 64, 0, 64, 64, kNextLineSlot);
  StageSprite(640 + sx + 592, y, 1, SQUARE_REQUEST, 0, 0, 1, alpha, 0, 1);
  SetOutlineAlpha(alpha);
  DrawStagedSpriteOutlined(1, 0, 3, 255, 255, 255);
}

}  // namespace

void DrawTalkWindow() {
  drawKeepAspect = 0;
  const int plateX = namePlateX;
  for (int step = 0; step < 10; ++step) {
    for (int c = 0; c < 3; ++c) {
      if (talkBoxColour[c] < talkBoxTargetColour[c]) talkBoxColour[c] += 1;
      if (talkBoxColour[c] > talkBoxTargetColour[c]) talkBoxColour[c] -= 1;
    }
  }
  if (conversationId <= 0 && talkBoxOpen > 0) talkBoxOpen = std::max(talkBoxOpen - 2, 0);
  if (conversationId > 0) {
    TakeSpeakerColour();
    lineDelay += 1;
    if (lineDelay == 0) {
      // Every line starts afresh, on the script file as it is now.
      ResetText();
      ReadDialogueFile(dialogueFileId, isNpcTalk);
      dialogueCursor = 0;
    }
    if (talkBoxOpen < 40) talkBoxOpen += 1;
    if (talkWithoutFreeze == 0) worldHeld = 1;
  }
  if (typePause > 0) {
    typePause -= 1;
  } else if (typePause < 0) {
    typePause += 1;
    if (typePause == 0) dialogueCursor += 1;
  }
  const int target = conversationId > 0 ? 548 : 760;
  talkBoxY = TruncToInt(talkBoxY + (target - talkBoxY) * 0.25);
  if (talkBoxY > 720 || modeTimer < 60) return;

  const double dim = eventCgAlpha > 5 ? 1.65 : 1.0;
  int sx = 0, sy = 0;
  if (talkBoxShake > 0) {
    const int x = RandomInt(0, 2 * talkBoxShake) - talkBoxShake;
    const int y = RandomInt(0, 2 * talkBoxShake) - talkBoxShake;
    sx = x;
    sy = y;
    talkBoxShake -= 1;
  }
  // The early story's own panel picture is not shown.
  const bool panel = shopOpen <= 0 && !EarlyStory() && talkAutoAdvance <= 0;
  if (panel) {
    for (int blend : {1, 2}) {
      TintByBox();
      DrawSlotCentred(kPanelSlot, 0, 0, 1280, 360, 640 + sx, talkBoxY + sy, 1, SQUARE_REQUEST, 0, 0, blend,
                      TruncToInt((blend == 1 ? 255 : 64) / dim), 0);
    }
    DrawNamePlate(sx, sy, plateX, dim);
  }

  double zoomTarget = 150;
  if (!EarlyStory() && talkAutoAdvance <= 0 && CountOnScreenPortraits() > 0) {
    if (conversationId > 0) zoomTarget = 0;
    DrawBorderStrips(dim);
  }
  talkBackdropZoom += std::trunc(std::trunc(zoomTarget - talkBackdropZoom) * 0.125);

  if (shopOpen <= 0 && autoTalkMode <= 0 && talkAutoAdvance <= 0) DrawNextLineIcon(sx, sy);
  drawKeepAspect = 1;
}

void DrawTalkBackdrop() {
  TintByBox();
  DrawWholeSlotCentred(kBackdropSlot, 640, 360, 1 + talkBackdropZoom * 0.01, 1, 255, 0);
}
