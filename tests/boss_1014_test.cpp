// Boss 1014 traced step by step on the real tables of a tile world: each step
// runs the behaviour through the dispatch and then the motion stage of the
// generic entity step (which carries the glides), one step per frame. What a
// step spawns is collected with the clock the step found and cleared, so the
// long barrages never fill the effect table; the bullets' own steps are
// tested in boss_1014_bullets_test.cpp. Sounds are held by their cooldowns,
// so that only the boss's own draws are made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

constexpr int kSlot = 10;
constexpr int kCamX = -200;
constexpr int kCamY = -100;
// The invisible hit box a harmful beam places on its pieces.
constexpr int kBeamHitBox = -97;

// The boss of the form in the action at (600, 300) facing right, full
// health; the heroine at (900, 300); the camera at (-200, -100).
EntityRecord& PlaceBoss(int id, int mode, int time, int d, int id2 = 0) {
  StartEffectWorld();
  ClearRandomIntQueue();
  for (int& cooldown : soundCooldowns) cooldown = 1 << 30;
  saveRecord.difficulty = d;
  saveRecord.town = 0;
  camX = kCamX;
  camY = kCamY;
  cutInTimer = 0;
  entityTable[HEROINE_SLOT].x = 900;
  entityTable[HEROINE_SLOT].y = 300;
  EntityRecord& e = PlaceActor(kSlot, 1014, id, time);
  e.id2 = id2;
  e.mode = mode;
  e.boss = 2;
  return e;
}

// One spawn, with what the boss's step found.
struct Made {
  int time;    // the clock the step found
  int frame;   // the frame of the step
  int step;    // steps since the run began, 0 for the first
  const EffectRecord& e;
};
using Watch = std::function<void(const Made&)>;

// One step: the behaviour, the motion of the generic step, the next frame.
// Every effect spawned is shown to the watch and cleared.
void Step(int step, const Watch& watch) {
  EntityRecord& boss = entityTable[kSlot];
  const int time = boss.time;
  RunBehaviourStep(kSlot);
  cutInTimer = 0;  // a portrait cut-in holds the world only while it shows
  StepEntityMotion(kSlot);
  for (int i = 0; i < EFFECT_SLOTS; ++i) {
    if (effectTable[i].type == 0) continue;
    if (watch) watch(Made{time, frame, step, effectTable[i]});
    effectTable[i] = EffectRecord{};
    NoteEffectFreed(i);
  }
  frame += 1;
}

// Steps while the boss stays in its action (at most limit steps); the clock
// of the step that left it, or -1.
int RunAction(int limit, const Watch& watch = nullptr) {
  EntityRecord& boss = entityTable[kSlot];
  const int action = boss.mode;
  for (int n = 0; n < limit; ++n) {
    const int time = boss.time;
    Step(n, watch);
    if (boss.mode != action) return time;
  }
  return -1;
}

bool IsBullet(const Made& m, int pattern) { return m.e.type == EFFECT_PATTERN && m.e.pattern == pattern; }

// ---- every step, the entrance and the hover ----

