// The heroine under scripted input on the demo area: jumps, the air jump,
// the dive, wall kicks, the walk amount, the charge shot, the hammer combos
// and the quick item ring, each from a saved game built here and read frame
// by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit_core.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

// The start room of the demo area: open floor between the start tile and the
// save point, and the room's outer wall in column 1.
constexpr double kOpenFloorX = 320, kNearWallX = 160, kStandY = 1984;

SaveRecord HeroineSave(double x) {
  SaveRecord record{};
  record.version = SAVE_VERSION;
  record.area = 8;
  record.playerX = static_cast<int>(x);
  record.playerY = static_cast<int>(kStandY);
  record.playerType = 1;
  record.hp = 50;
  record.facing = 1;
  record.difficulty = 2;
  record.chapter = 3;  // past the opening, which a game at chapter 0 plays first
  record.playTime = 3600;  // past the minute of play where the first help card opens
  return record;
}

// A session in play from the saved game, settled on the floor with full
// stamina; each Frame runs one displayed frame holding the named actions.
// The kit starts once for the whole suite (its start is most of a short
// test's cost): each further Start loads the new saved game into the running
// one, the way LOAD GAME does, with the press latches and random numbers as
// at the start.
class HeroineReplay {
 public:
  bool Start(const SaveRecord& record) {
    std::string error;
    if (!session_) {
      session_ = new ReplaySession;
      ReplaySetup setup;
      setup.dataFolder = GAME_DEMO_DIR;
      setup.saveRecord = &record;
      setup.drawFrames = false;  // only her state is read; the draw passes still run
      if (!session_->Start(setup, error)) {
        ADD_FAILURE() << error;
        EndSession();  // the next test starts afresh, not into a game that never ran
        return false;
      }
      // The boot's draws (the loading picture is picked at random): each
      // later load repeats them, so every test plays the numbers a test run
      // on its own plays.
      bootDraws_ = GetRandomDrawCount();
    } else {
      // Nothing held while the new game loads.
      EXPECT_TRUE(session_->SetScript("", error)) << error;
      session_->Step(1);
      const std::string slot = session_->folder() + "/save/save0.sav";
      std::ofstream out(slot, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(&record), sizeof record);
      out.close();
      if (!out) {
        ADD_FAILURE() << "cannot write " << slot;
        return false;
      }
      std::memset(inputLatches, 0, sizeof inputLatches);
      SeedRandomGenerator(ReplaySetup{}.seed);
      while (GetRandomDrawCount() < bootDraws_) GetRandomInteger(0);
      // The title clears the auto-save mark on the way to LOAD GAME: left set
      // by a test on an auto-save tile, the load would take the auto save.
      autoSave = 0;
      StartLoadGame();
      EXPECT_EQ(GetRandomDrawCount(), bootDraws_) << "the load drew numbers: the boot's count above took them in";
    }
    for (int f = 0; f < 300 && (modeTimer < 20 || entityTable[0].air > 1); ++f) session_->Step(1);
    Heroine().sp = Heroine().maxSp;
    return modeTimer >= 20 && Heroine().air <= 1 && Heroine().maxSp > 0;
  }
  // One frame holding the comma-separated actions ("" for none).
  const EntityRecord& Frame(const std::string& actions = "") {
    std::string error;
    const std::string text = actions.empty() ? "" : std::to_string(session_->frame()) + " " + actions + "\n";
    EXPECT_TRUE(session_->SetScript(text, error)) << error;
    session_->Step(1);
    return Heroine();
  }
  void Frames(int n, const std::string& actions = "") {
    for (int k = 0; k < n; ++k) Frame(actions);
  }
  static EntityRecord& Heroine() { return entityTable[0]; }
  static void EndSession() {
    delete session_;
    session_ = nullptr;
  }

 private:
  inline static ReplaySession* session_ = nullptr;
  inline static std::uint64_t bootDraws_ = 0;
};

class PlayerControlReplay : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { HeroineReplay::EndSession(); }
};

// ---- jumps, the dive and wall kicks ----

