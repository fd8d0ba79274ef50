// The portraits of the talk scenes and the hurt cut-in: where PlacePortrait
// opens a slot, how one slot fades, eases and cross-fades its face over
// frames, a whole cut-in (always ending, whatever keeps its portrait from
// being drawn), the talk scene layer's dim and capture, and script values
// that name no picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "play_state.h"
#include "resources/graphic_slots.h"
#include "resources/portraits.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "input_driver.h"
#include "world/world.h"

namespace {

class TalkPortraits : public ::testing::Test {
 protected:
  // Sets 0, 1 and 9 with a small picture on every layer.
  static void SetUpTestSuite() {
    kit_ = new HeadlessKit;
    // The screen capture goes through a file in save/.
    folder_ = new ScratchFolder;
    folder_->Write("save/keep", "");
    for (int set : {0, 1, 9}) {
      for (int layer = 0; layer < STAND_CG_LAYERS; ++layer) standCgHandles[set][layer] = CreateDrawableImage(8, 8, 1);
    }
  }
  static void TearDownTestSuite() {
    for (int set : {0, 1, 9}) {
      for (int layer = 0; layer < STAND_CG_LAYERS; ++layer) DeleteImage(standCgHandles[set][layer]);
      standCgLoaded[set] = 0;
    }
    delete folder_;
    delete kit_;
    folder_ = nullptr;
    kit_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(kit_->ok());
    ForgetGraphicSlots();
    StartCleanPlayState();
    ClearRecordTables();
    saveRecord.chapter = 3;
    ResetPortraits();
    cutInTimer = 0;
    conversationId = 0;
    talkBoxOpen = talkWithoutFreeze = 0;
    talkCaptureRequest = 0;
    shopOpen = 0;
    editMode = -2;
    eventDim = 0;
    eventCgAlpha = 0;
    minimizeEffects = 0;
    for (int set : {0, 1, 9}) standCgLoaded[set] = 1;
  }
  void TearDown() override {
    SetKitTrace(false);
    gameMode = GAME_MODE_PLAY;
    shopOpen = 0;
    cutInTimer = 0;
  }
  static HeadlessKit* kit_;
  static ScratchFolder* folder_;
};
ScratchFolder* TalkPortraits::folder_ = nullptr;

HeadlessKit* TalkPortraits::kit_ = nullptr;

// ---- opening a slot ----

struct PlaceCase {
  const char* name;
  std::function<void()> setup;
  int slot;
  double targetX, targetY, startX, startY;
  int character;
  int expectedSlot;
  // the opened slot (when one opened): x, y, targetY, scale
  double x, y, targetY2, scale;
};

TEST_F(TalkPortraits, PlacePortraitOpensTheRightSlotWhereTheCharacterStands) {
  auto none = [] {};
  auto busy = [](int n) {
    return [n] {
      for (int i = 0; i < n; ++i) standTable[i].active = 1;
    };
  };
  const PlaceCase cases[] = {
      {"a target off the right from the middle starts far right", none, 0, 1400, 300, 640, 300, 9, 0, 2240, 300, 300, 0.8},
      {"a pixel left of the middle starts far left", none, 0, 1400, 300, 639, 300, 9, 0, -960, 300, 300, 0.8},
      {"slot -1 takes the first free one", busy(1), -1, 500, 300, 500, 300, 9, 1, 500, 300, 300, 0.8},
      {"slot -1 with all six in use opens nothing", busy(6), -1, 500, 300, 500, 300, 9, -1, 0, 0, 0, 0},
      {"a slot past the table opens nothing", none, 7, 500, 300, 500, 300, 9, -1, 0, 0, 0, 0},
      {"character 1 shifts start and target apart", none, 2, 500, 300, 500, 300, 1, 2, 500, 293.6, 285.28, 0.8},
      {"character 2 is larger and higher", none, 0, 500, 300, 500, 300, 2, 0, 500, 226.08, 226.08, 0.881},
      {"character 24 is larger and lower", none, 0, 500, 300, 500, 300, 24, 0, 500, 317.28, 317.28, 0.8873},
      {"early story with the flag of 415 at 1: no shift",
       [] {
         saveRecord.chapter = 2;
         saveRecord.eventFlags[415 - 256] = 1;
       },
       0, 500, 300, 500, 300, 9, 0, 500, 300, 300, 0.8},
      {"early story with that flag at 2: 48 lower",
       [] {
         saveRecord.chapter = 2;
         saveRecord.eventFlags[415 - 256] = 2;
       },
       0, 500, 300, 500, 300, 9, 0, 500, 348, 348, 0.8},
      {"during a cut-in the close-up is 2.25 times larger", [] { cutInTimer = 1; }, 0, 500, 300, 500, 300, 9, 0, 500,
       300, 300, 1.8},
      {"the start menu keeps the start and names its slot", [] { gameMode = GAME_MODE_START_MENU; }, 3, 1400, 300, 500,
       300, 9, 3, 500, 300, 300, 1.32},
      {"the start menu takes no free slot for -1", [] { gameMode = GAME_MODE_START_MENU; }, -1, 500, 300, 500, 300, 9,
       -1, 0, 0, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    const std::vector<StandRecord> before(standTable, standTable + STAND_SLOTS);
    const int slot = PlacePortrait(c.slot, c.targetX, c.targetY, c.startX, c.startY, c.character, -1);
    EXPECT_EQ(slot, c.expectedSlot);
    if (slot < 0) {
      for (int i = 0; i < STAND_SLOTS; ++i) EXPECT_EQ(standTable[i].active, before[i].active);
      continue;
    }
    const StandRecord& s = standTable[slot];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.character, c.character);
    EXPECT_EQ(s.facing, -1);
    EXPECT_EQ(s.alpha, 0);
    EXPECT_DOUBLE_EQ(s.x, c.x);
    EXPECT_NEAR(s.y, c.y, 1e-9);
    EXPECT_NEAR(s.targetY, c.targetY2, 1e-9);
    EXPECT_NEAR(s.scale, c.scale, 1e-12);
    gameMode = GAME_MODE_PLAY;
    cutInTimer = 0;
  }
}

TEST_F(TalkPortraits, AnOpenedSlotKeepsItsFaceAndOnlyAResetCleansIt) {
  standTable[0].eyes = 4;
  standTable[0].blushAlpha = 100;
  PlacePortrait(0, 300, 300, 300, 300, 9, 1);
  EXPECT_EQ(standTable[0].eyes, 4);
  EXPECT_EQ(standTable[0].blushAlpha, 100);
  ResetPortraits();
  EXPECT_EQ(standTable[0].eyes, 0);
  EXPECT_EQ(standTable[0].active, 0);
  EXPECT_EQ(standTable[0].y, 360);
}

// ---- one slot over frames ----

// Frames until the condition holds (at most limit), each one UpdatePortraits.
int FramesUntil(const std::function<bool()>& done, int limit = 100) {
  for (int f = 1; f <= limit; ++f) {
    UpdatePortraits();
    if (done()) return f;
  }
  return -1;
}

TEST_F(TalkPortraits, OneSlotFadesEasesAndCrossFadesItsFace) {
  conversationId = 5;
  PlacePortrait(0, 400, 360, 800, 360, 9, 1);
  StandRecord& s = standTable[0];
  s.eyes = 3;
  UpdatePortraits();
  EXPECT_DOUBLE_EQ(s.alpha, 0.05);
  EXPECT_EQ(s.age, 1);
  EXPECT_DOUBLE_EQ(s.x, 800 - 80.0) << "a fifth of the whole-pixel gap";
  EXPECT_EQ(s.eyeFade[3], 1.0) << "the first frames show the face at once";
  EXPECT_EQ(s.eyeFade[1], 0.0);
  EXPECT_EQ(s.browFade[1], 1.0) << "brows 0 show picture 1";
  EXPECT_EQ(s.brows, 1);
  EXPECT_EQ(FramesUntil([&] { return s.alpha >= 1.0; }), 19);
  EXPECT_EQ(s.alpha, 1.0);

  // Past the tenth frame eye 5 fades in over 15 frames, 3 out over 13.
  s.eyes = 5;
  int in = -1, out = -1;
  for (int f = 1; f <= 20; ++f) {
    UpdatePortraits();
    if (out < 0 && s.eyeFade[3] == 0) out = f;
    if (in < 0 && s.eyeFade[5] == 1) in = f;
  }
  EXPECT_EQ(in, 15);
  EXPECT_EQ(out, 13);

  // Blush and tear by 12 a frame both ways; sweat in by 8.
  s.blush = s.tear = s.sweat = 1;
  for (int f = 0; f < 3; ++f) UpdatePortraits();
  EXPECT_EQ(s.blushAlpha, 36);
  EXPECT_EQ(s.tearAlpha, 36);
  EXPECT_EQ(s.sweatAlpha, 24);
  s.blush = s.tear = s.sweat = 0;
  UpdatePortraits();
  EXPECT_EQ(s.blushAlpha, 24);
  EXPECT_EQ(s.tearAlpha, 24);
  EXPECT_EQ(s.sweatAlpha, 12);

  // The conversation over, it slides out to its nearer side.
  const double x = s.x;
  conversationId = 0;
  UpdatePortraits();
  EXPECT_EQ(s.targetX, -509);
  EXPECT_DOUBLE_EQ(s.x, x + std::trunc(-509 - x) * 0.2);
  EXPECT_EQ(s.active, 1) << "sliding out does not close it";
}

// The blend and alpha ("blend=2,56") of each picture a call draws.
std::vector<std::string> DrawBlends(const std::function<void()>& call) {
  std::vector<std::string> blends;
  for (const std::string& line : TraceSpriteCalls(call)) {
    if (line.rfind("DrawImage", 0) != 0) continue;
    const std::size_t at = line.find("blend=");
    blends.push_back(line.substr(at, line.find(' ', at) - at));
  }
  return blends;
}

// The blend of the last picture a call draws ("" when it draws none).
std::string LastDrawBlend(const std::function<void()>& call) {
  const std::vector<std::string> blends = DrawBlends(call);
  return blends.empty() ? "" : blends.back();
}

TEST_F(TalkPortraits, SweatShowsTheAlphaOfTheFrameBefore) {
  conversationId = 5;
  PlacePortrait(0, 400, 360, 400, 360, 9, 1);
  standTable[0].alpha = 1;
  for (int f = 0; f < 12; ++f) UpdatePortraits();
  standTable[0].sweat = 1;
  SetKitTrace(true);
  // The first frame draws the mouth last (sweat at 0 shows nothing), then
  // the sweat at the alpha the frame before reached.
  EXPECT_EQ(LastDrawBlend([] { DrawPortrait(0); }), "blend=1,255");
  EXPECT_EQ(LastDrawBlend([] { DrawPortrait(0); }), "blend=1,8");
  EXPECT_EQ(LastDrawBlend([] { DrawPortrait(0); }), "blend=1,16");
  EXPECT_EQ(standTable[0].sweatAlpha, 24);
}

// ---- the portrait viewer's pick ----


struct PickCase {
  const char* name;
  int viewer;       // standCgViewer
  int pickBefore;   // standCgViewerPick before the click
  bool fresh;       // the press is not spent yet
  int mouseX, mouseY;
  int picked;       // standCgViewerPick after the frame
  bool consumed;    // sound 99 and the click spent
};

TEST_F(TalkPortraits, AFreshClickInTheViewerPicksThePortraitUnderIt) {
  // Slot 0 at (300, 360), slot 1 at (700, 360): their boxes (half 228 x 360)
  // overlap between 472 and 528.
  const PickCase cases[] = {
      {"inside the second portrait only", 1, -1, true, 900, 200, 1, true},
      {"where both boxes lie the first slot takes it", 1, -1, true, 500, 360, 0, true},
      {"just inside the first box's left edge", 1, -1, true, 73, 360, 0, true},
      {"on the second box's right edge is outside", 1, -1, true, 928, 360, -1, false},
      {"no viewer, no pick", 0, -1, true, 300, 360, -1, false},
      {"a slot already picked stays picked", 1, 1, true, 300, 360, 1, false},
      {"a click already spent picks nothing", 1, -1, false, 300, 360, -1, false},
  };
  const bool feed = IsInputFeedOn();
  SetInputFeed(false);
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    conversationId = 5;
    PlacePortrait(0, 300, 360, 300, 360, 9, 1);
    PlacePortrait(1, 700, 360, 700, 360, 9, 1);
    standCgViewer = c.viewer;
    standCgViewerPick = c.pickBefore;
    soundCooldowns[99] = 0;
    UpdateInputLatches();
    // A click some other part of the screen spent already.
    if (!c.fresh) inputLatches[0][ACTION_MOUSE_LEFT] = 0;
    SetMouseButton(SDL_BUTTON_LEFT, true);
    // A button event carries a position of its own: the move comes after.
    MoveMouse(c.mouseX, c.mouseY);
    ReadMouseState();
    ASSERT_EQ(mouseX, c.mouseX) << "the test window shows the back buffer one to one";
    UpdatePortraits();
    EXPECT_EQ(standCgViewerPick, c.picked);
    EXPECT_EQ(soundCooldowns[99] > 0, c.consumed);
    if (c.fresh) {
      EXPECT_EQ(inputLatches[0][ACTION_MOUSE_LEFT], c.consumed ? 0 : 1);
    }
    SetMouseButton(SDL_BUTTON_LEFT, false);
  }