TEST(Boss1014Frame, SetUpChargeAndCastFlash) {
  {
    SCOPED_TRACE("the set-up: unit 2, its boxes, floating, super armour while gliding");
    EntityRecord& e = PlaceBoss(0, 1, 150, 0);
    e.ySpeed = 4;
    e.moveMode = 3;
    e.aiValues[3] = e.x;
    e.aiValues[4] = e.y;
    Step(0, nullptr);
    EXPECT_DOUBLE_EQ(sizeUnit, 2.0);
    EXPECT_EQ(e.hitWidth, 12);
    EXPECT_EQ(e.hitHeight, 14);
    EXPECT_EQ(e.boss, 2);
    EXPECT_EQ(e.hurtInvincibility, 180);
    EXPECT_DOUBLE_EQ(e.timeScale, 0.9);
    EXPECT_DOUBLE_EQ(e.gravity, 0);
    EXPECT_DOUBLE_EQ(e.ySpeed, 0);
    EXPECT_EQ(e.super, -1);
  }
  {
    SCOPED_TRACE("event 5: form 5 marks the gathering point and the glide stops");
    EntityRecord& e = PlaceBoss(5, 1, 150, 0);
    e.cannotDie = 1;
    e.moveMode = 3;
    eventId = 5;
    Step(0, nullptr);
    eventId = 0;
    EXPECT_DOUBLE_EQ(targetPoint.x, 600);
    EXPECT_DOUBLE_EQ(targetPoint.y, 300);
    EXPECT_EQ(e.cannotDie, 0);
    EXPECT_EQ(e.moveMode, 0);
    EXPECT_EQ(e.super, 0);
  }
  struct Charge {
    const char* name;
    int shoot, frame;
    int after, glows;
  };
  const Charge charges[] = {
      {"idle", 0, 7, 0, 0},
      {"building, off the 4th frame", 300, 7, 301, 0},
      {"building, on a 4th frame", 300, 8, 302, 0},
      {"saturated: clamped before the +1", 500, 7, 501, 0},
      {"saturated again", 501, 7, 501, 0},
      {"glowing on a 15th frame", 400, 15, 401, 1},
      {"reaching 370 in the step: glowing", 369, 15, 370, 1},
      {"not glowing below 370", 368, 15, 369, 0},
      {"spent", -55, 15, -55, 0},
  };
  for (const Charge& c : charges) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(0, 1, 150, 0);
    e.shoot = c.shoot;
    frame = c.frame;
    std::vector<EffectRecord> glows;
    Step(0, [&](const Made& m) {
      if (m.e.type == 71) glows.push_back(m.e);
    });
    EXPECT_EQ(e.shoot, c.after);
    ASSERT_EQ(static_cast<int>(glows.size()), c.glows);
    for (const EffectRecord& g : glows) {
      EXPECT_EQ(g.owner, kSlot);
      EXPECT_EQ(g.pattern, kSlot);
      EXPECT_EQ(g.paramA, 1);
      EXPECT_EQ(g.visual, 57);
    }
  }
  struct Flash {
    const char* name;
    int atkF, aFrame, event, flashes;
  };
  const Flash flashes[] = {
      {"casting at 36", 501, 36, 0, 1},
      {"casting at 27", 501, 27, 0, 0},
      {"casting at 0", 501, 0, 0, 0},
      {"shooting pose", 701, 36, 0, 0},
      {"during an event", 501, 36, 3, 0},
  };
  for (const Flash& f : flashes) {
    SCOPED_TRACE(f.name);
    EntityRecord& e = PlaceBoss(0, 4, 560, 0);
    e.atkF = f.atkF;
    e.aFrame = f.aFrame;
    eventId = f.event;
    frame = 7;
    int made = 0;
    Step(0, [&](const Made& m) {
      if (m.e.type == 22 && m.e.visual == 23 && m.e.x == 600 && m.e.y == 300) ++made;
    });
    eventId = 0;
    EXPECT_EQ(made, f.flashes);
  }
}

TEST(Boss1014Frame, HubCopyStaysIdleWithItsSparkles) {
  EntityRecord& e = PlaceBoss(0, 0, 1, 0);
  e.friendly = 1;
  saveRecord.town = 1;
  frame = 12;
  std::map<int, int> types;
  for (int n = 0; n < 400; ++n) {
    Step(n, [&](const Made& m) { types[m.e.type] += 1; });
  }
  EXPECT_EQ(e.mode, 0);
  EXPECT_EQ(e.time, 401);
  EXPECT_DOUBLE_EQ(e.y, 300);
  EXPECT_EQ(e.bodyTop, 108);
  EXPECT_EQ(e.bodyBottom, 108);
  EXPECT_EQ(e.shoot, 0);
  EXPECT_DOUBLE_EQ(e.aiValues[5], 0) << "the trail flag is never set: it sparkles by being friendly";
  EXPECT_EQ(types.size(), 1u);
  EXPECT_EQ(types[12], 2 * 67) << "two sparkles on each 6th frame of 12..411";
}

