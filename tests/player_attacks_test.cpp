// The player side's attacks against entities on the real tables: hit rules,
// landed and refused touches, the sparks' random draws in their order, the
// boss's blocked reaction, the golem's shared hits, money and experience.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "hit_test_support.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kEnemy = kHitEnemy;
constexpr int kAttack = kHitEffect;
constexpr int kSentinel = 7777;

// A player-side attack at the enemy's centre.
EffectRecord& PutAttack(int type, int pattern, double strength, int hitRule) {
  // The heroine is set as owner. Tests that need another owner, age, side or kind change the
  // returned record before running the hit.
  return PutHitEffect(type, pattern, strength, HEROINE_SLOT, hitRule);
}

// The sentinel goes in last, so after the hit exactly one queued result should remain. None left
// would mean the code drew once too often, and more than one that it drew too rarely.
void Queue(std::initializer_list<int> results) {
  ClearRandomIntQueue();
  for (int r : results) QueueRandomIntResult(r);
  QueueRandomIntResult(kSentinel);
}

TEST(PlayerAttacks, CheckHitRuleTable) {
  // The result is the expected return value, while comboV is the enemy's counter after the call,
  // because a rule may write it as well: rule 5 starting from 4 lands and leaves 5, and rule 0
  // resets 7 to 0 when it lands but keeps it when refused.
  struct Case {
    std::string what;
    int rule;
    int effectType;
    int age;
    std::function<void(EntityRecord&)> setUp;
    int result;
    int comboV;
  };
  auto none = [](EntityRecord&) {};
  const Case cases[] = {
      {"999 hits while not invincible", 999, 13, 1, none, 0, 0},
      {"rule 5 over comboV 4", 5, 10, 1, [](EntityRecord& e) { e.comboV = 4; }, 1, 5},
      {"rule 5 at comboV 5", 5, 10, 1, [](EntityRecord& e) { e.comboV = 5; }, 0, 5},
      {"rule 10 chains from 10", 10, 10, 1, [](EntityRecord& e) { e.comboV = 10; }, 1, 11},
      {"rule 10 chains from 12", 10, 10, 1, [](EntityRecord& e) { e.comboV = 12; }, 1, 13},
      {"rule 10 stops at 13", 10, 10, 1, [](EntityRecord& e) { e.comboV = 13; }, 0, 13},
      {"rule 10 not in hit-stun", 10, 10, 1, [](EntityRecord& e) { e.comboV = 10; e.hitStun = 3; }, 0, 10},
      {"rule 0 opens invincibility", 0, 10, 1, [](EntityRecord& e) { e.comboV = 7; }, 1, 0},
      {"rule 0 while invincible", 0, 10, 1, [](EntityRecord& e) { e.godMode = 3; e.comboV = 7; }, 0, 7},
      {"rule 0 on negative godMode", 0, 10, 1, [](EntityRecord& e) { e.godMode = -3; }, 1, 0},
      {"-1 always", -1, 10, 0, [](EntityRecord& e) { e.godMode = 3; }, 1, 0},
      {"-6 at age 0", -6, 21, 0, none, -1, 0},
      {"-6 at age 6", -6, 21, 6, none, 1, 0},
      {"-6 at age 12", -6, 21, 12, none, 1, 0},
      {"-6 at age 18", -6, 21, 18, none, 1, 0},
      {"-6 at age 7", -6, 21, 7, none, -1, 0},
      {"-1000 cooling", -1000, 21, 1, [](EntityRecord& e) { e.hitCooldownA = 1; }, -1, 0},
      {"-1001 in hit-stun", -1001, 21, 1, [](EntityRecord& e) { e.hitStun = 3; }, -1, 0},
      {"-1001 out of it", -1001, 21, 1, [](EntityRecord& e) { e.hitStun = 2; }, 1, 0},
      {"-1002 cooling", -1002, 21, 1, [](EntityRecord& e) { e.hitCooldownB = 1; }, -1, 0},
      {"1000 and above", 1000, 21, 1, none, 0, 0},
      {"-999 and below", -999, 21, 1, none, 0, 0},
  };
  for (const Case& c : cases) {
    // Rules change the enemy they judge, so each row needs a fresh world. The age is set after the
    // attack is placed, for the rows where timing decides, such as rule -6 landing at 6, 12 and 18
    // but not at 0 or 7.
    StartHitWorld();
    EntityRecord& enemy = entityTable[kEnemy];
    c.setUp(enemy);
    EffectRecord& f = PutAttack(c.effectType, 0, 10, c.rule);
    f.age = c.age;
    EXPECT_EQ(CheckHitRule(kEnemy, kAttack), c.result) << c.what;
    EXPECT_EQ(enemy.comboV, c.comboV) << c.what;
  }
  // The cooldown rules start their cooldowns: 3; 10, or 6 for type 67.
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  PutAttack(21, 0, 10, -1000);
  EXPECT_EQ(CheckHitRule(kEnemy, kAttack), 1);
  EXPECT_EQ(enemy.hitCooldownA, 3);
  // No frame passes between the calls, so the cooldown of 3 just started refuses the same attack.
  // The next rule still lands because it looks at the other cooldown.
  EXPECT_EQ(CheckHitRule(kEnemy, kAttack), -1);
  PutAttack(21, 0, 10, -1002);
  EXPECT_EQ(CheckHitRule(kEnemy, kAttack), 1);
  EXPECT_EQ(enemy.hitCooldownB, 10);
  // Cleared by hand, or the 10 left by the previous attack would refuse this one.
  enemy.hitCooldownB = 0;
  PutAttack(67, 0, 10, -1002);
  EXPECT_EQ(CheckHitRule(kEnemy, kAttack), 1);
  EXPECT_EQ(enemy.hitCooldownB, 6);
  // A negative entity slot is refused as well.
  EXPECT_EQ(CheckHitRule(-1, kAttack), -1);
}

