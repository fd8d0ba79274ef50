// Conversations and the typewriter, frame by frame on the real kit: script
// lines written into the demo data's folders are opened, typed with the
// keys fed as a player holds them, advanced, ended and cut off; the inline
// commands act once, where the cursor reaches them; hostile lines stay
// inside their row.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/talk_commands.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "kit/kit_input.h"
#include "play_state.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

constexpr int kJumpKey = 2;
constexpr int kPauseKey = 1;
constexpr int kSpeedOption = 41;  // MESSAGE SPEED: 0 MEDIUM, 1 FAST, 2 INSTANT, 3 SLOW
constexpr int kMedium = 0;
constexpr int kInstant = 2;

void WriteScript(const std::string& relative, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
  std::ofstream(relative, std::ios::binary) << bytes;
}

std::string EventScript(int id) {
  return std::string("pack/stat/event/") + LanguageFolder() + "/ev" + std::to_string(id) + ".txt";
}

class Conversations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit_ = new HeadlessKit;
    folder_ = new ScratchFolder;
    entered_ = kit_->ok() && EnterDemoPictures(*folder_);
    if (entered_) LoadResources(1);
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete kit_;
    folder_ = nullptr;
    kit_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(entered_);
    StartCleanPlayState();
    ResetEventState();
    ResetPortraits();
    language = LANGUAGE_ENGLISH;
    configRecord.options[kSpeedOption] = kMedium;
    configRecord.keyCodes[ACTION_JUMP] = kJumpKey;
    configRecord.keyCodes[ACTION_PAUSE] = kPauseKey;
    SetInputFeed(true);
    Keys(false, false);
    modeTimer = 100;
    skipRamp = 0;
    bossRushActive = 0;
    gameOverTimer = 0;
    shopOpen = 0;
    eventCgAlpha = 0;
    talkBoxY = 760;
    talkBoxShake = 0;
    talkBackdropZoom = 150;
    autoAdvanceTimer = 0;
    talkingPortrait = 0;
    nameSuffix = 0;
    // The draws run and are traced; nothing is rasterised.
    SetDrawingSkipped(true);
    for (int& c : talkBoxColour) c = 0;
    ReadCharacterNames();
  }
  void TearDown() override {
    SetKitTrace(false);
    SetDrawingSkipped(false);
    SetInputFeed(false);
    conversationId = 0;
    worldHeld = 0;
    language = LANGUAGE_ENGLISH;
    configRecord.options[kSpeedOption] = kMedium;
  }

  static void Keys(bool jump, bool pause) {
    std::uint8_t keys[256] = {};
    keys[kJumpKey] = jump ? 1 : 0;
    keys[kPauseKey] = pause ? 1 : 0;
    FeedKeyStates(keys);
  }
  // One displayed frame of the conversation, with the keys held.
  static void Frame(bool jump = false, bool pause = false) {
    Keys(jump, pause);
    UpdateInputLatches();
    UpdateTalk();
    sFrame += 1;
  }
  // Opens a conversation and runs it up to the frame before its first line
  // types; that frame's count is 6 (a reveal frame of every period 1..3).
  static void OpenEvent(int id) {
    StartChat(id);
    ASSERT_EQ(conversationId, id);
    for (int f = 0; f < 49; ++f) Frame();
    ASSERT_EQ(lineDelay, -1);
    sFrame = 6;
  }
  // Frames until the line is typed out (bounded); how many.
  static int TypeOut(bool jump = false) {
    int frames = 0;
    while (endChat <= 0 && conversationId > 0 && frames < 2000) {
      Frame(jump);
      ++frames;
    }
    return frames;
  }
  // A fresh JUMP press on the next frame (released on the frame before).
  static void PressJump() {
    Frame(false);
    std::memset(soundCooldowns, 0, sizeof soundCooldowns);
    Frame(true);
  }

  static HeadlessKit* kit_;
  static ScratchFolder* folder_;
  static bool entered_;
};
HeadlessKit* Conversations::kit_ = nullptr;
ScratchFolder* Conversations::folder_ = nullptr;
bool Conversations::entered_ = false;

// The texts of the glyphs a frame drew: each glyph is its eight outline
// copies and then itself.
std::string DrawnGlyphs(const std::vector<std::string>& trace) {
  std::string text;
  int n = 0;
  for (const std::string& line : trace) {
    if (line.rfind("DrawTextWithFont ", 0) != 0) continue;
    if (++n % 9 != 0) continue;
    text += line.substr(line.rfind(' ') + 1);
  }
  return text;
}

