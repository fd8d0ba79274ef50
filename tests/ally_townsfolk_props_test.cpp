// The escort ally, the townsfolk and the props (the spring among them),
// stepped through the dispatch on the real tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit_input.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"

namespace {

// Drives escort, prop and townsfolk actors through single behaviour steps and compares the
// resulting records with exact numbers. PlaceBeside rebuilds the shared globals and the entity and
// effect tables, the test then overwrites the few inputs its case is about, and RunBehaviourStep
// runs the actor in the given slot. Results are read back from the actor, from the heroine's
// record, which the actors also write to, and from the effect table. Inputs have to be set after
// PlaceBeside, since it resets several of them.
constexpr int kSlot = 10;
constexpr int kJumpKey = 44;
constexpr int kHammerKey = 45;

// A world in play with the heroine at (1000.9, 500.6) right of the actor.
EntityRecord& PlaceBeside(int slot, int type, int id) {
  // Conversation, battle, event time and queued random results are cleared so that nothing carries
  // over from the previous case of a loop. A case that needs one of them sets it after this call.
  // The fractions .9 and .6 in the heroine's position show whether a step truncates her
  // coordinates or uses them as they are.
  StartEffectWorld();
  ClearRandomIntQueue();
  bossBattle = 0;
  bossRushActive = 0;
  conversationId = 0;
  eventTime = 0;
  saveRecord.town = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 1000.9;
  heroine.y = 500.6;
  heroine.facing = 1;
  return PlaceActor(slot, type, id, 100);
}

// Holds the action keys of the heroine (the jump and the hammer).
void HoldKeys(bool jump, bool hammer) {
  // The two actions are bound here to known key codes, so the result doesn't depend on whatever
  // bindings the settings record held. The other 254 keys are fed as released.
  configRecord.keyCodes[ACTION_JUMP] = kJumpKey;
  configRecord.keyCodes[ACTION_HAMMER] = kHammerKey;
  std::uint8_t keys[256] = {};
  keys[kJumpKey] = jump ? 1 : 0;
  keys[kHammerKey] = hammer ? 1 : 0;
  FeedKeyStates(keys);
}

// Returns copies in table order, so the first element is the effect in the lowest slot. The copies
// keep their values when a later step or a world reset changes the table.
std::vector<EffectRecord> LiveOfType(int type) {
  std::vector<EffectRecord> found;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == type) found.push_back(effectTable[i]);
  }
  return found;
}

TEST(AllyFormation, PointsOnTheCircleOrTheRankWithAndWithoutHeldActions) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  // The step must read the keys given by HoldKeys, not a real keyboard; the feed is switched off
  // again at the end so later tests don't inherit it.
  SetInputFeed(true);
  struct Case {
    const char* name;
    int id;
    double angleCounter;  // the heroine's aiValues[0]
    bool jump, hammer;
    int event;
    double x, y;
    double heroineValue8;  // 7 before the step
  };
  // Worked targets: her position truncates to (1000, 500). At radius 111 and 30 degrees the offset
  // is (96.1, 55.5), giving 1096 and 555; the opposite escort gets 903.9 and 444.5, cut to 903 and
  // 444. At radius 40 the offset is (34.6, 20). In rank the escorts stand 90 left and 60 up, and
  // 10 left and 100 up, and holding the jump leaves the rank where it is.
  const Case cases[] = {
      {"circle, 30 degrees, her position truncated first", 0, 10, false, false, 0, 1096, 555, 0},
      {"the other escort opposite", 1, 10, false, false, 0, 903, 444, 0},
      {"jump held: radius 40", 0, 10, true, false, 0, 1034, 520, 2},
      {"hammer held: radius 40", 1, 10, false, true, 0, 965, 480, 2},
      {"held during an event: radius 111, her value left", 0, 10, true, false, 50, 1096, 555, 7},
      {"nothing held during an event: her value 0", 0, 10, false, false, 50, 1096, 555, 0},
      {"rank below -10000", 0, -20000, false, false, 0, 910, 440, 0},
      {"rank, the other escort", 1, -20000, false, false, 0, 990, 400, 0},
      {"rank with the jump held", 1, -20000, true, false, 0, 990, 400, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBeside(kSlot, 1046, c.id);
    e.aiValues[0] = 1.0;
    e.facing = 0;
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.aiValues[0] = c.angleCounter;
    // Starting from 7 tells three outcomes apart: 2 when an action is held, 0 when none is, and 7
    // when the step doesn't write the value.
    heroine.aiValues[8] = 7;
    eventId = c.event;
    HoldKeys(c.jump, c.hammer);
    RunBehaviourStep(kSlot);
    EXPECT_EQ(e.aiValues[3], c.x);
    EXPECT_EQ(e.aiValues[4], c.y);
    EXPECT_EQ(heroine.aiValues[8], c.heroineValue8);
    EXPECT_EQ(e.moveMode, 3);
    EXPECT_EQ(e.moveSpeed, 14.0);
    EXPECT_EQ(e.noTerrain, 1);
    EXPECT_EQ(e.facing, 1) << "the heroine's";
    EXPECT_EQ(e.friendly, 1);
    EXPECT_EQ(e.boss, 2);
    EXPECT_EQ(e.hurtInvincibility, 180);
    EXPECT_EQ(e.spriteSize, 128.0) << "size unit 2";
    EXPECT_EQ(e.hitWidth, 12);
    EXPECT_EQ(e.hitHeight, 14);
    EXPECT_EQ(e.damageScale, 12.5);
    EXPECT_EQ(e.timeScale, 0.9);
  }
  SetInputFeed(false);
}