TEST_F(PlayerControlReplay, JumpAirJumpAndDive) {
  // Positions are kept whole by the terrain pass: the speeds show the moves.
  // Each frame's speed is the one set plus a step of gravity (0.75).
  struct JumpCase {
    const char* name;
    bool higherJump;   // item 10
    double jumpSpeed;  // the y velocity the press gives
  };
  const JumpCase cases[] = {{"plain jump", false, -16.75}, {"item 10 jumps higher", true, -18.95}};
  HeroineReplay run;
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.items[2] = 1;  // the air jump
    record.items[10] = c.higherJump ? 1 : 0;
    record.chapter = 3;   // the dive
    ASSERT_TRUE(run.Start(record));
    const EntityRecord& h = run.Frame("JUMP");
    EXPECT_NEAR(h.ySpeed, c.jumpSpeed + 0.75, 1e-12);
    EXPECT_EQ(h.jump, 1);
    // Let go and press again while rising: nothing.
    run.Frame();
    const double rising = h.ySpeed;
    ASSERT_LT(rising, 0);
    run.Frame("JUMP");
    EXPECT_EQ(h.jump, 1);
    EXPECT_NEAR(h.ySpeed, rising + 0.75, 1e-12) << "no new jump while rising";
    // After the apex the air jump gives -15.
    for (int f = 0; f < 60 && h.ySpeed <= 0; ++f) run.Frame();
    ASSERT_GT(h.ySpeed, 0);
    run.Frame("JUMP");
    EXPECT_NEAR(h.ySpeed, -15 + 0.75, 1e-12);
    EXPECT_EQ(h.jump, 2);
    // Down and jump in the air: the dive at 25.
    run.Frame();
    run.Frame("DOWN,JUMP");
    EXPECT_NEAR(h.ySpeed, 25 + 0.75, 1e-12);
    EXPECT_EQ(h.wallKickTimer, 10);
    EXPECT_EQ(h.pushY, 9) << "10 facing right, eased once by the generic step";
    EXPECT_EQ(saveRecord.achievementCounters[3], 1);
  }
}

TEST_F(PlayerControlReplay, DownHeldOnTheGroundSuppressesTheJump) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.chapter = 3;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  const double y = run.Heroine().y;
  run.Frame("DOWN");
  const EntityRecord& h = run.Frame("DOWN,JUMP");
  EXPECT_EQ(h.jump, 0);
  EXPECT_EQ(h.y, y);
}

TEST_F(PlayerControlReplay, WallKicksByItemLevel) {
  struct KickCase {
    const char* name;
    int level;       // item 31
    double kickX;    // x moved on a kick frame
    int pushX;       // after the frame: the generic step has eased it by one
    std::vector<int> jumps;  // jump after each kick press
  };
  const KickCase cases[] = {
      {"level 1: two kicks", 1, 3.6, -19, {11, 99, 99}},
      {"level 3: three kicks at full strength", 3, 4.5, -24, {10, 11, 99, 99}},
  };
  HeroineReplay run;
  for (const KickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecord record = HeroineSave(kNearWallX);
    record.items[31] = c.level;
    ASSERT_TRUE(run.Start(record));
    EntityRecord& h = run.Heroine();
    run.Frame("JUMP");
    run.Frames(3);
    for (size_t kick = 0; kick < c.jumps.size(); ++kick) {
      SCOPED_TRACE(kick);
      h.x = kNearWallX;  // back at the wall for each kick
      run.Frame("RIGHT");
      h.x = kNearWallX;
      const double x = h.x, ySpeed = h.ySpeed;
      const int before = h.jump;
      run.Frame("RIGHT,JUMP");
      EXPECT_EQ(h.jump, c.jumps[kick]);
      if (before < 99) {
        EXPECT_NEAR(h.x - x, c.kickX, 1e-9);
        EXPECT_EQ(h.pushX, c.pushX);
        EXPECT_EQ(h.pushY, 16);
        // The last kick of a flight also loses one more of y speed; then a
        // step of gravity.
        EXPECT_NEAR(h.ySpeed, (h.jump == 99 ? -15.15 : -14.15) + 0.75, 1e-12);
      } else {
        EXPECT_NEAR(h.ySpeed, ySpeed + 0.75, 1e-12) << "no kick until she lands";
      }
    }
  }
}

// ---- walking ----

// A slide under way to the right: the slide holds her walking right.
void SlideRight(EntityRecord& h) {
  h.slideTimer = 30;
  h.pushX = -4;
  h.pushY = 4;
}

