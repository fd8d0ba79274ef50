// Hit resolution and damage on the real tables: the damage a player slot
// takes, ApplyDamage, effect and contact hits by effect type, the hit
// history's variety term, and hits with broken owners and scales.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <algorithm>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "effect_test_support.h"
#include "hit_test_support.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kEnemy = kHitEnemy;
// An index into effectTable, while kEnemy indexes entityTable. ResolveHit takes either as its
// source; its third argument is 1 for an effect and 0 for a body or terrain.
constexpr int kHit = kHitEffect;

// A row changes at most two conditions on the StartHitWorld baseline, difficulty 3 in area 0,
// where a raw 10 becomes 12. The factor there is 1.25 with the fraction dropped, so 12.5 counts as
// 12.
TEST(HitResolution, ScaleDamageTakenTable) {
  struct Case {
    std::string what;
    std::function<void()> setUp;
    int raw;
    int expected;
  };
  auto none = [] {};
  // Event flags from 256 up are stored at the event number minus 256, so event 261 is entry 5. A
  // badge is item 64 plus its number, 1 when owned and 2 when equipped; badge 5 gives 12 owned and
  // 15 equipped. Badge 15 cancels the damage at a hitCount of 12, a multiple of six, but not at
  // 13.
  const Case cases[] = {
      {"difficulty 0", [] { saveRecord.difficulty = 0; }, 10, 3},
      {"difficulty 1 outside area 0", [] { saveRecord.difficulty = 1; currentArea = 8; }, 10, 8},
      {"difficulty 2 outside area 0", [] { saveRecord.difficulty = 2; currentArea = 8; }, 10, 10},
      {"difficulty 3", none, 10, 12},
      {"difficulty 4 outside area 0", [] { saveRecord.difficulty = 4; currentArea = 8; }, 10, 12},
      {"difficulty 5", [] { saveRecord.difficulty = 5; }, 10, 22},
      {"battle at difficulty 3 outside area 0", [] { bossBattle = 1; currentArea = 8; }, 10, 14},
      {"a battle takes exactly 1 off", [] { bossBattle = 1; }, 10, 11},
      {"event 261 done", [] { saveRecord.eventFlags[261 - 256] = 1; }, 10, 19},
      {"event 261 done in a battle", [] { saveRecord.eventFlags[261 - 256] = 1; bossBattle = 1; }, 10, 11},
      {"boss rush", [] { bossRushActive = 1; }, 10, 7},
      {"badge 5", [] { EquipBadge(5); }, 10, 15},
      {"badge 6", [] { EquipBadge(6); }, 10, 11},
      {"badge 7", [] { EquipBadge(7); }, 10, 18},
      {"badge 8", [] { EquipBadge(8); }, 10, 10},
      {"badge 5 only owned", [] { saveRecord.items[64 + 5] = 1; }, 10, 12},
      {"badge 15 on the sixth hit", [] { EquipBadge(15); entityTable[0].hitCount = 12; }, 10, 0},
      {"badge 15 otherwise", [] { EquipBadge(15); entityTable[0].hitCount = 13; }, 10, 12},
      {"badge 30 grows past 1.5 hp", [] { EquipBadge(30); }, 10, 646},
      {"badge 30 with no damage", [] { EquipBadge(30); }, 0, 0},
      {"hammer charge", [] { entityTable[0].hammerCharge = 5; }, 10, 18},
      {"shooting stage in a battle", [] { stgTime = 5; bossBattle = 1; }, 10, 8},
  };
  for (const Case& c : cases) {
    StartHitWorld();
    c.setUp();
    EXPECT_EQ(ScaleDamageTaken(HEROINE_SLOT, c.raw), c.expected) << c.what;
  }
}