TEST(Boss1014Hover, DriftAndChargeChecks) {
  struct Drift {
    const char* name;
    double heroineX, before, after;
  };
  const Drift drifts[] = {
      {"heroine on the right: clamped to 20, then eased", 900, 19.9, 20 * 0.975},
      {"heroine on the left", 300, -19.5, -20 * 0.975},
      {"level with her", 600, 4, 4 * 0.975},
  };
  for (const Drift& d : drifts) {
    SCOPED_TRACE(d.name);
    EntityRecord& e = PlaceBoss(0, 1, 150, 0);
    entityTable[HEROINE_SLOT].x = d.heroineX;
    e.aiValues[14] = d.before;
    Step(0, nullptr);
    EXPECT_DOUBLE_EQ(e.aiValues[14], d.after);
  }
  // The 1st, 4th, 6th, 9th and 11th check below 0.9 start a charge.
  for (int check = 1; check <= 12; ++check) {
    SCOPED_TRACE(check);
    EntityRecord& e = PlaceBoss(0, 1, 190, 0);
    e.hp = 89;
    e.aiValues[16] = check - 1;
    Step(0, nullptr);
    const bool starts = check == 1 || check == 4 || check == 6 || check == 9 || check == 11;
    EXPECT_EQ(e.shoot, starts ? 300 : 0);
  }
  {
    SCOPED_TRACE("above 0.9 no check is made");
    EntityRecord& e = PlaceBoss(0, 1, 190, 0);
    e.hp = 90;
    Step(0, nullptr);
    EXPECT_DOUBLE_EQ(e.aiValues[16], 0);
    EXPECT_EQ(e.shoot, 0);
  }
}

TEST(Boss1014Hover, ChoiceOfTheNextAction) {
  struct Choice {
    const char* name;
    int hp, shoot, d;
    double choicesBelow08, choicesBelow0575;
    int action;
  };
  const Choice choices[] = {
      {"healthy: the fan", 95, 0, 5, 0, 0, 2},
      {"charged: the charged shot", 95, 320, 0, 0, 0, 3},
      {"first choice below 0.8: the shell rain over the charge", 79, 320, 0, 0, 0, 4},
      {"second choice below 0.8", 79, 0, 0, 1, 0, 2},
      {"fifth choice below 0.8", 79, 0, 0, 4, 0, 4},
      {"first choice below 0.575: the laser fan over the shell rain", 57, 0, 0, 0, 0, 5},
      {"third below 0.575: the barrage", 57, 0, 0, 1, 2, 55},
      {"eighth below 0.575: the laser fan", 57, 0, 0, 1, 7, 5},
      {"difficulty 5, fifth below 0.575: the laser fan", 57, 0, 5, 1, 4, 5},
      {"difficulty 5, eighth below 0.575: the barrage over the laser fan", 57, 0, 5, 1, 7, 55},
      {"difficulty 4, fifth below 0.575: the fan", 57, 0, 4, 1, 4, 2},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    EntityRecord& e = PlaceBoss(0, 1, 240, c.d);
    e.hp = c.hp;
    e.shoot = c.shoot;
    e.aiValues[17] = c.choicesBelow08;
    e.aiValues[13] = c.choicesBelow0575;
    e.atkF = 701;
    Step(0, nullptr);
    EXPECT_EQ(e.mode, c.action);
    EXPECT_EQ(e.time, 101);
    EXPECT_EQ(e.atkF, 0);
    EXPECT_DOUBLE_EQ(e.aiValues[17], c.choicesBelow08 + (c.hp < 80 ? 1 : 0));
    EXPECT_DOUBLE_EQ(e.aiValues[13], c.choicesBelow0575 + (c.hp < 57.5 ? 1 : 0));
  }
}

// ---- the laser fan in detail ----

// What one fire step made: the right emitter's rays straight down and up (at
// x 642.24), the side shots of the one going down, how many rays in all.
struct Fire {
  int down = 0, up = 0;
  std::vector<int> sideAt;          // point index of each side shot
  std::vector<double> sideHeading;  // and its heading
  std::set<std::pair<bool, int>> rays;
};

Fire FireOnce(int time, int d, int id, double repetitionsDone) {
  EntityRecord& e = PlaceBoss(id, 5, time, d);
  e.aiValues[14] = repetitionsDone;
  e.aiValues[7] = 90;  // the right emitter's first ray points straight down
  e.cutInCount = 1;
  frame = 1;
  Fire fire;
  Step(0, [&](const Made& m) {
    const bool onRightEmitter = std::fabs(m.e.x - 642.24) < 1e-6;
    if (IsBullet(m, 543345)) {
      const bool atAnEmitter = onRightEmitter || std::fabs(m.e.x - 557.76) < 1e-6;
      if (atAnEmitter && m.e.y == 300) fire.rays.insert({onRightEmitter, TruncToInt(m.e.angle)});
      EXPECT_EQ(m.e.life, std::clamp(20 * time - 8620, 1, 255));
      EXPECT_EQ(m.e.paramD, time == 531 ? 45 : 0);
      EXPECT_EQ(m.e.strength, 12);
      if (onRightEmitter && m.e.angle == 90) ++fire.down;
      if (onRightEmitter && m.e.angle == 270) ++fire.up;
    }
    if (IsBullet(m, 543344) && onRightEmitter && (m.e.y > 300 || m.e.angle == 0)) {
      fire.sideAt.push_back(static_cast<int>(std::lround((m.e.y - 300) / 14)));
      fire.sideHeading.push_back(m.e.angle);
    }
  });
  return fire;
}