TEST(AllyFormation, Event104FliesTheEscortsOffAndRemovesThemAt720) {
  struct Case {
    int id;
    int eventTime;
    double speed;
    int facing;
    double x, y;
    int typeCode;
  };
  // The rows sit on both sides of the limits 350, 520 and 720. Before 350 the usual circle
  // applies: 1000 + 111 at angle 0. From 350 the target is her untruncated x minus 400 or 320, and
  // from 520 minus 1800 or 1720, with y 60 or 100 above hers. The speeds are 7, then 3 x 7, then
  // 12 x 7.
  const Case cases[] = {
      {0, 349, 7.0, 1, 1111, 500, 1046},
      {0, 350, 21.0, 1, 600.9, 440.6, 1046},
      {1, 519, 21.0, 1, 680.9, 400.6, 1046},
      {0, 520, 84.0, 0, -799.1, 440.6, 1046},
      {1, 719, 84.0, 0, -719.1, 400.6, 1046},
      {0, 720, 84.0, 0, -799.1, 440.6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eventTime);
    EntityRecord& e = PlaceBeside(kSlot, 1046, c.id);
    e.aiValues[0] = 1.0;
    stgTime = 50;  // the stage's slower ease
    eventId = 104;
    eventTime = c.eventTime;
    RunBehaviourStep(kSlot);
    EXPECT_DOUBLE_EQ(e.moveSpeed, c.speed);
    EXPECT_EQ(e.facing, c.facing);
    EXPECT_DOUBLE_EQ(e.aiValues[3], c.x);
    EXPECT_DOUBLE_EQ(e.aiValues[4], c.y);
    // At 720 the type is cleared in the same step that still writes speed and target, so the other
    // expectations hold for the removed actor too.
    EXPECT_EQ(e.typeCode, c.typeCode);
  }
}