// The amount is settled in steps: an event replaces it with 1, the damage scale multiplies it, and
// the fraction is dropped before hp falls. During an event at scale 3 that is 1 x 3, so 97 of 100
// remain; a plain 30.9 costs 30.
TEST(HitResolution, ApplyDamageCases) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct Case {
    std::string what;
    int slot;
    std::function<void(EntityRecord&)> setUp;
    double damage;
    int expectedHp;
    int expectedPending;
  };
  // Boss rush doubles a low damage scale but stops at 0.8: 0.25 becomes 0.5, so 40 costs 20, while
  // 0.5 is held at 0.8 instead of 1.0, so 40 costs 32. Badge 25 leaves the heroine 1 hp when she
  // had 100, but not when she was already down to 1.
  const Case cases[] = {
      {"an enemy", kEnemy, [](EntityRecord&) {}, 30.9, 70, 0},
      {"an event deals 1", kEnemy, [](EntityRecord&) { eventId = 1; }, 30, 99, 0},
      {"an event deals 1 before the scale", kEnemy, [](EntityRecord& e) { eventId = 1; e.damageScale = 3; }, 30, 97,
       0},
      {"a boss without its bar loses nothing", kEnemy, [](EntityRecord& e) { e.boss = 1; }, 30, 100, 0},
      {"its intro banks the damage", kEnemy, [](EntityRecord& e) { e.boss = 1; e.time = 50; }, 30, 100, 30},
      {"a friendly boss banks nothing", kEnemy,
       [](EntityRecord& e) { e.boss = 1; e.time = 50; e.friendly = 1; }, 30, 100, 0},
      {"a boss of negative friendliness banks it", kEnemy,
       [](EntityRecord& e) { e.boss = 1; e.time = 50; e.friendly = -1; }, 30, 100, 30},
      {"a ready boss", kEnemy, [](EntityRecord& e) { e.boss = 1; e.barReady = 1; }, 30, 70, 0},
      {"cannot die", kEnemy, [](EntityRecord& e) { e.cannotDie = 1; }, 300, 1, 0},
      {"never below 0", kEnemy, [](EntityRecord&) {}, 300, 0, 0},
      {"negative damage heals nothing", kEnemy, [](EntityRecord&) {}, -30, 100, 0},
      {"boss rush doubles a low scale", kEnemy,
       [](EntityRecord& e) { bossRushActive = 1; e.damageScale = 0.25; }, 40, 80, 0},
      {"boss rush at most 0.8", kEnemy, [](EntityRecord& e) { bossRushActive = 1; e.damageScale = 0.5; }, 40, 68, 0},
      {"badge 25 keeps the heroine", HEROINE_SLOT, [](EntityRecord&) { EquipBadge(25); }, 300, 1, 0},
      {"without badge 25", HEROINE_SLOT, [](EntityRecord&) {}, 300, 0, 0},
      {"badge 25 not from 1 hp", HEROINE_SLOT, [](EntityRecord& e) { EquipBadge(25); e.hp = 1; }, 300, 0, 0},
  };
  for (const Case& c : cases) {
    StartHitWorld();
    EntityRecord& e = entityTable[c.slot];
    c.setUp(e);
    ApplyDamage(c.slot, c.damage, true, 1, 0);
    EXPECT_EQ(e.hp, c.expectedHp) << c.what;
    EXPECT_EQ(e.damagePending, c.expectedPending) << c.what;
    // A running event cuts damage to 1 and boss rush changes the scale, so neither may reach the
    // next case.
    eventId = 0;
    bossRushActive = 0;
  }
}

// Three values must agree after a shown hit: hp, the number effect and the running total. At scale
// 2 a damage of 10 costs 20 hp and the number reads 20, while damageTotal is 20 / 2 = 10. An
// enemy's number is effect type 73, the heroine's type 5.
TEST(HitResolution, ApplyDamageShowsTheHurt) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  enemy.damageScale = 2.0;
  ApplyDamage(kEnemy, 10, true, 1, 0);
  EXPECT_EQ(enemy.hp, 80);
  EXPECT_EQ(enemy.damageTotal, 10) << "the shown amount is divided by the scale";
  EXPECT_EQ(enemy.hurtFlash, 120);
  EXPECT_EQ(CountLive(73), 1);
  EXPECT_EQ(effectTable[FindEffectOfType(73)].paramA, 20);
  EXPECT_LE(enemy.popupOffset, -25);

  // The heroine's number is coloured by the kind of hurt; no show, no number.
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  ApplyDamage(HEROINE_SLOT, 7, true, 3, 0);
  const EffectRecord& number = effectTable[FindEffectOfType(5)];
  EXPECT_EQ(number.paramA, 7);
  EXPECT_EQ(number.paramC, 175);
  EXPECT_EQ(number.paramD, 84);
  EXPECT_EQ(number.paramE, 177);
  EXPECT_EQ(heroine.hp, 93);
  EXPECT_EQ(saveRecord.damageTaken, 7);
  EXPECT_EQ(fightDamageTaken, 7);
  ApplyDamage(HEROINE_SLOT, 3, false, 1, 0);
  EXPECT_EQ(CountLive(5), 1);
  EXPECT_EQ(heroine.hp, 90);
  EXPECT_EQ(heroine.hurtFlash, 0) << "kind 3 and a hidden hit do not flash";
}

