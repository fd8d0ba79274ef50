// What is drawn over every entity after its routine: the status flashes of a
// boss, the blue invincibility flicker and the developer panel; silhouettes,
// glows and the orbiting fire balls; the talk marker, the status icons and
// the floating damage counter of bosses.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit_font.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;
// Status loops here run over 0..42; a status numbered 43 or higher would get no flash and no icon
// until this grows.
constexpr int kStatusCount = 43;

// The colour a boss flashes in for each status.
struct StatusColour {
  int r, g, b;
};
// Statuses 0..10 have their own entry; 11..42, and a negative number, get the same grey as status
// 0, so the table is not indexed outside its bounds.
StatusColour FlashColour(int status) {
  static const StatusColour kColours[11] = {
      {155, 155, 155}, {255, 255, 0}, {0, 255, 0},   {186, 80, 80},   {80, 80, 186},  {255, 145, 249},
      {255, 255, 255}, {255, 0, 0},   {0, 0, 255},   {0, 255, 255},   {255, 200, 0},
  };
  return status >= 0 && status <= 10 ? kColours[status] : StatusColour{155, 155, 155};
}

// The entity as drawn: its screen position, size and facing.
SpriteBody EntityCopy(const EntityRecord& e) {
  return SpriteBody{e.x + camX, e.y + camY, e.spriteSize / 64, 0, e.facing == 1 ? 1 : 0};
}

// Hit points are not looked at: once the game over timer passes 45, each player slot counts as
// fallen. The heroine's lying pose starts at the same threshold.
bool IsFallenPlayer(int slot) { return slot < PLAYER_SLOTS && gameOverTimer > 45; }

void DrawDeveloperPanel(const EntityRecord& e) {
  SelectSpriteSource(64, 0, 16, 16, 1);
  StageSprite(e.x + camX, e.y + camY - 140, 520, 60, 0, 0, kBlendAlpha, 205, 1, 1);
  DrawStagedSprite(1, 1);
  const int x = TruncToInt(e.x + camX);
  const int y = TruncToInt(e.y + camY);
  const unsigned int white = MakeColourValue(255, 255, 255);
  if (e.typeCode == PROP_TYPE) {
    DrawFormattedText(x, y - 140, white, "LAYER %d", e.layer);
    return;
  }
  DrawFormattedText(x, y - 140, white, "TIME %d ATKF %d MODE %d COMBOV %d BOSS %d/%d ANG %d", e.time, e.atkF, e.mode,
                    e.comboV, e.boss, e.scriptedDefeat, e.ang);
  DrawFormattedText(x, y - 120, white, "AF %d STATUS %d GODMODE %d DEFEAT %d XKNOCK %.2f SUPER %d", e.aFrame, e.status,
                    e.godMode, e.defeat, e.xKnock, e.super);
  DrawFormattedText(x, y - 100, white, "HP %d/%d HITSTUN %d SHOOT %d ID %d MELEEK %.1f AIR %d ", e.hp, e.maxHp,
                    e.hitStun, e.shoot, e.id, e.meleeK, e.air);
}

// Three fire balls circling the entity, each with a spark that hurts enemies
// every third frame.
void DrawOrbitingFireBalls(int slot, const EntityRecord& e) {
  for (int k = 0; k < 3; ++k) {
    SelectSpriteSource(960 + 120 * ModInt(TruncToInt(sFrame * 0.5), 2), 0, 120, 120, 137);
    const int cx = TruncToInt(e.x + camX);
    const int cy = TruncToInt(e.y + camY);
    if (ModInt(sFrame, 3) == 0) {
      SetDrawColour(255, 0, 0, 1.0);
    } else {
      SetDrawColour(255, 52, 0, 1.0);
    }
    // The balls stay 120 degrees apart: with orbitAngle 30 they stand at 30, 150 and 270 degrees.
    const double a = DegToRad(120.0 * k + e.orbitAngle);
    const int bx = TruncToInt(std::cos(a) * e.scale * 129 + cx);
    const int by = TruncToInt(std::sin(a) * e.scale * 129 + cy);
    const double size = RandomInt(0, 660) * 0.001 + 0.36;
    StageSprite(bx, by, size, size, 0, 0, 13, e.orbitAlpha, 1, 1);
    DrawStagedSprite(1, 0);
    // Drawing a ball also spawns its spark, so a second draw pass in the same frame would double
    // them. The freeze check holds back the sparks only; the balls are still drawn.
    if (!IsWorldFrozen() && ModInt(frame, 3) == 0) {
      EffectArgs spark;
      // Integer division steps the strength from 1 (remainder 0) up to 7 (remainders 18 and 19).
      spark.strength = (ModInt(frame, 20) + 3) / 3;
      spark.owner = slot;
      spark.side = 1;
      // The ball was placed in screen coordinates; taking the camera off again gives the spark its
      // place in the world.
      spark.x = bx - camX;
      spark.y = by - camY;
      spark.size = 0.75;
      spark.life = 220;
      spark.type = 13;
      spark.visual = -1;
      spark.layer = 4;
      Spawn(spark);
    }
  }
}

