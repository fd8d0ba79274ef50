// Driving the pause screen in a demo session, shared by its tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"

// One press: the keys down for a frame, then released for a frame.
inline void Press(ReplaySession& session, const std::string& keys) {
  HoldKeys(session, keys);
  session.Step(1);
  HoldKeys(session, "");
  session.Step(1);
}

// Runs frames until the condition holds (at most limit); false if it never did.
template <typename Condition>
bool StepUntil(ReplaySession& session, int limit, Condition done) {
  for (int f = 0; f < limit && !done(); ++f) session.Step(1);
  return done();
}

// The lines of a trace that contain part.
inline int Count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// One game for the whole suite (starting the kit is the costly part); each
// test loads the HUD's saved game (chapter 5, so PAUSE opens) into play
// afresh, as the start did. The draw passes run; nothing is rasterised
// until a test asks for it.
class HudSaveSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new ReplaySession;
    started_ = StartDemoSession(*shared_, std::string(GAME_DEMO_DIR) + "/replays/hud.sav", 12);
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(ReloadDemoSession(*shared_, 12));
    ASSERT_EQ(gameMode, GAME_MODE_PLAY);
    SetDrawingSkipped(true);
  }
  void TearDown() override { SetDrawingSkipped(false); }
  inline static ReplaySession* shared_ = nullptr;
  inline static bool started_ = false;
  ReplaySession& session_ = *shared_;
};

// Opens the pause screen over a drawn world once the room has settled: the
// frames before the capture are drawn, the rest of the slide is not.
inline void OpenOverDrawnWorld(ReplaySession& session) {
  ASSERT_TRUE(StepUntil(session, 100, [] { return roomResetTime > 60; }));
  SetDrawingSkipped(false);
  session.Step(2);
  Press(session, "PAUSE");
  ASSERT_TRUE(StepUntil(session, 20, [] { return pauseSlide >= 16; }));
  SetDrawingSkipped(true);
  ASSERT_TRUE(StepUntil(session, 120, [] { return pauseSlide >= 92; }));
}