TEST(Boss1014LaserFan, RaysAlphaAndSideShots) {
  {
    SCOPED_TRACE("first fire step: alpha 20, twelve rays, the upward one ends above the view");
    const Fire fire = FireOnce(432, 0, 0, 0);
    EXPECT_EQ(fire.rays.size(), 12u);
    // Down from y 300 all 63 points; up, the point at 62 (below the view's
    // top less 32, 68) is the last, with its segment: 18 points.
    EXPECT_EQ(fire.down, 63);
    EXPECT_EQ(fire.up, 18);
    EXPECT_TRUE(fire.sideAt.empty());
  }
  struct Sides {
    const char* name;
    int d, id;
    double done;  // repetitions done (4 at difficulty 0 and 1: 3 is the last)
    int interval;
  };
  const Sides sides[] = {
      {"last repetition, difficulty 0", 0, 0, 3, 13},
      {"last repetition, difficulty 5", 5, 0, 5, 10},
      {"form 5, not the last: the longer interval", 3, 5, 0, 20},
      {"form 5, the last", 3, 5, 4, 12},
      {"form 0, not the last: none", 4, 0, 2, 0},
  };
  for (const Sides& s : sides) {
    SCOPED_TRACE(s.name);
    const Fire fire = FireOnce(531, s.d, s.id, s.done);
    ASSERT_EQ(fire.down, 63);
    std::vector<int> at;
    std::vector<double> headings;
    for (int j = 0; s.interval > 0 && j < 63; j += s.interval) {
      at.push_back(j);
      headings.push_back(j % (2 * s.interval) == 0 ? 0 : 180);
    }
    EXPECT_EQ(fire.sideAt, at);
    EXPECT_EQ(fire.sideHeading, headings);
  }
  {
    SCOPED_TRACE("a ray that starts in a wall keeps its first segment");
    EntityRecord& e = PlaceBoss(0, 5, 450, 0);
    e.aiValues[7] = 90;
    e.cutInCount = 1;
    const int column = TruncToInt(e.x + 42.24) / 64;
    SetShape(column, 300 / 64, SHAPE_SOLID);
    int inWall = 0;
    Step(0, [&](const Made& m) {
      if (IsBullet(m, 543345) && m.e.x > 600 && m.e.angle == 90) ++inWall;
    });
    EXPECT_EQ(inWall, 1);
  }
}

TEST(Boss1014LaserFan, EndlessFanTurnsFromItsNinetyFourthRepetition) {
  EntityRecord& e = PlaceBoss(0, 5, 329, 2, 1);
  e.cutInCount = 1;
  e.aiValues[14] = 93;
  e.aiValues[7] = 100;
  QueueRandomIntResult(30);  // the turn of the fan at 330
  frame = 1;                 // no sparkle draw before it
  // The 94th repetition (93 done) still runs the faster clock.
  int steps = 0;
  for (; e.time != 542 && steps < 400; ++steps) Step(steps, nullptr);
  EXPECT_LT(steps, 120);
  EXPECT_DOUBLE_EQ(e.aiValues[7], 130);
  Step(steps, nullptr);
  EXPECT_DOUBLE_EQ(e.aiValues[14], 94);
  EXPECT_EQ(e.time, 330) << "999 repetitions: back to 329";
  // The 95th: 101 aim steps, 100 fire steps, turning by -0.4 per fire step.
  int aim = 0, fire = 0;
  const double heading = e.aiValues[7];
  double firstTurn = 0;
  for (int n = 0; n < 300; ++n) {
    const int time = e.time;
    if (time > 330 && time <= 431) ++aim;
    if (time > 431 && time <= 531) ++fire;
    Step(n, nullptr);
    if (time == 330) firstTurn = e.aiValues[7] - heading;
    if (time == 542) break;
  }
  EXPECT_EQ(aim, 101);
  EXPECT_EQ(fire, 100);
  EXPECT_GE(firstTurn, 20);
  EXPECT_LE(firstTurn, 45);
  EXPECT_NEAR(e.aiValues[7], heading + firstTurn - 40, 1e-9);
  EXPECT_EQ(e.mode, 5);
  EXPECT_DOUBLE_EQ(e.aiValues[14], 95);
}

