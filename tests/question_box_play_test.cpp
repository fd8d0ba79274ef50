// The question box in play, in one new game on the demo area: the save
// point's replay asks question 3 and saves slot 0; then scripted input shows
// how the box answers (a held JUMP, UP and DOWN together, a preset NO, a
// reopening while it closes), where a save at the save point goes, what a
// failed write says, and how the box, the banner and the message box look.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

void Hold(ReplaySession& session, const std::string& keys) {
  std::string error;
  const std::string text = keys.empty() ? "" : std::to_string(session.frame()) + "-99999 " + keys + "\n";
  EXPECT_TRUE(session.SetScript(text, error)) << error;
}

// Frames until the box has taken an answer (time 1000); how many it took.
int StepUntilAnswered(ReplaySession& session) {
  int frames = 0;
  while (frames < 200 && questionBox.time < 1000) {
    session.Step(1);
    ++frames;
  }
  return frames;
}

void StepUntilClosed(ReplaySession& session) {
  Hold(session, "");
  for (int f = 0; f < 60 && questionBox.id > 0; ++f) session.Step(1);
  ASSERT_EQ(questionBox.id, 0) << "the box closes";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Answers the question box that is open: JUMP held from its first frames.
int AnswerWithJump(ReplaySession& session) {
  Hold(session, "JUMP");
  const int frames = StepUntilAnswered(session);
  Hold(session, "");
  return frames;
}

// One drawn frame, compared with its reference picture at an eighth of the
// size; the session's other frames run their draw passes without drawing.
void StepAndCompare(ReplaySession& session, const std::string& name) {
  SetDrawingSkipped(false);
  session.Step(1);
  ExpectLikeReferencePicture("question_box/" + name, 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  SetDrawingSkipped(true);
}

bool DebugLinesMention(const char* text) {
  for (const char* line : debugMessages) {
    if (std::strstr(line, text) != nullptr) return true;
  }
  return false;
}

TEST(QuestionBoxInPlay, SavePointAnswersSavingAndLooks) {
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.drawFrames = false;
  // The replay's own start: the story under way on the start tile (a new
  // game would start its opening and, past a minute, its first help card).
  setup.saveFile = std::string(GAME_DEMO_DIR) + "/replays/story_start.sav";
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  const std::string save = session.folder() + "/save/";

  // ---- the save point's replay: DOWN at frame 90, JUMP held from 140 ----
  ReplayScript script;
  ASSERT_TRUE(ReadReplayScript(std::string(GAME_DEMO_DIR) + "/replays/save.txt", script, error)) << error;
  session.SetScript(script);
  session.RecordTrace(true);
  // Once the saved game is read, its slot file goes: the save writes it anew.
  for (int f = 0; f < 60 && modeTimer < 7; ++f) session.Step(1);
  fs::remove(save + "save0.sav");
  session.Step(139 - session.frame());
  StepAndCompare(session, "save_question");
  ASSERT_EQ(questionBox.id, 3) << "the save question is open";
  ASSERT_GE(questionBox.time, 20) << "and taking input";
  ASSERT_LT(questionBox.time, 80);
  EXPECT_FALSE(fs::exists(save + "save0.sav"));
  const int timeBefore = eventTime;
  session.Step(1);
  EXPECT_EQ(questionBox.time, 1000) << "the held JUMP answers at once";
  EXPECT_EQ(eventTime, timeBefore + 10000) << "a YES with no event running";
  EXPECT_STREQ(messageBox.text, "SAVE COMPLETED");
  EXPECT_EQ(fs::file_size(save + "save0.sav"), sizeof(SaveRecord)) << "no system file: slot 0";
  EXPECT_EQ(systemRecord.lastSlot, 0);
  EXPECT_EQ(saveSlot, 0);
  session.Step(5);
  StepAndCompare(session, "save_completed");
  EXPECT_EQ(messageBox.size, 90);
  session.Step(320 - session.frame());
  EXPECT_EQ(questionBox.id, 0);
  EXPECT_EQ(messageBox.timer, 0);
  EXPECT_FALSE(IsWorldFrozen()) << "play goes on after the confirmation";
  // What the script claims of itself holds, as the replay check finds it.
  EXPECT_EQ(CheckReplayExpectations(script.expectations, "save", ReplayTraceHeader(), session.trace()),
            std::vector<std::string>{});
  session.RecordTrace(false);
  Hold(session, "");
  session.Step(2);

  // ---- a JUMP held from before the box opened answers on its frame 20 ----
  Hold(session, "JUMP");
  session.Step(1);
  int before = eventTime;
  OpenQuestionBox(2);
  EXPECT_EQ(StepUntilAnswered(session), 20);
  EXPECT_EQ(eventTime, before + 10000);
  EXPECT_EQ(questionBox.choice, 0);
  StepUntilClosed(session);

  // ---- UP and DOWN in one frame: NO ----
  OpenQuestionBox(2);
  for (int f = 0; f < 100 && questionBox.time < 80; ++f) session.Step(1);
  ASSERT_EQ(questionBox.time, 80);
  StepAndCompare(session, "normal_look");
  Hold(session, "UP,DOWN");
  session.Step(1);
  EXPECT_EQ(questionBox.choice, 1) << "DOWN is read after UP";
  EXPECT_EQ(inputCooldown, 14);
  Hold(session, "");
  session.Step(16);
  before = eventTime;
  AnswerWithJump(session);
  EXPECT_EQ(eventTime, before) << "NO adds nothing";
  StepUntilClosed(session);
  EXPECT_EQ(questionBox.choice, 1) << "the answer stays readable";

  // ---- a choice preset to NO stays NO ----
  OpenQuestionBox(6);
  questionBox.choice = 1;
  before = eventTime;
  EXPECT_EQ(AnswerWithJump(session), 20);
  EXPECT_EQ(eventTime, before);
  EXPECT_EQ(questionBox.choice, 1);

  // ---- reopened while it closes: from the scale it had ----
  for (int f = 0; f < 30 && !(questionBox.time >= 1010 && questionBox.scale < 1.0); ++f) session.Step(1);
  ASSERT_EQ(questionBox.time, 1010);
  ASSERT_GT(questionBox.id, 0);
  const double closingScale = questionBox.scale;
  OpenQuestionBox(2);
  EXPECT_EQ(questionBox.choice, 0);
  EXPECT_EQ(questionBox.time, 0);
  EXPECT_EQ(questionBox.scale, closingScale);
  session.Step(1);
  EXPECT_EQ(questionBox.time, 1);
  EXPECT_DOUBLE_EQ(questionBox.scale, closingScale + (1.5 - closingScale) * 0.4291845493562232);
  AnswerWithJump(session);
  StepUntilClosed(session);

  // ---- saving at the save point, by where the game came from ----
  struct Case {
    const char* name;
    int slot, autoSaveFlag, lastSlot;
    bool failWrite;
    const char* slotFile;
    int slotAfter;
    const char* message;
  } const cases[] = {
      {"slot 2", 2, 0, 0, false, "save2.sav", 2, "SAVE COMPLETED"},
      {"from the auto save, last slot 3", AUTO_SAVE_SLOT, 1, 3, false, "save3.sav", 3, "SAVE COMPLETED"},
      {"from the auto save with no slot recorded", AUTO_SAVE_SLOT, 1, -1, false, "save0.sav", 0, "SAVE COMPLETED"},
      {"a write that fails", 2, 0, 0, true, "save2.sav", 2, "SAVE FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(save + c.slotFile);
    std::ofstream(save + "auto.save") << "previous auto save";
    if (c.failWrite) {
      std::ofstream(save + c.slotFile) << "previous slot";
      fs::create_directories(save + c.slotFile + ".tmp/held");
    }
    saveSlot = c.slot;
    autoSave = static_cast<std::uint8_t>(c.autoSaveFlag);
    systemRecord.lastSlot = c.lastSlot;
    messageBox.timer = 0;
    ClearDebugMessages();
    before = eventTime;
    OpenQuestionBox(3);
    AnswerWithJump(session);
    EXPECT_EQ(eventTime, before + 10000) << "the YES counts, saved or not";
    EXPECT_STREQ(messageBox.text, c.message);
    EXPECT_EQ(autoSave, 0) << "never written as the auto save";
    EXPECT_EQ(saveSlot, c.slotAfter);
    if (c.failWrite) {
      EXPECT_EQ(ReadFile(save + c.slotFile), "previous slot");
      EXPECT_EQ(ReadFile(save + "auto.save"), "previous auto save");
      EXPECT_TRUE(DebugLinesMention("SAVE FAILED"));
      fs::remove_all(save + c.slotFile + ".tmp");
    } else {
      EXPECT_EQ(fs::file_size(save + c.slotFile), sizeof(SaveRecord));
      EXPECT_FALSE(fs::exists(save + "auto.save")) << "a slot save supersedes the auto save";
      EXPECT_EQ(systemRecord.lastSlot, c.slotAfter);
    }
    EXPECT_FALSE(fs::exists(save + "save-1.sav"));
    StepUntilClosed(session);
  }

  // ---- a notice queued in play: the banner with its icon ----
  messageBox.timer = 0;
  session.Step(1);
  ASSERT_FALSE(IsWorldFrozen());
  QueueNotification(0, 3);
  // It rises from below the screen, slowly until it is above its lower edge.
  for (int f = 0; f < 120 && popupQueue.y > 650; ++f) session.Step(1);
  ASSERT_LE(popupQueue.y, 650);
  StepAndCompare(session, "notice_banner");
  EXPECT_GT(popupQueue.time, 100);

  // ---- the game over's continue question, in its own look ----
  entityTable[0].hp = 0;
  Hold(session, "PAUSE");
  session.Step(1);
  Hold(session, "");
  for (int f = 0; f < 120 && questionBox.id != 1; ++f) session.Step(1);
  ASSERT_EQ(questionBox.id, 1);
  EXPECT_EQ(eventTime, 0);
  for (int f = 0; f < 100 && questionBox.time < 80; ++f) session.Step(1);
  ASSERT_GT(continuePromptTimer, 0);
  StepAndCompare(session, "continue_look");
  AnswerWithJump(session);
  EXPECT_EQ(eventTime, 10000) << "YES: the sequence goes on from 10000 to the reload";
}

}  // namespace
