// The companion on the real tables: her aim and follow point, her shots by
// magic type, the beam's strength, the auto-fire windows, the charged
// release, her charged and homing shots, the money drops and the icons that
// follow something.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "input_driver.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Shared origin of the heroine and the companion. Expected positions below are written as offsets
// from it, so a sign shows the side directly.
constexpr int kHerX = 600;
constexpr int kHerY = 300;

// The heroine (slot 0) at (600, 300) facing right with the companion (item
// 8) at the same point, 5000 magic points, nothing charging.
EntityRecord& StartCompanionWorld(int& companion) {
  // Gives every case the same start: the general world first, then the tables, items and companion
  // globals that earlier cases may have changed, and last the two actors. The companion's slot
  // goes back through the parameter, because the tests need it for UpdateCompanion and for reading
  // her record.
  StartEffectWorld();
  for (int i = 0; i < EFFECT_SLOTS; ++i) effectTable[i] = EffectRecord{};
  // The table was just overwritten directly, so the slot index must be dropped, or lookups could
  // still find effects that are gone.
  InvalidateEffectSlotIndex();
  // Starts at slot 1 because PlaceActor fills the heroine's slot 0 below.
  for (int i = 1; i < ENTITY_SLOTS; ++i) entityTable[i] = EntityRecord{};
  for (int& item : saveRecord.items) item = 0;
  saveRecord.items[8] = 1;
  for (int& h : saveRecord.hexp) h = 0;
  companionMode = companionSide = companionStay = 0;
  companionBackLayer = 0;
  bossBattle = 0;
  companionBeamCounter = 0;
  motionDivisor = 1.0;
  EntityRecord& o = PlaceActor(0, 1, 0, 100);
  o.mp = o.maxMp = 5000;
  companion = SpawnOwned(EFFECT_COMPANION, 0, 0, kHerX, kHerY);
  effectTable[companion].visual = 11;
  return o;
}

// Slots come back in ascending order, and the scan stops at NO_EFFECT, the value that stands for
// no effect. Callers check the count before reading the first entry, since the list may be empty.
std::vector<int> SlotsOf(int type) {
  std::vector<int> slots;
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == type) slots.push_back(i);
  }
  return slots;
}

// Frees by writing type 0 straight into the table, so the slot index is invalidated afterwards.
void ClearType(int type) {
  for (int i = 0; i < NO_EFFECT; ++i) {
    if (effectTable[i].type == type) effectTable[i].type = 0;
  }
  InvalidateEffectSlotIndex();
}