TEST(PlayerAttacks, MeleeHitDrawsInOrderAndRecoils) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  PutAttack(10, 10, 20, 0);
  // The hit sound's pitch spread, the number's rise, L, the sound at the
  // enemy and its spread, then per spark angle, x, y.
  Queue({0, 30, 0, 160, 0, 90, 10, 20, 180, 40, 50});
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(QueuedRandomIntResults(), 1) << "exactly the stated draws";
  EXPECT_EQ(enemy.hp, 80);
  // The rise is the second queued draw, 30, taken upwards as a negative offset.
  EXPECT_EQ(enemy.popupOffset, -30);
  EXPECT_EQ(heroine.hitStun, -10) << "sub-kind 10 freezes the attacker";
  // Experience is one and a half times the strength: 20 * 1.5 = 30.
  EXPECT_EQ(saveRecord.hexp[0], 30);
  EXPECT_EQ(popupQueue.id[0], 26);
  EXPECT_EQ(popupQueue.id[1], 1);
  const EffectRecord& flash = effectTable[FindEffectOfType(38)];
  EXPECT_EQ(flash.angle, 90);
  // The flash takes the draws 90, 10 and 20 as angle, x and y around the enemy's centre at (700,
  // 300); the spark below takes the next three, 180, 40 and 50. Swapping two draws in the code
  // would show up here.
  EXPECT_EQ(flash.x, 700 + 10 - 36);
  EXPECT_EQ(flash.y, 300 + 20 - 36);
  const EffectRecord& spark = effectTable[FindEffectOfType(102)];
  EXPECT_EQ(spark.angle, 180);
  EXPECT_EQ(spark.x, 700 + 40 - 36);
  EXPECT_EQ(spark.y, 300 + 50 - 36);
  EXPECT_EQ(spark.visual, 188);
  EXPECT_EQ(spark.life, 160);
  EXPECT_EQ(CountLive(10), 1) << "a melee box stays";
}

