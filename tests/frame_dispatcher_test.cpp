// The frame dispatcher: sub-step schedule, room-change countdown, game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

void StartPlay() {
  ResetWorld(1);
  gameMode = GAME_MODE_PLAY;
  gameSpeed = 1;
  roomChangeTimer = 0;
  worldHeld = 0;
  menuPage = 0;
  bossRushActive = 0;
  missionActive = 0;
  entityTable[0].hp = 100;
  // The camera already on the heroine's room, as after entering it: no room
  // change holds the world.
  UpdateScroll();
  roomChangeTimer = 0;
  worldHeld = 0;
}

struct ScheduleCase {
  const char* name;
  int gameSpeed;
  int passCounter;  // the pass counter during the pass
  int eventId;
  int eventTime;
  int menuPage;
  int subSteps;
  bool frozen;
  std::vector<int> drawn;  // sub-steps that draw
};

TEST(SubStepSchedule, FollowsSpeedEventsAndFinale) {
  const ScheduleCase cases[] = {
      {"normal speed runs one drawn sub-step", 1, 7, 0, 0, 0, 1, false, {0}},
      {"speed 3 runs three and draws the third", 3, 7, 0, 0, 0, 3, false, {2}},
      {"freeze draws one with the world frozen", 0, 7, 0, 0, 0, 1, true, {0}},
      {"slow -1 runs the world on even passes", -1, 8, 0, 0, 0, 1, false, {0}},
      {"slow -1 holds it on odd passes", -1, 7, 0, 0, 0, 1, true, {0}},
      {"slow -3 runs on multiples of 4", -3, 12, 0, 0, 0, 1, false, {0}},
      {"slow -3 holds on other passes", -3, 10, 0, 0, 0, 1, true, {0}},
      {"event 118 adds a sub-step every sixth pass", 1, 12, 118, 0, 0, 2, false, {0}},
      {"event 118 on other passes adds none", 1, 13, 118, 0, 0, 1, false, {0}},
      {"event 118 at speed 3: the extra step does not draw", 3, 6, 118, 0, 0, 4, false, {2}},
      {"event 311 before 501 adds none", 1, 12, 311, 500, 0, 1, false, {0}},
      {"event 311 past 500 adds one", 1, 12, 311, 501, 0, 2, false, {0}},
      {"slow motion with event 118 draws both", -1, 12, 118, 0, 0, 2, false, {0, 1}},
      {"finale page 3 runs on multiples of 3", 1, 9, 0, 0, 3, 1, false, {0}},
      {"finale page 3 holds otherwise", 1, 10, 0, 0, 3, 1, true, {0}},
      {"finale page 10 always holds", 1, 10, 0, 0, 10, 1, true, {0}},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlay();
    gameSpeed = c.gameSpeed;
    passCounter = c.passCounter;
    eventId = c.eventId;
    eventTime = c.eventTime;
    menuPage = c.menuPage;
    bossRushActive = c.menuPage > 0 ? 1 : 0;
    EXPECT_EQ(CountPlaySubSteps(), c.subSteps);
    EXPECT_EQ(speedFrozen != 0, c.frozen);
    std::vector<int> drawn;
    for (int j = 0; j < c.subSteps; ++j) {
      if (IsDrawingSubStep(j)) drawn.push_back(j);
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(SubStepSchedule, LogicRunsOncePerUnfrozenSubStep) {
  StartPlay();
  gameSpeed = 3;
  frame = 0;
  modeTimer = 0;
  RunFrame();
  EXPECT_EQ(frame, 3);
  EXPECT_EQ(modeTimer, 3);

  StartPlay();
  gameSpeed = 0;
  frame = 0;
  for (int i = 0; i < 5; ++i) RunFrame();
  EXPECT_EQ(frame, 0) << "a frozen world runs no logic";

  StartPlay();
  gameSpeed = -1;
  frame = 0;
  for (int i = 0; i < 10; ++i) RunFrame();
  EXPECT_EQ(frame, 5) << "slow motion -1 runs the world every second pass";
}

TEST(SubStepSchedule, MenuTimerCountsAfterTwentyModeFrames) {
  StartPlay();
  menuTimer = 0;
  for (int i = 0; i < 25; ++i) RunFrame();
  EXPECT_EQ(modeTimer, 25);
  EXPECT_EQ(menuTimer, 4);  // sub-steps whose modeTimer was 21..24 before counting
}

TEST(RoomChangeCountdown, PhasesRunOnTheirSubStepsWhileTheWorldIsHeld) {
  StartPlay();
  roomChangeTimer = 10;
  // After each sub-step: the timer, whether the world is held, and the phase
  // whose marks we see reset.
  struct Step { int timer; int held; int phase; };
  const Step steps[] = {{9, 1, 0}, {8, 1, 0}, {7, 1, 0}, {6, 1, 0}, {5, 1, 0},
                        {4, 1, 4}, {3, 1, 3}, {2, 1, 2}, {1, 1, 1}, {0, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.timer);
    sFrame = 77;
    bossBattle = 1;
    cameraLockY = 5;
    roomTime = 33;
    RunRoomChangeCountdown();
    EXPECT_EQ(roomChangeTimer, s.timer);
    EXPECT_EQ(worldHeld, s.held);
    EXPECT_EQ(sFrame == 0, s.phase == 4);
    EXPECT_EQ(bossBattle == 0, s.phase == 3);
    EXPECT_EQ(cameraLockY == -1, s.phase == 2);
    EXPECT_EQ(roomTime == 0, s.phase == 1);
  }
}

// The spawner's margins follow the scroll type the map holds for the
// heroine's room; type 5 is not taken for type 2 here.
TEST(RoomChangeCountdown, SpawnMarginsByTheRoomsOwnScrollType) {
  StartPlay();
  struct Case { const char* name; int type; int x; int y; };
  const Case cases[] = {{"horizontal", 1, 2, 1},      {"wide", 2, 22, 1},  {"tall", 3, 1, 22},
                        {"type 5: default", 5, 8, 6}, {"none", 0, 8, 6},  {"fixed blank", -1, 8, 6}};
  entityTable[0].x = 3 * 1280 + 100;  // room (3, 2)
  entityTable[0].y = 2 * 720 + 100;
  for (const Case& c : cases) {
    areaMap.roomTypes[3][2] = static_cast<std::int16_t>(c.type);
    RoomSpawnMargins margins = GetRoomSpawnMargins();
    EXPECT_EQ(margins.x, c.x) << c.name;
    EXPECT_EQ(margins.y, c.y) << c.name;
  }
  EXPECT_EQ(GetRoomType(3, 2), -1);
  areaMap.roomTypes[3][2] = 5;
  EXPECT_EQ(GetRoomType(3, 2), 2) << "the camera still reads type 5 as 2";
  areaMap.roomTypes[3][2] = 0;
}

TEST(RoomChangeCountdown, WorldLogicHeldForNineSubStepsThenRuns) {
  StartPlay();
  roomChangeTimer = 10;
  frame = 100;
  for (int i = 0; i < 9; ++i) RunFrame();
  EXPECT_EQ(frame, 0) << "phase 1 sets frame 0 and no logic ran meanwhile";
  RunFrame();
  EXPECT_EQ(frame, 1) << "the tenth sub-step runs the world again";
  EXPECT_EQ(worldHeld, 0);
}

TEST(RoomChangeCountdown, SpeedThreeRunsThreePhasesAFrame) {
  StartPlay();
  gameSpeed = 3;
  roomChangeTimer = 10;
  RunFrame();
  EXPECT_EQ(roomChangeTimer, 7);
  RunFrame();
  EXPECT_EQ(roomChangeTimer, 4);
}

TEST(RoomChangeCountdown, NegativeTimerCountsUpHoldingTheWorld) {
  StartPlay();
  roomChangeTimer = -2;
  RunRoomChangeCountdown();
  EXPECT_EQ(roomChangeTimer, -1);
  EXPECT_EQ(worldHeld, 1);
  RunRoomChangeCountdown();
  EXPECT_EQ(roomChangeTimer, 0);
  EXPECT_EQ(worldHeld, 0);
}

TEST(GameOver, TimelineAtItsKeyPoints) {
  StartPlay();
  entityTable[0].hp = 0;
  std::vector<int> timers;
  std::vector<int> poses;
  bool asked = false;
  for (int f = 0; f < 2000 && gameMode == GAME_MODE_PLAY; ++f) {
    RunFrame();
    timers.push_back(gameOverTimer);
    poses.push_back(entityTable[0].aFrame);
    // The continue question, answered at once (the box itself is the HUD's).
    if (questionBox.id == 1) {
      asked = true;
      questionBox.id = 0;
    }
  }
  EXPECT_TRUE(asked);
  ASSERT_GT(timers.size(), 400u);
  EXPECT_EQ(timers[0], 1);
  EXPECT_EQ(timers[38], 39);
  EXPECT_EQ(timers[39], 40);
  EXPECT_EQ(timers[40], 42) << "from 41 on the timer advances by 2";
  EXPECT_EQ(timers[41], 44);
  EXPECT_EQ(std::count(timers.begin(), timers.end(), 39), 1) << "the defeat sound plays once";
  // The first three frames reset the pass counter to 0, a multiple of every
  // divisor, so the animation steps once right after each reset.
  // On the first frame the drawing turns her to the hurt pose, which
  // restarts the counter after that step.
  EXPECT_EQ(poses[0], 0);
  EXPECT_EQ(poses[2], 1);
  EXPECT_EQ(poses[3], 1) << "pass 1 is no multiple of 6..9";
  for (size_t f = 0; f < timers.size(); ++f) {
    if (timers[f] > 3 && timers[f] < 278) {
      EXPECT_LE(poses[f], 43);
    }
  }
  // The poses of the fall: 60 from 278, 68 from 330, 73 from 589.
  for (size_t f = 0; f < timers.size(); ++f) {
    int expected = -1;
    if (timers[f] >= 278 && timers[f] < 286) expected = 60;
    if (timers[f] >= 330 && timers[f] < 565) expected = 68;
    if (timers[f] >= 589 && timers[f] < 700) expected = 73;
    if (expected >= 0) {
      EXPECT_EQ(poses[f], expected) << "timer " << timers[f];
    }
  }
  EXPECT_EQ(entityTable == nullptr, false);
  // The prompt starts once the timer passes 720, the question opens at 50 and
  // the fade then counts eventTime up to 45, which leaves for the logos.
  EXPECT_EQ(gameMode, GAME_MODE_LOGOS);
  size_t promptStart = 0;
  while (promptStart < timers.size() && timers[promptStart] <= 720) ++promptStart;
  EXPECT_EQ(timers.size() - promptStart, 50u + 45u + 2u);
}

TEST(GameOver, MissionAdvancesByNineAndKeepsTheHeroineLayer) {
  StartPlay();
  missionActive = 1;
  entityTable[0].hp = 0;
  entityTable[0].layer = 1;
  for (int f = 0; f < 41; ++f) RunFrame();
  EXPECT_EQ(gameOverTimer, 49);
  EXPECT_EQ(entityTable[0].layer, 1);
  missionActive = 0;
}

TEST(GameOver, NotInPlayOrAliveResetsTheClocks) {
  StartPlay();
  entityTable[0].hp = 0;
  for (int f = 0; f < 10; ++f) RunFrame();
  EXPECT_EQ(gameOverTimer, 10);
  entityTable[0].hp = 5;
  RunFrame();
  EXPECT_EQ(gameOverTimer, 0);
  EXPECT_EQ(continuePromptTimer, 0);
}

TEST(SkippingCutscene, StopsAfterThePassInWhichTheEventEnds) {
  StartPlay();
  eventId = 291;  // runs on until ended from outside
  skipRamp = 300;
  int before = passCounter;
  RunFrame();
  EXPECT_EQ(passCounter - before, 100) << "a running event gets all 100 passes";
  eventId = 0;
  before = passCounter;
  RunFrame();
  EXPECT_EQ(passCounter - before, 1);
  skipRamp = 0;
}

TEST(GameModes, SetGameModeResetsTheModeClocks) {
  StartPlay();
  for (int i = 0; i < 5; ++i) RunFrame();
  SetGameMode(GAME_MODE_TITLE);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE);
  EXPECT_EQ(passCounter, 0);
  EXPECT_EQ(modeTimer, 0);
  RunFrame();
  EXPECT_EQ(titleSeen, 1);
  EXPECT_EQ(modeTimer, 1);
}

TEST(GameModes, EveryModeRunsAFrameAndQuitEndsTheLoop) {
  for (int mode = 0; mode <= 8; ++mode) {
    SCOPED_TRACE(mode);
    StartPlay();
    quitFlag = 0;
    gameMode = mode;
    RunFrame();
    EXPECT_EQ(quitFlag, mode == GAME_MODE_QUIT ? 1 : 0);
  }
  quitFlag = 0;
}

}  // namespace

namespace {

// The pacer's deadlines come from a base time: after any number of frames
// the deadline is exact, and a stall of more than a few frames resets the
// base instead of racing to catch up.
TEST(FramePacer, DeadlinesFromABaseAndResetWhenFarBehind) {
  FramePacer pacer;
  std::int64_t start = 5'000'000'000;
  std::int64_t deadline = 0;
  for (int i = 1; i <= 600; ++i) deadline = NextFrameDeadline(pacer, start + std::int64_t{i - 1} * 16'666'666);
  EXPECT_EQ(deadline, start + 10'000'000'000) << "600 frames are exactly ten seconds";
  // Two frames late: the next deadlines are in the past, the game catches up.
  std::int64_t late = start + 10'000'000'000 + 2 * 16'666'667;
  EXPECT_LT(NextFrameDeadline(pacer, late), late);
  // A second-long stall: the base moves to now and the late frame is shown
  // at once; the next one is a frame later.
  std::int64_t stalled = late + 1'000'000'000;
  EXPECT_EQ(NextFrameDeadline(pacer, stalled), stalled);
  EXPECT_EQ(NextFrameDeadline(pacer, stalled + 1'000'000), stalled + 16'666'666);
}

// A machine that needs a steady time per frame, on a clock the test steps:
// each frame works, then waits for its deadline when it is early. Over ten
// seconds a slow machine shows as many frames as its work allows, a fast one
// sixty a second.
TEST(FramePacer, ShowsAsManyFramesAsTheWorkAllows) {
  struct Case {
    std::int64_t workNs;
    int framesInTenSeconds;
  };
  for (const Case& c : {Case{20'000'000, 500}, Case{10'000'000, 600}, Case{33'000'000, 303}, Case{16'000'000, 600}}) {
    FramePacer pacer;
    const std::int64_t start = 7'000'000'000;
    std::int64_t now = start;
    int shown = 0;
    while (now < start + 10'000'000'000) {
      now += c.workNs;
      now = std::max(now, NextFrameDeadline(pacer, now));
      shown += 1;
    }
    EXPECT_NEAR(shown, c.framesInTenSeconds, 1) << c.workNs / 1'000'000 << " ms a frame";
  }
}

}  // namespace