// The sound goes with the hit that takes hp from above a fifth of the maximum down to a fifth or
// less, unless it is fatal. The line here is 20: 100 - 79 = 21 is silent, 100 - 80 = 20 sounds, 20
// - 1 started on the line and is silent, and so is 100 - 100.
TEST(HitResolution, TheLowHpSoundOnlyOnCrossingAFifth) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  constexpr int kLowHpSound = 6;
  struct Case {
    int hpBefore;
    double damage;
    bool sounds;
  };
  const Case cases[] = {{100, 79, false}, {100, 80, true}, {20, 1, false}, {100, 100, false}, {21, 2, true}};
  for (const Case& c : cases) {
    StartHitWorld();
    // Playing a sound raises its cooldown, which is how the test detects it; one left from an
    // earlier case would read as a new sound.
    for (int& cooldown : soundCooldowns) cooldown = 0;
    entityTable[HEROINE_SLOT].hp = c.hpBefore;
    ApplyDamage(HEROINE_SLOT, c.damage, true, 2, 0);
    EXPECT_EQ(soundCooldowns[kLowHpSound] > 0, c.sounds) << c.hpBefore << " - " << c.damage;
  }
}

// One effect hit on the victim; the values it leaves.
struct EffectHitCase {
  std::string what;
  int victim;
  int type;
  int pattern;
  double strength;
  int owner;
  std::function<void(EntityRecord& victim, EffectRecord& effect)> setUp;
  int hitStun;
  int godMode;
  int stagger;
  double xKnock;
  int hp;
  double rankGauge;
};