TEST(PlayerAttacks, ShotSparksDrawInOrder) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  PutAttack(13, 0, 12, -1);
  // Sound pitch and id, the sound's own spread, number rise, L, spark size,
  // y, x, the two magic sizes.
  Queue({10, 116, 0, 30, 5, 50, 3, 7, 200, 300});
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(QueuedRandomIntResults(), 1) << "exactly the stated draws";
  EXPECT_EQ(enemy.hp, 88);
  const EffectRecord& impact = effectTable[FindEffectOfType(102)];
  EXPECT_EQ(impact.visual, 189);
  EXPECT_EQ(impact.angle, 5);
  // The draw of 50 gives (2.5 + 0.25) * 1.25 = 3.4375.
  EXPECT_DOUBLE_EQ(impact.size, (2.5 + 0.005 * 50) * 1.25);
  // For a shot, y is drawn before x, so 3 goes to y and 7 to x, the reverse of the melee sparks.
  EXPECT_EQ(impact.y, 300 - 12 + 3);
  EXPECT_EQ(impact.x, 700 - 12 + 7);
  const EffectRecord& magic = effectTable[FindEffectOfType(21)];
  EXPECT_DOUBLE_EQ(magic.size, 4.2);
  EXPECT_EQ(magic.paramE, 13);
  EXPECT_DOUBLE_EQ(effectTable[FindEffectOfType(89)].size, 2.3);
  EXPECT_EQ(saveRecord.hexp[1], 18);
  EXPECT_EQ(effectTable[kAttack].life, 0) << "a shot ends on touching";
}

TEST(PlayerAttacks, RefusedTouchesStillWearTheAttack) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& enemy = entityTable[kEnemy];
  enemy.godMode = 50;
  PutAttack(13, 0, 12, 0);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(enemy.hp, 100);
  // The enemy loses nothing, yet the shot is used up: a refused touch still counts as a touch for
  // the attack.
  EXPECT_EQ(effectTable[kAttack].life, 0);
  PutAttack(103, 0, 12, 0);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(enemy.hp, 100);
  // The attacker's freeze also comes without damage being done.
  EXPECT_EQ(entityTable[HEROINE_SLOT].hitStun, -13);
  // Intangible: never lands, even for rule -1.
  enemy.godMode = 0;
  // godMode was cleared first, so this timer is what refuses the hit.
  enemy.intangibleTimer = 5;
  PutAttack(3, 0, 12, -1);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(enemy.hp, 100);
}

TEST(PlayerAttacks, BlockedMeleeOnABoss) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartHitWorld();
  EntityRecord& boss = entityTable[kEnemy];
  boss.boss = 2;
  boss.godMode = 50;
  boss.speedScale = 1.0;
  boss.xSpeed = 4;
  PutAttack(10, 0, 20, 0);
  // The clash sound's spread; loop draw, angle, speed, size, y, x; again;
  // the loop draw that ends it.
  Queue({0, 1, 45, 100, 100, 5, 6, 1, 90, 0, 0, 0, 0, 0});
  // Two rounds of six draws begin with a 1 and the final 0 stops the loop, hence two sparks. The
  // values checked below belong to the first round.
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(QueuedRandomIntResults(), 1);
  EXPECT_EQ(boss.hp, 100);
  EXPECT_EQ(boss.hitStun, -4);
  EXPECT_EQ(boss.xSpeed, 0);
  EXPECT_DOUBLE_EQ(boss.speedScale, 0.5);
  EXPECT_EQ(boss.reactTimer, 4);
  EXPECT_EQ(entityTable[HEROINE_SLOT].hitStun, -4);
  EXPECT_EQ(CountLive(100), 2);
  const EffectRecord& spark = effectTable[FindEffectOfType(100)];
  EXPECT_EQ(spark.angle, 45);
  EXPECT_DOUBLE_EQ(spark.speed, 9.9);
  EXPECT_DOUBLE_EQ(spark.size, 0.6);
  EXPECT_EQ(spark.y, 300 + 5 - 41);
  EXPECT_EQ(spark.x, 700 + 6 - 41);
  // While the reaction lasts nothing more happens.
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(CountLive(100), 2);
}