TEST(AllyShots, OnEvenFramesOfTheRunningStageOnlyAndTheHeroines) {
  struct Case {
    const char* name;
    int frame, stgTime, event, conversation, battle;
    double quiet;
    int shots;
    double strength;
  };
  // The first row meets every condition for a shot and the others change one input each. In a boss
  // battle the shot is still fired, with strength 3 in place of 4.
  const Case cases[] = {
      {"even frame, stage past 400", 10, 401, 0, 0, 0, 0, 1, 4},
      {"odd frame", 11, 401, 0, 0, 0, 0, 0, 0},
      {"stage at 400", 10, 400, 0, 0, 0, 0, 0, 0},
      {"an event runs", 10, 401, 5, 0, 0, 0, 0, 0},
      {"a conversation is open", 10, 401, 0, 1, 0, 0, 0, 0},
      {"boss battle: weaker", 10, 401, 0, 0, 1, 0, 1, 3},
      {"quiet", 10, 401, 0, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBeside(kSlot, 1046, 1);
    frame = c.frame;
    stgTime = c.stgTime;
    eventId = c.event;
    conversationId = c.conversation;
    bossBattle = c.battle;
    e.aiValues[18] = c.quiet;
    RunBehaviourStep(kSlot);
    const std::vector<EffectRecord> shots = LiveOfType(13);
    // The count has to be asserted before shots[0] is read, because an empty vector has no first
    // element.
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
    if (c.shots == 0) continue;
    const EffectRecord& shot = shots[0];
    EXPECT_EQ(shot.strength, c.strength);
    EXPECT_EQ(shot.owner, HEROINE_SLOT);
    EXPECT_EQ(shot.side, 1);
    EXPECT_EQ(shot.x, 609);
    EXPECT_EQ(shot.y, 300);
    EXPECT_EQ(shot.speed, 42);
    EXPECT_EQ(shot.angle, 0);
    EXPECT_EQ(shot.life, 128);
    EXPECT_EQ(shot.visual, 82);
    EXPECT_EQ(shot.layer, 5);
    EXPECT_EQ(shot.paramA, 1);
  }
}

TEST(AllyQuiet, SparklesDrawColourThenOffsetAndABossRushHitEndsTheQuiet) {
  PlaceBeside(kSlot, 1046, 0);
  frame = 12;  // a multiple of 6; the bob is TriangleWave(12, 1) = 96
  // The four results are used in pairs, colour first: 2 and 7 for one sparkle, 3 and 20 for the
  // other. The second number of a pair shifts x from 585, giving 592 and 605. The bob of 96 counts
  // in hundredths, so the sparkles lie 0.96 below and above y 300.
  for (int draw : {2, 7, 3, 20}) QueueRandomIntResult(draw);
  RunBehaviourStep(kSlot);
  const std::vector<EffectRecord> sparkles = LiveOfType(12);
  ASSERT_EQ(sparkles.size(), 2u);
  EXPECT_EQ(sparkles[0].x, 592);
  EXPECT_DOUBLE_EQ(sparkles[0].y, 300.96);
  EXPECT_EQ(sparkles[0].paramC, 2);
  EXPECT_EQ(sparkles[1].x, 605);
  EXPECT_DOUBLE_EQ(sparkles[1].y, 299.04);
  EXPECT_EQ(sparkles[1].paramC, 3);
  for (const EffectRecord& s : sparkles) {
    EXPECT_EQ(s.owner, -1);
    EXPECT_EQ(s.size, 1.5);
    EXPECT_EQ(s.angle, 90);
    EXPECT_EQ(s.visual, 1);
    EXPECT_EQ(s.layer, 0);
  }
  EXPECT_EQ(QueuedRandomIntResults(), 0);

  // Both passes start quiet with one hit taken, on a frame and stage time that allow a shot. The
  // order inside the step matters: sparkles are decided first, then the hit ends the quiet in a
  // boss rush, then the shot is decided. Without a boss rush the hit changes nothing.
  for (int rush : {0, 1}) {
    SCOPED_TRACE(rush);
    EntityRecord& ally = PlaceBeside(kSlot, 1046, 0);
    frame = 12;
    stgTime = 401;
    bossRushActive = rush;
    ally.aiValues[18] = 1;
    ally.hitCount = 1;
    RunBehaviourStep(kSlot);
    EXPECT_EQ(ally.aiValues[18], rush ? 0 : 1);
    EXPECT_EQ(LiveOfType(12).size(), 0u) << "the sparkles were judged while still quiet";
    EXPECT_EQ(LiveOfType(13).size(), rush ? 1u : 0u) << "the shot sees the quiet ended";
  }

  // Parked: floating in place, facing the heroine in a battle.
  EntityRecord& parked = PlaceBeside(kSlot, 1046, 0);
  parked.aiValues[19] = 1.0;
  parked.aiValues[0] = 1.0;
  parked.facing = 0;
  parked.ySpeed = 3;
  bossBattle = 1;
  RunBehaviourStep(kSlot);
  EXPECT_EQ(parked.facing, 1);
  EXPECT_EQ(parked.gravity, 0);
  EXPECT_EQ(parked.ySpeed, 0);
  EXPECT_EQ(parked.moveMode, 0) << "nothing more that step";
  // 12.5 is the scale a step in formation sets, so any other value shows that the parked step
  // returned before that part.
  EXPECT_NE(parked.damageScale, 12.5);
}

// The heroine falling onto a spring at (600, 300).
EntityRecord& DropOnSpring() {
  // She starts 30 above the spring, in the air, moving down and not attacking, which is the state
  // that triggers it. godMode is left alone, so a value set earlier in a test survives a second
  // drop.
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 600;
  heroine.y = 270;
  heroine.air = 2;
  heroine.ySpeed = 5;
  heroine.atkF = 0;
  heroine.noTerrain = 0;
  return heroine;
}

TEST(Spring, PressRiseLaunchAndCooldownTracedStepByStep) {
  EntityRecord& spring = PlaceBeside(kSlot, PROP_TYPE, 0);
  spring.aiValues[0] = 12;
  EntityRecord& heroine = DropOnSpring();
  heroine.godMode = 0;
  heroine.xSpeed = 4;
  heroine.xKnock = 2;
  // The counter starts at 1 and grows by 6 a step, so 19 steps take it from 7 to 115. She is
  // carried down until it reaches 60 and up again after that: 263.5 at 55, 265.5 at 61, 238.5 at
  // 115.
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    RunBehaviourStep(kSlot);
    const double p = 1 + 6 * k;
    EXPECT_EQ(spring.aiValues[6], p);
    EXPECT_EQ(heroine.y, p < 60 ? 236 + p * 0.5 : 266 - (p - 60) * 0.5);
    EXPECT_EQ(heroine.xSpeed, 0);
    EXPECT_EQ(heroine.xKnock, 0);
    EXPECT_EQ(heroine.godMode, k == 1 ? -30 : -29) << "set only over 0";
    EXPECT_EQ(heroine.noTerrain, 1);
    EXPECT_EQ(heroine.air, 0);
    EXPECT_EQ(heroine.jump, 1);
    heroine.godMode = -29;  // counting up: not set again
  }
  // The twentieth step brings the counter to 121, which launches her. Her height still follows the
  // rising half, (121 - 60) x 0.5 = 30.5, before the counter is replaced by the cooldown.
  RunBehaviourStep(kSlot);
  EXPECT_EQ(spring.aiValues[6], -30);
  EXPECT_DOUBLE_EQ(heroine.ySpeed, -38.2);
  EXPECT_EQ(heroine.y, 266 - 30.5);
  EXPECT_EQ(heroine.air, 2);
  EXPECT_EQ(heroine.jump, 99);
  EXPECT_EQ(heroine.noTerrain, 0);
  EXPECT_EQ(heroine.godMode, -29);

  // The cooldown: she falls onto it again at once and is ignored 29 steps.
  DropOnSpring();
  for (int k = 1; k <= 29; ++k) RunBehaviourStep(kSlot);
  EXPECT_EQ(spring.aiValues[6], -1);
  EXPECT_EQ(heroine.ySpeed, 5);
  EXPECT_EQ(heroine.noTerrain, 0);
  // The counter goes from -1 to 0, which ends the cooldown, and the press that follows in the same
  // step makes it 1 + 6 = 7.
  RunBehaviourStep(kSlot);
  EXPECT_EQ(spring.aiValues[6], 7) << "ready again and pressed in the same step";
  EXPECT_EQ(heroine.noTerrain, 1);
}