int ActiveStatusCount(int slot) {
  int n = 0;
  for (int s = 0; s < kStatusCount; ++s) n += HasStatusEffect(slot, s) ? 1 : 0;
  return n;
}

// The row of icons of the active statuses above the entity, with the seconds
// left over the player side's long-lasting ones.
void DrawStatusIcons(int slot, const EntityRecord& e, int n, int g) {
  // Icons stand 34 pixels apart, so half a step to the left for each one beyond the first keeps
  // the row centred. With n = 3 the row starts at -40 and the icons land at -40, -6 and 28.
  double left = n < 2 ? -6 : -6 - 17 * (n - 1);
  if (e.facing == 0) left += 9;
  int l = 0;
  for (int s = 0; s < kStatusCount; ++s) {
    if (!HasStatusEffect(slot, s)) continue;
    // Showing the icon is what marks the status as seen in the save record, so skipping the
    // drawing also skips the mark.
    saveRecord.statusSeen[s] = 1;
    SelectSpriteSource(17 * s, 234, 17, 15, 5);
    const double ix = e.x + camX + left + 34 * l;
    const double iy = e.y + camY + g - 100 + TriangleWave(frame + 20 * l, 1.5) * 0.01;
    SetDrawColour(255, 255, 255, 1.0);
    StageSprite(ix, iy, 2.0, 2.0, 0, 0, kBlendAlpha, 255, 1, 1);
    DrawStagedSprite(1, 0);
    // One status number has its turn per frame, so a bright flash runs along the row in status
    // order; at remainder 43 no icon flashes.
    if (s == ModInt(frame, 44)) {
      SetDrawColour(255, 255, 0, 1.0);
      StageSprite(ix, iy, 2.0, 2.0, 0, 0, kBlendAdd, 255, 1, 1);
      DrawStagedSprite(1, 0);
    }
    // The time comes from the save record and not from the entity, so all player slots show the
    // same figure. 150 is printed as 002.
    if (slot < PLAYER_SLOTS && saveRecord.statusTimers[s] > 0) {
      SetBlendMode(kBlendAlpha, 255);
      char seconds[16];
      std::snprintf(seconds, sizeof seconds, "%03d", saveRecord.statusTimers[s] / 60);
      DrawSpriteText(seconds, ix - 13, iy - 25, 12, 9, 170, 32, 255, 255, 255, 1, 0);
    }
    ++l;
  }
}

