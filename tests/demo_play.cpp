#include "demo_play.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "core/input.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"

std::string DemoSaveBeforeEnemy() { return std::string(GAME_DEMO_DIR) + "/replays/before_enemy.sav"; }

bool StartDemoSession(ReplaySession& session, const std::string& saveFile, int modeFrame) {
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.saveFile = saveFile;
  std::string error;
  if (!session.Start(setup, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  // The room change the camera starts on entering play holds the mode frames
  // (and the read of a save at mode frame 5) for its ten frames first.
  for (int f = 0; f < 60 && modeTimer < modeFrame; ++f) session.Step(1);
  return true;
}

bool ReloadDemoSession(ReplaySession& session, int modeFrame) {
  HoldKeys(session, "");
  SetKitTrace(false);
  TakeKitTrace();
  SetDrawingSkipped(false);
  std::memset(inputLatches, 0, sizeof inputLatches);
  SeedRandomGenerator(ReplaySetup{}.seed);
  // The save is still in the session's slot 0: the way back in is LOAD GAME's.
  StartLoadGame();
  for (int f = 0; f < 60 && modeTimer < modeFrame; ++f) session.Step(1);
  EXPECT_EQ(gameMode, GAME_MODE_PLAY);
  return gameMode == GAME_MODE_PLAY;
}

bool StartDemoPlay(ReplaySession& session) {
  if (!StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/story_start.sav", 7)) return false;
  EXPECT_EQ(gameMode, GAME_MODE_PLAY);
  return gameMode == GAME_MODE_PLAY;
}

void HoldKeys(ReplaySession& session, const std::string& keys) {
  std::string error;
  const std::string text = keys.empty() ? "" : std::to_string(session.frame()) + "-99999 " + keys + "\n";
  EXPECT_TRUE(session.SetScript(text, error)) << error;
}

void PressKey(ReplaySession& session, const std::string& key) {
  std::memset(soundCooldowns, 0, sizeof soundCooldowns);
  HoldKeys(session, key);
  session.Step(1);
  HoldKeys(session, "");
}