// ---- the whole action graph at each difficulty ----

// The difficulty and id2 (1: the endless laser fan).
class Boss1014AtEachDifficulty : public ::testing::TestWithParam<std::tuple<int, int>> {};

constexpr int kFanShots[6] = {3, 3, 3, 4, 5, 6};
constexpr int kShells[6] = {6, 6, 7, 9, 11, 14};
constexpr int kRepetitions[6] = {4, 4, 5, 5, 6, 6};
constexpr int kRingHeadings[6] = {7, 7, 9, 11, 12, 14};
constexpr int kSpiralArms[6] = {3, 3, 4, 5, 6, 6};
constexpr int kVolleyBursts[2][6] = {{2, 2, 4, 4, 5, 5}, {4, 4, 7, 7, 9, 9}};

// Entrance, then hover and the fan with full health.
void EnterAndFan(int id, int d) {
  EntityRecord& e = entityTable[kSlot];
  EXPECT_EQ(RunAction(100), 160);
  EXPECT_EQ(e.mode, 1);
  EXPECT_DOUBLE_EQ(e.aiValues[1], id == 5 ? 528 - kCamY : 300 + 36.75) << "home height";
  EXPECT_DOUBLE_EQ(e.aiValues[5], 1.0) << "sparkles on";
  EXPECT_EQ(RunAction(200), 240);
  ASSERT_EQ(e.mode, 2);
  std::vector<int> shotTimes;
  int flashes = 0;
  EXPECT_EQ(RunAction(200, [&](const Made& m) {
              if (m.e.type == 13) {
                shotTimes.push_back(m.time);
                EXPECT_DOUBLE_EQ(m.e.speed, 17.5);
                EXPECT_TRUE(m.e.angle == 0 || m.e.angle == 180) << "level, ahead";
                EXPECT_EQ(m.e.side, 2);
              }
              if (m.e.type == 22 && m.time == 101) ++flashes;
            }),
            243);
  std::vector<int> expected;
  for (int k = 0; k < kFanShots[d] + (id == 5 ? 3 : 0); ++k) expected.push_back(102 + 7 * k);
  EXPECT_EQ(shotTimes, expected);
  EXPECT_EQ(flashes, 1);
}

// Below 0.9 the first check charges; the charged shot follows the hover.
void ChargeAndShoot(int id, int d) {
  EntityRecord& e = entityTable[kSlot];
  e.hp = 85;
  ASSERT_EQ(e.mode, 1);
  EXPECT_EQ(RunAction(200), 240);
  ASSERT_EQ(e.mode, 3);
  std::vector<int> shots;
  int glows = 0;
  EXPECT_EQ(RunAction(200, [&](const Made& m) {
              if (m.e.type == 71) ++glows;
              if (m.e.type != 16) return;
              shots.push_back(m.time);
              EXPECT_DOUBLE_EQ(m.e.speed, 15.5 + 1.5 * d);
              EXPECT_EQ(m.e.pattern, 1);
              EXPECT_EQ(m.e.strength, 21);
            }),
            190);
  const std::vector<int> expected = id > 4 ? std::vector<int>{140, 160, 180} : std::vector<int>{140};
  EXPECT_EQ(shots, expected);
  EXPECT_GT(glows, 0) << "the charge passed 369 before the shot";
  EXPECT_EQ(e.shoot, -55);
}

void ShellRain(int id, int d) {
  EntityRecord& e = entityTable[kSlot];
  e.hp = 75;
  EXPECT_EQ(RunAction(200), 240);
  ASSERT_EQ(e.mode, 4);
  std::map<int, int> shellsAt;  // found clock -> shells
  std::vector<int> drifts;
  int rings = 0;
  const int end = RunAction(700, [&](const Made& m) {
    if (IsBullet(m, -5571)) ++rings;
    if (!IsBullet(m, 73737)) return;
    if (++shellsAt[m.time] == 1) drifts.push_back(m.e.paramC);
    EXPECT_DOUBLE_EQ(m.e.angle, 270);
  });
  EXPECT_EQ(end, 670);
  ASSERT_EQ(static_cast<int>(shellsAt.size()), kShells[d]);
  EXPECT_EQ(shellsAt.begin()->first, 376);
  EXPECT_EQ(shellsAt.rbegin()->first, 376 + 8 * (kShells[d] - 1));
  for (const auto& [time, n] : shellsAt) EXPECT_EQ(n, id == 5 ? 2 : 1) << time;
  EXPECT_EQ(rings, id == 5 ? 12 * kShells[d] : 0);
  if (d <= 1) {
    std::vector<int> expected = {-10, -3, 3, 10, 17, 24};
    if (drifts.front() > 0) {
      for (int& v : expected) v = -v;
    }
    EXPECT_EQ(drifts, expected);
  }
  EXPECT_EQ(e.noTerrain, 0);
  EXPECT_EQ(e.moveMode, 0);
}

