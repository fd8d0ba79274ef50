// The characters' colours, and the scene veils over frames: the black fade,
// the white end fade that returns to the title, and the event picture with
// its mark in the gallery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sprite_drawing.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "play_state.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"

namespace {

// ---- colours ----

void PlaceEntity(int slot, int type, int variant) {
  // Only the type and the variant are written. The rest of the record stays blank, so a lookup has
  // to find the entity without an active flag or hp.
  entityTable[slot].typeCode = type;
  entityTable[slot].id = variant;
}

// One row calls lookup(arg, channel) for each entry of channels and compares the result with the
// entry of expected at the same index, so the two lists must have the same length.
struct ColourCase {
  const char* name;
  void (*place)();  // entities standing in the table
  int (*lookup)(int, int);
  int arg;
  std::vector<int> channels;
  std::vector<int> expected;
};

// The lookups read the global entity table and bossTypes, so each row first blanks both, places
// its own entities and only then asks. The 1036 rows pin down the scan: slot 96 counts, slots 97
// and 3 do not, and variant 0 is passed over.
TEST(CharacterColours, ByTypeByCharacterAndByCode) {
  const std::vector<int> rgb = {0, 1, 2};
  auto none = [] {};
  const ColourCase cases[] = {
      {"a type outside the table is grey with emblem cell 4", none, GetTypeColour, 5000, {0, 1, 2, 3}, {100, 100, 100, 4}},
      {"no type at all is grey too", none, GetTypeColour, 0, {0, 1, 2, 3}, {100, 100, 100, 4}},
      {"the heroine: her colour, emblem cell 0", none, GetTypeColour, 1, {0, 1, 2, 3}, {140, 112, 222, 0}},
      {"her look-alikes share it", none, GetTypeColour, 1053, {100, 101, 102, 3}, {140, 112, 222, 0}},
      {"her other form has a colour of its own", none, GetTypeColour, 1013, {0, 1, 2, 3}, {73, 182, 201, 3}},
      {"the boss-rush heroine is grey", none, GetTypeColour, 1117, rgb, {100, 100, 100}},
      {"1014 in her own colour on 0..2", none, GetTypeColour, 1014, {0, 1, 2, 3}, {255, 132, 154, 1}},
      {"1014 grey on 100..102", none, GetTypeColour, 1014, {100, 101, 102}, {100, 100, 100}},
      {"another type is the same on 100..102", none, GetTypeColour, 1024, {100, 101, 102}, {254, 85, 109}},
      {"a grey row with an emblem of its own", none, GetTypeColour, 1035, {0, 3}, {100, 7}},
      {"1043's emblem", none, GetTypeColour, 1043, {0, 1, 2, 3}, {255, 199, 133, 2}},
      {"any other channel gives 255", none, GetTypeColour, 1, {-1, 4, 99, 103, 1000}, {255, 255, 255, 255, 255}},
      {"1036 with none of its kind standing", none, GetTypeColour, 1036, rgb, {255, 162, 174}},
      {"1036 passes over variant 0", [] { PlaceEntity(10, 1036, 0); }, GetTypeColour, 1036, rgb, {255, 162, 174}},
      {"1036 by variant 2 in slot 96", [] { PlaceEntity(96, 1036, 2); }, GetTypeColour, 1036, rgb, {86, 127, 186}},
      {"1036 by variant 1", [] { PlaceEntity(40, 1036, 1); }, GetTypeColour, 1036, {100, 101, 102}, {127, 186, 86}},
      {"1036: slot 97 is not scanned", [] { PlaceEntity(97, 1036, 1); }, GetTypeColour, 1036, rgb, {255, 162, 174}},
      {"1036: nor the player side", [] { PlaceEntity(3, 1036, 1); }, GetTypeColour, 1036, rgb, {255, 162, 174}},
      {"1036: the first coloured one past a variant 0",
       [] {
         // Slot 5 holds variant 0 and is passed over, then slot 20 with variant 2 decides before
         // slot 30 is reached. The answer is therefore 86, 127, 186 and not variant 1's 127, 186,
         // 86.
         PlaceEntity(5, 1036, 0);
         PlaceEntity(20, 1036, 2);
         PlaceEntity(30, 1036, 1);
       },
       GetTypeColour, 1036, rgb, {86, 127, 186}},
      {"another type's variant changes nothing", [] { PlaceEntity(8, 1052, 1); }, GetTypeColour, 1052, rgb,
       {255, 162, 174}},
      {"character 0 speaks in its type's colour", none, GetCharacterColour, 0, {0, 1, 2, 3}, {254, 168, 133, 2}},
      {"character 31 has no type: grey", none, GetCharacterColour, 31, rgb, {100, 100, 100}},
      {"character 32 goes to the code table: grey", none, GetCharacterColour, 32, {0, 1, 2, 3}, {100, 100, 100, 255}},
      {"a negative character: grey", none, GetCharacterColour, -1, rgb, {100, 100, 100}},
      {"character '4' by the code table", none, GetCharacterColour, '4', {0, 1, 2, 5}, {51, 99, 186, 255}},
      {"code '4'", none, GetExtraCharacterColour, '4', {0, 1, 2}, {51, 99, 186}},
      {"code '0'", none, GetExtraCharacterColour, '0', {0, 1, 2, 5, -1}, {162, 88, 83, 255, 255}},
      {"code '9'", none, GetExtraCharacterColour, '9', rgb, {255, 167, 157}},
      {"code 'A' is grey", none, GetExtraCharacterColour, 'A', {0, 1, 2, 3}, {100, 100, 100, 255}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Entities placed by the row before would otherwise still stand here and could decide the
    // colour of a 1036 row.
    for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
    for (int& type : bossTypes) type = 0;
    bossTypes[0] = 1011;
    c.place();
    // Fatal on purpose: the loop below indexes expected by the position in channels and would run
    // past its end if the lists differed.
    ASSERT_EQ(c.channels.size(), c.expected.size());
    for (std::size_t i = 0; i < c.channels.size(); ++i) {
      EXPECT_EQ(c.lookup(c.arg, c.channels[i]), c.expected[i]) << "channel " << c.channels[i];
    }
  }
  // The tables are global and outlive this test, so the last row's entities and the boss type are
  // taken out for whatever runs next.
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) entityTable[slot] = EntityRecord{};
  bossTypes[0] = 0;
}

// ---- fades and pictures ----

constexpr char kPalette[] = "pack/gfx/sys/box.png";

// The kit and the scratch folder are made once for the suite, while SetUp puts the fade, picture
// and skip state back to zero. The table tests below also call SetUp themselves between rows, so
// it must stay safe to run repeatedly within one test.
class ScenePictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit_ = new HeadlessKit;
    folder_ = new ScratchFolder;
    // Four bytes a pixel, all 255: an opaque white picture of the full screen size.
    const std::vector<std::uint8_t> white(1280 * 720 * 4, 255);
    // 3 is the ordinary picture, 40 the one without an entry, and 103 stands in for 10 at the
    // hardest difficulty.
    for (int n : {3, 10, 40, 103}) folder_->Write("pack/media/cg/" + std::to_string(n) + ".png", EncodePngBytes(1280, 720, white));
    folder_->Write(kPalette, EncodePngBytes(256, 16, std::vector<std::uint8_t>(256 * 16 * 4, 255)));
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete kit_;
    folder_ = nullptr;
    kit_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(kit_->ok());
    // Slots from an earlier row are forgotten before the palette is loaded; in the other order the
    // palette would be forgotten too.
    ForgetGraphicSlots();
    LoadGraphicSlot(SLOT_PALETTE, "%s", kPalette);
    // The state is set to loaded by hand, so the rows do not depend on when a load is reported as
    // finished.
    graphicSlotState[SLOT_PALETTE] = SLOT_LOADED;
    StartCleanPlayState();
    fadeOn = fadeSpeed = fadeAlpha = whiteEndFade = 0;
    eventCgShown = eventCgAlpha = eventCgFadeSpeed = 0;
    skipRamp = 0;
    eventDrawDuringSkip = drawDuringSkip = 0;
    // SeenCount adds up the whole array, so a mark left by an earlier row would show in the next
    // one's probe.
    for (std::int32_t& seen : systemRecord.cgSeen) seen = 0;
  }
  void TearDown() override {
    // The trace switch and the game mode are global. The white end fade sets the mode to 1 when it
    // reaches the title, so it is put back to play here.
    SetKitTrace(false);
    skipRamp = 0;
    eventId = 0;
    gameMode = GAME_MODE_PLAY;
  }
  // A cutscene skip racing: the draws show nothing.
  static void RaceASkip() {
    // The skip counts as racing once the ramp is past 260 with an event running; 300 is the ramp's
    // cap.
    eventId = 256;
    skipRamp = 300;
  }

 public:
  // Public because the free function Picture calls it from outside the fixture. It returns the sum
  // of the marks, which tells how many pictures are marked but not which.
  static int SeenCount() {
    int n = 0;
    for (std::int32_t seen : systemRecord.cgSeen) n += seen;
    return n;
  }

 protected:
  static HeadlessKit* kit_;
  static ScratchFolder* folder_;
};

