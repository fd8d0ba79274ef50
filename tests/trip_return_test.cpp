// The return from a town trip traced through the real director: the boss's
// departure (118) with its sparks, sounds and the cut to the town, the party
// of the trip gathering at the gate (119) and the homecoming (120) with its
// closing word and to-dos; the party table against damaged rosters, the
// spark draws, and the three scenes raced through by a skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// The suite's world loads the demo's area 0 and its town (area 5) from a
// scratch folder, so the scenes' area changes place her on the arrival
// markers as in play.
class TripReturn : public EventTraceTest {
 protected:
  static void SetUpTestSuite() {
    EventTraceTest::SetUpTestSuite();
    folder_ = new ScratchFolder;
    for (int area : {0, 5}) {
      const std::string name = "data/area/area" + std::to_string(area) + ".map";
      std::ifstream file(std::string(GAME_DEMO_DIR) + "/" + name, std::ios::binary);
      folder_->Write(name, std::string(std::istreambuf_iterator<char>(file), {}));
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
    EventTraceTest::TearDownTestSuite();
  }
  static ScratchFolder* folder_;
};
ScratchFolder* TripReturn::folder_ = nullptr;

// Enters an event as a chain leaves it: its first step sees t.
void EnterAt(int id, int t) {
  eventId = id;
  eventTime = t;
}

std::string Int(double v) { return std::to_string(static_cast<long long>(v)); }

// The gate effects the scenes spawn, by their patterns.
constexpr int kBossSpark = 370029;
constexpr int kPartySpark = 370023;
constexpr int kMote = 370020;

int CountLiveOfPattern(int pattern) {
  int n = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type == 21 && e.pattern == pattern) ++n;
  }
  return n;
}

// Steps the trace one logic step at a time and notes beside it what the
// trace does not show: the sounds a step played (read from their cooldowns,
// cleared before the step) and the gate effects it added, as lines
// "t=200 sound(14)" and "t=200 effect(370029)" of the step's t.
class GateWatch {
 public:
  explicit GateWatch(EventTrace& trace) : trace_(trace) {}

  void Step() {
    for (int& cooldown : soundCooldowns) cooldown = 0;
    int before[3];
    for (int k = 0; k < 3; ++k) before[k] = CountLiveOfPattern(kPatterns[k]);
    const std::size_t ran = trace_.caseSteps().size();
    trace_.Step(1);
    if (trace_.caseSteps().size() == ran) return;
    const std::string t = "t=" + std::to_string(trace_.caseSteps().back()) + " ";
    for (int id = 0; id < SOUND_SLOTS; ++id) {
      if (soundCooldowns[id] > 0) lines_.push_back(t + "sound(" + std::to_string(id) + ")");
    }
    for (int k = 0; k < 3; ++k) {
      for (int n = CountLiveOfPattern(kPatterns[k]) - before[k]; n > 0; --n) {
        lines_.push_back(t + "effect(" + std::to_string(kPatterns[k]) + ")");
      }
    }
  }

  // Steps until the running case has seen t; false when it never did.
  bool RunThrough(int t, int most = 4000) {
    for (int i = 0; i < most; ++i) {
      if (!trace_.caseSteps().empty() && trace_.caseSteps().back() == t) return true;
      Step();
    }
    return false;
  }

  const std::vector<std::string>& lines() const { return lines_; }
  // The t of every line that ends in `what` ("sound(234)"), once per line.
  std::vector<int> StepsOf(const std::string& what) const {
    std::vector<int> steps;
    for (const std::string& line : lines_) {
      const std::size_t space = line.find(' ');
      if (line.compare(space + 1, std::string::npos, what) == 0) steps.push_back(std::stoi(line.substr(2, space - 2)));
    }
    return steps;
  }

 private:
  static constexpr int kPatterns[3] = {kBossSpark, kPartySpark, kMote};
  EventTrace& trace_;
  std::vector<std::string> lines_;
};

std::vector<int> Range(int from, int to, int by) {
  std::vector<int> v;
  for (int t = from; t <= to; t += by) v.push_back(t);
  return v;
}

std::vector<int> Repeated(const std::vector<int>& steps, int times) {
  std::vector<int> v;
  for (int t : steps) v.insert(v.end(), times, t);
  return v;
}

bool TodoListed(int id) {
  for (int v : saveRecord.todo) {
    if (v == id) return true;
  }
  return false;
}