void LaserFan(int id, int d, int id2) {
  EntityRecord& e = entityTable[kSlot];
  e.hp = 50;
  EXPECT_EQ(RunAction(200), 240);
  ASSERT_EQ(e.mode, 5);
  // Steps are told apart by their frame: with id2 1 the fan runs in two spans.
  std::set<int> sideSteps, lastFireSteps;
  std::map<int, int> firstAlpha;              // per repetition: the alpha of its first fire step
  std::map<int, std::set<int>> fireStepsOf;  // per repetition: its fire steps
  int beamHitBoxes = 0;
  const Watch watch = [&](const Made& m) {
    if (IsBullet(m, kBeamHitBox)) ++beamHitBoxes;
    if (IsBullet(m, 543344)) sideSteps.insert(m.frame);
    if (!IsBullet(m, 543345)) return;
    const int repetition = TruncToInt(e.aiValues[14]);
    firstAlpha.emplace(repetition, m.e.life);
    fireStepsOf[repetition].insert(m.frame);
    if (m.e.paramD == 45) {
      lastFireSteps.insert(m.frame);
      EXPECT_EQ(m.time, 531);
    }
  };
  int repetitions = kRepetitions[d];
  if (id2 == 1) {
    // Past the usual count the endless fan goes on; then on to its last. (The
    // first step clears the count, the hover's drift until then.)
    for (int n = 0; n < 3000 && (n == 0 || e.aiValues[14] < kRepetitions[d]); ++n) Step(n, watch);
    EXPECT_EQ(e.mode, 5);
    EXPECT_EQ(e.time, 330) << "999 repetitions: back to the cast";
    e.aiValues[14] = 998;
    repetitions += 1;
  }
  const int end = RunAction(3000, watch);
  EXPECT_EQ(end, 800);
  EXPECT_DOUBLE_EQ(e.aiValues[14], id2 == 1 ? 999 : kRepetitions[d]);
  ASSERT_EQ(static_cast<int>(firstAlpha.size()), repetitions);
  for (const auto& [rep, alpha] : firstAlpha) {
    EXPECT_GE(alpha, 20) << rep;
    EXPECT_LE(alpha, 60) << rep;
  }
  if (id2 == 1) {
    EXPECT_EQ(fireStepsOf[998].size(), 100u) << "from 94 repetitions on the clock keeps its pace";
  }
  EXPECT_EQ(static_cast<int>(lastFireSteps.size()), repetitions);
  EXPECT_EQ(static_cast<int>(sideSteps.size()), id > 4 ? repetitions : 1);
  EXPECT_EQ(sideSteps.count(*lastFireSteps.rbegin()), 1u);
  EXPECT_EQ(beamHitBoxes, 0) << "the telegraphs are harmless";
  EXPECT_EQ(e.cutInCount, 1) << "one cut-in, at the first cast";
  EXPECT_EQ(e.noTerrain, 0);
}

