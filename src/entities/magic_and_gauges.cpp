// The companion's magic: choosing the type (the two change actions or the
// ring selector around her), the quick item ring of the four consumables,
// paying magic points, and the small gauges beside the heroine and the
// companion. The selector and the ring run in the world draw pass, so their
// input, counters and fades move on drawn sub-steps only.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "entities/player_input.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Two selectors share the magic and item input through two signed globals. magicSelector is
// negative while its ring is open, counts down while the ring only shows a change, and 0 lets it
// fade; itemRingOpen is positive while opening or open, negative while closing, 0 when shut. The
// menu action hands over from either ring to the other. DrawGaugesBesidePlayer draws the gauges
// and then runs the magic selector, so that ring needs the companion effect and item 8. CanPayMp
// tests a cast's price and PayMp takes it.
constexpr int kMagicTypes = 6;

struct MagicLook {
  int r, g, b;
  int iconItem;
};
// Indexed by magic type: the tint of its disc and the item whose icon is drawn on it.
constexpr MagicLook kMagicLooks[kMagicTypes] = {
    {111, 203, 234, 0}, {255, 246, 169, 22}, {210, 132, 201, 14},
    {91, 213, 91, 25},  {255, 112, 112, 27}, {255, 171, 43, 35},
};

bool OwnsMagicType(int type) { return CountMagicTypes(type) > 0; }

// This is no remainder: 8 becomes 0 and -3 becomes 5. The 5, the look table and the pass order in
// CycleMagicType have to change together with kMagicTypes.
void WrapMagicType(int& type) {
  if (type >= kMagicTypes) type = 0;
  if (type < 0) type = 5;
}

// A press the selector or the ring acts on: device 0, latch cleared.
bool TakeMenuPress(int action) { return TakePress(0, action); }

// The quick items, each at its direction around the heroine.
struct QuickItem {
  int item;
  int angle;
  int direction;
};
// Screen y grows downward, so 90 degrees is below her; each angle must agree with the direction
// that picks the item.
constexpr QuickItem kQuickItems[4] = {
    {37, 0, ACTION_RIGHT}, {38, 90, ACTION_DOWN}, {39, 180, ACTION_LEFT}, {40, 270, ACTION_UP}};

void CloseItemRing() { itemRingOpen = -25; }

void FadeGauge(double& alpha, bool fadeOut) {
  if (fadeOut) {
    alpha -= 0.03;
    // An open ring more than doubles the fade: 0.065 a call empties a full gauge in 16 calls
    // instead of 34.
    if (itemRingOpen != 0) alpha -= 0.035;
  } else {
    alpha += 0.03;
  }
  alpha = std::clamp(alpha, 0.0, 1.0);
}

}  // namespace

void CycleMagicType(int slot, int step) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  int& type = entity->magicType;
  // A stored type may be anything: the wrap brings it back into 0..5.
  type = type > INT_MAX - 1 || type < INT_MIN + 1 ? 0 : type + step;
  // Shows the ring for 60 draws after a change; a selector the player holds open (negative) stays
  // open.
  if (magicSelector >= 0) magicSelector = 60;
  WrapMagicType(type);
  static constexpr int kPassOrder[kMagicTypes] = {0, 1, 3, 2, 4, 5};
  // Each pass moves an unowned type at least one step on, and an owned one stays put. With 0 and 4
  // owned, stepping +1 from 0 gives 1, the first pass reaches 3 and the second lands on 4. The
  // fixed count ends the search even when no type is owned.
  for (int pass = 0; pass < 8; ++pass) {
    for (int t : kPassOrder) {
      if (type == t && !OwnsMagicType(t)) type += step;
    }
    WrapMagicType(type);
  }
}

void UpdateMagicChange(int slot) {
  if (missionActive > 0 && missionMagicType >= 0) return;
  if (companionMode > 0 || CountMagicTypes(-1) < 2 || eventId > 0 || saveRecord.items[8] <= 0) return;
  const bool selectorOpen = magicSelector < 0;
  int step = 0;
  // Plain left and right count only while the selector is open. Left wins when both sides are
  // pressed.
  if (IsPressed(slot, ACTION_MAGIC_LEFT) || (selectorOpen && IsPressed(slot, ACTION_LEFT))) {
    step = -1;
  } else if (IsPressed(slot, ACTION_MAGIC_RIGHT) || (selectorOpen && IsPressed(slot, ACTION_RIGHT))) {
    step = 1;
  }
  if (step == 0) return;
  CycleMagicType(slot, step);
  PlaySoundEffect(39, 1.0);
  // Both actions of the pair are cleared, so one press cannot step again through the other.
  ClearPress(slot, step < 0 ? ACTION_MAGIC_LEFT : ACTION_MAGIC_RIGHT);
  ClearPress(slot, step < 0 ? ACTION_LEFT : ACTION_RIGHT);
}

