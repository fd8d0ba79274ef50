// The event director: its table of cases, and its step through the real
// logic pass on a prepared world (waits, the skip and its veil, the drop at
// a room change, the default and the empty case).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// The ids with a case, as the game's design lists them.
std::vector<int> IdsWithACase() {
  std::vector<int> ids = {1, 5, 10, 11, 104, 365, 366, 405};
  const int ranges[][2] = {{99, 102},  {110, 141}, {256, 273}, {275, 284}, {287, 291}, {293, 302},
                           {307, 313}, {315, 319}, {321, 339}, {341, 358}, {360, 363}, {368, 371},
                           {373, 403}, {412, 421}, {423, 425}};
  for (const auto& range : ranges) {
    for (int id = range[0]; id <= range[1]; ++id) ids.push_back(id);
  }
  return ids;
}

// A test timeline: it counts its steps and the t each one began with.
std::vector<int> stepsSeen;
void RecordingCase(int t) { stepsSeen.push_back(t); }
// Jumps its own clock at t 3: the next step begins at 41.
void JumpingCase(int t) {
  stepsSeen.push_back(t);
  if (t == 3) eventTime = 40;
}

constexpr int kPauseKey = 1;

class EventDirector : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit_ = new HeadlessKit; }
  static void TearDownTestSuite() {
    delete kit_;
    kit_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(kit_->ok());
    ResetWorld(0);
    gameMode = GAME_MODE_PLAY;
    bossRushActive = missionActive = 0;
    modeTimer = 100;  // past the mode frames of the way into play
    entityTable[HEROINE_SLOT].hp = 100;
    configRecord.keyCodes[ACTION_PAUSE] = kPauseKey;
    SetInputFeed(true);
    HoldPause(false);
    stepsSeen.clear();
    heldCases_[0] = SetEventCase(256, RecordingCase);
    heldCases_[1] = SetEventCase(100, JumpingCase);
  }
  void TearDown() override {
    SetEventCase(256, heldCases_[0]);
    SetEventCase(100, heldCases_[1]);
    SetInputFeed(false);
    skipRamp = 0;
  }
  static void HoldPause(bool down) {
    std::uint8_t keys[256] = {};
    keys[kPauseKey] = down ? 1 : 0;
    FeedKeyStates(keys);
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) RunLogicPass();
  }

  static HeadlessKit* kit_;
  EventCase heldCases_[2] = {};
};

HeadlessKit* EventDirector::kit_ = nullptr;

TEST_F(EventDirector, ItsTableHoldsExactlyTheIdsWithACase) {
  EXPECT_EQ(RegisterEventCases(), 0) << "no row refused";
  std::vector<int> expected = IdsWithACase();
  std::vector<int> held;
  for (int id = -1; id <= EVENT_CASE_IDS; ++id) {
    if (HasEventCase(id)) held.push_back(id);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected.size(), 188u);
  EXPECT_EQ(held, expected);
  for (int id : {291, 294, 402, 403}) EXPECT_EQ(FindEventCase(id), EmptyCase) << id;
  EXPECT_EQ(FindEventCase(416), FindEventCase(417));
  for (int id : {-4, 0, 2, 103, 274, 426, 767, 768, 100000}) EXPECT_EQ(FindEventCase(id), DefaultCase) << id;
}