bool DrewSlot(const std::vector<std::string>& trace, int slot) {
  const std::string mark = "SelectSpriteSource slot=" + std::to_string(slot) + " ";
  for (const std::string& line : trace) {
    if (line.rfind(mark, 0) == 0) return true;
  }
  return false;
}

struct TypewriterCase {
  const char* name;
  int language;
  std::string line;
  int speed;
  bool holdJump;
  int frames;
  int stayAt;       // the byte whose frames under the cursor are counted (-1 none)
  int stayFrames;   // frames the cursor ended on it
  int speaker;      // talkingPortrait at the end
  int portraits;    // active portrait slots at the end
  int marked;       // bytes marked as consumed commands
  int pausedFrames; // frames that ended with a pause running (-1: not counted)
  int speed_;       // msgSpd at the end (-1: not checked)
  const char* drawn;  // the glyphs of the last frame (nullptr: not checked)
  bool icon;        // a button icon drawn in the last frame
};

TEST_F(Conversations, TypewriterTracesOfFixtureLines) {
  const TypewriterCase cases[] = {
      {"commands at the head act on the first typing frame", LANGUAGE_ENGLISH, "[!C0A<2<][!T3][~C952]Hi", kMedium,
       false, 1, -1, 0, 3, 1, 8 + 4 + 6, -1, 2, nullptr, false},
      {"@ pauses 30 frames", LANGUAGE_ENGLISH, "ab@cd", kMedium, false, 40, 2, 30, 0, 0, 0, 30, 2, "abcd", false},
      {"@ pauses 6 frames with INSTANT", LANGUAGE_ENGLISH, "ab@cd", kInstant, false, 20, 2, 6, 0, 0, 0, 6, 2, "abcd",
       false},
      {"@ pauses 2 frames with JUMP held", LANGUAGE_ENGLISH, "ab@cd", kMedium, true, 20, 2, 2, 0, 0, 0, 2, 2, "abcd",
       false},
      {"[#A05] pauses 30 frames", LANGUAGE_ENGLISH, "a[#A05]b", kMedium, false, 40, 6, 30, 0, 0, 5, 30, 2, "ab",
       false},
      {"[#A05] pauses 6 frames with INSTANT", LANGUAGE_ENGLISH, "a[#A05]b", kInstant, false, 20, 6, 6, 0, 0, 5, 6, 2,
       "ab", false},
      {"[#S5] slows the line", LANGUAGE_ENGLISH, "[#S5]abcdef", kMedium, false, 1, -1, 0, 0, 0, 4, -1, 5, nullptr,
       false},
      {"[#S0] keeps a period of 1", LANGUAGE_ENGLISH, "[#S0]abc", kMedium, false, 1, -1, 0, 0, 0, 4, -1, 1, nullptr,
       false},
      {"Big5: '@' and '[' as trail bytes are text", LANGUAGE_CHINESE, "\xa4@\xa4[!T3]z", kMedium, false, 20, -1, 0, 0,
       0, 0, 0, 2, "\\xA4@\\xA4[!T3]z", false},
      {"Shift-JIS: '[' and '@' as trail bytes are text", LANGUAGE_JAPANESE, "\x83\x66\x81[!T3]\x81@z", kMedium, false,
       20, -1, 0, 0, 0, 0, 0, 2, "\\x83f\\x81[!T3]\\x81@z", false},
      {"an unknown [ is not drawn and consumes nothing", LANGUAGE_ENGLISH, "[zz]ab", kMedium, false, 20, -1, 0, 0, 0,
       0, 0, 2, "zz]ab", false},
      {"*3 is a button icon", LANGUAGE_ENGLISH, "a*3b", kMedium, false, 20, -1, 0, 0, 0, 1, 0, 2, "ab", true},
      {"*x is text", LANGUAGE_ENGLISH, "a*xb", kMedium, false, 20, -1, 0, 0, 0, 0, 0, 2, "a*xb", false},
      {"a portrait slot below 0 opens none", LANGUAGE_ENGLISH, "[!C/A<2<]a", kMedium, false, 1, -1, 0, 0, 0, 8, -1,
       2, nullptr, false},
  };
  for (const TypewriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    language = c.language;
    configRecord.options[kSpeedOption] = c.speed;
    WriteScript(EventScript(1), c.line + "\r\n");
    OpenEvent(1);
    int stay = 0, paused = 0;
    std::vector<std::string> trace;
    for (int f = 0; f < c.frames; ++f) {
      const bool last = f == c.frames - 1;
      if (last) {
        SetKitTrace(true);
        TakeKitTrace();
      }
      Frame(c.holdJump);
      if (last) trace = TakeKitTrace();
      SetKitTrace(false);
      if (dialogueCursor == c.stayAt) ++stay;
      if (typePause != 0) ++paused;
    }
    int portraits = 0;
    for (int slot = 0; slot < STAND_SLOTS; ++slot) portraits += standTable[slot].active;
    EXPECT_EQ(portraits, c.portraits);
    ResetPortraits();
    EXPECT_EQ(stay, c.stayAt >= 0 ? c.stayFrames : 0);
    EXPECT_EQ(talkingPortrait, c.speaker);
    int marked = 0;
    for (int mark : commandMarks) marked += mark;
    EXPECT_EQ(marked, c.marked);
    if (c.pausedFrames >= 0) {
      EXPECT_EQ(paused, c.pausedFrames);
    }
    if (c.speed_ >= 0) {
      EXPECT_EQ(msgSpd, c.speed_);
    }
    if (c.drawn) {
      EXPECT_GT(endChat, 0) << "the line is typed out";
      // Every run of the typewriter's body draws the line again: INSTANT's
      // 32 repetitions draw it 32 times a frame.
      std::string drawn;
      for (int k = 0; k < (c.speed == kInstant ? 32 : 1); ++k) drawn += c.drawn;
      EXPECT_EQ(DrawnGlyphs(trace), drawn);
    }
    EXPECT_EQ(DrewSlot(trace, 124), c.icon);
    EXPECT_EQ(conversationId, 1) << "nothing ends the line by itself";
  }
}