TEST_F(PlayerControlReplay, WalkAmountOnTheSecondStepFromRest) {
  struct WalkCase {
    const char* name;
    int walkItem;     // item 6 level
    int status;       // a status set on the heroine (0 none)
    int wallKickLock;
    const char* held;
    double amount;    // x moved on the second walking frame
    void (*setUpSave)(SaveRecord&) = nullptr;      // more in the saved game
    void (*setUpHeroine)(EntityRecord&) = nullptr;  // more on the settled heroine
  };
  auto underWater = [](SaveRecord& r) { r.waterLevel = 100; };
  const WalkCase cases[] = {
      {"nothing", 0, 0, 0, "RIGHT", 0.875 * 1.11},
      {"item 6 level 1", 1, 0, 0, "RIGHT", 0.875 * 1.215},
      {"item 6 level 3", 3, 0, 0, "RIGHT", 0.875 * 1.425},
      {"status 29", 0, 29, 0, "RIGHT", 0.875 * 1.265},
      {"slide-jump momentum", 0, 0, 100, "RIGHT", 0.875 * 2.5},
      {"hammer held", 0, 0, 0, "RIGHT,HAMMER", 0.875 * 1.11 * 4 / 11},
      {"sliding", 0, 0, 0, "", 0.875 * 2.0, nullptr, SlideRight},
      {"sliding while exhausted", 0, 0, 0, "", 0.875 * 2.0 * 0.75, nullptr,
       [](EntityRecord& h) {
         SlideRight(h);
         h.sp = 0;
         h.spExhausted = 1;
       }},
      {"ground spin, held to the right by the spin", 0, 0, 0, "", 0.875 * 2.25, nullptr,
       [](EntityRecord& h) { h.atkF = 401; }},
      {"under water", 0, 0, 0, "RIGHT", 0.875 * 1.11 * 0.5, underWater},
      {"under water with the diving gear", 0, 0, 0, "RIGHT", 0.875 * 1.11,
       [](SaveRecord& r) {
         r.waterLevel = 100;
         r.items[18] = 1;
       }},
  };
  HeroineReplay run;
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.items[6] = c.walkItem;
    if (c.setUpSave) c.setUpSave(record);
    ASSERT_TRUE(run.Start(record));
    EntityRecord& h = run.Heroine();
    if (c.status > 0) h.statusTimers[c.status] = 1000;
    h.wallKickLock = c.wallKickLock;
    if (c.setUpHeroine) c.setUpHeroine(h);
    double x = h.x;
    run.Frame(c.held);
    EXPECT_EQ(h.x, x) << "the first walking step moves 0";
    x = h.x;
    run.Frame(c.held);
    EXPECT_NEAR(h.x - x, c.amount, 1e-12);
  }
}

TEST_F(PlayerControlReplay, StatusNineRampsTheWalk) {
  HeroineReplay run;
  ASSERT_TRUE(run.Start(HeroineSave(kOpenFloorX)));
  EntityRecord& h = run.Heroine();
  h.statusTimers[9] = 1000;
  run.Frames(10, "RIGHT");
  EXPECT_NEAR(h.accs, 0.075, 1e-12);
  const double x = h.x;
  run.Frame("RIGHT");
  // A step this small leaves no speed behind: the x moved is the walk amount.
  EXPECT_NEAR(h.x - x, 0.075 * 0.875 * 1.11, 1e-12);
}

// ---- the charge shot ----

TEST_F(PlayerControlReplay, ChargeStartsFromAPlainShotAndReleases) {
  struct ChargeCase {
    const char* name;
    bool mp;         // the companion and magic points to pay 1250
    int holdFrames;  // frames held after the charge started
    int released;    // shoot after the release frame (the generic step counts it up one)
  };
  const ChargeCase cases[] = {
      {"without magic points the charge stays at 302", false, 80, -14},
      {"a short charge", true, 10, -14},
      // The companion fires a full charge in the frame of its release and
      // starts the cooldown.
      {"a full charge", true, 120, -2015},
  };
  HeroineReplay run;
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.items[8] = c.mp ? 1 : 0;
    ASSERT_TRUE(run.Start(record));
    EntityRecord& h = run.Heroine();
    run.Frame("SHOOT");
    EXPECT_EQ(h.shoot, 27) << "28, counted down by the generic step";
    // Held: counted down until it passes 12 to 10, then the charge.
    for (int f = 0; f < 30 && h.shoot < 300; ++f) {
      if (c.mp) h.mp = 4000;
      run.Frame("SHOOT");
    }
    ASSERT_GE(h.shoot, 300);
    EXPECT_EQ(h.shoot, 300 + (frame % 2 == 0 ? 1 : 0)) << "+1 on even frames";
    for (int f = 0; f < c.holdFrames; ++f) {
      if (c.mp) h.mp = 4000;
      run.Frame("SHOOT");
    }
    if (!c.mp) {
      EXPECT_EQ(h.shoot, 302);
    }
    run.Frame();
    EXPECT_EQ(h.shoot, c.released);
  }
}