  // The picked portrait's body shines again additively, pulsing up to half
  // its own fade: at sFrame 10 the wave stands at 112, so 56.
  SetKitTrace(true);
  standCgViewer = 1;
  standCgViewerPick = 1;
  sFrame = 10;
  standTable[0].alpha = standTable[1].alpha = 1;
  // Body, shine, then the three face pictures.
  EXPECT_EQ(DrawBlends([] { DrawPortrait(1); }),
            (std::vector<std::string>{"blend=1,255", "blend=2,56", "blend=1,255", "blend=1,255", "blend=1,255"}));
  EXPECT_EQ(DrawBlends([] { DrawPortrait(0); }).size(), 4u) << "no shine on a portrait not picked";
  SetInputFeed(feed);
  standCgViewer = 0;
  standCgViewerPick = -1;
}

// ---- the hurt cut-in ----

struct CutInCase {
  const char* name;
  std::function<void()> setup;
};

TEST_F(TalkPortraits, AWholeCutInFreezesTheWorldAndAlwaysEnds) {
  const CutInCase cases[] = {
      {"drawn", [] {}},
      {"a pose past 9 is never drawn", [] { standTable[0].pose = 12; }},
      {"early story after event 370 updates no portrait",
       [] {
         saveRecord.chapter = 2;
         SetEventFlag(370);
       }},
      // Past its opening frames: the opening starts the shopkeeper's talk,
      // whose start clears every portrait slot.
      {"the shop open updates no portrait", [] { shopOpen = 10; }},
  };
  for (const CutInCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    entityTable[6] = EntityRecord{};
    entityTable[6].typeCode = 1009;
    entityTable[6].facing = 1;
    StartPortraitCutIn(6);
    c.setup();
    ASSERT_EQ(cutInTimer, 1);
    EXPECT_TRUE(IsWorldFrozen());
    int frames = 0;
    int highest = 0;
    while (cutInTimer != 0 && frames < 200) {
      EXPECT_TRUE(IsWorldFrozen());
      DrawTalkScene();
      highest = std::max(highest, cutInTimer);
      frames += 1;
    }
    EXPECT_EQ(cutInTimer, 0);
    EXPECT_FALSE(IsWorldFrozen()) << "the world resumes";
    EXPECT_EQ(standTable[0].active, 0) << "the cut-in's slot closed";
    EXPECT_GE(highest, 61) << "the close-up had its time before fading";
    EXPECT_LT(frames, 100);
    shopOpen = 0;
  }
}