TEST_F(Conversations, HeadCommandsPlaceThePortraitAndColourOnTheFirstFrame) {
  WriteScript(EventScript(2), "[!C0A<2<][!C1B>3>][!T1][~C952][!EE15]Hi\r\n");
  OpenEvent(2);
  Frame();
  const StandRecord& left = standTable[0];
  const StandRecord& right = standTable[1];
  EXPECT_EQ(left.active, 1);
  EXPECT_EQ(left.character, 0);
  EXPECT_EQ(left.targetX, 128) << "enters from the left to p x 64";
  EXPECT_EQ(left.facing, 1);
  EXPECT_EQ(right.active, 1);
  EXPECT_EQ(right.character, 1);
  EXPECT_EQ(right.targetX, 1280 - 3 * 64) << "enters from the right to 1280 - p x 64";
  EXPECT_EQ(right.facing, -1);
  EXPECT_EQ(right.eyes, 5);
  EXPECT_EQ(talkingPortrait, 1);
  EXPECT_EQ(talkBoxColourOverride[0], 225);
  EXPECT_EQ(talkBoxColourOverride[1], 125);
  EXPECT_EQ(talkBoxColourOverride[2], 50);
}

TEST_F(Conversations, JumpAdvancesLinesAndTheTalkEndsAfterItsLastLine) {
  // A talk file of three lines, the first one slowed; the fourth row is empty.
  WriteScript("pack/stat/talk/en/ta7.txt", "[#S5]one\r\ntwo\r\nthree\r\n");
  const int opened = conversationsOpened;
  StartNpcTalk(7);
  EXPECT_EQ(conversationsOpened, opened + 1);
  EXPECT_EQ(isNpcTalk, 1);
  EXPECT_EQ(dialogueFileId, 7);
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    TypeOut();
    EXPECT_EQ(msgSpd, line == 0 ? 5 : 2) << "the slowing holds for its own line only";
    EXPECT_EQ(worldHeld, 1) << "the talk holds the world";
    // A held key does not advance: the press must be fresh.
    Frame(false);
    EXPECT_EQ(dialogueLine, line);
    PressJump();
    EXPECT_GT(soundCooldowns[100], 0) << "the advance sound";
    EXPECT_EQ(dialogueLine, line + 1);
    EXPECT_EQ(lineDelay, -6);
    EXPECT_EQ(conversationId > 0, line < 2);
  }
  EXPECT_EQ(postTalkDelay, 2);
  EXPECT_EQ(worldHeld, 0);
}

