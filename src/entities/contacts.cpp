// Contacts: enemy bullets and hostile bodies touching a player slot, solid
// entities pushed apart, the end of a boss battle, and the event scripts'
// moves of the heroine to the next save point.
#include <initializer_list>
#include <utility>

#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/contacts.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Compares screen-space boxes built from world position plus camera. Overlaps with a player slot
// are handed to ResolveHit, overlapping solid entities are shifted along x, and invincibility is
// asked again before each hit because an earlier one may have changed it. The rest works on shared
// world state: ending a boss fight puts battle, camera and tint globals to rest, and map scans
// move the heroine to a save tile.
constexpr int kSavePointCode = 224;
constexpr int kMapColumns = 500;
constexpr int kMapRows = 200;

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return BoxesOverlap(a.x, a.y, a.halfW, a.halfH, b.x, b.y, b.halfW, b.halfH);
}

// A box on the entity's screen centre, lowered by dy.
ScreenBox EntityBox(const EntityRecord& e, int dy, int halfW, int halfH) {
  return {TruncToInt(e.x + camX), TruncToInt(e.y + camY) + dy, halfW, halfH};
}

// A hurt box sits 32 pixels lower while its entity slides (and during the
// slide's cooldown).
int SlideDrop(const EntityRecord& e) { return e.slideTimer != 0 ? 32 : 0; }

bool InAnyRange(int value, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& range : ranges) {
    if (value >= range.first && value <= range.second) return true;
  }
  return false;
}

// The heroine's own moves that keep her body out of contact damage.
bool HeroineIgnoresContact(int slot, const EntityRecord& p) {
  if (p.typeCode != 1) return false;
  if (p.atkF > 0 && p.hammerCharge <= 0) return true;
  // These ranges matter only while hammerCharge is above 0, since any other positive atkF has
  // already returned true. With hammerCharge 10, atkF 450 is covered here and 600 goes on to the
  // tier test.
  if (InAnyRange(p.atkF, {{401, 500}, {1301, 1400}, {1401, 1500}, {10000, 10100}, {12001, 12099}})) return true;
  return TestActionTier(slot, 2);
}

// Whether push-apart applies between S and i.
bool PushesApart(const EntityRecord& s, const EntityRecord& i) {
  if (s.typeCode == 1046 && i.typeCode == 1046) return false;
  if (s.typeCode == 1028 && currentArea != 5 && !IsBackgroundId(49)) return false;
  if (currentArea == 5 && (s.xSpeed != 0 || i.xSpeed != 0)) return false;
  return s.solid != 0 && i.solid != 0;
}

bool PlaceHeroineOnSavePoint(int column, int row, bool rightward) {
  if (GetEventCell(column, row) != kSavePointCode) return false;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // The gap is signed, so tiles behind her fail. Going right from x 640, column 11 gives 64 and is
  // refused; column 12 gives 128 and is taken.
  const double gap = rightward ? column * 64.0 - heroine.x : heroine.x - column * 64.0;
  if (gap <= 64) return false;
  heroine.x = column * 64;
  heroine.y = row * 64;
  return true;
}


}  // namespace

bool BodyHurtsPlayer(int slot) {
  const EntityRecord& e = EntityView(slot);
  // Power 0 still counts as a touch; only a negative attackPower rules it out. Boss values of 2 or
  // more do no harm while badge 16 is equipped.
  return e.typeCode > 0 && e.active > 0 && e.attackPower >= 0 && e.friendly <= 0 && e.hitWidth > 0 &&
         e.defeat <= 0 && e.hp > 0 && e.aliveFrames >= 5 && e.flashTimer <= 0 && e.burstDone == 0 &&
         e.teleportTimer <= 0 && !(e.boss >= 2 && GetBadgeState(16) == 2);
}

ScreenBox PlayerBulletBox(int slot) {
  const EntityRecord& p = EntityView(slot);
  int halfW = 2 * p.hitWidth;
  int halfH = 2 * p.hitHeight;
  if (GetBadgeState(23) == 2) {
    halfW -= 2;
    halfH -= 2;
  }
  // Set last so that it replaces both the size and the badge: hitWidth 5 gives 10, or 8 with badge
  // 23, but 3 here.
  if (stgTime > 0) halfW = halfH = 3;
  return EntityBox(p, SlideDrop(p), halfW, halfH);
}