TEST(HitResolution, EffectHitsByType) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  auto plain = [](EntityRecord&, EffectRecord&) {};
  auto boss = [](EntityRecord& v, EffectRecord&) {
    v.boss = 2;
    v.barReady = 1;
  };
  // The enemy lies right of the effect and of the heroine: knocks are positive.
  const EffectHitCase cases[] = {
      {"melee 0 on an enemy", kEnemy, 10, 0, 20, 0, plain, 26, 32, 10, 15.5, 80, 373},
      {"melee 0 on a boss", kEnemy, 10, 0, 20, 0, boss, 26, 32, 10, 15.5, 80, 373},
      {"melee 1", kEnemy, 10, 1, 20, 0, plain, 20, 32, 10, 10, 80, 373},
      {"melee 4", kEnemy, 10, 4, 20, 0, plain, 40, 32, 10, 10, 80, 373},
      {"melee 7: stun capped, invincibility x 3", kEnemy, 10, 7, 20, 0, plain, 90, 96, 10, 10, 80, 373},
      {"melee 16: no knock", kEnemy, 10, 16, 20, 0, plain, 65, 32, 10, 0, 80, 373},
      {"bomb", kEnemy, 3, 0, 20, 0, plain, 0, 32, 10, 10.0 / 3, 80, 373},
      {"bomb without knock", kEnemy, 3, 0, 20, 0, [](EntityRecord&, EffectRecord& f) { f.paramC = 6665; }, 0, 32,
       10, 0, 80, 373},
      {"bomb on a boss", kEnemy, 3, 0, 20, 0, boss, 0, 32, 10, 10.0 / 3, 80, 373},
      {"shot", kEnemy, 13, 0, 12, 0, plain, 6, 32, 10, 0, 88, 224},
      {"shot visual 65 stuns no more", kEnemy, 13, 0, 12, 0,
       [](EntityRecord&, EffectRecord& f) { f.visual = 65; }, 0, 32, 10, 0, 88, 224},
      {"shot visual 68 staggers not", kEnemy, 13, 0, 12, 0,
       [](EntityRecord&, EffectRecord& f) { f.visual = 68; }, 0, 32, 0, 0, 88, 224},
      {"spell 16", kEnemy, 16, 0, 20, 0, plain, 10, 32, 10, 10, 80, 496},
      {"type 67", kEnemy, 67, 0, 20, 0, plain, 30, 32, 10, 0, 80, 373},
      {"type 103", kEnemy, 103, 0, 20, 0, plain, 15, 32, 10, 20, 80, 373},
      {"pattern -682 on the heroine", HEROINE_SLOT, 21, -682, 10, kEnemy + 1, plain, 26, 60, 1000, -15, 88, 0},
      {"an enemy bullet on the heroine with badge 13", HEROINE_SLOT, 21, 0, 10, kEnemy + 1,
       [](EntityRecord&, EffectRecord&) { EquipBadge(13); }, 26, 60, 10, 0, 88, 0},
      {"strength -16 deals nothing", kEnemy, 21, 0, -16, 0,
       [](EntityRecord&, EffectRecord& f) { f.paramA = 9; }, 0, 32, 10, 10, 100, 5},
  };
  for (const EffectHitCase& c : cases) {
    StartHitWorld();
    entityTable[kEnemy + 1] = entityTable[kEnemy];
    entityTable[kEnemy + 1].x = 500;
    EntityRecord& v = entityTable[c.victim];
    if (c.victim == HEROINE_SLOT) v.x = 600;
    EffectRecord& f = PutHitEffect(c.type, c.pattern, c.strength, c.owner);
    if (c.victim == HEROINE_SLOT) f.x = 700;
    c.setUp(v, f);
    const int hitCountBefore = v.hitCount;
    ResolveHit(c.victim, kHit, 1);
    EXPECT_EQ(v.hitStun, c.hitStun) << c.what;
    EXPECT_EQ(v.godMode, c.godMode) << c.what;
    EXPECT_EQ(v.staggerTimer, c.stagger) << c.what;
    EXPECT_NEAR(v.xKnock, c.xKnock, 1e-9) << c.what;
    EXPECT_EQ(v.hp, c.hp) << c.what;
    EXPECT_DOUBLE_EQ(entityTable[HEROINE_SLOT].rankGauge, c.rankGauge) << c.what;
    // A hit without stagger, such as shot visual 68, counts in hitCountAll but not in hitCount.
    EXPECT_EQ(v.hitCount, hitCountBefore + (c.stagger > 0 ? 1 : 0)) << c.what;
    EXPECT_EQ(v.hitCountAll, 1) << c.what;
  }
}

// One melee hit changes both sides: the enemy is launched away from the owner, and the owner gains
// combo and cast gauge. The gauge gain is cut to a whole number after each factor, so the last
// step is 34 x 1.35 = 45.9 and gives 45; cutting once at the end would give 46.
TEST(HitResolution, MeleeLaunchesAndTheHeroineFillsHerGauges) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  EntityRecord& enemy = entityTable[kEnemy];
  saveRecord.eventFlags[307 - 256] = 1;
  currentArea = 8;
  heroine.castGaugeMax = 7000;
  heroine.air = 0;
  PutHitEffect(10, 0, 20, HEROINE_SLOT);
  ResolveHit(kEnemy, kHit, 1);
  EXPECT_EQ(enemy.meleeK, -10);
  EXPECT_EQ(enemy.air, 2);
  EXPECT_EQ(enemy.knockDir, 0) << "the enemy lies right of the heroine";
  EXPECT_EQ(enemy.flashTimer, 100);
  EXPECT_EQ(heroine.combo, 1);
  EXPECT_EQ(comboHitFlash, 7);
  // 150 - 22.5 = 127, x 0.67 = 85, x 0.4 = 34, x 1.35 (at most half full) = 45.
  EXPECT_EQ(heroine.castGauge, 45);
  // A history entry holds the effect type times 10000 plus a smaller number, so this type 10 hit
  // reads 100001. The newest entry is at index 0.
  EXPECT_EQ(enemy.hitHistory[0], 1 + 10 * 10000);

  // An event holds the cast gauge.
  eventId = 1;
  // No frame passes between the two hits, so the enemy still has the invincibility of the first.
  // ResolveHit does not refuse the hit for that, and the event's 1 point lands: 80 - 1 = 79.
  ResolveHit(kEnemy, kHit, 1);
  EXPECT_EQ(heroine.castGauge, 45);
  EXPECT_EQ(enemy.hp, 79);
}

