// Conversations as the game plays them: a timeline opens the demo's fixture
// conversation and waits while the player reads it through (the box slides
// in in the speaker's colour, the portraits enter, the lines type and JUMP
// advances them); and on the demo area, talking to a village townsperson
// opens its talk, which JUMP closes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "kit/kit_input.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

// The demo data's fixture conversation (three lines, two portraits) and
// the first of the village townsfolk's talks.
constexpr int kFixtureConversation = 9990;
constexpr int kFirstVillageTalk = 20000;
constexpr int kTimelineEvent = 256;
// The harness's JUMP key.
constexpr int kJumpKey = 2;

std::string ReadDemoFile(const std::string& relative) {
  std::ifstream in(std::string(GAME_DEMO_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void FixtureTimeline(int t) {
  if (t == 0) StartChat(kFixtureConversation);
  if (t == 1) EndEvent();
}

using ConversationTimeline = EventTraceTest;

TEST_F(ConversationTimeline, TheFixtureConversationPlaysThroughAndTheTimelineResumes) {
  ScratchFolder folder;
  const std::string script = "pack/stat/event/en/ev" + std::to_string(kFixtureConversation) + ".txt";
  const std::string bytes = ReadDemoFile(script);
  ASSERT_FALSE(bytes.empty()) << "the demo data holds the fixture conversation";
  folder.Write(script, bytes);
  language = LANGUAGE_ENGLISH;
  // Speakers of two different colours.
  bossTypes[0] = 1003;
  bossTypes[1] = 1009;
  talkBoxY = 760;

  EventTraceOptions options;
  options.closeChatAfter = -1;  // the test reads it itself
  EventTrace trace(options);
  trace.SetCase(kTimelineEvent, FixtureTimeline);
  StartEvent(kTimelineEvent);
  trace.Step(1);
  ASSERT_EQ(conversationId, kFixtureConversation);

  int lowestBox = talkBoxY, lines = 0, frames = 0, cursorSteps = 0;
  bool colourMet[2] = {false, false};
  double leftMost = -2000, rightLeast = 3000;
  bool jumpDown = false;
  // Until the conversation has closed and the box has slid shut (the world
  // stays frozen while it closes).
  while ((conversationId > 0 || talkBoxOpen > 0) && frames < 3000) {
    trace.Step(1);  // frozen: no logic runs, the timeline waits
    // A displayed frame: the portraits, then the box and the typewriter.
    const int cursor = dialogueCursor;
    jumpDown = endChat > 0 && !jumpDown;  // a fresh press on a complete line
    std::uint8_t keys[256] = {};
    keys[kJumpKey] = jumpDown ? 1 : 0;
    FeedKeyStates(keys);
    UpdateInputLatches();
    UpdatePortraits();
    const int line = dialogueLine;
    UpdateTalk();
    sFrame += 1;
    frames += 1;
    if (dialogueLine == line && dialogueCursor > cursor) cursorSteps += 1;
    if (dialogueLine != line) lines += 1;
    lowestBox = std::min(lowestBox, talkBoxY);
    // The box takes each speaker's colour while that speaker talks.
    const int speaker = talkingPortrait;
    if (conversationId > 0 && (speaker == 0 || speaker == 1) && standTable[speaker].active) {
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && talkBoxColour[c] == GetCharacterColour(speaker, c);
      colourMet[speaker] = colourMet[speaker] || same;
    }
    if (conversationId > 0) {
      leftMost = std::max(leftMost, standTable[0].x);
      rightLeast = std::min(rightLeast, standTable[1].active ? standTable[1].x : 3000.0);
    }
    if (line == 0 && dialogueLine == 0 && endChat > 0) {
      EXPECT_EQ(standTable[0].active, 1) << "the first speaker entered";
    }
  }
  ASSERT_EQ(conversationId, 0) << "the conversation closed";
  EXPECT_EQ(lines, 3) << "three lines, each advanced by JUMP";
  EXPECT_EQ(lowestBox, 548) << "the box slid in to its resting place";
  EXPECT_GT(cursorSteps, 20) << "the lines typed over frames";
  EXPECT_TRUE(colourMet[0]);
  EXPECT_TRUE(colourMet[1]);
  EXPECT_GT(leftMost, 100) << "the left portrait came in from off screen toward x 128";
  EXPECT_LT(rightLeast, 1180) << "and the right one toward x 1152";
  EXPECT_EQ(postTalkDelay, 2);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_FALSE(IsWorldFrozen());

  // The director waits two unfrozen steps and runs the timeline on the third.
  const std::size_t ranBefore = trace.caseSteps().size();
  trace.Step(2);
  EXPECT_EQ(trace.caseSteps().size(), ranBefore);
  trace.Step(1);
  ASSERT_EQ(trace.caseSteps().size(), ranBefore + 1);
  EXPECT_EQ(trace.caseSteps().back(), 1);
  EXPECT_EQ(eventId, 0) << "the timeline ended the event";
  bossTypes[0] = bossTypes[1] = 0;
}

// On the demo area: the heroine steps in front of a village townsperson,
// holds UP, and its talk opens, types and closes on JUMP.
TEST(ConversationInPlay, AVillageTownspersonsTalkOpensAndJumpClosesIt) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, std::string(GAME_DEMO_DIR) + "/replays/village_talk.sav", 12));
  int folk = -1;
  for (int i = 1; i < ENTITY_SLOTS && folk < 0; ++i) {
    const EntityRecord& e = entityTable[i];
    if (e.typeCode == 1028 && e.active > 0 && e.friendly == 1 && e.hp > 0) folk = i;
  }
  ASSERT_GE(folk, 0) << "a townsperson stands in the village";
  // Frames nobody looks at run their draw passes without rasterising.
  SetDrawingSkipped(true);
  // The box draws once the mode has run 60 frames.
  session.Step(60);
  // Hold UP in front of the townsperson until the talk opens (the folk walk
  // about: the heroine is put in front of it again on every frame).
  // These frames are drawn: the talk blurs the screen it opens over into its
  // backdrop.
  SetDrawingSkipped(false);
  for (int f = 0; f < 30 && conversationId <= 0; ++f) {
    EntityRecord& heroine = entityTable[0];
    const EntityRecord& t = entityTable[folk];
    heroine.x = t.x + (t.facing == 1 ? 80 : -80);
    heroine.y = t.y;
    heroine.facing = t.facing == 1 ? -1 : 1;  // looking at it
    heroine.xSpeed = 0;
    HoldKeys(session, "UP");
    session.Step(1);
  }
  HoldKeys(session, "");
  for (int f = 0; f < 30 && talkCaptureRequest > 0; ++f) session.Step(1);
  EXPECT_EQ(talkCaptureRequest, 0) << "the talk scene took its capture";
  SetDrawingSkipped(true);
  // Its talk is 10000 + its look (the demo's townsfolk take one at random).
  const int talk = static_cast<int>(entityTable[folk].aiValues[1]) + 10000;
  ASSERT_GE(talk, kFirstVillageTalk);
  ASSERT_LE(talk, kFirstVillageTalk + 100);
  ASSERT_EQ(conversationId, talk);
  EXPECT_EQ(isNpcTalk, 1);
  EXPECT_EQ(dialogueFileId, talk);
  // The greeting of that talk file in the language of play.
  std::string greeting = ReadDemoFile(std::string("pack/stat/talk/") + LanguageFolder() + "/ta" + std::to_string(talk) + ".txt");
  greeting = greeting.substr(0, greeting.find('\r'));
  ASSERT_FALSE(greeting.empty());
  EXPECT_EQ(std::string(dialogueLines[0]), greeting);
  // The box slides in and the line types out; the world is held.
  for (int f = 0; f < 200 && endChat <= 0; ++f) session.Step(1);
  ASSERT_GT(endChat, 0) << "the line typed out";
  EXPECT_EQ(talkBoxY, 548);
  session.Step(19);  // the letters fade in fully
  SetDrawingSkipped(false);
  session.Step(1);
  ExpectLikeReferencePicture("conversation/village_talk", 1280 / 8, 720 / 8, ShrinkBackBuffer(1280, 720, 8));
  SetDrawingSkipped(true);
  EXPECT_NE(worldHeld, 0);
  const int heroineX = static_cast<int>(entityTable[0].x);
  session.Step(10);
  EXPECT_EQ(static_cast<int>(entityTable[0].x), heroineX) << "play waits while the talk is open";
  PressKey(session, "JUMP");
  EXPECT_EQ(conversationId, 0) << "JUMP on the complete last line closes the talk";
  EXPECT_EQ(worldHeld, 0);
  session.Step(20);
  EXPECT_GT(talkBoxY, 720) << "the box slid away";
  SetDrawingSkipped(false);
}

}  // namespace