int CountOfType(int type) {
  int n = 0;
  for (int slot = 4; slot <= 96; ++slot) n += entityTable[slot].typeCode == type ? 1 : 0;
  return n;
}

// The boss of the trip's last fight, standing on the floor right of her.
int SpawnTripBoss(int type, int x) {
  const int slot = SpawnEntity(type, x, 1200, 4);
  EXPECT_GE(slot, 4);
  return slot;
}

// ---- 118 ----

TEST_F(TripReturn, TheBossDepartsAtTheGateAndTheSceneCutsToTheTown) {
  saveRecord.chainedEvent = 348;
  targetPoint = {1500, 1100};
  const int b = SpawnTripBoss(1035, 900);
  ASSERT_EQ(b, 4);
  EventTrace trace;
  GateWatch watch(trace);
  EnterAt(118, 2);  // as the boss's fall leaves it
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];

  camY = -720;  // the boss on screen: its sounds play only there
  // The camera holds the middle of the two while t is below 300.
  int middle = TruncToInt((heroine.x + entityTable[b].x) * 0.5);
  ASSERT_TRUE(watch.RunThrough(2));
  EXPECT_EQ(eventCameraX, middle);
  EXPECT_EQ(roomChangeEnabled, 1);
  ASSERT_TRUE(watch.RunThrough(200 + 1));
  const int spark = [] {
    for (int slot = 0; slot < NO_EFFECT; ++slot) {
      if (effectTable[slot].type == 21 && effectTable[slot].pattern == kBossSpark) return slot;
    }
    return -1;
  }();
  ASSERT_GE(spark, 0);
  const EffectRecord& s = effectTable[spark];
  EXPECT_EQ(s.owner, b);
  EXPECT_EQ(s.visual, 85);
  EXPECT_EQ(s.life, 1);
  EXPECT_EQ(s.layer, 4);
  EXPECT_DOUBLE_EQ(s.x, 1500);
  EXPECT_DOUBLE_EQ(s.y, 1100);

  ASSERT_TRUE(watch.RunThrough(248));
  middle = TruncToInt((heroine.x + entityTable[b].x) * 0.5);
  ASSERT_TRUE(watch.RunThrough(249));
  EXPECT_EQ(eventCameraX, middle);
  ASSERT_TRUE(watch.RunThrough(731));
  EXPECT_NE(heroine.staggerTimer, 5);
  ASSERT_TRUE(watch.RunThrough(732));
  const int staggerFrom = heroine.staggerTimer;
  EXPECT_GE(staggerFrom, 4) << "set to 5 on the step";
  ASSERT_TRUE(watch.RunThrough(850));
  EXPECT_EQ(heroine.staggerTimer, staggerFrom) << "held through 850";
  ASSERT_TRUE(watch.RunThrough(1199));
  const std::string guideAt = Int(std::trunc(heroine.x + 384)) + ", " + Int(std::trunc(heroine.y));
  ASSERT_TRUE(watch.RunThrough(1244));
  EXPECT_EQ(eventId, 119);
  EXPECT_EQ(eventTime, 2) << "chained at 1: its first step sees 2";
  EXPECT_EQ(bfade, 0);

  // The sparks of the seen steps (250 jumps to 301, 600 to 701), and the
  // sounds.
  std::vector<int> sparks = {200, 220, 240};
  for (int t : Range(320, 600, 20)) sparks.push_back(t);
  for (int t : Range(720, 780, 20)) sparks.push_back(t);
  EXPECT_EQ(watch.StepsOf("effect(370029)"), sparks);
  EXPECT_EQ(sparks.size(), 22u);
  EXPECT_EQ(watch.StepsOf("sound(14)"), std::vector<int>{200});
  EXPECT_EQ(watch.StepsOf("sound(234)"), (std::vector<int>{200, 400, 450}));
  const std::vector<int>& seen = trace.caseSteps();
  for (int hidden : {251, 300, 601, 700}) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hidden), 0) << hidden << " is jumped over";
  }
  for (const auto& jump : {std::make_pair(250, 301), std::make_pair(600, 701)}) {
    const auto at = std::find(seen.begin(), seen.end(), jump.first);
    ASSERT_TRUE(at != seen.end() && at + 1 != seen.end());
    EXPECT_EQ(*(at + 1), jump.second);
  }
  EXPECT_EQ(trace.CountLines("BackStep(0, 0.5)"), 21) << "317..337";
  EXPECT_EQ(trace.LinesStartingWith("t=317 BackStep(0, 0.5)").size(), 1u);
  EXPECT_EQ(trace.CountLines("BackStep(0, 0.52)"), 23) << "577..599";
  EXPECT_EQ(trace.LinesStartingWith("t=599 BackStep(0, 0.52)").size(), 1u);
  EXPECT_EQ(trace.LinesStartingWith("t=1200 Spawn(1011, " + guideAt + ", 4) = ").size(), 1u);
  EXPECT_EQ(trace.LinesStartingWith("t=250 Emote(0, 0, -90, 0) = ").size(), 1u);
  EXPECT_EQ(trace.CountLines("MusicFade("), 96) << "855..950, at 1 or 2 by the frame";
  EXPECT_EQ(trace.LinesStartingWith("t=855 MusicFade(").size(), 1u);
  EXPECT_MARKS(trace, {"t=600 StartChat(41000)", "t=855 slot4.type=0", "t=917 bfade=252", "t=918 bfade=255", "t=1168 MoveToAreaMarker(5, 6)",
                       "t=1168 currentArea=5", "t=1202 HideHeroine()", "t=1202 bfade=249",
                       "t=1243 bfade=3", "t=1244 ChainTo(119, 1)", "t=1244 eventId=119", "t=1244 bfade=0"});
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(startPointIndex, 6);
  EXPECT_GE(heroine.x - 32, 14656) << "on arrival marker 6, 32 to its right";
  EXPECT_LE(heroine.x - 32, 14719 + 32);
  EXPECT_EQ(heroine.burstDone, 1) << "hidden";
  EXPECT_EQ(heroine.facing, 1);
  EXPECT_EQ(CountOfType(1011), 1) << "only the guide is left";
  eventId = 0;
}