// A status can come from the strength, the pattern or the visual. Strengths -1 and -15 give the
// fixed statuses 0 and 15, while -16 and -17 read the status id from paramA, which must therefore
// be set before the hit resolves.
TEST(HitResolution, StatusesOfAnEffectHit) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct Case {
    std::string what;
    int type, pattern;
    double strength;
    std::function<void(EffectRecord&)> setUp;
    std::vector<int> statuses;
  };
  const Case cases[] = {
      {"strength -1", 21, 0, -1, [](EffectRecord&) {}, {0}},
      {"strength -15", 21, 0, -15, [](EffectRecord&) {}, {15}},
      {"strength -16 by paramA", 21, 0, -16, [](EffectRecord& f) { f.paramA = 30; }, {30}},
      {"strength -17 by paramA", 21, 0, -17, [](EffectRecord& f) { f.paramA = 31; f.paramE = 77; }, {31}},
      {"pattern -1234", 21, -1234, 5, [](EffectRecord&) {}, {10}},
      {"pattern -1959 large", 21, -1959, 5, [](EffectRecord& f) { f.size = 2; }, {16}},
      {"pattern -1959 small", 21, -1959, 5, [](EffectRecord& f) { f.size = 1; }, {15}},
      {"pattern -1233 at difficulty 3", 21, -1233, 5, [](EffectRecord&) {}, {0, 24, 1}},
      {"shot visual 70", 13, 0, 5, [](EffectRecord& f) { f.visual = 70; }, {10}},
  };
  for (const Case& c : cases) {
    StartHitWorld();
    EffectRecord& f = PutHitEffect(c.type, c.pattern, c.strength, kEnemy + 1);
    entityTable[kEnemy + 1] = entityTable[kEnemy];
    c.setUp(f);
    ResolveHit(HEROINE_SLOT, kHit, 1);
    // Counting the running timers catches a status that was started but is not listed; checking
    // the listed ones alone would miss it.
    int live = 0;
    for (int s = 0; s < 43; ++s) live += entityTable[HEROINE_SLOT].statusTimers[s] > 0;
    EXPECT_EQ(live, static_cast<int>(c.statuses.size())) << c.what;
    for (int s : c.statuses) EXPECT_GT(entityTable[HEROINE_SLOT].statusTimers[s], 0) << c.what << " status " << s;
  }
  // The strength -17 status lasts the effect's paramE frames.
  StartHitWorld();
  EffectRecord& f = PutHitEffect(21, 0, -17, -1);
  f.paramA = 31;
  f.paramE = 77;
  ResolveHit(HEROINE_SLOT, kHit, 1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].statusTimers[31], 77);
}