TEST_F(EventDirector, PauseStartsTheSkipPastStep5AndTheRampRunsOnAlone) {
  StartEvent(256);
  HoldPause(true);
  Steps(6);  // the steps that began with t 0..5
  EXPECT_EQ(stepsSeen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(skipRamp, 0) << "held through t 5: no skip";
  Steps(1);
  EXPECT_EQ(skipRamp, 8) << "pressed on the step of t 6: the first step already gives 8";
  HoldPause(false);
  Steps(36);
  EXPECT_EQ(skipRamp, 260);
  EXPECT_FALSE(IsSkippingCutscene());
  Steps(1);
  EXPECT_TRUE(IsSkippingCutscene()) << "past 260";
  Steps(10);
  EXPECT_EQ(skipRamp, 300) << "held at its cap";
  // Without an event the veil clears by 7 a step, down to 0.
  EndEvent();
  Steps(1);
  EXPECT_EQ(skipRamp, 293);
  EXPECT_EQ(eventTime, 0);
  Steps(41);
  EXPECT_EQ(skipRamp, 6);
  Steps(1);
  EXPECT_EQ(skipRamp, 0);
}

TEST_F(EventDirector, AConversationHoldsTheTimelineAndTheDirectorWaitsAfterIt) {
  StartEvent(256);
  Steps(20);
  const std::size_t before = stepsSeen.size();
  conversationId = 9;
  roomChangeTimer = 5;  // the waits come before the drop at a room change
  RunEventScript();
  roomChangeTimer = 0;
  Steps(5);
  EXPECT_EQ(stepsSeen.size(), before);
  EXPECT_EQ(eventId, 256);
  EXPECT_EQ(eventTime, 20);
  // Closed normally: the case runs on the third unfrozen step.
  conversationId = 0;
  postTalkDelay = 2;
  Steps(2);
  EXPECT_EQ(stepsSeen.size(), before);
  Steps(1);
  ASSERT_EQ(stepsSeen.size(), before + 1);
  EXPECT_EQ(stepsSeen.back(), 20);
  // Cut off with PAUSE: on the 56th.
  conversationId = 10;
  Steps(1);
  conversationId = 0;
  postTalkDelay = 55;
  Steps(55);
  EXPECT_EQ(stepsSeen.size(), before + 1);
  Steps(1);
  ASSERT_EQ(stepsSeen.size(), before + 2);
  EXPECT_EQ(stepsSeen.back(), 21);
}

TEST_F(EventDirector, EveryStepOfAnEventGuardsTheHeroineAndFadesAttacks) {
  const int slot = SpawnEffect(1.0, 4, 1, 300, 300, 1.0, 0, 0, 100, 1, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_GE(slot, 0);
  const int lifeBefore = effectTable[slot].life;
  // A story event stops an area exit's walk-in; a scene below 256 does not.
  const struct {
    int id;
    int areaWarp;
  } cases[] = {{256, 0}, {100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    eventId = c.id;
    eventTime = 0;
    areaWarpActive = 1;
    entityTable[HEROINE_SLOT].godMode = 0;
    RunEventScript();
    EXPECT_EQ(areaWarpActive, c.areaWarp);
    EXPECT_EQ(entityTable[HEROINE_SLOT].godMode, -60);
  }
  EXPECT_EQ(effectTable[slot].life, lifeBefore - 20) << "10 a step";
  eventId = 0;
}

TEST_F(EventDirector, ACaseSeesTheTimeItsStepBeganWith) {
  eventId = 100;
  eventTime = 0;
  for (int i = 0; i < 6; ++i) RunEventScript();
  EXPECT_EQ(stepsSeen, (std::vector<int>{0, 1, 2, 3, 41, 42}));
  eventId = 0;
}

TEST_F(EventDirector, ARoomChangeDropsTheEventAsItStands) {
  StartEvent(256);
  Steps(3);
  cameraLockX = 700;
  roomChangeEnabled = 0;
  roomChangeTimer = 5;
  const std::size_t before = stepsSeen.size();
  RunEventScript();
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(eventTime, 0);
  EXPECT_EQ(stepsSeen.size(), before) << "the case does not run";
  EXPECT_EQ(saveRecord.eventFlags[0], 0) << "not marked";
  EXPECT_EQ(cameraLockX, 700) << "no EndEvent";
  EXPECT_EQ(roomChangeEnabled, 0);
  roomChangeTimer = 0;
}

TEST_F(EventDirector, IdsWithoutACaseEndOnTheirFirstStep) {
  const struct {
    int id;
    int flagIndex;  // a story id is marked by EndEvent; -1: nothing marked
  } cases[] = {{426, 426 - 256}, {274, 274 - 256}, {800, -1}, {2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    saveRecord = SaveRecord{};
    eventId = c.id;
    eventTime = 0;
    Steps(1);
    EXPECT_EQ(eventId, 0);
    EXPECT_EQ(eventTime, 1) << "counted after the default case";
    for (int i = 0; i < 512; ++i) ASSERT_EQ(saveRecord.eventFlags[i], i == c.flagIndex ? 1 : 0) << 256 + i;
  }
}

TEST_F(EventDirector, TheEmptyCaseRunsOnAndStartsNoSkip) {
  StartEvent(291);
  EXPECT_EQ(eventId, 0) << "291 waits for 290";
  saveRecord.eventFlags[290 - 256] = 1;
  StartEvent(291);
  ASSERT_EQ(eventId, 291);
  HoldPause(true);
  Steps(30);
  EXPECT_EQ(eventId, 291);
  EXPECT_EQ(eventTime, 30);
  EXPECT_EQ(skipRamp, 0);
  // Nor does a veil left by a skipped scene race it: it clears.
  skipRamp = 280;
  Steps(3);
  EXPECT_EQ(skipRamp, 259);
  EXPECT_FALSE(IsSkippingCutscene());
  EXPECT_EQ(eventTime, 33);
  HoldPause(false);
  EndEvent();
}

}  // namespace