TEST(PlayerAttacks, WhoIsHitAndWho) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // The golem's hand passes its hits on to the golem.
  StartHitWorld();
  entityTable[kEnemy].typeCode = 1048;
  entityTable[7] = entityTable[kEnemy];
  entityTable[7].typeCode = 1047;
  // Far from the attack, so the golem can lose health only through its hand.
  entityTable[7].x = 2000;
  PutAttack(3, 0, 20, -1);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(entityTable[kEnemy].hp, 80);
  // The hand is hit first at the plain 20; the golem then takes 20 + 3 = 23, leaving 77.
  EXPECT_EQ(entityTable[7].hp, 77) << "the first hit raised the rank grade to 3: + 3 * 0.05 * 20";
  // Without a golem nothing else is hit (and slot 98 never).
  StartHitWorld();
  entityTable[kEnemy].typeCode = 1048;
  // Given health so that a stray hit would show.
  entityTable[98].hp = 100;
  PutAttack(3, 0, 20, -1);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(entityTable[kEnemy].hp, 80);
  EXPECT_EQ(entityTable[98].hp, 100);
  // Only live effects of the player side hit: a freed slot keeps its old
  // side, and harmless or enemy effects never hit an enemy.
  struct Kind {
    int type, side;
  };
  for (const Kind kind : {Kind{0, 1}, Kind{-1, 1}, Kind{3, 0}, Kind{3, 2}}) {
    StartHitWorld();
    EffectRecord& f = PutAttack(3, 0, 20, -1);
    f.type = kind.type;
    f.side = kind.side;
    HitEntityWithAttacks(kEnemy);
    EXPECT_EQ(entityTable[kEnemy].hp, 100) << "type " << kind.type << ", side " << kind.side;
  }
  // No owner, or a dead one, never hits.
  for (int owner : {-1, 99, 3}) {
    StartHitWorld();
    // Rule -1 at the enemy's centre would land, which leaves the owner as the reason for the miss.
    PutAttack(3, 0, 20, -1).owner = owner;
    HitEntityWithAttacks(kEnemy);
    EXPECT_EQ(entityTable[kEnemy].hp, 100) << "owner " << owner;
  }
  // A single-target spell hits a boss once.
  StartHitWorld();
  EntityRecord& boss = entityTable[kEnemy];
  boss.boss = 1;
  boss.barReady = 1;
  EffectRecord& spell = PutAttack(16, 0, 20, -1);
  // With paramA 1 the spell lives on and still overlaps the boss at the second call, so the
  // remembered target is what prevents a second hit.
  spell.paramA = 1;
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(spell.target, kEnemy);
  const int hp = boss.hp;
  EXPECT_LT(hp, 100);
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(boss.hp, hp);
  EXPECT_EQ(spell.life, 255) << "paramA 1 stays";
  // Nothing touches an entity that bursts, teleports or is far intangible.
  for (auto set : {+[](EntityRecord& e) { e.burstDone = 1; }, +[](EntityRecord& e) { e.teleportTimer = 1; },
                   +[](EntityRecord& e) { e.intangibleTimer = 1001; }}) {
    StartHitWorld();
    set(entityTable[kEnemy]);
    PutAttack(3, 0, 20, -1);
    HitEntityWithAttacks(kEnemy);
    EXPECT_EQ(entityTable[kEnemy].hp, 100);
  }
  // Touching edges do not hit: the boxes are 40 and 10 half wide.
  StartHitWorld();
  // The centres are 50 apart, exactly 40 + 10, which is no hit; at 749 the boxes overlap by one
  // and the same attack lands.
  PutAttack(3, 0, 20, -1).x = 750;
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(entityTable[kEnemy].hp, 100);
  effectTable[kAttack].x = 749;
  HitEntityWithAttacks(kEnemy);
  EXPECT_EQ(entityTable[kEnemy].hp, 80);
}