TEST_F(TalkPortraits, ADrawnCutInFadesOverTwentyFramesPastItsTime) {
  entityTable[6] = EntityRecord{};
  entityTable[6].typeCode = 1009;
  StartPortraitCutIn(6);
  EXPECT_DOUBLE_EQ(standTable[0].scale, 0.8 * 2.25) << "the timer is set before the portrait opens";
  std::vector<int> timers;
  while (cutInTimer != 0 && timers.size() < 200) {
    DrawTalkScene();
    timers.push_back(cutInTimer);
  }
  // One per drawn frame; from the frame it passes 61 the portrait goes 0.05
  // up and 0.1 down: 20 frames of fading from 0.9, the last one ending it.
  ASSERT_EQ(timers.size(), 80u);
  EXPECT_EQ(timers[59], 61);
  EXPECT_EQ(timers[60], 62);
  EXPECT_EQ(timers[78], 80);
  EXPECT_EQ(timers[79], 0);
}

TEST_F(TalkPortraits, TheCutInShowsOnlyTheBandItOpens) {
  SetKitTrace(true);
  entityTable[6] = EntityRecord{};
  entityTable[6].typeCode = 1009;
  StartPortraitCutIn(6);
  std::vector<std::string> masks;
  for (int f = 0; f < 5; ++f) {
    TakeKitTrace();
    DrawTalkScene();
    for (const std::string& line : TakeKitTrace()) {
      if (line.find("MaskScreen") != std::string::npos) masks.push_back(line);
    }
  }
  // The band grows as 0.8 timer squared, opened around line 256.
  ASSERT_EQ(masks.size(), 15u);
  EXPECT_NE(masks[0].find("on"), std::string::npos);
  EXPECT_NE(masks[2].find("off"), std::string::npos);
  EXPECT_NE(masks[1].find("MaskScreenRows 256 256"), std::string::npos) << masks[1];
  EXPECT_NE(masks[10].find("MaskScreenRows 244 268"), std::string::npos) << masks[10];
  EXPECT_NE(masks[13].find("MaskScreenRows 236 276"), std::string::npos) << masks[13];

  minimizeEffects = 1;
  TakeKitTrace();
  DrawTalkScene();
  for (const std::string& line : TakeKitTrace()) EXPECT_EQ(line.find("MaskScreen"), std::string::npos) << line;
}