// The fallen boss is the 1035, else a 1014; without either the scene still
// runs to its chain, acting on no one. The word at 600 follows the trip.
TEST_F(TripReturn, TheBossOfTheSceneAndTheWordAt600FollowWhatIsThere) {
  struct Row {
    const char* name;
    int trip;
    int types[2];        // spawned into slots 4 and 5 (0: none)
    int sparkOwner;      // the owner of the sparks
    const char* word;    // the line at 600, or "" for none
    int goneAt[2];       // the step each of the two slots is freed (0: never)
    bool cameraHeld;     // eventCameraX follows the two
  };
  const Row rows[] = {
      {"trip 349: no word", 349, {1035, 0}, 4, "", {855, 0}, true},
      {"trip 312", 312, {1035, 0}, 4, "t=600 StartChat(41100)", {855, 0}, true},
      {"a 1014 alone is the boss", 348, {1014, 0}, 4, "t=600 StartChat(41000)", {855, 0}, true},
      {"the 1035 first, then the 1014", 349, {1035, 1014}, 4, "", {855, 856}, true},
      {"no boss: the sparks are nobody's", 348, {0, 0}, NO_ENTITY, "t=600 StartChat(41000)", {0, 0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrepareEventWorld();
    saveRecord.chainedEvent = row.trip;
    for (int k = 0; k < 2; ++k) {
      if (row.types[k] != 0) {
        ASSERT_EQ(SpawnTripBoss(row.types[k], 900 + 100 * k), 4 + k);
      }
    }
    eventCameraX = 77;
    camY = -720;
    EventTrace trace;
    GateWatch watch(trace);
    EnterAt(118, 2);
    ASSERT_TRUE(watch.RunThrough(2));
    EXPECT_EQ(eventCameraX != 77, row.cameraHeld);
    ASSERT_TRUE(watch.RunThrough(860));
    for (int slot = 0; slot < NO_EFFECT; ++slot) {
      if (effectTable[slot].type == 21 && effectTable[slot].pattern == kBossSpark) {
        EXPECT_EQ(effectTable[slot].owner, row.sparkOwner);
      }
    }
    EXPECT_EQ(watch.StepsOf("effect(370029)").size(), 22u);
    EXPECT_EQ(trace.CountLines("StartChat("), row.word[0] != '\0' ? 1 : 0);
    if (row.word[0] != '\0') {
      EXPECT_MARKS(trace, {row.word});
    }
    EXPECT_EQ(watch.StepsOf("sound(234)").size(), row.types[0] != 0 ? 3u : 0u);
    for (int k = 0; k < 2; ++k) {
      if (row.goneAt[k] == 0) continue;
      EXPECT_MARKS(trace, {"t=" + std::to_string(row.goneAt[k]) + " slot" + std::to_string(4 + k) + ".type=0"});
      EXPECT_EQ(trace.CountLines("t=" + std::to_string(row.goneAt[k] - 1) + " slot" + std::to_string(4 + k) +
                                 ".type=0"),
                0);
    }
    eventId = 0;
    ClearAllEffects();
  }
}

// ---- 119 ----

// Seven members in the roster: member numbers 3..9 (types 1023, 1024, 1025,
// 1022, 1038, 1020, 1016).
void FillRoster() {
  for (int& entry : saveRecord.roster) entry = 0;
  for (int k = 0; k < 7; ++k) saveRecord.roster[k] = k + 3;
}

// Chains into 119 (its first step sees 2) and runs it through t.
void GatherThrough(EventTrace& trace, int t) {
  EnterAt(119, 2);
  GateWatch watch(trace);
  ASSERT_TRUE(watch.RunThrough(t));
}

TEST_F(TripReturn, ThePartyOfEachTripStandsAtItsPlacesAndEmptyEntriesBecomeHiddenProps) {
  constexpr int kProp = -1;  // a placeholder
  struct Row {
    const char* name;
    int trip;
    int damaged[2][2];  // roster entries written over: {entry, value}; entry -1 none
    int types[4];       // at c0 + 768, c0 - 1024, c0 - 1152, c0 + 896
  };
  const Row rows[] = {
      {"347", 347, {{-1, 0}, {-1, 0}}, {1025, 1038, 1020, 1016}},
      {"312", 312, {{-1, 0}, {-1, 0}}, {1023, 1025, 1022, kProp}},
      {"any other trip", 349, {{-1, 0}, {-1, 0}}, {1023, 1024, kProp, kProp}},
      {"no trip", 0, {{-1, 0}, {-1, 0}}, {1023, 1024, kProp, kProp}},
      {"347 with an empty entry and one beyond the cast", 347, {{4, 0}, {6, 60}}, {1025, kProp, 1020, kProp}},
      {"312 with a member of no type and a negative entry", 312, {{2, 40}, {0, -3}}, {kProp, kProp, 1022, kProp}},
  };
  const double offsets[4] = {768, -1024, -1152, 896};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrepareEventWorld();
    camX = -300;
    camY = -1000;
    saveRecord.chainedEvent = row.trip;
    FillRoster();
    for (const auto& damage : row.damaged) {
      if (damage[0] >= 0) saveRecord.roster[damage[0]] = damage[1];
    }
    EventTrace trace;
    GatherThrough(trace, 250);
    const double c0 = 640 - camX;
    const std::string y = std::to_string(TruncToInt(480 - camY));
    const std::vector<std::string> spawns = trace.LinesStartingWith("t=250 Spawn(");
    ASSERT_EQ(spawns.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      const int type = row.types[k] == kProp ? bossTypes[0] : row.types[k];
      const std::string expected = "t=250 Spawn(" + std::to_string(type) + ", " +
                                   Int(std::trunc(c0 + offsets[k])) + ", " + y + ", 4) = " + std::to_string(4 + k);
      EXPECT_EQ(spawns[k], expected);
      const EntityRecord& e = entityTable[4 + k];
      if (row.types[k] == kProp) {
        EXPECT_EQ(e.typeCode, PROP_TYPE) << k;
        EXPECT_EQ(e.burstDone, 1) << k;
        EXPECT_EQ(e.solid, 0) << k;
      } else {
        EXPECT_EQ(e.typeCode, row.types[k]) << k;
      }
    }
    eventId = 0;
  }
}

TEST_F(TripReturn, MembersWalkInAtTheirOwnPaceAndStopInsideTheirRadius) {
  camX = -300;
  saveRecord.chainedEvent = 347;
  FillRoster();
  ASSERT_EQ(SpawnEntity(1011, 900, 1200, 4), 4) << "the guide";
  EventTrace trace;
  GatherThrough(trace, 1400);
  const double c0 = 640 - camX;
  struct Member {
    int slot;
    const char* speed;
    int firstWalk;
    double radius;  // from the view centre, on the side it came from
  };
  const Member members[] = {{5, "0.85", 503, 192 + 320}, {6, "0.9", 531, 192}, {7, "0.95", 563, 320},
                            {8, "1", 591, 192 + 192}};
  for (const Member& m : members) {
    SCOPED_TRACE(m.slot);
    const std::string walk = "Walk(" + std::to_string(m.slot) + ", ";
    std::vector<int> steps;
    for (const std::string& line : trace.lines()) {
      const std::size_t at = line.find(' ');
      if (line.compare(at + 1, walk.size(), walk) != 0) continue;
      steps.push_back(std::stoi(line.substr(2, at - 2)));
      EXPECT_EQ(line.substr(at + 1), walk + m.speed + ")");
    }
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), m.firstWalk);
    EXPECT_LT(steps.back(), 1300) << "it stopped";
    EXPECT_LE(std::fabs(entityTable[m.slot].x - c0), m.radius + 32);
    EXPECT_EQ(entityTable[m.slot].active, 1);
  }
  EXPECT_EQ(trace.CountLines("Walk(4, 0.55)"), 46) << "the guide walks 305..350";
  EXPECT_EQ(trace.CountLines("Walk(4, "), 46) << "and never as a member";
  eventId = 0;
}