// With 0 as the third argument the source is a body and its attackPower is the damage, scaled as
// usual: 10 costs 12, and the fourfold 40 of type 1035 costs 50. The heroine touching herself
// skips the scaling: 30 is halved to 15, which takes 10 hp to the floor of 1 and 100 hp to 85.
TEST(HitResolution, ContactHits) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  EntityRecord& enemy = entityTable[kEnemy];
  enemy.attackPower = 10;
  heroine.x = 750;  // right of the enemy
  ResolveHit(HEROINE_SLOT, kEnemy, 0);
  EXPECT_EQ(heroine.hp, 88) << "10, scaled at difficulty 3";
  EXPECT_EQ(heroine.xSpeed, 10);
  EXPECT_EQ(heroine.godMode, 60);
  EXPECT_EQ(heroine.staggerTimer, 10);
  EXPECT_EQ(heroine.hitStun, 0) << "a body gives no hit-stun";
  EXPECT_EQ(heroine.hitCount, 1);

  // Type 1035 sliding hits four times as hard and weakens.
  StartHitWorld();
  enemy.attackPower = 10;
  enemy.typeCode = 1035;
  enemy.slideTimer = 3;
  ResolveHit(HEROINE_SLOT, kEnemy, 0);
  EXPECT_EQ(heroine.hp, 100 - 50);
  EXPECT_GT(heroine.statusTimers[3], 0);
  EXPECT_GT(heroine.statusTimers[4], 0);

  // The reflected touch of the heroine with herself halves and never kills.
  StartHitWorld();
  heroine.attackPower = 30;
  heroine.hp = 10;
  ResolveHit(HEROINE_SLOT, HEROINE_SLOT, 0);
  EXPECT_EQ(heroine.hp, 1);
  EXPECT_EQ(heroine.hitCount, 0);
  EXPECT_EQ(heroine.hitCountAll, 1);
  heroine.hp = 100;
  ResolveHit(HEROINE_SLOT, HEROINE_SLOT, 0);
  EXPECT_EQ(heroine.hp, 85) << "half of 30, not scaled";
}

// A negative source with 0 as the third argument is terrain, and its size is the damage, so -25
// costs 25 hp. There is no attacking body to push away from, so the push goes against the victim's
// facing.
TEST(HitResolution, TerrainHitAndEditMode) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  enemy.facing = 1;
  ResolveHit(kEnemy, -25, 0);
  EXPECT_EQ(enemy.hp, 75);
  EXPECT_EQ(enemy.xSpeed, -10) << "facing right, pushed left";
  EXPECT_EQ(enemy.godMode, 40);
  editMode = 3;
  ResolveHit(kEnemy, -25, 0);
  PutHitEffect(3, 0, 20, 0);
  ResolveHit(kEnemy, kHit, 1);
  EXPECT_EQ(enemy.hp, 75) << "nothing resolves in an editor";
  editMode = -2;
  ResolveHit(kEnemy, -1, 1);
  EXPECT_EQ(enemy.hp, 75) << "an effect hit with a negative source does nothing";
}

// Repeating a hit earns less. The term p is 5 for up to four equal entries, then (13 - n) / 2 down
// to 0: five give 4, six give 3.5. At strength 100 a first hit yields 5.0009 x 4.67 x 1.33 x 100,
// cut to 3106, which is above rankMax; thirteen repeats yield 0.56, raised to the minimum of 5.
TEST(HitResolution, VarietyOfHitsFillsTheRankGauge) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct Case {
    int earlier;  // equal entries already in the history
    double p;
  };
  const Case cases[] = {{0, 5},  {4, 5},  {5, 4},  {6, 3.5}, {7, 3},  {8, 2.5}, {9, 2},
                        {10, 1.5}, {11, 1}, {12, 0.5}, {13, 0},  {14, 0}, {20, 0}};
  for (const Case& c : cases) {
    StartHitWorld();
    for (int k = 0; k < c.earlier; ++k) RecordHitHistory(kEnemy, 1, 16);
    EXPECT_EQ(CountHitHistory(kEnemy, 1, 16), std::min(15, c.earlier));
    // The victim's gain scale counts, not the heroine's 0.8; at 1.0 it drops out of the formula.
    entityTable[kEnemy].rankGainScale = 1.0;
    PutHitEffect(16, 0, 100, HEROINE_SLOT);
    ResolveHit(kEnemy, kHit, 1);
    double g = 1.0 * (c.p + 0.0009) * 4.67;
    g *= 1.33;
    const double expected = std::max(5, TruncToInt(100 * g));
    EXPECT_DOUBLE_EQ(entityTable[HEROINE_SLOT].rankGauge, expected) << c.earlier << " earlier hits";
  }
  // The sixteenth equal hit is not recorded; other values still shift in.
  StartHitWorld();
  for (int k = 0; k < 16; ++k) RecordHitHistory(kEnemy, 1, 16);
  EXPECT_EQ(CountHitHistory(kEnemy, 1, 16), 15);
  // A different value moves the entries down one place: it takes index 0, the fifteen equal ones
  // fill 1 to 15, and 16 stays empty.
  RecordHitHistory(kEnemy, 2, 16);
  EXPECT_EQ(entityTable[kEnemy].hitHistory[0], 160002);
  EXPECT_EQ(entityTable[kEnemy].hitHistory[15], 160001);
  EXPECT_EQ(entityTable[kEnemy].hitHistory[16], 0);
  EXPECT_EQ(CountHitHistory(kEnemy, 1, 16), 15);
}

