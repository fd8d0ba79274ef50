/*
 * Resets the shared world to a known baseline and writes one attack straight into a fixed effect
 * slot, so a test calls StartHitWorld first, then equips badges or places the effect, and resolves
 * the hit last.
 */
#include "hit_test_support.h"

#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

void StartHitWorld() {
  StartEffectWorld();
  saveRecord.difficulty = 3;
  currentArea = 0;
  bossBattle = 0;
  bossRushActive = 0;
  atArea = 0;
  comboHitFlash = 0;
  popupQueue = PopupQueue{};
  for (int& cooldown : soundCooldowns) cooldown = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 600;
  heroine.y = 300;
  heroine.air = 0;
  heroine.hp = heroine.maxHp = 100;
  heroine.hurtInvincibility = 60;
  heroine.rankMax = 1000;
  heroine.rankGauge = 0;
  heroine.rankGainScale = 0.8;
  heroine.damageScale = 1.0;
  PlaceEnemy(700, 300);
  EntityRecord& enemy = entityTable[kHitEnemy];
  enemy.hurtInvincibility = 40;
  enemy.hitWidth = enemy.hitHeight = 20;
  enemy.rankGainScale = 0.8;
}

EffectRecord& PutHitEffect(int type, int pattern, double strength, int owner, int hitRule) {
  EffectRecord& f = effectTable[kHitEffect];
  // Clearing the whole record keeps a parameter, size or visual of an earlier case out of this
  // one, so tests set their extra fields after the call.
  f = EffectRecord{};
  f.type = type;
  f.pattern = pattern;
  f.strength = strength;
  f.owner = owner;
  // An owner of -1 also lands on side 1, since it is below PLAYER_SLOTS.
  f.side = owner < PLAYER_SLOTS ? 1 : 2;
  f.x = 700;
  f.y = 300;
  f.visual = 1;
  f.life = 255;
  f.target = -1;
  f.hitRule = hitRule;
  f.hitWidth = f.hitHeight = 10;
  InvalidateEffectSlotIndex();  // written in place, not spawned
  return f;
}

void EquipBadge(int badge) { saveRecord.items[64 + badge] = 2; }