TEST_F(PlayerControlReplay, ChargeGrowsFasterWithShotExperience) {
  int grown[2] = {};
  const int experience[2] = {0, 3300};
  HeroineReplay run;
  for (int i = 0; i < 2; ++i) {
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.items[8] = 1;
    record.hexp[1] = experience[i];
    ASSERT_TRUE(run.Start(record));
    EntityRecord& h = run.Heroine();
    run.Frame("SHOOT");
    for (int f = 0; f < 30 && h.shoot < 300; ++f) run.Frame("SHOOT");
    int expected = h.shoot;
    for (int f = 0; f < 40; ++f) {
      h.mp = 4000;
      run.Frame("SHOOT");
      if (expected > 345) expected += 10;
      expected += (frame % 2 == 0) + (frame % 15 == 0 && experience[i] >= 100) +
                  (frame % 13 == 0 && experience[i] >= 600) + (frame % 11 == 0 && experience[i] >= 1650) +
                  (frame % 9 == 0 && experience[i] >= 3300);
      if (expected >= 500) break;
    }
    if (expected < 500) {
      EXPECT_EQ(h.shoot, expected);
    }
    grown[i] = h.shoot;
  }
  EXPECT_GT(grown[1], grown[0]);
}

TEST_F(PlayerControlReplay, ReleaseDuringAnEventGivesNoShot) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.items[8] = 1;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  EntityRecord& h = run.Heroine();
  run.Frame("SHOOT");
  for (int f = 0; f < 30 && h.shoot < 300; ++f) run.Frame("SHOOT");
  ASSERT_GE(h.shoot, 300);
  eventId = 291;  // an event that runs on until ended from outside
  run.Frame();
  EXPECT_EQ(h.shoot, 0);
  eventId = 0;
}

// ---- the hammer combos ----

// The action code after each frame while the scripted presses run.
std::vector<int> PlayCombo(HeroineReplay& run, const std::vector<std::string>& frames) {
  std::vector<int> codes;
  for (const std::string& actions : frames) codes.push_back(run.Frame(actions).atkF);
  return codes;
}

// Presses of HAMMER on the given frames (a frame between each two presses
// lets go), nothing on the others.
std::vector<std::string> PressesOn(std::vector<int> pressFrames, int length, const std::string& extra = "") {
  std::vector<std::string> frames(length, "");
  for (int f : pressFrames) frames[f] = extra.empty() ? "HAMMER" : "HAMMER," + extra;
  return frames;
}

TEST_F(PlayerControlReplay, ComboWindowsWidenWithMeleeExperience) {
  struct WindowCase {
    int experience;
    int opens;     // the code after which a buffered press chains into 801
    int startCost; // stamina of the first hit
  };
  const WindowCase cases[] = {{0, 717, 20000}, {6450, 712, 15000}};
  HeroineReplay run;
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.experience);
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.items[1] = 1;
    record.hexp[0] = c.experience;
    ASSERT_TRUE(run.Start(record));
    const int sp = run.Heroine().sp;
    std::vector<std::string> frames = PressesOn({0, 3}, 30);
    EXPECT_EQ(run.Frame(frames[0]).atkF, 702);
    EXPECT_EQ(sp - run.Heroine().sp, c.startCost);
    frames.erase(frames.begin());
    std::vector<int> codes = PlayCombo(run, frames);
    codes.insert(codes.begin(), 702);
    size_t chain = 0;
    while (chain < codes.size() && codes[chain] != 802) ++chain;
    ASSERT_LT(chain, codes.size());
    ASSERT_GT(chain, 0u);
    EXPECT_EQ(codes[chain - 1], c.opens) << "the buffered press waits for the window";
  }
}