TEST_F(TripReturn, TheGatheringBuildsToTheWhiteBurstAndChainsHome) {
  targetPoint = {1500, 1100};
  saveRecord.chainedEvent = 349;
  high = 3;
  foregroundHidden = 1;
  ASSERT_EQ(SpawnEntity(1011, 900, 1200, 4), 4) << "the guide";
  EventTrace trace;
  GateWatch watch(trace);
  EnterAt(119, 2);
  ASSERT_TRUE(watch.RunThrough(2));
  EXPECT_EQ(high, 0);
  EXPECT_EQ(foregroundHidden, 0);
  EXPECT_EQ(foregroundAlpha, 255);
  ASSERT_TRUE(watch.RunThrough(1647));
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 1) << "hidden up to 1647";
  ASSERT_TRUE(watch.RunThrough(2000));
  EXPECT_EQ(eventId, 120);
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 0) << "shown from 1648";

  // The clock: 161..491 by one, 491..1187 by four, then by one again.
  const std::vector<int>& seen = trace.caseSteps();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], 161) << "2 jumps to 161";
  std::vector<int> expected = {2};
  for (int t = 161; t <= 491; ++t) expected.push_back(t);
  for (int t = 495; t <= 1187; t += 4) expected.push_back(t);
  for (int t = 1191; t <= 2000; ++t) expected.push_back(t);
  EXPECT_EQ(seen, expected);

  EXPECT_EQ(watch.StepsOf("effect(370023)"),
            (std::vector<int>{400, 400, 400, 420, 420, 440, 440, 440, 460, 460, 480, 480, 480}));
  EXPECT_EQ(watch.StepsOf("effect(370020)"), Repeated(Range(491, 1187, 4), 3));
  EXPECT_EQ(watch.StepsOf("effect(370020)").size(), 525u);
  std::vector<int> glows;
  for (const std::string& line : trace.lines()) {
    int t = 0, a = 0, layer = 0, slot = -1;
    if (std::sscanf(line.c_str(), "t=%d SpawnGateGlow(%d, %d) = %d", &t, &a, &layer, &slot) != 4) continue;
    glows.push_back(t);
    EXPECT_EQ(a, t) << line;
    EXPECT_EQ(layer, 4) << line;
    EXPECT_GE(slot, 0) << line;
  }
  ASSERT_EQ(glows.size(), 147u) << "1120 and 1160 are never seen";
  EXPECT_EQ(glows.front(), 1200);
  EXPECT_EQ(glows.back(), 1580);
  EXPECT_EQ(watch.StepsOf("sound(40)"), (std::vector<int>{340, 440}));
  EXPECT_EQ(watch.StepsOf("sound(43)"), (std::vector<int>{1218, 1260, 1302, 1344, 1386}));
  EXPECT_EQ(watch.StepsOf("sound(56)"), std::vector<int>{1420});
  EXPECT_EQ(trace.LinesStartingWith("t=290 Emote(0, 4, -90, 0) = ").size(), 1u);
  EXPECT_MARKS(trace, {"t=270 fhueTintUnderEntities=1", "t=305 Walk(4, 0.55)",
                       "t=350 Walk(4, 0.55)", "t=1579 whiteF=45", "t=1586 whiteF=355", "t=1635 SpawnLightBurst(4)",
                       "t=1647 whiteF=255", "t=1648 ShowHeroine()", "t=1648 whiteF=232", "t=1658 whiteF=2",
                       "t=1659 whiteF=0", "t=1900 bfade=5", "t=1950 bfade=255", "t=2000 ChainTo(120, 1)",
                       "t=2000 eventId=120"});
  for (const char* target : {"t=270 fhueTint.targetB=55", "t=270 fhueTint.targetAlpha=155",
                             "t=270 fhueTint.blendMode=11", "t=270 fhueTint.steps=1", "t=1579 fhueTint.targetAlpha=0"}) {
    EXPECT_MARKS(trace, {target});
  }
  EXPECT_EQ(trace.CountLines("t=1587 whiteF="), 0) << "held at 355";
  EXPECT_EQ(trace.CountLines("SpawnLightBurst("), 1);
  eventId = 0;
  ClearAllEffects();
}