TEST_F(TalkPortraits, TheCutInsStreaksAndEdgeBandsFrameByFrame) {
  // Plain pictures for the streak sheet and the glow band.
  const int sheets[] = {2, 58};
  const int pictures[] = {CreateDrawableImage(600, 200, 1), CreateDrawableImage(600, 200, 1)};
  struct Case {
    const char* name;
    int facing;
    int frame;
    int streaksDrawn;                    // of the 58, those not wholly off the screen
    std::vector<std::string> edgeBands;  // blend, and whether drawn upside down
  };
  // Past a million frames the streaks of a portrait that is not mirrored run
  // on 1000000 - sFrame below 0: C's remainder keeps the sign, so every one
  // of them lies left of the screen.
  const Case cases[] = {
      {"mirrored, frame 2000000", -1, 2000000, 48, {"blend=1,255 up", "blend=2,255 down"}},
      {"not mirrored, frame 2000000", 1, 2000000, 0, {"blend=1,255 up", "blend=2,255 down"}},
      {"a frame divisible by 3 leaves out the additive band", -1, 2000001, 48, {"blend=1,255 up"}},
  };
  SetKitTrace(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int i = 0; i < 2; ++i) {
      graphicHandles[sheets[i]] = pictures[i];
      graphicSlotState[sheets[i]] = SLOT_LOADED;
    }
    cutInTimer = 1;
    PlacePortrait(0, 640, 360, 640, 360, 9, c.facing);
    standTable[0].alpha = 1;
    sFrame = c.frame;
    const std::vector<std::string> lines = TraceSpriteCalls([] { DrawPortrait(0); });
    int slot = -1, streaks = 0;
    std::vector<std::string> bands;
    for (const std::string& line : lines) {
      if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d", &slot) == 1) {
        if (slot == 2) bands.clear();  // the edge bands come after the last streak
        continue;
      }
      if (slot == 2) streaks += 1;
      // The portrait's own layers follow, drawn turned about their middles.
      if (slot != 58 || line.rfind("DrawImageStretched", 0) != 0) continue;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2);
      const std::size_t at = line.find("blend=");
      bands.push_back(line.substr(at, line.find(' ', at) - at) + (y1 < y2 ? " up" : " down"));
    }
    EXPECT_EQ(streaks, 2 * c.streaksDrawn) << "each streak is drawn twice";
    EXPECT_EQ(bands, c.edgeBands);
    cutInTimer = 0;
  }
  sFrame = 0;
  for (int picture : pictures) DeleteImage(picture);
  ForgetGraphicSlots();
}