ScreenBox PlayerContactBox(int slot) {
  const EntityRecord& p = EntityView(slot);
  return EntityBox(p, p.hitOffsetY + SlideDrop(p), 2 * p.hitWidth, 2 * p.hitHeight);
}

ScreenBox BodyContactBox(int slot) {
  const EntityRecord& e = EntityView(slot);
  return EntityBox(e, e.hitOffsetY + SlideDrop(e), e.hitWidth, 2 * e.hitHeight);
}


void HitPlayerWithBullets(int slot) {
  if (!EntityPtr(slot)) return;
  // The callback never answers true, so the search finds no match to stop on and several bullets
  // can land in one call.
  FindLiveEffect([slot](int index, const EffectRecord& effect) {
    if (effect.side != 2 || IsInvincible(slot)) return false;
    const ScreenBox bullet{TruncToInt(effect.x + camX), TruncToInt(effect.y + camY), effect.hitWidth,
                           effect.hitHeight};
    if (Overlap(PlayerBulletBox(slot), bullet)) ResolveHit(slot, index, 1);
    return false;
  });
}

void HitPlayerByContact(int slot) {
  const EntityRecord* p = EntityPtr(slot);
  if (!p || noContactDamage != 0 || HeroineIgnoresContact(slot, *p)) return;
  for (int i = FIRST_SPAWN_SLOT; i <= LAST_SPAWN_SLOT; ++i) {
    if (i == slot || !BodyHurtsPlayer(i) || IsInvincible(slot)) continue;
    if (!Overlap(PlayerContactBox(slot), BodyContactBox(i))) continue;
    ResolveHit(slot, i, 0);
    // Item 19: the toucher takes its own touch as well.
    if (IsPlayerSlot(slot) && ItemOwned(19) && entityTable[i].intangibleTimer == 0) ResolveHit(i, i, 0);
  }
}

void PushEntitiesApart(int slot) {
  EntityRecord* s = EntityPtr(slot);
  if (!s || IsPlayerSlot(slot)) return;
  for (int i = FIRST_SPAWN_SLOT; i < ENTITY_SLOTS; ++i) {
    const EntityRecord& other = entityTable[i];
    if (i == slot || other.typeCode <= 0 || other.active <= 0 || !PushesApart(*s, other)) continue;
    // Rebuilt for each neighbour because an earlier push may have moved S. The other entity stays
    // put until the call for its own slot.
    const ScreenBox mine = EntityBox(*s, 0, 3 * s->hitWidth, 3 * s->hitHeight);
    if (!Overlap(mine, EntityBox(other, 0, 3 * other.hitWidth, 3 * other.hitHeight))) continue;
    if (s->x > other.x) {
      s->x += 4;
    } else if (s->x < other.x) {
      s->x -= 4;
    } else {
      // Equal x gives no direction, so the slot's parity decides: slot 7 goes right, slot 8 left.
      s->x += slot % 2 == 1 ? 4 : -4;
    }
    if (saveRecord.town > 0) s->staggerTimer = 13;
  }
}

void EndBossBattle() {
  StopSoundEffect(68);
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.xSpeed = 0;
  heroine.atkF = 0;
  battleEventId = -1;
  cameraLockX = 0;
  bossBattle = 0;
  keepInScreen = 0;
  ResetHueFadeRates();
  hueTint.targetAlpha = 0;
  hueTint.targetR = 32;
  hueTint.steps = 6;
  fhueTint.targetAlpha = 0;
  fhueTint.steps = 6;
  screenTint.targetAlpha = 0;
  // The music plays on in a boss rush, once flag 415 is set, and in area 8.
  if (bossRushActive <= 0 && GetEventFlag(415) <= 0 && currentArea != 8) {
    bgmFadeOut = 1;
    bgmFadeSpeed = 1;
  }
}

bool MovePlayerToSavePointRight() {
  // Columns run rightward, so the first tile that passes lies in the nearest save column on her
  // right; the upper row wins there.
  for (int column = 0; column < kMapColumns; ++column) {
    for (int row = 0; row < kMapRows; ++row) {
      if (PlaceHeroineOnSavePoint(column, row, true)) return true;
    }
  }
  return false;
}

bool MovePlayerToSavePointLeft() {
  for (int column = kMapColumns - 1; column >= 0; --column) {
    // Reversed rows make the lowest tile on the map win within a column.
    for (int row = kMapRows - 1; row >= 0; --row) {
      if (PlaceHeroineOnSavePoint(column, row, false)) return true;
    }
  }
  return false;
}