void DrawMagicSelector() {
  const int owned = CountMagicTypes(-1);
  if (owned < 3) return;
  const EffectRecord& companion = EffectView(FindEffectOfType(EFFECT_COMPANION));
  const double centreX = companion.x + camX;
  const double centreY = companion.y + camY - 10;

  if (magicSelector < 0) {
    UpdateMagicChange(0);
    if (TakeMenuPress(ACTION_JUMP)) {
      magicSelector = 0;
    } else if (TakeMenuPress(ACTION_MENU)) {
      // The press is spent here, so the item ring drawn later in this pass
      // does not take it as a request to go back to the selector.
      magicSelector = 0;
      itemRingOpen = 1;
      PlaySoundEffect(39, 1.0);
    }
  }

  int listed[kMagicTypes];
  int n = 0;
  int current = 0;  // a stored type that is not owned has no place: the first
  const int type = EntityView(0).magicType;
  for (int t = 0; t < kMagicTypes; ++t) {
    if (!OwnsMagicType(t)) continue;
    if (t == type) current = n;
    listed[n++] = t;
  }
  if (n == 0) return;
  const double a = 360.0 / n;
  // Places the current type at the top: its angle becomes current x a - target = -450, which is
  // straight up. With four types and current 1, the target is 540.
  const double target = current * a + 450;

  // Up to 12 degrees and 0.12 of opacity a draw. The two jumps swap the angle for one a turn away,
  // so going between the last and first type takes the short way: with four types, 720 heading for
  // 450 becomes 359, then climbs 91 degrees instead of falling 270.
  for (int i = 0; i < 12; ++i) {
    if (magicRingAngle - target >= (n - 1) * a) {
      magicRingAngle = 359;
    } else if (magicRingAngle - target <= -(n - 1) * a) {
      magicRingAngle = a + 719;
    }
    if (magicRingAngle < target) magicRingAngle += 1;
    if (magicRingAngle > target) magicRingAngle -= 1;
    magicRingAlpha += magicSelector != 0 ? 0.01 : -0.01;
  }
  magicRingAlpha = std::clamp(magicRingAlpha, 0.0, 1.0);
  if (magicSelector >= 1) magicSelector -= 1;

  const double radius = 64 / motionDivisor;
  for (int j = 0; j < n; ++j) {
    const MagicLook& look = kMagicLooks[listed[j]];
    const bool isCurrent = j == current;
    const double angle = DegToRad(j * a - magicRingAngle);
    const double x = centreX + std::cos(angle) * radius;
    const double y = centreY + std::sin(angle) * radius;
    const double scale = (isCurrent ? 2.0 : 1.0) / motionDivisor;
    SetDrawColour(look.r, look.g, look.b, 1.0);
    const int copies = isCurrent ? 3 : 2;
    const int alphas[3] = {TruncToInt(255 * magicRingAlpha), TruncToInt(100 * magicRingAlpha),
                           TruncToInt(TriangleWave(sFrame, 2.3) * magicRingAlpha)};
    for (int copy = 0; copy < copies; ++copy) {
      SelectSpriteSource(434, 124, 30, 30, 5);
      StageSprite(x, y, scale, SQUARE_REQUEST, 0, 0, copy == 0 ? 1 : 2, alphas[copy], 0, 1);
      DrawStagedSprite(1, 0);
    }
    SetDrawColour(255, 255, 255, 1.0);
    // The icon call takes no opacity, so the icon waits until its disc is more than half visible.
    if (magicRingAlpha > 0.5) {
      DrawItemIcon(TruncToInt(x), TruncToInt(y), (isCurrent ? 1.0 : 0.5) / motionDivisor, look.iconItem, 5);
    }
  }
}