// ---- the talk scene layer ----

TEST_F(TalkPortraits, TheSceneDimClimbsToNinetyNineAndFallsBackToNothing) {
  eventId = 300;
  areaWarpActive = 0;
  std::vector<int> up;
  for (int f = 0; f < 80; ++f) {
    DrawTalkScene();
    up.push_back(eventDim);
  }
  EXPECT_EQ(std::vector<int>(up.begin(), up.begin() + 4), (std::vector<int>{8, 15, 21, 27}));
  EXPECT_EQ(up.back(), 99);
  areaWarpActive = 1;
  for (int f = 0; f < 80; ++f) DrawTalkScene();
  EXPECT_EQ(eventDim, 0) << "an area warp lets it fall back all the way";
  areaWarpActive = 0;
  eventId = 0;
}

TEST_F(TalkPortraits, OneCaptureAConversationAndNoPictureKeptOfTheOneBefore) {
  talkBoxOpen = 1;
  talkCaptureRequest = 1;
  DrawTalkScene();
  EXPECT_EQ(talkCaptureRequest, 1) << "not before the box's second step";
  talkBoxOpen = 2;
  DrawTalkScene();
  EXPECT_EQ(talkCaptureRequest, 0);
  const int still = graphicHandles[SLOT_BLURRED_CAPTURE];
  EXPECT_GT(still, 0);
  DrawTalkScene();
  EXPECT_EQ(graphicHandles[SLOT_BLURRED_CAPTURE], still) << "one capture a conversation";

  const int live = CountLiveImages();
  for (int i = 0; i < 2; ++i) {
    talkCaptureRequest = 1;
    DrawTalkScene();
  }
  EXPECT_EQ(CountLiveImages(), live);
  talkBoxOpen = 0;
}