TEST_F(Conversations, AMissingFileEndsOnTheFirstAdvance) {
  std::filesystem::remove(EventScript(4242));
  OpenEvent(4242);
  Frame();
  EXPECT_GT(endChat, 0) << "an empty line is complete at once";
  PressJump();
  EXPECT_EQ(conversationId, 0);
  EXPECT_EQ(postTalkDelay, 2);
}

TEST_F(Conversations, AFinishedLineLeftOpenHoldsItsCounterAtTheTop) {
  // Some 52 hours on a typed line at INSTANT bring the counter to the top of
  // its range: there it stays, the line still complete, and JUMP goes on.
  WriteScript(EventScript(9), "done\r\nnext\r\n");
  configRecord.options[kSpeedOption] = kInstant;
  OpenEvent(9);
  TypeOut();
  endChat = INT_MAX - 7;
  for (int f = 0; f < 3; ++f) {
    Frame();
    EXPECT_EQ(endChat, INT_MAX);
  }
  EXPECT_EQ(dialogueLine, 0);
  PressJump();
  EXPECT_EQ(dialogueLine, 1);
  EXPECT_EQ(endChat, 0) << "the next line types afresh";
}

TEST_F(Conversations, AWorldResetLeavesNothingOfACutOffTalk) {
  // An automatic talk cut off part way through its first line, as a death
  // does; the continue's world reset clears the whole conversation state.
  WriteScript(EventScript(6), "a\r\nb\r\n");
  autoTalkMode = 1;
  OpenEvent(6);
  for (int f = 0; f < 120; ++f) Frame();
  ASSERT_EQ(dialogueLine, 0);
  ASSERT_GT(autoAdvanceTimer, 100);
  dialogueLine = 3;
  typePause = 12;
  endChat = 30;
  talkingPortrait = 2;
  talkBoxColourOverride[1] = 90;
  namePlateX = 960;
  talkBoxColour[2] = 140;
  ClearRecordTables();
  const struct { const char* name; int value; } kCleared[] = {
      {"autoAdvanceTimer", autoAdvanceTimer}, {"talkBoxColourOverride", talkBoxColourOverride[1]},
      {"talkingPortrait", talkingPortrait},   {"typePause", typePause},
      {"dialogueLine", dialogueLine},         {"lineDelay", lineDelay},
      {"endChat", endChat},                   {"namePlateX", namePlateX},
      {"talkBoxColour", talkBoxColour[2]},    {"conversationId", conversationId},
  };
  for (const auto& c : kCleared) EXPECT_EQ(c.value, 0) << c.name;

  // The next automatic talk's first line takes its full 180 passes.
  StartCleanPlayState();
  autoTalkMode = 1;
  OpenEvent(6);
  int advancedOn = 0;
  for (int f = 1; f <= 400 && advancedOn == 0; ++f) {
    Frame();
    if (dialogueLine == 1) advancedOn = f;
  }
  EXPECT_EQ(advancedOn, 181 - 19);
  autoTalkMode = 0;
}

TEST_F(Conversations, SixtyFourFullLinesEndWithoutReadingPastTheTable) {
  std::string script;
  for (int i = 0; i < 70; ++i) script += "x" + std::to_string(i) + "\r\n";
  WriteScript(EventScript(3), script);
  configRecord.options[kSpeedOption] = kInstant;
  OpenEvent(3);
  int advances = 0;
  while (conversationId > 0 && advances < 80) {
    TypeOut();
    PressJump();
    ++advances;
  }
  EXPECT_EQ(advances, 64) << "the 64th line read ends the talk";
  EXPECT_EQ(dialogueLine, 64);
  EXPECT_EQ(conversationId, 0);
  // Frames after the end read no row.
  for (int f = 0; f < 5; ++f) Frame(f % 2 == 0);
}

TEST_F(Conversations, PauseCutsTheConversationOff) {
  WriteScript(EventScript(5), "a long line to be cut off\r\nnext\r\n");
  OpenEvent(5);
  Frame();
  ASSERT_GT(conversationId, 0);
  ASSERT_EQ(worldHeld, 1);
  Frame(false, true);
  EXPECT_EQ(conversationId, 0);
  EXPECT_EQ(postTalkDelay, 55);
  EXPECT_EQ(worldHeld, 0);
}