// Turns itemRingOpen into o, an opacity of 0 to 255 that also sets the radius. Opening from 1
// gives 46.5, 91.5 and so on, full at the sixth call; closing from -25 stays at 255 for two calls,
// then falls until the ninth goes below 0 and shuts the ring.
void UpdateQuickItemRing() {
  if (itemRingOpen == 0) return;
  if (itemRingOpen > 0) {
    itemRingOpen = std::min(itemRingOpen, INT_MAX - 30) + 30;
  } else {
    itemRingOpen -= 28;
  }
  double o = itemRingOpen > 0 ? 1.5 * itemRingOpen : 1.5 * (itemRingOpen + 255);
  o = std::min(o, 255.0);
  if (o < 0) {
    itemRingOpen = 0;
    return;
  }

  if (CountMagicTypes(-1) >= 3 && companionMode <= 0 && TakeMenuPress(ACTION_MENU)) {
    magicSelector = -1;
    CloseItemRing();
    PlaySoundEffect(39, 1.0);
  }
  if (TakeMenuPress(ACTION_SHOOT)) CloseItemRing();

  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const double radius = (o / 255) * 82 / motionDivisor;
  for (const QuickItem& quick : kQuickItems) {
    // The count is tested first, so a direction whose item has run out keeps its press.
    if (saveRecord.items[quick.item] <= 0 || !TakeMenuPress(quick.direction)) continue;
    // Only leaves the item number for action 16001 and starts it; the item count is not lowered
    // here.
    heroine.aiValues[18] = quick.item;
    heroine.atkF = 16001;
    CloseItemRing();
  }

  if (o / 255 <= 0.5) return;
  const double scale = 2 / motionDivisor + 0.01 * SineWave(40, sFrame, 4.75);
  for (const QuickItem& quick : kQuickItems) {
    const double angle = DegToRad(quick.angle);
    const int x = TruncToInt(heroine.x + camX + std::cos(angle) * radius);
    const int y = TruncToInt(heroine.y + camY + std::sin(angle) * radius);
    DrawItemIcon(x, y, scale, quick.item, 5);
    char count[24];
    std::snprintf(count, sizeof count, "x%d", static_cast<int>(saveRecord.items[quick.item]));
    SetSpriteTextBlend(1, TruncToInt(o));
    DrawSpriteText(count, x + 6, y - 22, 18, 13, 170, 32, 255, 255, 255, 2, 0);
    SetSpriteTextBlend(0, 0);
  }
}

void DrawGaugesBesidePlayer() {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  if (heroine.burstDone || (autoTalkMode >= 1 && autoTalkMode <= 9)) return;
  DrawMiniGauge(heroine.x - 55, heroine.y + 55, 0, heroine.hp, heroine.maxHp, hpGaugeAlpha);
  DrawMiniGauge(heroine.x - 55, heroine.y + 75, 1, heroine.sp, heroine.maxSp, spGaugeAlpha);

  const int companionSlot = FindEffectOfTypeAndOwner(EFFECT_COMPANION, HEROINE_SLOT);
  if (companionSlot != NO_EFFECT && companionMode <= 0 && saveRecord.items[8] > 0) {
    const EffectRecord& companion = EffectView(companionSlot);
    // The companion's gauges fade out exactly as the selector ring fades in around her.
    const double opacity = 1 - magicRingAlpha;
    DrawMiniGauge(companion.x - 52, companion.y - 62, 2, TruncToInt(heroine.mp), TruncToInt(heroine.maxMp), opacity);
    if (GetEventFlag(307) > 0) {
      DrawMiniGauge(companion.x - 52, companion.y - 75, 3, heroine.castGauge, heroine.castGaugeMax, opacity);
    }
    DrawMagicSelector();
  }

  // Health shows while its trail still differs from the real value, sp while it is not full; an
  // open item ring hides both. The new opacity is used at the next draw.
  FadeGauge(hpGaugeAlpha, heroine.hpTrail == heroine.hp || itemRingOpen != 0);
  FadeGauge(spGaugeAlpha, heroine.sp >= heroine.maxSp || itemRingOpen != 0);
}

// Not a pure test: a true result may have used up a free cast, and a refusal may start the sound
// and spark. Ask once per cast. Free casts come before the item 8 check and need a running
// castTimer.
bool CanPayMp(int slot, int cost) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return false;
  EntityRecord& e = *entity;
  if (e.freeCasts >= 1 && e.castTimer >= 1) {
    e.freeCasts -= 1;
    return true;
  }
  if (saveRecord.items[8] <= 0) return false;
  const double price = e.castBoosted >= 1 ? std::trunc(1.2 * cost) : cost;
  if (e.mp >= price) return true;
  // Keeps repeated refusals from stacking the sound and spark: neither returns until noMpLock is
  // below 1 again.
  if (e.noMpLock < 1) {
    const int companionSlot = FindEffectOfTypeAndOwner(EFFECT_COMPANION, slot);
    if (companionSlot != NO_EFFECT) {
      const EffectRecord& companion = EffectView(companionSlot);
      PlaySoundEffect(45, 1.0);
      EffectArgs spark;
      spark.owner = slot;
      spark.x = TruncToInt(companion.x);
      spark.y = TruncToInt(companion.y);
      spark.type = 41;
      spark.visual = 58;
      spark.layer = 6;
      spark.paramA = 1;
      spark.pattern = companionSlot;
      Spawn(spark);
      e.noMpLock = 120;
    }
  }
  return false;
}

// Each surcharge is cut to a whole number before the next: cost 12 boosted is 14, then 24 with the
// strong shot. CanPayMp counts only the first surcharge, so mp 20 passes its test and ends here at
// 0, not -4.
void PayMp(int slot, int cost) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity) return;
  double price = cost;
  if (entity->castBoosted > 0) price = std::trunc(price * 1.2);
  if (entity->castTimer < 1 && entity->shotPower > 499) price = std::trunc(price * 1.75);
  entity->mp = std::max(0.0, entity->mp - price);
}