// Without the guide the gathering acts on no one where it would act on
// him: no balloon, no walk, no action code, and the empty "none" slot is
// left as it was.
TEST_F(TripReturn, WithoutTheGuideTheGatheringActsOnNoOne) {
  saveRecord.chainedEvent = 349;
  const EntityRecord noneBefore = entityTable[NO_ENTITY];
  EventTrace trace;
  GateWatch watch(trace);
  EnterAt(119, 288);
  ASSERT_TRUE(watch.RunThrough(356));
  EnterAt(119, 1646);
  ASSERT_TRUE(watch.RunThrough(1650));
  EXPECT_EQ(trace.LinesStartingWith("t=290 Emote(0, -1, -90, 0) = -1").size(), 1u) << "no balloon";
  EXPECT_EQ(trace.CountLines("Walk(-1, 0.55)"), 46) << "305..350, moving nothing";
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    EXPECT_NE(entityTable[slot].atkF, 101) << slot;
    EXPECT_NE(entityTable[slot].atkF, 501) << slot;
  }
  EXPECT_EQ(std::memcmp(&entityTable[NO_ENTITY], &noneBefore, sizeof noneBefore), 0);
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 0) << "she is shown all the same";
  eventId = 0;
  ClearAllEffects();
}

TEST_F(TripReturn, EachSparkDrawsItsAngleBeforeItsSize) {
  targetPoint = {1500, 1100};
  EventTrace trace;
  GateWatch watch(trace);
  EnterAt(119, 2);
  ASSERT_TRUE(watch.RunThrough(399));
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    if (effectTable[slot].type == 21) effectTable[slot].type = 0;
  }
  const int angle = 400 + sFrame;
  // The first spark's extra angle and its size; the second's angle and
  // size; the third's angle and size.
  for (int v : {7, 100, 200, 50, 300, 150}) QueueRandomIntResult(v);
  ASSERT_TRUE(watch.RunThrough(400));
  std::vector<const EffectRecord*> sparks;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    if (effectTable[slot].type == 21 && effectTable[slot].pattern == kPartySpark) sparks.push_back(&effectTable[slot]);
  }
  ASSERT_EQ(sparks.size(), 3u);
  const double angles[3] = {angle + 7.0, 200, 300};
  const double sizes[3] = {100 * 0.06 + 2, 50 * 0.06 + 2, 150 * 0.06 + 2};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(sparks[k]->angle, angles[k]) << k;
    EXPECT_DOUBLE_EQ(sparks[k]->size, sizes[k]) << k;
    EXPECT_EQ(sparks[k]->owner, 0);
    EXPECT_EQ(sparks[k]->visual, 85);
    EXPECT_EQ(sparks[k]->layer, 4);
    EXPECT_DOUBLE_EQ(sparks[k]->x, 1500);
  }
  eventId = 0;
  ClearAllEffects();
}