TEST(PlayerAttacks, SpellsWearByTheirKind) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  struct Case {
    std::string what;
    int paramA, paramE;
    int life;
    double strength;
    int spawnedType;  // a further effect that must appear (0 none)
  };
  const Case cases[] = {
      {"0 ends and weakens", 0, 0, 0, 15, 0},
      {"0 from 500 stays", 0, 500, 255, 20, 0},
      {"1 stays", 1, 0, 255, 20, 0},
      {"2 leaves a slowing field", 2, 0, 0, 20, 34},
      {"4 stops", 4, 0, 255, 20, 0},
      {"5 explodes", 5, 0, 0, 20, 3},
      {"others end", 9, 0, 0, 20, 0},
  };
  for (const Case& c : cases) {
    StartHitWorld();
    EffectRecord& spell = PutAttack(16, 0, 20, -1);
    spell.paramA = c.paramA;
    spell.paramE = c.paramE;
    // A speed other than 0 lets the stop for paramA 4 be seen.
    spell.speed = 5;
    HitEntityWithAttacks(kEnemy);
    // A life of 255 means the spell goes on and 0 that it has ended. For paramA 0 the value of
    // paramE decides: at 0 the spell ends with its strength down from 20 to 15, at 500 it keeps
    // both.
    EXPECT_EQ(spell.life, c.life) << c.what;
    EXPECT_DOUBLE_EQ(spell.strength, c.strength) << c.what;
    if (c.spawnedType != 0) {
      EXPECT_EQ(CountLive(c.spawnedType), 1) << c.what;
    }
    if (c.paramA == 4) {
      EXPECT_EQ(spell.speed, 0) << c.what;
    }
  }
}

TEST(PlayerAttacks, MoneyDrops) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  for (int event : {0, 1}) {
    StartHitWorld();
    eventId = event;
    // Five drops aged 60 are collected for 50 in total, 10 each; the sixth, aged 55, stays on the
    // ground with its life unchanged.
    for (int k = 0; k < 6; ++k) {
      EffectRecord& drop = effectTable[100 + k];
      drop.type = 66;
      drop.life = 255;
      drop.age = k == 5 ? 55 : 60;  // the last is too fresh
      drop.x = 600;
      drop.y = 300;
      drop.hitWidth = drop.hitHeight = 10;
      drop.size = 11;
    }
    CollectMoneyDrops(600, 300);
    EXPECT_EQ(saveRecord.en, 50);
    EXPECT_EQ(moneyPickupCount, 0);
    // The same five drops leave 5 healing pending while an event runs and 1 otherwise.
    EXPECT_EQ(entityTable[HEROINE_SLOT].healPending, event ? 5 : 1) << "event " << event;
    // Eight effects for each of the five collected drops.
    EXPECT_EQ(CountLive(21, 139), 40);
    EXPECT_EQ(effectTable[105].life, 255);
    EXPECT_EQ(enShowTime, 10.0);
  }
  eventId = 0;
  saveRecord.en = 99990;
  AddMoney(50);
  // 99990 + 50 would be 100040, so the total stops at 99999.
  EXPECT_EQ(saveRecord.en, 99999);
  saveRecord.en = -5;
  AddMoney(10);
  // A negative total counts as 0 before adding; otherwise this would give 5.
  EXPECT_EQ(saveRecord.en, 10);
}

TEST(PlayerAttacks, ExperienceNotifiesInTableOrder) {
  StartHitWorld();
  AddBombExp(34, kEnemy);  // 0 -> 51: past 7, 50 and 25
  EXPECT_EQ(saveRecord.hexp[2], 51);
  // The order follows the table and not the size of the thresholds, since 50 comes before 25. The
  // closing 0 shows that nothing further was queued.
  EXPECT_EQ(std::vector<int>(popupQueue.id, popupQueue.id + 4), (std::vector<int>{28, 29, 31, 0}));
  StartHitWorld();
  entityTable[kEnemy].typeCode = 1128;
  AddMeleeExp(20, kEnemy);
  // 20 * 1.5 / 4 is 7.5, cut to 7, which is already enough for the first notice.
  EXPECT_EQ(saveRecord.hexp[0], 7) << "a quarter against the training target";
  EXPECT_EQ(popupQueue.id[0], 26);
  EXPECT_EQ(popupQueue.kind[0], 0);
  StartHitWorld();
  stgTime = 10;
  saveRecord.hexp[1] = 95;
  AddMagicExp(20, kEnemy);
  EXPECT_EQ(saveRecord.hexp[1], 104) << "a third in the shooting stage";
  EXPECT_EQ(popupQueue.id[0], 13);
  EXPECT_EQ(popupQueue.kind[0], 1);
  // The stage time is a global that outlives the test, so it is put back for those that follow.
  stgTime = 0;
}

}  // namespace