TEST_F(PlayerControlReplay, FullGroundComboAndTheShortThirdHit) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.items[1] = 1;
  record.hexp[0] = 6450;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  std::vector<int> starts;
  std::vector<int> codes;
  for (int f = 0; f < 120; ++f) {
    codes.push_back(run.Frame(f % 4 == 0 ? "HAMMER" : "").atkF);
    const int c = codes.back();
    if ((c == 702 || c == 802 || c == 2 || c == 902 || c == 1002) && (starts.empty() || starts.back() != c)) {
      starts.push_back(c);
    }
    if (c >= 1001 && c <= 1200) break;
  }
  EXPECT_EQ(starts, (std::vector<int>{702, 802, 2, 902, 1002}));

  // With items 1 and 15 the third hit ends at 22 and waits 18 steps.
  SaveRecord short3 = HeroineSave(kOpenFloorX);
  short3.items[1] = short3.items[15] = 1;
  ASSERT_TRUE(run.Start(short3));
  EntityRecord& h = run.Heroine();
  h.atkF = 21;  // a third hit nearly done
  run.Frame();
  EXPECT_EQ(h.atkF, 22);
  run.Frame();
  EXPECT_EQ(h.atkF, 0);
  EXPECT_EQ(h.actionDelay, 17) << "18, counted down once by the generic step";
}

TEST_F(PlayerControlReplay, DashAttackChainsIntoTheSecondHit) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.items[1] = 1;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  std::vector<std::string> frames(30, "");
  frames[0] = "RIGHT,HAMMER";
  frames[3] = "HAMMER";
  const std::vector<int> codes = PlayCombo(run, frames);
  EXPECT_EQ(codes[0], 11002);
  size_t chain = 0;
  while (chain < codes.size() && codes[chain] != 802) ++chain;
  ASSERT_LT(chain, codes.size());
  EXPECT_EQ(codes[chain - 1], 11007);
}

// The character who takes the heroine's slot for one part of the story
// plays the same controls with windows of her own: a press buffered during
// a hit chains once the code reaches the window's start.
struct ChainStep {
  bool found = false;
  int before = 0;  // the code when the chain came
  int cost = 0;    // the stamina that frame took
};
ChainStep ChainInto(HeroineReplay& run, int next, const std::string& held = "") {
  EntityRecord& h = run.Heroine();
  run.Frame(held);  // let go of the hammer
  ChainStep step;
  for (int f = 0; f < 80 && !step.found; ++f) {
    const int before = h.atkF, sp = h.sp;
    const std::string press = held.empty() ? "HAMMER" : held + ",HAMMER";
    run.Frame(f == 0 ? press : held);
    // In pose 28 (her 801 move) she takes two steps a frame, so the chain's
    // first code may be one step on by the end of the frame.
    if (h.atkF == next + 1 || (before > 800 && before < 900 && h.atkF == next + 2)) step = {true, before, sp - h.sp};
  }
  return step;
}

TEST_F(PlayerControlReplay, Type1013ChainsThroughHerOwnWindows) {
  struct ChainCase {
    const char* name;
    int experience;
    int m;           // how far before 630, 731 and 836 the windows open
    int cost;        // one chain step
    const char* held;
    int third;       // where the third step goes with that held
    int thirdCost;
  };
  const ChainCase cases[] = {
      {"up: 1101 for a further half", 0, 12, 20000, "UP", 1101, 30000},
      {"down, seasoned: 1201 for four times more", 6450, 17, 15000, "DOWN", 1201, 75000},
  };
  HeroineReplay run;
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecord record = HeroineSave(kOpenFloorX);
    record.hexp[0] = c.experience;
    ASSERT_TRUE(run.Start(record));
    EntityRecord& h = run.Heroine();
    h.typeCode = 1013;
    ASSERT_GE(h.maxSp, 100000);
    const int sp = h.sp;
    run.Frame("HAMMER");
    EXPECT_EQ(h.atkF, 602) << "a press on the ground starts 601";
    EXPECT_EQ(sp - h.sp, c.cost);
    const ChainStep second = ChainInto(run, 701);
    ASSERT_TRUE(second.found);
    EXPECT_EQ(second.before, 630 - c.m);
    EXPECT_EQ(second.cost, c.cost);
    const ChainStep third = ChainInto(run, 801);
    ASSERT_TRUE(third.found);
    EXPECT_EQ(third.before, 731 - c.m);
    h.sp = h.maxSp;
    const ChainStep last = ChainInto(run, c.third, c.held);
    ASSERT_TRUE(last.found);
    // Two steps a frame in pose 28: the frame that chains starts at the
    // window's first code or one step before it.
    EXPECT_GE(last.before, 835 - c.m);
    EXPECT_LE(last.before, 836 - c.m);
    EXPECT_EQ(last.cost, c.thirdCost) << "the chain's cost and one more payment";
  }
}