TEST(Spring, LaunchSpeedsAndWhatKeepsItFromTriggering) {
  struct Launch {
    const char* name;
    int background;
    int waterLevel;
    double ySpeed;
  };
  const Launch launches[] = {
      {"plain", 0, 0, -38.2},
      {"background 108", 108, 0, -38.2 * 1.55},
      {"under water, diving gear or not", 108, 100, -30},
  };
  for (const Launch& c : launches) {
    SCOPED_TRACE(c.name);
    EntityRecord& spring = PlaceBeside(kSlot, PROP_TYPE, 0);
    spring.aiValues[0] = 12;
    // One step short of the launch: 115 + 6 = 121, so a single step is enough to read the speed.
    spring.aiValues[6] = 115;
    saveRecord.backgroundId = c.background;
    // The last row keeps background 108 together with the water level, which shows that the water
    // speed of -30 replaces the background's factor of 1.55 and isn't multiplied by it.
    saveRecord.waterLevel = c.waterLevel;
    saveRecord.items[18] = 1;
    EntityRecord& heroine = DropOnSpring();
    RunBehaviourStep(kSlot);
    EXPECT_DOUBLE_EQ(heroine.ySpeed, c.ySpeed);
    EXPECT_EQ(spring.aiValues[6], -30);
  }

  struct Miss {
    const char* name;
    int atkF, air;
    double ySpeed, x;
  };
  const Miss misses[] = {
      {"attacking", 101, 2, 5, 600},
      {"rising", 0, 2, -3, 600},
      {"on the ground", 0, 1, 5, 600},
      {"beside it", 0, 2, 5, 641},
  };
  // Every row breaks one condition of DropOnSpring's state. The counter staying at 0 and her
  // height at 270 show that no press began; 641 is 41 pixels from the spring's centre.
  for (const Miss& c : misses) {
    SCOPED_TRACE(c.name);
    EntityRecord& spring = PlaceBeside(kSlot, PROP_TYPE, 0);
    spring.aiValues[0] = 12;
    EntityRecord& heroine = DropOnSpring();
    heroine.atkF = c.atkF;
    heroine.air = c.air;
    heroine.ySpeed = c.ySpeed;
    heroine.x = c.x;
    RunBehaviourStep(kSlot);
    EXPECT_EQ(spring.aiValues[6], 0);
    EXPECT_EQ(heroine.y, 270);
  }
}