void Barrage(int id, int d) {
  EntityRecord& e = entityTable[kSlot];
  e.aiValues[13] = 2;  // the third choice below 0.575
  EXPECT_EQ(RunAction(200), 240);
  ASSERT_EQ(e.mode, 55);
  int held = 0;
  double lowestSpiralClock = 1e9, highestSpiralClock = 0, glideY = 0;
  int spiralSteps = 0, spirals = 0, mirrored = 0, aimed = 0;
  std::map<int, std::set<int>> burstsOfVolley;  // volley -> steps
  std::map<int, int> ringsAt;                   // step -> bullets
  double glidedX = 0, glidedY = 0;  // where the glide out left it by 839
  int facingWhileCasting = -1;
  const int spiralsPerStep = kSpiralArms[d] * (id > 4 ? 2 : 1);
  std::map<int, int> spiralsAt;
  std::map<int, double> clockAt;
  std::map<int, int> frameAt;
  Watch watch = [&](const Made& m) {
    if (IsBullet(m, 9945499)) {
      spiralsAt[m.step] += 1;
      frameAt[m.step] = m.frame;
      if (m.e.strength == 22) ++mirrored;
    }
    if (IsBullet(m, 994499)) burstsOfVolley[m.e.paramD].insert(m.step);
    if (IsBullet(m, 9944999)) ringsAt[m.step] += 1;
    if (IsBullet(m, -5572)) ++aimed;
  };
  int end = -1;
  for (int n = 0; n < 3000; ++n) {
    const int time = e.time;
    Step(n, watch);
    if (e.aiValues[19] > 90 && e.aiValues[19] <= 1250 && time > 330 && time <= 431) ++held;
    clockAt[n] = e.aiValues[19];
    if (TruncToInt(e.aiValues[19]) == 841) glideY = e.aiValues[4];
    if (TruncToInt(e.aiValues[19]) == 839) {
      glidedX = e.x;
      glidedY = e.y;
      facingWhileCasting = e.facing;
    }
    if (e.mode != 55) {
      end = time;
      break;
    }
  }
  EXPECT_EQ(end, 788);
  EXPECT_EQ(held, 1160);
  EXPECT_NEAR(glidedX, 640 - kCamX, 2.5) << "the screen's top centre";
  EXPECT_NEAR(glidedY, 128 - kCamY, 2.5);
  EXPECT_DOUBLE_EQ(glideY, 128 - kCamY + 51.2);
  EXPECT_EQ(facingWhileCasting, 0) << "faces left while casting";
  for (const auto& [step, n] : spiralsAt) {
    ++spiralSteps;
    spirals += n;
    lowestSpiralClock = std::min(lowestSpiralClock, clockAt[step]);
    highestSpiralClock = std::max(highestSpiralClock, clockAt[step]);
    EXPECT_EQ(n, spiralsPerStep);
    EXPECT_EQ(frameAt[step] % 2, 0);
  }
  EXPECT_GE(lowestSpiralClock, 271);
  EXPECT_LE(highestSpiralClock, 719);
  EXPECT_NEAR(spiralSteps, 449 / 2, 1);
  EXPECT_EQ(mirrored, id > 4 ? spirals / 2 : 0);
  ASSERT_EQ(burstsOfVolley.size(), 13u) << "volleys at 150, 200, ... 750";
  for (const auto& [volley, steps] : burstsOfVolley) {
    EXPECT_EQ(static_cast<int>(steps.size()), kVolleyBursts[id == 5][d]) << volley;
  }
  const int ringBullets = 2 * kRingHeadings[d];
  EXPECT_EQ(static_cast<int>(ringsAt.size()), 5 * 16);
  int lastSalvoRings = 0;
  for (const auto& [step, n] : ringsAt) {
    EXPECT_EQ(n, ringBullets);
    EXPECT_GT(clockAt[step], 840);
    if (clockAt[step] > 1200) ++lastSalvoRings;
  }
  // The salvo begun at 1200 fires all its sixteen rings; with one step a
  // frame and a ring every third frame they fit before the hold ends at 1250.
  EXPECT_EQ(lastSalvoRings, 16);
  EXPECT_LE(clockAt[ringsAt.rbegin()->first], 1250);
  EXPECT_EQ(aimed, id > 4 ? 15 : 0);
  EXPECT_DOUBLE_EQ(e.aiValues[19], 0);
  EXPECT_DOUBLE_EQ(e.aiValues[18], 0);
  EXPECT_EQ(e.noTerrain, 0);
}

TEST_P(Boss1014AtEachDifficulty, HoversShootsChargesAndRunsTheBarrages) {
  const auto [d, id2] = GetParam();
  for (int id : {0, 5}) {
    SCOPED_TRACE(id);
    PlaceBoss(id, 0, 101, d, id2);
    EnterAndFan(id, d);
    ChargeAndShoot(id, d);
    ShellRain(id, d);
    LaserFan(id, d, id2);
    Barrage(id, d);
    EXPECT_EQ(entityTable[kSlot].mode, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Boss1014, Boss1014AtEachDifficulty, ::testing::Combine(::testing::Range(0, 6), ::testing::Values(0, 1)));

}  // namespace