// ---- the quick item ring ----

TEST_F(PlayerControlReplay, QuickItemRingUsesAnItemAndCloses) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.eventFlags[384 - 256] = 1;  // the ring is open to her
  record.items[37] = 2;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  EntityRecord& h = run.Heroine();
  run.Frame("MENU");
  EXPECT_EQ(itemRingOpen, 1) << "opened by the control after the ring's pass";
  run.Frame();
  EXPECT_EQ(itemRingOpen, 31);
  run.Frame();
  run.Frame("RIGHT");
  EXPECT_EQ(h.aiValues[18], 37);
  EXPECT_EQ(itemRingOpen, -25);
  EXPECT_EQ(h.atkF, 16001) << "frozen while the ring closes";
  const int closing[] = {-53, -81, -109, -137, -165, -193, -221, -249, 0};
  for (int value : closing) {
    run.Frame();
    EXPECT_EQ(itemRingOpen, value);
  }
  for (int f = 0; f < 120 && h.atkF != 0; ++f) run.Frame();
  EXPECT_EQ(h.atkF, 0) << "the use ran its course";
  EXPECT_EQ(saveRecord.items[37], 1);
}

TEST_F(PlayerControlReplay, MenuPressInTheSelectorOpensTheRingOnce) {
  SaveRecord record = HeroineSave(kOpenFloorX);
  record.items[8] = 1;                     // the companion
  record.items[22] = record.items[14] = 1;  // three magic types with type 0
  record.eventFlags[384 - 256] = 1;
  HeroineReplay run;
  ASSERT_TRUE(run.Start(record));
  ASSERT_NE(FindEffectOfTypeAndOwner(EFFECT_COMPANION, 0), NO_EFFECT);
  run.Frame("MENU");
  EXPECT_EQ(magicSelector, -1) << "the selector opens";
  EXPECT_EQ(itemRingOpen, 0);
  run.Frame();
  // Right in the selector steps the magic.
  run.Frame("RIGHT");
  EXPECT_EQ(run.Heroine().magicType, 1);
  run.Frame();
  run.Frame("MENU");
  EXPECT_EQ(magicSelector, 0);
  EXPECT_EQ(itemRingOpen, 31) << "opened by the selector and grown by the ring in the same pass";
  run.Frame();
  EXPECT_EQ(magicSelector, 0) << "the same press did not send it back";
  EXPECT_EQ(itemRingOpen, 61);
}

// ---- the talk counter ----

TEST_F(PlayerControlReplay, TalkInAreaOneCountsInTheSavedGame) {
  HeroineReplay run;
  ASSERT_TRUE(run.Start(HeroineSave(kOpenFloorX)));
  EntityRecord& h = run.Heroine();
  // A townsperson facing her, a step to her right, in area 1.
  EntityRecord& npc = entityTable[10];
  npc = EntityRecord{};
  npc.typeCode = 1028;
  npc.active = 1;
  npc.hp = 10;
  npc.friendly = 1;
  npc.facing = 0;
  npc.x = h.x + 80;
  npc.y = h.y;
  npc.scale = 1.0;
  currentArea = 1;
  saveRecord.achievementCounter8 = 6;
  for (int talk = 0; talk < 4; ++talk) {
    run.Frame("UP");
    run.Frame();
    // Read the talk through: a new one opens only once the box has closed.
    for (int f = 0; f < 600 && (conversationId > 0 || talkBoxOpen > 0); ++f) run.Frame(f % 2 == 0 ? "JUMP" : "");
    npc.x = h.x + 80;
    npc.y = h.y;
  }
  EXPECT_EQ(saveRecord.achievementCounter8, 8) << "held at 8";
  EXPECT_EQ(reinterpret_cast<const char*>(&saveRecord.achievementCounter8) -
                reinterpret_cast<const char*>(&saveRecord),
            39204);
  currentArea = 8;
}

}  // namespace