// The aim cannot be read directly, so each case lets her fire one shot and takes the angle and
// muzzle from it. A count of 27 is one at which magic type 0 fires. Keys go through the real input
// path, which needs the headless kit and settings read before any key is pressed.
TEST(Companion, AimTableFollowPointAndIdleHeight) {
  ScratchFolder scratch;
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  configRecord = ConfigRecord{};
  ASSERT_EQ(ReadConfig(0), 0);
  struct Case {
    const char* name;
    int side, facing;
    bool up, down;
    int shoot;
    double angle;
    int muzzle, follow;
  };
  // Y grows downward, so up lowers the angle when aiming right (0 - 30) and raises it when aiming
  // left (180 + 30 = 210). Side 0 follows the heroine's facing, while 1 and 2 force left and
  // right. Both keys together cancel out.
  const Case cases[] = {
      {"right, level", 0, 1, false, false, 27, 0, 35, 87},
      {"right, up tilts to -30 (not wrapped)", 0, 1, true, false, 27, -30, 35, 87},
      {"right, down", 0, 1, false, true, 27, 30, 35, 87},
      {"right, both held", 0, 1, true, true, 27, 0, 35, 87},
      {"left, up tilts to 210", 0, 0, true, false, 27, 210, -35, -87},
      {"left, down", 0, 0, false, true, 27, 150, -35, -87},
      {"side 1 aims left though she faces right", 1, 1, true, false, 27, 210, -35, -87},
      {"side 2 aims right though she faces left", 2, 0, false, true, 27, 30, 35, 87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    companionSide = c.side;
    o.facing = c.facing;
    o.shoot = c.shoot;
    o.magicType = 0;
    SetKey(SDL_SCANCODE_UP, c.up);
    SetKey(SDL_SCANCODE_DOWN, c.down);
    // The key changes reach the game only once input is pumped, so this has to come before the
    // companion's update.
    PumpInput();
    UpdateCompanion(companion);
    const std::vector<int> shots = SlotsOf(13);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_DOUBLE_EQ(effectTable[shots[0]].angle, c.angle);
    EXPECT_DOUBLE_EQ(effectTable[shots[0]].x, kHerX + c.muzzle);
    // While shooting, the follow point lies 87 ahead on the aimed side. fvals[3] and fvals[4] hold
    // the point she heads for, not where she is.
    EXPECT_DOUBLE_EQ(effectTable[companion].fvals[3], kHerX + c.follow);
    EXPECT_DOUBLE_EQ(effectTable[companion].fvals[4], kHerY) << "level with her while shooting";
  }
  // The tilt is read only while the counter is below 50; idle she floats
  // 128/3 above the heroine on the side behind her.
  int companion = 0;
  // The down key of the last case is still held here, and the idle follow point does not react to
  // it. With the heroine facing right, the point is 70 to the left, at y 300 - 42.67 = 257.33.
  EntityRecord& o = StartCompanionWorld(companion);
  o.shoot = 0;
  UpdateCompanion(companion);
  EXPECT_DOUBLE_EQ(effectTable[companion].fvals[3], kHerX - 70);
  EXPECT_DOUBLE_EQ(effectTable[companion].fvals[4], kHerY - 128.0 / 3);
  EXPECT_DOUBLE_EQ(effectTable[companion].speed, 10);
  // Key state outlives the test, so both keys are released and pumped to keep later aims level.
  SetKey(SDL_SCANCODE_UP, false);
  SetKey(SDL_SCANCODE_DOWN, false);
  PumpInput();
}

// Each magic type fires only at certain counts: 27 for types 0, 2, 4 and 5 here, while type 3
// fires at 24 and 28 but not at 23. The rows with no shots leave the other columns at zero, and
// those are never compared.
TEST(Companion, ShotsByMagicTypeAndTheBeamsStrength) {
  struct Case {
    const char* name;
    int magicType;
    int shoot;
    int bossBattle;
    int shots;
    double strength, size, speed;
    int visual;
    double firstAngle;
  };
  const Case cases[] = {
      {"type 0 at 27", 0, 27, 0, 1, 12, 2.0, 23.5, 10, 0},
      {"type 0 at 26: nothing", 0, 26, 0, 0, 0, 0, 0, 0, 0},
      {"type 0 in a boss battle", 0, 27, 1, 1, 12 * 0.67, 2.0, 23.5, 10, 0},
      {"type 5 at full health", 5, 27, 0, 1, 6, 1.25, 16.6, 100, 0},
      {"type 2 fan of 17", 2, 27, 0, 17, 8, 1.5, 27.5, 65, -56},
      {"type 4 both ways", 4, 27, 0, 6, 10, 1.35, 30.5, 71, -8},
      {"type 3 rapid at 24", 3, 24, 0, 1, 5, 2.0, 33, 68, 0},
      {"type 3 rapid at 28", 3, 28, 0, 1, 5, 2.0, 33, 68, 0},
      {"type 3 not at 23", 3, 23, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.magicType = c.magicType;
    o.shoot = c.shoot;
    // Set after StartCompanionWorld, which clears it. In a boss battle the strength is scaled by
    // 0.67, so 12 becomes 8.04.
    bossBattle = c.bossBattle;
    UpdateCompanion(companion);
    const std::vector<int> shots = SlotsOf(13);
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
    // Without a shot the list is empty, and reading its first entry would be out of bounds.
    if (c.shots == 0) continue;
    const EffectRecord& s = effectTable[shots[0]];
    EXPECT_NEAR(s.strength, c.strength, 1e-9);
    EXPECT_DOUBLE_EQ(s.size, c.size);
    EXPECT_DOUBLE_EQ(s.speed, c.speed);
    EXPECT_EQ(s.visual, c.visual);
    EXPECT_EQ(s.side, 1);
    // Type 3's angle is left unchecked; the other types have one fixed first angle.
    if (c.magicType != 3) {
      EXPECT_DOUBLE_EQ(s.angle, c.firstAngle);
    }
  }
  {
    SCOPED_TRACE("the rapid shot fires once per call");
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.magicType = 3;
    o.shoot = 26;
    // Two calls at a firing count leave two shots, so one call adds exactly one.
    UpdateCompanion(companion);
    UpdateCompanion(companion);
    EXPECT_EQ(SlotsOf(13).size(), 2u);
  }
  // The beam: even frames only; its strength by the count of pieces.
  struct BeamCase {
    std::int32_t n;
    bool item17;
    double strength;
  };
  // The counter is raised as a piece is fired, and strength goes by the raised value, so it starts
  // at n - 1. A first piece has strength 0 and the 96th has 7, or 9 with item 17.
  for (const BeamCase& c : {BeamCase{1, false, 0}, BeamCase{4, false, 2}, BeamCase{12, false, 3},
                            BeamCase{32, false, 5}, BeamCase{96, false, 7}, BeamCase{96, true, 9}}) {
    SCOPED_TRACE(c.n);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    saveRecord.items[17] = c.item17 ? 1 : 0;
    o.magicType = 1;
    o.shoot = 200;
    companionBeamCounter = c.n - 1;
    // On an odd frame she must neither fire nor advance the counter. Otherwise the even frame that
    // follows would be piece n + 1.
    frame = 11;
    UpdateCompanion(companion);
    EXPECT_TRUE(SlotsOf(37).empty()) << "odd frame";
    EXPECT_EQ(companionBeamCounter, c.n - 1);
    frame = 12;
    UpdateCompanion(companion);
    const std::vector<int> pieces = SlotsOf(37);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(effectTable[pieces[0]].strength, c.strength);
    // The piece is placed 645 ahead of her, at x 1245, not at her muzzle.
    EXPECT_DOUBLE_EQ(effectTable[pieces[0]].x, kHerX + 645);
    EXPECT_TRUE(SlotsOf(13).empty());
    // The frame is still even, so only the running event can explain that no second piece appears.
    eventId = 5;
    UpdateCompanion(companion);
    EXPECT_EQ(SlotsOf(37).size(), 1u) << "an event stops the beam";
  }
}

TEST(Companion, AutoFireWindowsOfAFullCharge) {
  struct Case {
    const char* name;
    int magicType;
    int timer;
    int item23;
    int bossBattle;
    int shots;
    double strength;
  };
  const Case cases[] = {
      {"5", 0, 5, 0, 0, 1, 12 * 0.8},
      {"14", 0, 14, 0, 0, 1, 12 * 0.8},
      {"23", 0, 23, 0, 0, 1, 12 * 0.8},
      {"6 is no window", 0, 6, 0, 0, 0, 0},
      {"32 needs item 23", 0, 32, 0, 0, 0, 0},
      {"32 with item 23", 0, 32, 1, 0, 1, 12 * 0.8},
      {"50 with item 23 at 3", 0, 50, 3, 0, 1, 12 * 0.8},
      {"in a boss battle", 0, 14, 0, 1, 1, 12 * 0.8 * 0.67},
      {"rapid 9", 3, 9, 0, 0, 1, 5 * 0.8},
      {"rapid 10 is no window", 3, 10, 0, 0, 0, 0},
      {"rapid 27", 3, 27, 0, 0, 1, 5 * 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.magicType = c.magicType;
    o.shoot = 350;
    o.chargeShotTimer = c.timer;
    saveRecord.items[23] = c.item23;
    bossBattle = c.bossBattle;
    UpdateCompanion(companion);
    const std::vector<int> shots = SlotsOf(13);
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
    if (c.shots > 0) {
      EXPECT_NEAR(effectTable[shots[0]].strength, c.strength, 1e-9);
    }
  }
}

// A counter of -505 asks for a release. She fires the shots of the magic type, pays magic points,
// sets the regeneration delay, clears the stored power and puts the counter into its cooldown
// range. Type 3 releases effects of type 42 instead of 16.
TEST(Companion, ChargedReleaseByMagicTypeAndPower) {
  struct Case {
    const char* name;
    int magicType;
    int power;
    int type;
    int shots;
    double strength, size, speed;
    int visual;
    int shootAfter;
    double mpPaid;
    int regenDelay;
  };
  // Power 500 raises the price from 1250 to 2187 and lengthens the delay for every type, but what
  // it adds to the shots differs: type 0 gets stronger, larger and faster, type 1 goes from 3
  // shots to 7, type 3 doubles its count at lower speed, and type 5 only grows.
  const Case cases[] = {
      {"0", 0, 0, 16, 1, 40, 3.25, 21.5, 10, -2015, 1250, 87},
      {"0 powered", 0, 500, 16, 1, 65, 3.25 * 1.66, 21.5 * 1.66, 10, -2015, 2187, 130},
      {"1", 1, 0, 16, 3, 30, 0, 29.5, 49, -2030, 1250, 87},
      {"1 powered", 1, 500, 16, 7, 51, 0, 29.5, 49, -2030, 2187, 130},
      {"2", 2, 0, 16, 2, 34, 3.25, 19.5, 67, -2015, 1250, 187},
      {"2 powered", 2, 500, 16, 3, 74, 3.25, 19.5, 67, -2015, 2187, 280},
      {"3", 3, 0, 42, 4, 16, 3.0, 28, 9, -2015, 1250, 87},
      {"3 powered", 3, 500, 42, 8, 16, 3.0, 14.95, 9, -2015, 2187, 130},
      {"4", 4, 0, 16, 1, 14, 2.25, 50.5, 69, -2015, 1250, 87},
      {"4 powered", 4, 500, 16, 1, 16, 2.25, 50.5, 69, -2015, 2187, 130},
      {"5 at full health", 5, 0, 16, 1, 25, 2.5, 19.5, 100, -2015, 1250, 87},
      {"5 powered", 5, 500, 16, 1, 25, 3.75, 19.5, 100, -2015, 2187, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.magicType = c.magicType;
    o.shotPower = c.power;
    o.shoot = -505;
    // A nonzero start value proves that the release resets it.
    effectTable[companion].fvals[1] = 7;
    UpdateCompanion(companion);
    const std::vector<int> shots = SlotsOf(c.type);
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
    const EffectRecord& s = effectTable[shots[0]];
    EXPECT_DOUBLE_EQ(s.strength, c.strength);
    EXPECT_DOUBLE_EQ(s.size, c.size);
    EXPECT_NEAR(s.speed, c.speed, 1e-9);
    EXPECT_EQ(s.visual, c.visual);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.paramA, c.magicType);
    EXPECT_EQ(s.pattern, 1);
    // Effects of type 42 carry a fixed 3 in paramE, whatever the power; the others carry the power
    // itself.
    EXPECT_EQ(s.paramE, c.type == 42 ? 3 : c.power);
    // Type 1 starts its cooldown at -2030 and the others at -2015. Since the cooldown ends at
    // -2001, type 1 has further to go before she can shoot again.
    EXPECT_EQ(o.shoot, c.shootAfter);
    EXPECT_DOUBLE_EQ(o.mp, 5000 - c.mpPaid);
    EXPECT_EQ(o.mpRegenDelay, c.regenDelay);
    EXPECT_EQ(o.shotPower, 0);
    EXPECT_EQ(effectTable[companion].fvals[1], 0);
  }
  {
    SCOPED_TRACE("the wave shots of type 2 weave about her y");
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.magicType = 2;
    // Also a release: -500, -505 and -999 all fire, so the counter need not hit one exact value.
    o.shoot = -999;
    UpdateCompanion(companion);
    const std::vector<int> shots = SlotsOf(16);
    ASSERT_EQ(shots.size(), 2u);
    // paramC keeps the height the shots weave about, and the opposite signs in paramD send the
    // pair to opposite sides of it.
    EXPECT_EQ(effectTable[shots[0]].paramC, kHerY);
    EXPECT_EQ(effectTable[shots[0]].paramD, 1);
    EXPECT_EQ(effectTable[shots[1]].paramD, -1);
  }
  {
    SCOPED_TRACE("no magic points: it still fires and mp stays 0");
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    // An empty supply neither blocks the release nor goes negative.
    o.mp = 0;
    o.shoot = -500;
    UpdateCompanion(companion);
    EXPECT_EQ(SlotsOf(16).size(), 1u);
    EXPECT_EQ(o.mp, 0);
  }
  // A partial charge (-15) fires nothing; the cooldown ends at -2001.
  struct Counter {
    int before, after;
  };
  // -499 is just short of a release. -1500 and -2001 go back to 0, while -2000 and -2010 stay as
  // they are, so the update itself does not count the cooldown up. None of these values may fire
  // or cost magic points.
  for (const Counter& c : {Counter{-15, -15}, Counter{-499, -499}, Counter{-2001, 0}, Counter{-2010, -2010},
                           Counter{-1500, 0}, Counter{-2000, -2000}}) {
    SCOPED_TRACE(c.before);
    int companion = 0;
    EntityRecord& o = StartCompanionWorld(companion);
    o.shoot = c.before;
    UpdateCompanion(companion);
    EXPECT_EQ(o.shoot, c.after);
    EXPECT_TRUE(SlotsOf(16).empty());
    EXPECT_DOUBLE_EQ(o.mp, 5000);
  }
}

TEST(Companion, AwayDrainsTeleportHidesAndTheLockTakesTheFirstEnemyAhead) {
  int companion = 0;
  EntityRecord& o = StartCompanionWorld(companion);
  companionMode = 1;
  // With the camera at -100, world x 868 is screen x 768. One call takes 10 from the cast gauge
  // and 25 magic points, and it drops the running shot count.
  camX = -100;
  o.castGauge = 5;
  o.shoot = 40;
  UpdateCompanion(companion);
  EXPECT_DOUBLE_EQ(effectTable[companion].x, 868);
  EXPECT_DOUBLE_EQ(effectTable[companion].y, 640);
  EXPECT_EQ(o.castGauge, -5) << "no floor while she is away";
  EXPECT_DOUBLE_EQ(o.mp, 4975);
  EXPECT_EQ(o.shoot, 0);

  // Resetting the world brings her back from being away. The reference to the heroine stays
  // usable, because slot 0 of the table is refilled in place.
  StartCompanionWorld(companion);
  // During the teleport she is parked at x -40. At 171 she is put straight onto the heroine's x
  // instead of easing there.
  o.teleportTimer = 100;
  UpdateCompanion(companion);
  EXPECT_DOUBLE_EQ(effectTable[companion].x, -40);
  o.teleportTimer = 171;
  o.x = 900;
  UpdateCompanion(companion);
  EXPECT_DOUBLE_EQ(effectTable[companion].x, 900);

  StartCompanionWorld(companion);
  // Item 7 and a full charge let the lock look for an enemy. One stands behind the heroine and the
  // one ahead is friendly, so neither counts. Once the friendly flag is cleared the timer starts,
  // which shows the other conditions were already met.
  saveRecord.items[7] = 1;
  o.shoot = 350;
  EntityRecord& behind = PlaceActor(6, 1100, 0, 100);
  behind.x = 300;
  EntityRecord& ahead = PlaceActor(9, 1100, 0, 100);
  ahead.x = 1100;
  ahead.y = 310;
  ahead.friendly = 1;
  UpdateCompanion(companion);
  EXPECT_EQ(o.chargeShotTimer, 0) << "one behind her, one friendly";
  ahead.friendly = 0;
  UpdateCompanion(companion);
  EXPECT_EQ(o.chargeShotTimer, 1);
}

// The bomb of magic type 4 has two phases told apart by fvals[4]: 0 while it flies, and a running
// count once it blasts.
TEST(ChargedShot, StickyBombBlastBoxesAndTheBossShot) {
  struct Case {
    int power;
    int lastStep;
  };
  // The blast runs until its counter reaches 80; a powered one would run to
  // 180, but on even frames its life falls by 2 a step and runs out first.
  for (const Case& c : {Case{0, 25 + 78}, Case{500, 25 + 127}}) {
    SCOPED_TRACE(c.power);
    int companion = 0;
    StartCompanionWorld(companion);
    const int bomb = SpawnOwned(16, 0, 1, 400, 300);
    EffectRecord& e = effectTable[bomb];
    e.paramA = 4;
    e.paramE = c.power;
    e.speed = 50.5;
    int step = 0;
    // Runs the flight only. The step that stops the bomb leaves no trail piece, so 25 steps give
    // 24 pieces. The step limits keep a bomb that never changes phase from looping forever.
    while (e.fvals[4] == 0 && step < 100) {
      StepEffectOnce(bomb);
      ++step;
    }
    EXPECT_EQ(step, 25) << "it stops after 25 steps";
    // Read right after stopping, so this is the width the blast begins with: 50 plain, 85 powered.
    EXPECT_EQ(e.hitWidth, c.power ? 85 : 50);
    EXPECT_EQ(CountLive(19), 24) << "a trail piece each flying step";
    while (e.type == 16 && step < 400) {
      StepEffectOnce(bomb);
      ++step;
    }
    EXPECT_EQ(step, c.lastStep);
  }
  {
    SCOPED_TRACE("a blast scrolled out of its band ends at once");
    int companion = 0;
    StartCompanionWorld(companion);
    const int bomb = SpawnOwned(16, 0, 1, 400, 300);
    effectTable[bomb].paramA = 4;
    // A nonzero count puts the bomb straight into its blast, skipping the flight.
    effectTable[bomb].fvals[4] = 5;
    camX = -360;  // screen x 40
    StepEffectOnce(bomb);
    EXPECT_EQ(effectTable[bomb].type, 0);
  }
  struct BoxCase {
    const char* name;
    int owner, variant, paramE;
    int w, h;
  };
  // The powered box is 1.2 times the plain one, 45 x 55 to 54 x 66. The boss's is half of it,
  // truncated: 22.5 to 22 and 27.5 to 27. An owner in slot 4 or above gets side 2 here.
  for (const BoxCase& c : {BoxCase{"plain", 0, 1, 0, 45, 55}, BoxCase{"powered variant 0", 0, 0, 500, 54, 66},
                           BoxCase{"boss 1014's shot", 5, 0, 0, 22, 27}}) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    StartCompanionWorld(companion);
    // The entity must stand in slot 5 before the shot's step, since the boss case names that slot
    // as its owner.
    PlaceActor(5, 1014, 0, 100);
    const int shot = SpawnOwned(16, c.owner, c.owner >= 4 ? 2 : 1, 400, 300);
    effectTable[shot].paramA = c.variant;
    effectTable[shot].paramE = c.paramE;
    StepEffectOnce(shot);
    EXPECT_EQ(effectTable[shot].hitWidth, c.w);
    EXPECT_EQ(effectTable[shot].hitHeight, c.h);
  }
}

TEST(HomingShot, WithoutATargetSpeedsUpFromThirtyAndLeavesPuffs) {
  int companion = 0;
  EntityRecord& o = StartCompanionWorld(companion);
  o.x = 100;  // behind the shot: never aimed at
  const int shot = SpawnOwned(42, 0, 1, 400, 300);
  EffectRecord& e = effectTable[shot];
  e.speed = 28;
  e.strength = 16;
  e.visual = 9;
  StepEffectOnce(shot);
  EXPECT_EQ(e.fvals[2], 0) << "no enemy in front";
  EXPECT_EQ(e.hitWidth, -40);
  double before = e.speed;
  // Keeps the speed from before the latest step, so the check after the loop compares only the
  // last slowing step, the one that brings the counter to 29.
  while (e.fvals[7] < 29) {
    before = e.speed;
    StepEffectOnce(shot);
  }
  EXPECT_LT(e.speed, before) << "slowing before 30";
  EXPECT_DOUBLE_EQ(e.strength, 10);
  EXPECT_EQ(e.hitWidth, 20);
  EXPECT_DOUBLE_EQ(e.angle, 0) << "no target, no turn";
  before = e.speed;
  StepEffectOnce(shot);
  EXPECT_NEAR(e.speed, before + 0.71, 1e-9);
  // The first step leaves the counter at 0 and each later one adds 1, so 31 steps have run by now
  // and 30 of them left a puff.
  ASSERT_EQ(CountLive(EFFECT_PATTERN, 128), 30) << "a puff from its second step on";
  // A puff of paramD 0 fades by 22 a step: 12 steps.
  const int puff = SlotsOf(EFFECT_PATTERN)[0];
  // Eleven steps take off 242, which still leaves some life; the twelfth brings the total to 264
  // and ends the puff.
  for (int k = 0; k < 11; ++k) StepEffectOnce(puff);
  EXPECT_EQ(effectTable[puff].type, EFFECT_PATTERN);
  EXPECT_EQ(effectTable[puff].side, 0);
  StepEffectOnce(puff);
  EXPECT_EQ(effectTable[puff].type, 0);
}

TEST(MoneyDrop, SpiralsToHerAndIsTakenFromItsSecondStep) {
  struct Case {
    const char* name;
    double fvals7;
    bool aimed;
    double change;
  };
  // The change in speed depends on whether the drop points at its goal and on how long it has
  // flown. Early on it gains less when aimed and loses more when not, which makes the path curl
  // before it closes in.
  const Case cases[] = {
      {"early, aimed", 5, true, 0.2},
      {"early, not aimed", 5, false, -0.688},
      {"late, aimed", 40, true, 0.65},
      {"late, not aimed", 40, false, -0.238},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int companion = 0;
    StartCompanionWorld(companion);
    // Slot 97 is the point the drop homes on. It stands level with the drop to the right, so the
    // wanted heading is 0: starting at 6, a turn of 3 or 5 leaves 3 or 1, still aimed, while 90
    // stays far off.
    EntityRecord& stand = entityTable[97];
    stand.x = 900;
    stand.y = 300;
    const int drop = SpawnOwned(66, -1, 0, 400, 300);
    EffectRecord& e = effectTable[drop];
    // The first step sets the age to 90, as the pickup cases below check. Setting it by hand makes
    // this step act as a later one.
    e.age = 90;
    e.fvals[7] = c.fvals7;
    e.speed = 10;
    e.angle = c.aimed ? 6 : 90;  // a turn of 3 or 5 toward it keeps it aimed
    StepEffectOnce(drop);
    EXPECT_NEAR(e.speed, 10 + c.change, 1e-9);
  }
  struct Pickup {
    int paramC;
    int sparkles;
    int trail;
  };
  // A drop with paramC 1 leaves no trail and gives 2 sparkles when taken, against 8 for a plain
  // one.
  for (const Pickup& c : {Pickup{0, 8, 1}, Pickup{1, 2, 0}}) {
    SCOPED_TRACE(c.paramC);
    int companion = 0;
    StartCompanionWorld(companion);
    const int drop = SpawnOwned(66, -1, 0, 200, 200);
    EffectRecord& e = effectTable[drop];
    e.size = 2.0;
    e.speed = 6;
    e.paramC = c.paramC;
    e.visual = 99;
    StepEffectOnce(drop);
    EXPECT_GE(e.speed, 2);
    EXPECT_EQ(e.age, 90);
    EXPECT_EQ(CountLive(EFFECT_PATTERN, 138), c.trail);
    // Collected at the drop's own truncated position, so reach plays no part and only readiness is
    // tested. Being taken shows as life 0, not as a freed slot.
    CollectMoneyDrops(TruncToInt(e.x), TruncToInt(e.y));
    EXPECT_EQ(e.life, 0) << "collectable after its first step";
    EXPECT_EQ(CountLive(EFFECT_PATTERN, 139), c.sparkles);
  }
  int companion = 0;
  StartCompanionWorld(companion);
  const int drop = SpawnOwned(66, -1, 0, -5000, 300);
  EffectRecord& e = effectTable[drop];
  e.age = 90;
  // Two steps short of the limit: the first brings the count to 359 and the drop survives, the
  // second to 360. It ends there because x -5000 is off screen.
  e.fvals[7] = 358;
  StepEffectOnce(drop);
  EXPECT_EQ(e.type, 66) << "359 steps";
  StepEffectOnce(drop);
  EXPECT_EQ(e.type, 0) << "off screen at 360";
}

TEST(FollowingIcons, NoticeRisesMarkersHoldAndBadSlotsStayPut) {
  int companion = 0;
  EntityRecord& o = StartCompanionWorld(companion);
  o.x = 500;
  o.y = 400;
  const int notice = SpawnOwned(41, 0, 0, 0, 0);
  EffectRecord& n = effectTable[notice];
  n.paramA = 0;
  n.pattern = 0;
  n.life = 1;
  std::vector<int> offsets;
  // The offset is recorded after each step. It moves 6 a step, giving -78 after 13 steps and -84
  // after 14, and the last two steps must leave it there.
  for (int k = 0; k < 16; ++k) {
    StepEffectOnce(notice);
    offsets.push_back(n.paramD);
  }
  EXPECT_EQ(offsets[13], -84) << "14 rises";
  EXPECT_EQ(offsets[12], -78);
  EXPECT_EQ(offsets[15], -84);
  EXPECT_DOUBLE_EQ(n.x, 500);
  EXPECT_EQ(n.life, 255);

  struct Follower {
    const char* name;
    int type, paramA, pattern;
    double x, y;
  };
  // paramA chooses the table, 0 for entities and 1 for effects, and pattern is the slot in it. A
  // slot outside the table must leave the icon at (77, 88). Slot 2999 is valid but its record is
  // blank, so the icon goes to (0, 0) plus its offset.
  const Follower followers[] = {
      {"held marker on the heroine", 71, 0, 0, 500 + 3, 400 + 4},
      {"held marker on slot 500 stays", 71, 0, 500, 77, 88},
      {"held marker on slot -1 stays", 71, 0, -1, 77, 88},
      {"icon on entity 99 stays", 20, 0, 99, 77, 88},
      {"icon on effect 3000 stays", 20, 1, 3000, 77, 88},
      {"icon on effect 2999 sits at the origin", 20, 1, 2999, 3, 4},
      {"icon on the companion", 20, 1, -1, kHerX + 3, kHerY + 4},
  };
  for (const Follower& f : followers) {
    SCOPED_TRACE(f.name);
    const int slot = SpawnOwned(f.type, -1, 0, 77, 88);
    EffectRecord& e = effectTable[slot];
    e.paramA = f.paramA;
    // The companion's slot is known only at run time, so -1 stands for it in the rows that follow
    // an effect. For the marker, -1 is passed on as a real bad slot.
    e.pattern = f.pattern < 0 && f.paramA == 1 ? companion : f.pattern;
    e.paramC = 3;
    // The two types keep their offset in different fields: type 71 in paramD and paramE, type 20
    // in paramC and paramD. Both come out as 3 across and 4 down.
    e.paramD = f.type == 71 ? 3 : 4;
    e.paramE = f.type == 71 ? 4 : -999;
    StepEffectOnce(slot);
    EXPECT_DOUBLE_EQ(e.x, f.x);
    EXPECT_DOUBLE_EQ(e.y, f.y);
    effectTable[slot].type = 0;
    // Freed by hand, so the slot index is told about this one slot before the next follower is
    // spawned.
    NoteEffectFreed(slot);
  }
}

TEST(CompanionStep, CollectsMovesSlot97AndRunsAfterARoomChange) {
  int companion = 0;
  EntityRecord& o = StartCompanionWorld(companion);
  o.x = 1000;
  frame = 50;
  // Dated at frame 50, she would be ahead of the clock after the counter restarts at 0. Rewinding
  // the spawn frames before the update lets her run in frame 1 of the new room.
  effectTable[companion].spawnFrame = 50;
  ResetRoomState();
  EXPECT_EQ(effectTable[companion].type, EFFECT_COMPANION) << "she comes along";
  // The new room settles: the frame counter restarts.
  frame = 0;
  RewindEffectSpawnFrames();
  frame = 1;
  // The full update runs here rather than a single step. She heads from 600 toward the heroine at
  // 1000, yet slot 97 still reads 600, because it is set before she moves; whatever homes on it
  // sees her position from the start of the step.
  UpdateEffects();
  const EffectRecord& c = effectTable[companion];
  EXPECT_GT(c.x, kHerX) << "she moves in the new room's first frame";
  EXPECT_DOUBLE_EQ(entityTable[97].x, kHerX) << "slot 97 stands where she was at the step's start";
  ClearType(12);
}

}  // namespace