TEST_F(Conversations, AutomaticModesAdvanceAfterTheirPassesAndIgnoreJump) {
  struct Case {
    const char* name;
    int autoMode;
    int autoAdvance;
    bool pressJump;
    int frame;  // the typing frame (1 = the first, with its 20 passes) the line advances on
  };
  // The timer counts passes: 20 on the first frame, one a frame after it,
  // and the line advances once it is above the threshold.
  const Case cases[] = {
      {"mode 1: 180 passes", 1, 0, true, 181 - 19},
      {"mode 3: 360 passes", 3, 0, true, 361 - 19},
      {"stage auto advance: 360 passes", 0, 1, false, 361 - 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WriteScript(EventScript(6), "a\r\nb\r\n");
    autoTalkMode = c.autoMode;
    talkAutoAdvance = c.autoAdvance;
    OpenEvent(6);
    EXPECT_EQ(talkWithoutFreeze, c.autoMode != 0 ? 1 : 0);
    int advancedOn = 0;
    for (int f = 1; f <= 400 && advancedOn == 0; ++f) {
      Frame(c.pressJump && f % 2 == 0);
      if (dialogueLine == 1) advancedOn = f;
    }
    EXPECT_EQ(advancedOn, c.frame);
    autoTalkMode = talkAutoAdvance = 0;
  }
}

TEST_F(Conversations, RefusedDuringASkipAndInBossRush) {
  WriteScript(EventScript(8), "line\r\n");
  WriteScript("pack/stat/talk/en/ta8.txt", "talk\r\n");
  struct Case {
    const char* name;
    int skip;
    int rush;
    bool npc;
  };
  const Case cases[] = {
      {"StartChat while a skip runs", 1, 0, false},
      {"StartChat in boss rush", 0, 1, false},
      {"StartNpcTalk while a skip runs", 1, 0, true},
      {"StartNpcTalk in boss rush", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // What an ended conversation leaves behind.
    dialogueLine = 64;
    talkBoxY = 757;
    lineDelay = 0;
    postTalkDelay = 1;
    skipRamp = c.skip;
    bossRushActive = c.rush;
    const int opened = conversationsOpened;
    if (c.npc) {
      StartNpcTalk(8);
    } else {
      StartChat(8);
    }
    EXPECT_EQ(conversationId, 0);
    EXPECT_EQ(conversationsOpened, opened);
    EXPECT_EQ(dialogueLine, 64);
    EXPECT_EQ(talkBoxY, 757);
    EXPECT_EQ(postTalkDelay, 1);
    for (int f = 0; f < 60; ++f) Frame(f % 2 == 0);
    EXPECT_EQ(conversationId, 0) << "and no frame opens one";
    skipRamp = bossRushActive = 0;
  }
}

TEST_F(Conversations, StartChatFreesTheEmotionBalloons) {
  InvalidateEffectSlotIndex();
  for (int slot = 0; slot < 4; ++slot) {
    effectTable[slot] = EffectRecord{};
    effectTable[slot].type = 1;
    effectTable[slot].visual = slot % 2 == 0 ? 15 : 14;
  }
  InvalidateEffectSlotIndex();
  StartChat(9);
  EXPECT_EQ(effectTable[0].type, 0);
  EXPECT_EQ(effectTable[1].type, 1);
  EXPECT_EQ(effectTable[2].type, 0);
  EXPECT_EQ(effectTable[3].type, 1);
  EXPECT_EQ(FindFreeEffectSlot(), 0);
  for (int slot = 0; slot < 4; ++slot) effectTable[slot] = EffectRecord{};
  InvalidateEffectSlotIndex();
}

// Hostile lines type out under the sanitizers with every pass running
// (INSTANT, JUMP held), the box drawing its plate for whatever they name.
TEST_F(Conversations, HostileLinesStayInsideTheirRow) {
  struct Case {
    const char* name;
    std::string line;
    int speaker;
    int suffix;
    int speed;
  };
  const Case cases[] = {
      {"a command that ends the longest line", std::string(506, 'x') + "[#S5]", 0, 0, 5},
      {"a command cut by the line's end", std::string(507, 'x') + "[#S5", 0, 0, 2},
      {"a 511-byte line ending in a portrait command", std::string(505, 'x') + "[!C9A<", 0, 0, 2},
      {"a cut portrait command", "[!C9Z", 0, 0, 2},
      {"a speaker slot no table holds", "[!T9]a", 9, 0, 2},
      {"a name variant past the names", "[!C0K<2<][!T0][~F~]a", 0, '~' - '0', 2},
      {"fields and moves of slots no table holds", "[!EE9C][!M9C][!C9A<9<]a", 0, 0, 2},
      {"a lead byte last", "ab\x81", 0, 0, 2},
  };
  configRecord.options[kSpeedOption] = kInstant;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    configRecord.options[kSpeedOption] = kInstant;
    for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 1000 + 3 * k;
    WriteScript(EventScript(10), c.line + "\r\n");
    OpenEvent(10);
    for (int f = 0; f < 8 && endChat <= 0; ++f) Frame(true);
    Frame(true);  // a frame on the complete line
    EXPECT_GT(endChat, 0);
    EXPECT_EQ(talkingPortrait, c.speaker);
    EXPECT_EQ(nameSuffix, c.suffix);
    EXPECT_EQ(msgSpd, c.speed);
    for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 0;
  }
}

// ---- the dialogue box ----

class DialogueBox : public Conversations {};

// The box's panel draws, as "blend,alpha" of each selection of slot 80.
std::vector<std::string> PanelDraws(const std::vector<std::string>& trace, int slot) {
  std::vector<std::string> draws;
  bool selected = false;
  for (const std::string& line : trace) {
    if (line.rfind("SelectSpriteSource ", 0) == 0) {
      selected = line.rfind("SelectSpriteSource slot=" + std::to_string(slot) + " ", 0) == 0;
      continue;
    }
    if (!selected || line.rfind("DrawImage", 0) != 0) continue;
    const std::size_t at = line.find("blend=");
    if (at == std::string::npos) continue;
    draws.push_back(line.substr(at + 6, line.find(' ', at) - at - 6));
    selected = false;
  }
  return draws;
}

std::vector<std::string> TraceOf(void (*call)()) {
  SetKitTrace(true);
  TakeKitTrace();
  call();
  std::vector<std::string> trace = TakeKitTrace();
  SetKitTrace(false);
  return trace;
}

// A speaker in slot 0 of character `character`, on screen, the box resting.
void OpenBoxWithSpeaker(int character) {
  conversationId = 77;
  lineDelay = -100;  // no line starts
  talkBoxY = 548;
  talkingPortrait = 0;
  PlacePortrait(0, 320, 408, 320, 408, character, 1);
}

TEST_F(DialogueBox, ColourEasesTenAFrameAndCharacter27TakesTheScriptColour) {
  OpenBoxWithSpeaker(27);
  for (int& c : talkBoxColourOverride) c = 255;
  // The first frame eases toward the old target and then takes the
  // speaker's colour as the new one.
  DrawTalkWindow();
  EXPECT_EQ(talkBoxColour[0], 0);
  EXPECT_EQ(talkBoxTargetColour[0], 255);
  int frames = 0;
  while (talkBoxColour[0] < 255 && frames < 100) {
    DrawTalkWindow();
    ++frames;
  }
  EXPECT_EQ(frames, 26);
  EXPECT_EQ(talkBoxColour[1], 255);
  EXPECT_EQ(talkBoxColour[2], 255);
}

TEST_F(DialogueBox, NamePlateShowsPerSpeakerAndFadesInAnew) {
  for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 1000 + k;
  struct Case {
    const char* name;
    int character;
    int suffix;
    bool plate;
  };
  const Case cases[] = {
      {"character 3", 3, 0, true},
      {"character 28 without a name variant", 28, 0, false},
      {"character 28 with name variant 1", 28, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPortraits();
    OpenBoxWithSpeaker(c.character);
    nameSuffix = c.suffix;
    namePlateAlpha = 0;
    const std::vector<std::string> trace = TraceOf(DrawTalkWindow);
    EXPECT_EQ(PanelDraws(trace, 81).size(), c.plate ? 2u : 0u);
    EXPECT_EQ(namePlateAlpha, c.plate ? 12 : 0);
  }
  // A second speaker: the plate starts from clear again.
  ResetPortraits();
  OpenBoxWithSpeaker(3);
  PlacePortrait(1, 960, 408, 960, 408, 4, 1);
  for (int f = 0; f < 5; ++f) DrawTalkWindow();
  EXPECT_EQ(namePlateAlpha, 60);
  talkingPortrait = 1;
  DrawTalkWindow();
  EXPECT_EQ(namePlateAlpha, 12) << "the new speaker's plate fades in from 0";
  EXPECT_EQ(namePlateSpeaker, 4);
  for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 0;
}

TEST_F(DialogueBox, AnEventPictureDimsPanelPlateAndStrips) {
  struct Case {
    int cgAlpha;
    const char* panel[2];
    const char* strip;
  };
  const Case cases[] = {
      {0, {"1,255", "2,64"}, "1,255"},
      {200, {"1,154", "2,38"}, "1,154"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cgAlpha);
    ResetPortraits();
    OpenBoxWithSpeaker(3);
    eventCgAlpha = c.cgAlpha;
    const std::vector<std::string> trace = TraceOf(DrawTalkWindow);
    const std::vector<std::string> panel = PanelDraws(trace, 80);
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_EQ(panel[0], c.panel[0]);
    EXPECT_EQ(panel[1], c.panel[1]);
    const std::vector<std::string> strips = PanelDraws(trace, 82);
    ASSERT_EQ(strips.size(), 20u) << "four bands of five strips";
    for (const std::string& strip : strips) EXPECT_EQ(strip, c.strip);
  }
  eventCgAlpha = 0;
}

TEST_F(DialogueBox, BelowTheScreenNothingIsDrawn) {
  OpenBoxWithSpeaker(3);
  conversationId = 0;
  talkBoxY = 900;
  talkBackdropZoom = 40;
  drawKeepAspect = 0;
  const std::vector<std::string> trace = TraceOf(DrawTalkWindow);
  EXPECT_EQ(talkBoxY, 865);
  EXPECT_TRUE(PanelDraws(trace, 80).empty());
  EXPECT_TRUE(PanelDraws(trace, 82).empty());
  EXPECT_EQ(talkBackdropZoom, 40) << "the zoom stands";
  EXPECT_EQ(drawKeepAspect, 0);
  // In view it draws and the zoom moves toward 150 (no conversation).
  talkBoxY = 600;
  DrawTalkWindow();
  EXPECT_EQ(talkBackdropZoom, 40 + 13);
  EXPECT_EQ(drawKeepAspect, 1);
}

TEST_F(DialogueBox, ShakeDrawsTwoOffsetsAndRunsDown) {
  OpenBoxWithSpeaker(3);
  talkBoxShake = 3;
  DrawTalkWindow();
  EXPECT_EQ(talkBoxShake, 2);
  talkBoxShake = 0;
  DrawTalkWindow();
  EXPECT_EQ(talkBoxShake, 0);

  // The name on the plate moves against the shake: across by the first
  // draw, down by the second; a still box draws nothing.
  for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 1000 + k;
  std::strcpy(characterNames[3], "Ada");
  namePlateX = 320;  // the speaker stands left: the plate rests at 320
  // Where the name's first letter is drawn (the font draws letter by letter).
  const auto namedAt = [](const std::vector<std::string>& trace) {
    for (const std::string& line : trace) {
      if (line.rfind("DrawTextWithFont ", 0) != 0 || line.compare(line.size() - 2, 2, " A") != 0) continue;
      int x = 0, y = 0;
      std::sscanf(line.c_str(), "DrawTextWithFont %d %d", &x, &y);
      return std::make_pair(x, y);
    }
    ADD_FAILURE() << "no name drawn";
    return std::make_pair(0, 0);
  };
  ClearRandomIntQueue();
  QueueRandomIntResult(4);
  const auto still = namedAt(TraceOf(DrawTalkWindow));
  EXPECT_EQ(QueuedRandomIntResults(), 1) << "no draw while the box stands still";
  ClearRandomIntQueue();
  talkBoxShake = 3;
  QueueRandomIntResult(5);  // x offset +2
  QueueRandomIntResult(1);  // y offset -2
  const auto shaken = namedAt(TraceOf(DrawTalkWindow));
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_LT(shaken.first, still.first) << "the name moves left by the x offset";
  EXPECT_GT(shaken.second, still.second) << "and down by minus the y offset";
  ClearRandomIntQueue();
  for (int k = 0; k < BOSS_ROSTER_SIZE; ++k) bossTypes[k] = 0;
}

}  // namespace