// The rows use owners that name no live entity, status ids outside 0 to 42, and zero, negative or
// extreme scales. The checks ask for hp from 0 to 100 and a finite gauge, not exact values. In the
// last row strength over scale would be 1e600, which a double can hold only as infinity.
TEST(HitResolution, BrokenOwnersScalesAndParamsAreHarmless) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct Case {
    std::string what;
    int owner;
    double strength;
    int paramA;
    double scale;
  };
  const Case cases[] = {
      {"owner -1", -1, 20, 0, 1.0},       {"owner 98 (empty)", 98, 20, 0, 1.0},
      {"owner 5000", 5000, 20, 0, 1.0},   {"status id -5", 0, -16, -5, 1.0},
      {"status id 99", 0, -17, 99, 1.0}, {"scale 0", 0, 20, 0, 0.0},
      {"scale -2", 0, 20, 0, -2.0},      {"huge strength", 0, 1e300, 0, 1e-300},
  };
  for (const Case& c : cases) {
    StartHitWorld();
    entityTable[HEROINE_SLOT].castGaugeMax = 0;
    saveRecord.eventFlags[307 - 256] = 1;
    for (int type : {3, 10, 13, 16, 21, 97, 103}) {
      // The enemy is placed anew for each type so that its hp starts at 100. The heroine is not,
      // so her gauge adds up over the seven types and an infinite gain would stay visible.
      PlaceEnemy(700, 300);
      EntityRecord& enemy = entityTable[kEnemy];
      enemy.scale = c.scale;
      EffectRecord& f = PutHitEffect(type, 0, c.strength, c.owner);
      f.paramA = c.paramA;
      f.paramE = 50;
      ResolveHit(kEnemy, kHit, 1);
      EXPECT_GE(enemy.hp, 0) << c.what << " type " << type;
      EXPECT_LE(enemy.hp, 100) << c.what << " type " << type;
      EXPECT_TRUE(std::isfinite(entityTable[HEROINE_SLOT].rankGauge)) << c.what;
    }
  }
  // Owner -1 adds no combo to anyone and writes no knock-back from slot 0.
  StartHitWorld();
  PutHitEffect(10, 0, 20, -1);
  ResolveHit(kEnemy, kHit, 1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].combo, 0);
  EXPECT_EQ(entityTable[kEnemy].meleeK, 0) << "no owner to be launched away from";
  EXPECT_EQ(entityTable[kEnemy].hp, 80);
}

// The gauge is split into nine equal parts and the grade is the part reached, at most 8. With a
// maximum of 900 a part is 100 wide: 99 is grade 0, 100 is grade 1, 899 is grade 8 and 5000 stays
// at 8. A maximum of 0 or less gives grade 0.
TEST(HitResolution, RankGrade) {
  StartHitWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const struct {
    double gauge, max;
    int grade;
  } cases[] = {{0, 900, 0}, {99, 900, 0}, {100, 900, 1}, {899, 900, 8}, {5000, 900, 8}, {500, 0, 0}, {500, -9, 0}};
  for (const auto& c : cases) {
    heroine.rankGauge = c.gauge;
    heroine.rankMax = c.max;
    EXPECT_EQ(GetRankGrade(), c.grade) << c.gauge << " of " << c.max;
  }
}

}  // namespace