HeadlessKit* ScenePictures::kit_ = nullptr;
ScratchFolder* ScenePictures::folder_ = nullptr;

// The probes turn the state into text, so rows that watch different variables can share one table
// and a failure prints the values themselves.
std::string BlackFade() { return "fade=" + std::to_string(fadeAlpha); }
std::string Picture() {
  return "picture=" + std::to_string(eventCgAlpha) + " seen=" + std::to_string(ScenePictures::SeenCount());
}
std::string WhiteFade() { return "white=" + std::to_string(whiteEndFade) + " mode=" + std::to_string(gameMode); }

// The setup is a std::function because the story rows capture their play time and area. The checks
// must be in ascending frame order, as the frame counter only goes forward.
struct FadeCase {
  const char* name;
  std::function<void()> setup;
  void (*draw)();
  std::string (*probe)();
  std::vector<std::pair<int, std::string>> checks;  // after frame n, the probe reads
};

TEST_F(ScenePictures, FadesAndThePictureStepFrameByFrame) {
  auto storyAt = [](int playTime, int area) {
    // The inner lambda runs long after storyAt has returned, so it captures both numbers by value.
    return [playTime, area] {
      saveRecord.playTime = playTime;
      currentArea = area;
      whiteEndFade = 1;
    };
  };
  // Each draw call moves the fade by one step and clamps it to 0..255. At speed 6, 42 frames give
  // 252 and the next would give 258, so it stops at 255. The white fade counts frames instead: it
  // starts at 1, stands at 73 after frame 72, where 73 x 3.5 = 255.5 is full white, and frame 148
  // resets it and sets mode 1.
  const FadeCase cases[] = {
      {"black fade at speed 6: 252, then 255 on frame 43",
       [] {
         fadeOn = 1;
         fadeSpeed = 6;
       },
       DrawFadeOverlays, BlackFade, {{1, "fade=6"}, {42, "fade=252"}, {43, "fade=255"}, {60, "fade=255"}}},
      {"black fade clearing at speed 9",
       [] {
         // With fadeOn left at 0 the same speed works downwards: 255 - 28 x 9 = 3, and frame 29
         // stops at 0 instead of going below it.
         fadeAlpha = 255;
         fadeSpeed = 9;
       },
       DrawFadeOverlays, BlackFade, {{1, "fade=246"}, {28, "fade=3"}, {29, "fade=0"}, {40, "fade=0"}}},
      {"picture 3 at speed 93: opaque and seen on frame 3",
       [] {
         // The steps are 93, 186 and then 279 cut to 255. The picture is marked as seen on the
         // frame it becomes opaque, not when it is loaded or first shown.
         LoadEventCg(3);
         eventCgShown = 1;
         eventCgFadeSpeed = 93;
       },
       DrawEventCg, Picture, {{1, "picture=93 seen=0"}, {2, "picture=186 seen=0"}, {3, "picture=255 seen=1"}}},
      {"during a skip the picture steps but is not seen",
       [] {
         // The alpha takes the same steps as without a skip, but the mark stays off even 17 frames
         // after the picture became opaque.
         LoadEventCg(3);
         eventCgShown = 1;
         eventCgFadeSpeed = 93;
         RaceASkip();
       },
       DrawEventCg, Picture, {{3, "picture=255 seen=0"}, {20, "picture=255 seen=0"}}},
      {"picture 40 shows but has no entry",
       [] {
         LoadEventCg(40);
         eventCgShown = 1;
         eventCgFadeSpeed = 93;
       },
       DrawEventCg, Picture, {{3, "picture=255 seen=0"}}},
      {"the hardest difficulty shows 103 for 10, never marked",
       [] {
         // Speed 255 makes the picture opaque in a single step, so the missing mark can be checked
         // after frame 1.
         saveRecord.difficulty = 4;
         LoadEventCg(10);
         eventCgShown = 1;
         eventCgFadeSpeed = 255;
       },
       DrawEventCg, Picture, {{1, "picture=255 seen=0"}}},
      {"the picture fades out at speed 55",
       [] {
         // eventCgShown is still 0 from SetUp, so the speed counts down: 255 - 4 x 55 = 35, then
         // 0.
         eventCgAlpha = 255;
         eventCgFadeSpeed = 55;
       },
       DrawEventCg, Picture, {{4, "picture=35 seen=0"}, {5, "picture=0 seen=0"}}},
      {"white end fade in boss rush: white on 72, the title on 148",
       [] {
         bossRushActive = 1;
         whiteEndFade = 1;
       },
       DrawFadeOverlays, WhiteFade,
       {{1, "white=2 mode=2"}, {72, "white=73 mode=2"}, {147, "white=148 mode=2"}, {148, "white=0 mode=1"}}},
      {"story, a minute of play in area 2: it runs", storyAt(3600, 2), DrawFadeOverlays, WhiteFade,
       {{72, "white=73 mode=2"}}},
      {"story, play time 3599: it waits", storyAt(3599, 2), DrawFadeOverlays, WhiteFade, {{200, "white=1 mode=2"}}},
      {"story, area 1: it waits", storyAt(100000, 1), DrawFadeOverlays, WhiteFade, {{200, "white=1 mode=2"}}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one test body, so the fixture's own reset is run again by hand before each
    // row's setup.
    SetUp();
    c.setup();
    int frame = 0;
    for (const auto& [at, expected] : c.checks) {
      // Frames carry on from the previous check instead of starting over: checks at 42 and 43 are
      // a single draw apart.
      while (frame < at) {
        c.draw();
        ++frame;
      }
      EXPECT_EQ(c.probe(), expected) << "after frame " << at;
    }
  }
}

TEST_F(ScenePictures, TheKitDrawsTheDarkCellTheLightCellAndThePicture) {
  SetKitTrace(true);
  // The expected lines are assembled from the trace's text format. The two fades stretch a 16x16
  // cell of slot 1 over the screen, the picture uses its full 1280x720, and drawn adds the alpha
  // and the nearest flag, which is 1 for the cells and 0 for the picture.
  const std::string screen = "DrawImageStretched 0 0 1280 720 t=1 ";
  const std::string dark = "SelectSpriteSource slot=1 src=(64,0 16x16)";
  const std::string light = "SelectSpriteSource slot=1 src=(80,0 16x16)";
  const std::string picture = "SelectSpriteSource slot=131 src=(0,0 1280x720)";
  auto drawn = [&](int alpha, int nearest) {
    return screen + "blend=1," + std::to_string(alpha) + " colour=255,255,255 nearest=" + std::to_string(nearest);
  };
  struct Case {
    const char* name;
    std::function<void()> setup;
    void (*draw)();
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"the dark cell at the stepped alpha",
       [] {
         // The alpha is stepped before it is drawn, so 100 at speed 6 shows as 106 in the same
         // call.
         fadeOn = 1;
         fadeSpeed = 6;
         fadeAlpha = 100;
       },
       DrawFadeOverlays, {dark, drawn(106, 1)}},
      {"the light cell at trunc(41 x 3.5)",
       [] {
         // 40 is first counted up to 41, and 41 x 3.5 = 143.5 is cut to 143, not rounded.
         bossRushActive = 1;
         whiteEndFade = 40;
       },
       DrawFadeOverlays, {light, drawn(143, 1)}},
      {"both, the light one capped at 255 over the dark one",
       [] {
         // fadeOn is 0, so the dark cell goes down from 30 to 27. The white one is 101 x 3.5 =
         // 353.5, capped at 255, and comes second so that it lies on top.
         bossRushActive = 1;
         whiteEndFade = 100;
         fadeAlpha = 30;
         fadeSpeed = 3;
       },
       DrawFadeOverlays, {dark, drawn(27, 1), light, drawn(255, 1)}},
      {"the title frame still draws white",
       [] {
         // This is the call that goes over to the title; it still draws full white first, so the
         // screen does not flash back to the scene for one frame.
         bossRushActive = 1;
         whiteEndFade = 148;
       },
       DrawFadeOverlays, {light, drawn(255, 1)}},
      {"nothing while both fades are clear", [] { fadeSpeed = 6; }, DrawFadeOverlays, {}},
      {"the picture at its alpha",
       [] {
         LoadEventCg(3);
         eventCgShown = 1;
         eventCgFadeSpeed = 15;
         eventCgAlpha = 100;
       },
       DrawEventCg, {picture, drawn(115, 0)}},
      {"during a skip the cells are chosen but nothing is drawn",
       [] {
         // Each draw still selects its source, which is why the expected list has the two
         // selections and no stretch line after them.
         LoadEventCg(3);
         eventCgAlpha = 255;
         eventCgShown = 1;
         fadeAlpha = 255;
         fadeOn = 1;
         RaceASkip();
       },
       [] {
         DrawEventCg();
         DrawFadeOverlays();
       },
       {picture, dark}},
      {"unless the scene draws through it",
       [] {
         LoadEventCg(3);
         eventCgAlpha = 255;
         eventCgShown = 1;
         RaceASkip();
         eventDrawDuringSkip = 1;
       },
       DrawEventCg, {picture, drawn(255, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    // The whole list is compared, so an extra call or a changed order fails too. With both fades
    // clear not even a cell may be selected.
    EXPECT_EQ(TraceSpriteCalls(c.draw), c.calls);
  }
}

// ---- in play ----

// A scene of the test: picture 3 fades in, the black fade comes over it and
// goes, the picture is taken away, and the scene ends.
void PictureScene(int t) {
  if (t == 2) {
    // The alpha starts from 0 and gains 55 a frame, so the picture is opaque after five frames,
    // well before the black fade starts at t 10.
    LoadEventCg(3);
    eventCgShown = 1;
    eventCgFadeSpeed = 55;
    eventCgAlpha = 0;
  }
  if (t == 10) {
    fadeOn = 1;
    fadeSpeed = 55;
  }
  if (t == 20) {
    // Both go down together from 255 by the speed of 55 set earlier, reaching 35 after four frames
    // and 0 after five. The end at t 30 leaves room for that.
    fadeOn = 0;
    eventCgShown = 0;
  }
  if (t == 30) EndEvent();
}

TEST(ScenePicturesInPlay, ARoomChangeTakesTheHeroinesColourAndAScenePicturesAndFades) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  EXPECT_EQ(entityTable[HEROINE_SLOT].typeCode, 1);
  EXPECT_EQ(talkBoxTargetColour[0], 140);
  EXPECT_EQ(talkBoxTargetColour[1], 112);
  EXPECT_EQ(talkBoxTargetColour[2], 222);

  // The case table is global, so the real case of 256 is kept and put back after the run.
  const EventCase held = SetEventCase(256, PictureScene);
  // A mark already in the record would let the check at the end pass without the scene having set
  // it.
  systemRecord.cgSeen[3] = 0;
  StartEvent(256);
  ASSERT_EQ(eventId, 256);
  int pictureMax = 0, fadeMax = 0, pictureDraws = 0, darkDraws = 0;
  SetKitTrace(true);
  // Calls traced before the scene are thrown away, so the counts cover only the frames stepped
  // below.
  TakeKitTrace();
  // The limit of 60 frames lets a scene that does not end fail at the check of eventId instead of
  // looping forever.
  for (int f = 0; f < 60 && eventId == 256; ++f) {
    session.Step(1);
    pictureMax = std::max(pictureMax, eventCgAlpha);
    fadeMax = std::max(fadeMax, fadeAlpha);
    for (const std::string& line : TakeKitTrace()) {
      // rfind with position 0 matches at the start of the line only, so this is a prefix test.
      if (line.rfind("SelectSpriteSource slot=131 src=(0,0 1280x720)", 0) == 0) ++pictureDraws;
      if (line.rfind("SelectSpriteSource slot=1 src=(64,0 16x16)", 0) == 0) ++darkDraws;
    }
  }
  SetKitTrace(false);
  SetEventCase(256, held);
  EXPECT_EQ(eventId, 0) << "the scene ended";
  EXPECT_EQ(shownEventCg, 3);
  EXPECT_NE(graphicHandles[SLOT_EVENT_CG], 0) << "picture 3 of the demo data loaded";
  // Both values are back at 0 by now, so the highest ones seen on the way prove that the picture
  // and the fade became fully opaque.
  EXPECT_EQ(pictureMax, 255);
  EXPECT_EQ(fadeMax, 255);
  EXPECT_EQ(eventCgAlpha, 0);
  EXPECT_EQ(fadeAlpha, 0) << "the black fade went as it came";
  EXPECT_EQ(systemRecord.cgSeen[3], 1);
  // By the scene's clock the picture is visible for about 22 frames and the black fade for about
  // 14, so the bounds leave some slack for the exact frame.
  EXPECT_GE(pictureDraws, 15);
  EXPECT_GE(darkDraws, 10);
}

}  // namespace