// The damage a boss has taken in the current run of hits, rising toward the
// total and fading once the hits pause; in a mission the hit points instead.
void DrawDamageCounter(int slot, EntityRecord& e, int n, int g) {
  const bool mission = missionActive > 0;
  if (!(mission || (slot >= FIRST_SPAWN_SLOT && e.boss > 0)) || e.typeCode == 1143) return;
  // Closes about a fifteenth of the gap per call, but at least 1 so that it arrives: a gap of 100
  // adds 6, a gap of 10 adds 1.
  if (e.shownDamage < e.damageTotal) {
    const double gap = static_cast<double>(e.damageTotal) - e.shownDamage;
    e.shownDamage += std::max(1, TruncToInt(gap * 0.064516129032258));
  }
  e.hurtFlash = static_cast<int>(static_cast<std::uint32_t>(e.hurtFlash) - 1u);
  // The run of hits is over: clearing all three values lets the next hit start a new count from
  // zero.
  if (!mission && e.hpTrailDelay <= 0) {
    e.shownDamage = 0;
    e.damageTotal = 0;
    e.damageTextScale = 0;
  }
  e.shownDamage = std::min(e.shownDamage, e.damageTotal);
  // The printed number is the distance between the trailing and the current hit points, not
  // shownDamage. Widening comes before the subtraction so that it cannot overflow.
  long long w = mission ? e.hp : static_cast<long long>(e.hpTrail) - e.hp;
  // Less than 100 damage shows nothing, but the bookkeeping above has already run for this call.
  if (!mission && w <= 99) return;

  e.damageTextScale += 0.4;
  // Bigger damage gives larger and higher text: 1500 gives p = 200, and from 5250 on p stays at
  // 700, a size limit of 2.3.
  const long long p = std::min(700LL, w * 2 / 15);
  e.damageTextScale = std::min(e.damageTextScale, p * 0.0015 + 1.25);
  double fade = 1.0;
  // The last 30 steps of the delay shrink and fade the text: at 28 the fade is 0.6, and at 25 it
  // reaches 0.
  if (e.hpTrailDelay <= 30) {
    e.damageTextScale -= (30.0 - e.hpTrailDelay) * 0.23;
    fade = 1 - (30.0 - e.hpTrailDelay) * 0.2;
  }
  if (mission) {
    e.damageTextScale = 1.0;
    fade = 1.0;
  }
  e.damageTextScale = std::max(e.damageTextScale, 0.0);
  fade = std::max(fade, 0.0);

  w = std::min(w, static_cast<long long>(e.maxHp));
  char text[24];
  std::snprintf(text, sizeof text, "%lld", w);
  const int size = TruncToInt(62 * e.damageTextScale);
  const int spacing = TruncToInt(40 * e.damageTextScale);
  // Half a spacing is added per digit after the first, and one more below 100, which only a
  // mission can show. At scale 1 (size 62, spacing 40) 1500 gives 16 + 60 = 76, and 50 gives 16 +
  // 40 = 56.
  int centre = size / 2 - (size / 2) / 2;
  for (const bool wider : {w >= 10, w >= 100, w >= 1000, w >= 10000, w < 100}) centre += wider ? spacing / 2 : 0;

  int yb = TruncToInt(e.y + camY - 85 - size * e.damageTextScale * 0.5);
  yb -= yb % 2;
  yb = TruncToInt(yb + p * 0.06);
  // Makes room for the status icon row.
  if (n > 0) yb -= 35;
  if (mission) yb -= 32;

  const int type = e.typeCode >= 1096 ? EntityView(HEROINE_SLOT).typeCode : e.typeCode;
  int colour[3];
  for (int c = 0; c < 3; ++c) colour[c] = TruncToInt(GetTypeColour(type, c) * 1.25);
  const double tx = e.x + camX - centre;
  const double ty = static_cast<double>(g) + yb;
  SetSpriteTextBlend(kBlendAlpha, TruncToInt(255 * fade));
  DrawSpriteText(text, tx, ty, size, spacing, 140, 6, colour[0], colour[1], colour[2], 0, 1);
  if (ModInt(sFrame, 6) != 0) {
    SetSpriteTextBlend(kBlendAdd, TruncToInt(96 * fade));
    DrawSpriteText(text, tx, ty, size, spacing, 140, 6, colour[0], colour[1], colour[2], 0, 1);
  }
}

}  // namespace