TEST_F(TalkPortraits, TheStillIsYellowInTheShop) {
  talkBoxOpen = 10;
  talkCaptureRequest = 1;
  shopOpen = 1;
  SetKitTrace(true);
  TakeKitTrace();
  DrawTalkScene();
  const std::vector<std::string> lines = TakeKitTrace();
  ASSERT_GT(graphicHandles[SLOT_BLURRED_CAPTURE], 0);
  bool yellow = false;
  for (const std::string& line : lines) {
    yellow = yellow || (line.rfind("DrawImage", 0) == 0 && line.find("colour=255,255,0") != std::string::npos);
  }
  EXPECT_TRUE(yellow);
  shopOpen = 0;
  talkBoxOpen = 0;
}

// ---- values from scripts ----

TEST_F(TalkPortraits, ScriptValuesThatNameNoPictureDrawNothing) {
  conversationId = 5;
  EXPECT_EQ(PlacePortrait(6, 400, 360, 400, 360, 9, 1), -1);
  StandRecord& outside = StandSlot(6);
  outside.pose = 3;
  EXPECT_EQ(StandSlot(6).pose, 0) << "a slot past the table reads blank";
  EXPECT_EQ(StandSlot(-1).active, 0);

  struct Bad {
    const char* name;
    int character, pose, item;
  };
  const Bad bad[] = {{"character 26 has no set", 26, 0, 0},
                     {"character 40 has no set", 40, 0, 0},
                     {"pose -1", 9, -1, 0},
                     {"item 40 lies past the set", 9, -1, 40}};
  SetKitTrace(true);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    ResetPortraits();
    PlacePortrait(0, 400, 360, 400, 360, b.character, 1);
    StandRecord& s = standTable[0];
    s.pose = b.pose;
    s.item = b.item;
    s.alpha = 1;
    // Only the slot's own layers could draw: faces of a set-less character
    // and everything of a negative pose but the face.
    const std::vector<std::string> lines = TraceSpriteCalls([] { UpdatePortraits(); });
    int draws = 0;
    for (const std::string& line : lines) draws += line.rfind("DrawImage", 0) == 0 ? 1 : 0;
    EXPECT_EQ(draws, b.character == 9 ? 3 : 0) << "only the three face pictures of set 9";
  }
}

}  // namespace