// ---- 120 ----

TEST_F(TripReturn, HomeTheGuideWaitsTheWordFollowsTheTripAndTheTodosAreAdded) {
  struct Row {
    const char* name;
    int trip;
    int doneEvents[2];  // 0: none
    const char* word;   // "" none
    int added[2];       // to-dos added (0: none)
  };
  const Row rows[] = {
      {"348", 348, {0, 0}, "StartChat(43010)", {27, 0}},
      {"312", 312, {312, 0}, "StartChat(43020)", {0, 0}},
      {"347 with both tasks open", 347, {347, 0}, "StartChat(43030)", {13, 15}},
      {"347 with 268 done", 347, {347, 268}, "StartChat(43030)", {15, 0}},
      {"347 with 278 done", 347, {347, 278}, "StartChat(43030)", {13, 0}},
      {"347 not done, 324 done", 349, {324, 0}, "", {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrepareEventWorld();
    saveRecord.chainedEvent = row.trip;
    for (int id : row.doneEvents) {
      if (id > 0) saveRecord.eventFlags[id - 256] = 1;
    }
    bfade = 255;
    EventTrace trace;
    GateWatch watch(trace);
    EnterAt(120, 2);
    ASSERT_TRUE(watch.RunThrough(10));
    const EntityRecord& heroine = entityTable[HEROINE_SLOT];
    EXPECT_EQ(currentArea, 5);
    EXPECT_EQ(startPointIndex, 7);
    EXPECT_GE(heroine.x + 128, 19392) << "128 left of arrival marker 7";
    EXPECT_LE(heroine.x + 128, 19455 + 32);
    ASSERT_TRUE(watch.RunThrough(50));
    ASSERT_GE(SpawnEntity(1011, TruncToInt(heroine.x), TruncToInt(heroine.y), 7), 7) << "one who must go";
    ASSERT_TRUE(watch.RunThrough(99));
    const std::string at = Int(std::trunc(heroine.x + 128)) + ", " + Int(std::trunc(heroine.y + 70.4));
    ASSERT_TRUE(watch.RunThrough(100));
    EXPECT_EQ(trace.LinesStartingWith("t=100 Spawn(1011, " + at + ", 4) = ").size(), 1u);
    EXPECT_EQ(CountOfType(1011), 1) << "a lone guide";
    const EntityRecord& guide = entityTable[FindEntityByType(1011)];
    EXPECT_EQ(guide.layer, 9);
    EXPECT_EQ(guide.friendly, 2);
    EXPECT_EQ(guide.boss, 0);
    ASSERT_TRUE(watch.RunThrough(289));
    EXPECT_EQ(eventId, 0);
    EXPECT_MARKS(trace, {"t=5 MoveToAreaMarker(0, 0)", "t=5 currentArea=0", "t=10 MoveToAreaMarker(5, 7)",
                         "t=106 bfade=253", "t=232 bfade=1", "t=233 bfade=0", "t=289 EndEvent()",
                         "t=289 PlayRoomMusic()"});
    EXPECT_EQ(trace.CountLines("StartChat("), row.word[0] != '\0' ? 1 : 0);
    if (row.word[0] != '\0') {
      EXPECT_MARKS(trace, {"t=250 " + std::string(row.word)});
    }
    int added = 0;
    for (int id : row.added) {
      if (id == 0) continue;
      added += 1;
      EXPECT_TRUE(TodoListed(id)) << id;
    }
    EXPECT_EQ(trace.CountLines("todo["), added) << "and no other to-do";
    EXPECT_EQ(currentBgm, GetRoomMusicTrack()) << "the room's track started anew";
  }
}

// ---- all three, skipped ----

TEST_F(TripReturn, ASkipRacesTheThreeScenesToTheHomecoming) {
  saveRecord.chainedEvent = 347;
  saveRecord.eventFlags[347 - 256] = 1;
  FillRoster();
  ASSERT_EQ(SpawnTripBoss(1035, 900), 4);
  EventTraceOptions options;
  options.holdPauseFrom = 10;
  EventTrace trace(options);
  EnterAt(118, 2);
  int frames = 0;
  bool saw119 = false;
  bool saw120 = false;
  for (; frames < 200 && eventId != 0; ++frames) {
    trace.Frame();
    saw119 = saw119 || eventId == 119;
    saw120 = saw120 || eventId == 120;
  }
  EXPECT_EQ(eventId, 0);
  EXPECT_TRUE(saw119);
  EXPECT_TRUE(saw120);
  EXPECT_LT(frames, 90) << "the ramp's 40 frames, then some 2700 steps at 100 a frame";
  EXPECT_EQ(trace.CountLines("StartChat(43030)"), 1) << "asked for, and refused while skipping";
  EXPECT_EQ(trace.CountLines("SpawnLightBurst(4)"), 1);
  EXPECT_EQ(currentArea, 5);
  EXPECT_EQ(entityTable[HEROINE_SLOT].burstDone, 0);
  EXPECT_TRUE(TodoListed(13));
  EXPECT_TRUE(TodoListed(15));
  ClearAllEffects();
}

}  // namespace