// Must run after the entity's draw routine: the copies reuse the cell, sheet and selected source
// it left behind.
void DrawEntityFlashes(int slot) {
  const EntityRecord& e = EntityView(slot);
  if (e.teleportTimer > 0 || IsFallenPlayer(slot)) return;
  const SpriteBody body = EntityCopy(e);
  const int type = e.typeCode;
  if (e.scriptedDefeat <= 0 && e.boss == 2 && type != 1010 && type != PROP_TYPE && type != 1047 && type != 1048 &&
      type != 1125) {
    SelectSheetCell(drawCell, e.sheet);
    // Each active status shows for three frames of a cycle of 220.
    const int phase = ModInt(frame, 220);
    for (int s = 0; s < kStatusCount; ++s) {
      if (phase < 5 * s || phase > 5 * s + 2 || !HasStatusEffect(slot, s)) continue;
      const StatusColour c = FlashColour(s);
      DrawSpriteBodyCopy(body, c.r, c.g, c.b, 11, 155);
      DrawSpriteBodyCopy(body, c.r, c.g, c.b, kBlendAdd, 50);
    }
  }
  // The blue third of an enemy's invincibility flicker, over whatever
  // source the routine left selected.
  if (slot >= FIRST_SPAWN_SLOT && e.godMode > 0 && ModInt(frame, 3) == 1 && gameOverTimer <= 0) {
    DrawSpriteBodyCopy(body, 0, 0, 255, kBlendAdd, 255);
  }
  if (debugDraw && slot >= FIRST_SPAWN_SLOT) DrawDeveloperPanel(e);
}

void DrawEntityAuras(int slot) {
  const EntityRecord& e = EntityView(slot);
  if (e.typeCode == 1010 || e.typeCode == PROP_TYPE || e.teleportTimer > 0) return;
  const SpriteBody body = EntityCopy(e);
  // The black copy hides the sprite already drawn; the glows below come later and therefore stay
  // visible on it.
  if (slot >= FIRST_SPAWN_SLOT && e.boss == 2 && autoTalkMode >= 1 && autoTalkMode <= 9) {
    SelectSheetCell(drawCell, e.sheet);
    DrawSpriteBodyCopy(body, 0, 0, 0, kBlendNone, 255);
  }
  if (HasStatusEffect(slot, 18) && ModInt(frame, 4) == 0 && gameOverTimer <= 0) {
    SelectSheetCell(drawCell, e.sheet);
    DrawSpriteBodyCopy(body, 0, 255, 255, kBlendAdd, 255);
  }
  if (atArea == 30 && e.typeCode != 1039 && slot >= FIRST_SPAWN_SLOT && ModInt(frame, 4) == 0) {
    SelectSheetCell(drawCell, e.sheet);
    DrawSpriteBodyCopy(body, 0, 255, 255, 13, 195);
  }
  // Player slots are still drawn at zero hit points, so the check on hp is what removes the balls
  // from a beaten player.
  if (e.orbitAlpha >= 1 && e.hp >= 1) DrawOrbitingFireBalls(slot, e);
}

// During an event this returns before the damage counter, whose values therefore stand still until
// the event ends.
void DrawEntityMarkers(int slot) {
  EntityRecord* p = EntityPtr(slot);
  if (!p) return;
  EntityRecord& e = *p;
  if (e.teleportTimer > 0 || e.typeCode == 1048 || eventId > 0 || IsFallenPlayer(slot)) return;
  if (e.talkEventId > 0) {
    SelectSpriteSource(192, 0, 41, 13, 8);
    // The absolute value makes the marker bounce upward from its base line only, and the slot term
    // puts neighbours out of step.
    const int bob = std::abs(TruncToInt(SineWave(6, sFrame + 4.0 * slot, 8.6)));
    SetDrawColour(GetTypeColour(e.typeCode, 0), GetTypeColour(e.typeCode, 1), GetTypeColour(e.typeCode, 2), 1.0);
    const double mx = e.x + camX - 3;
    const double my = e.y + camY - 84 - bob;
    StageSprite(mx, my, 2.0, 2.0, 0, 0, kBlendAlpha, 255, 1, 1);
    DrawStagedSprite(1, 0);
    if (ModInt(sFrame, 13) == 0) {
      StageSprite(mx, my, 2.0, 2.0, 0, 0, kBlendAdd, 64, 1, 1);
      DrawStagedSprite(1, 0);
    }
  }
  // Lifts the icons and the counter, but not the talk marker, for the types that need more height.
  int g = 0;
  if (e.typeCode == 1047) g = -224;
  if (e.typeCode == 1133 && e.id == 1) g = -64;
  const int n = ActiveStatusCount(slot);
  DrawStatusIcons(slot, e, n, g);
  DrawDamageCounter(slot, e, n, g);
}