TEST(PropsAndTownsfolk, FloatingPropsAndTownsfolkTurningToTheHeroine) {
  struct Prop {
    int type, kind, id;
    double gravity, ySpeed;
  };
  const Prop props[] = {
      {PROP_TYPE, 0, 0, 0.5, 3}, {PROP_TYPE, 14, 0, 0, 0}, {1124, 14, 0, 0, 0},
      {1124, 0, 10, 0, 0},       {1124, 0, 9, 0.5, 3},
  };
  for (const Prop& c : props) {
    SCOPED_TRACE(c.type * 100 + c.kind + c.id);
    EntityRecord& prop = PlaceBeside(kSlot, c.type, c.id);
    prop.aiValues[0] = c.kind;
    // Fall speed and solidity start nonzero, so a 0 afterwards was written by the step. Kind 14
    // floats for both types, and type 1124 also floats by its id: 10 does, 9 keeps gravity 0.5 and
    // its fall speed.
    prop.ySpeed = 3;
    prop.solid = 1;
    RunBehaviourStep(kSlot);
    EXPECT_EQ(prop.gravity, c.gravity);
    EXPECT_EQ(prop.ySpeed, c.ySpeed);
    EXPECT_EQ(prop.friendly, 2);
    EXPECT_EQ(prop.solid, 0);
    EXPECT_EQ(prop.attackPower, 0);
  }

  struct Npc {
    const char* name;
    int slot, area, town;
    double noTurn;
    int facing, friendly;
  };
  const Npc npcs[] = {
      {"turns to her, made friendly", kSlot, 8, 0, 0, 1, 1},
      {"area 5 keeps its own rules", kSlot, 5, 0, 0, 1, 0},
      {"in town she does not turn them", kSlot, 8, 1, 0, 0, 1},
      {"aiValues[3] keeps it looking away", kSlot, 8, 0, 1, 0, 1},
      {"in a player slot: not made friendly", 2, 8, 0, 0, 1, 0},
  };
  for (const Npc& c : npcs) {
    SCOPED_TRACE(c.name);
    EntityRecord& npc = PlaceBeside(c.slot, 1028, 0);
    npc.scale = 1.5;
    // The heroine stands to the right, so facing 1 means the actor turned to her and 0 means it
    // was left as placed.
    npc.facing = 0;
    npc.aiValues[3] = c.noTurn;
    currentArea = c.area;
    saveRecord.town = c.town;
    RunBehaviourStep(c.slot);
    EXPECT_EQ(npc.facing, c.facing);
    EXPECT_EQ(npc.friendly, c.friendly);
    EXPECT_EQ(npc.boss, 2);
    // 64 x 4.5 is 288 for size unit 3, and the scale of 1.5 makes it 432.
    EXPECT_EQ(npc.spriteSize, 64 * 4.5 * 1.5) << "size unit 3 x scale";
  }
}

}  // namespace
