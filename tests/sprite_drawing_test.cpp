// Sprite drawing: what select, stage and draw hand to the real kit, seen
// through the kit's trace; and the graphic slot states behind selection.
#include "core/sprite_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/startup.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/resources.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// All four channels of each pixel are 255, giving an opaque white picture.
std::string Picture(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  return EncodePngBytes(width, height, rgba);
}

// The game state the drawing reads, back to a plain in-game frame.
void ResetDrawingState() {
  // Has to come first, because the assignments below overwrite part of what it leaves behind.
  ResetWorld(1);
  outlineAlpha = 255;  // the reset leaves -1 for the first outlined draw; these cases start plain
  screenWidth = 1280;
  screenHeight = 720;
  zoom = 1.0;
  zoomViewLeft = zoomViewTop = 0.0;
  applyZoom = 0;
  drawingEntity = -1;
  drawKeepAspect = drawUnscaled = drawNoCull = drawDuringSkip = eventDrawDuringSkip = 0;
  sFrame = 0;
  gameMode = GAME_MODE_PLAY;
  skipRamp = 0;
  eventId = 0;
  drawCount = 0;
  saveRecord = SaveRecord{};
  saveRecord.chapter = 3;
  // State 0 means not loaded, so the next selection of a slot goes to the file again instead of
  // using a handle from an earlier test.
  for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) {
    graphicSlotState[slot] = 0;
    graphicHandles[slot] = 0;
  }
  SetDrawColour(255, 255, 255, 1.0);
}

// Members are built in order of declaration and destroyed in reverse, so the scratch folder exists
// before the kit starts and is still there when the kit goes.
class SpriteDrawing : public ::testing::Test {
 protected:
  // The pictures are on disk before the slots are reset, and tracing comes last, so the reset
  // itself leaves no lines. A kit that did not start ends the test here.
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    folder_.Write("pack/gfx/obj/main/player_a.png", Picture(64, 64));
    folder_.Write("pack/gfx/obj/eff/wba_a.png", Picture(32, 32));  // slot 34, stored at half size
    ResetDrawingState();
    SetKitTrace(true);
  }
  void TearDown() override { SetKitTrace(false); }

  ScratchFolder folder_;
  HeadlessKit kit_;
};

// One row of the drawing table. A null setup keeps the plain state of the reset, an empty expected
// list means that no draw line may appear, and drawCount is the counter's value afterwards,
// starting from 0.
struct DrawCase {
  const char* name;
  std::function<void()> setup;
  std::function<void()> draw;
  std::vector<std::string> expected;  // draw lines, each matched as a prefix
  int drawCount;
};

// Select the whole player sheet, stage and draw.
std::function<void()> Sprite(double x, double y, double w, double h, int mode, int blend = 1, int param = 255,
                             int turn = 0) {
  // Captures by value, because the function runs after these parameters are gone. In mode 1 w and
  // h are sizes in pixels and the kit gets two corners; in mode 0 they are scale factors around a
  // centre, and an h of -10000 asks for the same scale as w.
  return [=] {
    SelectSpriteSource(0, 0, 64, 64, 0);
    StageSprite(x, y, w, h, 0.0, turn, blend, param, 1, 1);
    DrawStagedSprite(1, mode);
  };
}

TEST_F(SpriteDrawing, DrawStateReachesTheKit) {
  // Both factors are 1.25 here (1600 / 1280 and 900 / 720). In the first case x is 10.3 * 1.25 =
  // 12.875, ceiled to 13, and the width 33.3 * 1.25 = 41.625, ceiled to 42, so the right edge is
  // 55. A negative centre is ceiled toward zero: -0.9 * 1.25 = -1.125 gives -1.
  auto large = [] { screenWidth = 1600; screenHeight = 900; };
  // A 64 pixel tile is 65.92 wide at zoom 1.03, ceiled to 66 and grown by one to 67; at 1.02 it is
  // 65.28 and stays at 66. With a view edge of 10 and zoom 2, x 5 becomes (5 - 10) * 2 = -10.
  auto zoomed = [](double z) { return [z] { applyZoom = 1; zoom = z; }; };
  // The shake needs drawingEntity to name an entity with hitStun left. It moves x 100 by 4 pixels,
  // to 104 on frames 0 and 3 and to 96 on frames 1 and 2.
  auto hitStun = [](int frame) {
    return [frame] { drawingEntity = 5; entityTable[5].hitStun = 6; sFrame = frame; };
  };
  // With this event and ramp the draws are suppressed unless drawDuringSkip is set, which the
  // later case relies on.
  auto skipping = [] { eventId = 300; skipRamp = 261; };
  const DrawCase cases[] = {
      {"positions are ceiled, then corners truncated", large, Sprite(10.3, 20.1, 33.3, 16, 1),
       {"DrawImageStretched 13 26 55 46 "}, 1},
      {"rotate mode truncates the ceiled centre", large, Sprite(10.3, -0.9, 1.0, 1.0, 0),
       {"DrawImageRotated 13 -1 32 32 1.2500 1.2500 "}, 1},
      {"square request at 1600 x 900 scales both by the width", large, Sprite(100, 100, 2.0, -10000, 0),
       {"DrawImageRotated 125 125 32 32 2.5000 2.5000 "}, 1},
      {"square request uses the vertical factor for the height only",
       [] { screenWidth = 1600; }, Sprite(0, 0, 2.0, -10000, 0), {"DrawImageRotated 0 0 32 32 2.5000 2.0000 "}, 1},
      {"keep-aspect scales both axes by the vertical factor",
       [] { screenWidth = 1600; drawKeepAspect = 1; }, Sprite(0, 0, 2.0, -10000, 0),
       {"DrawImageRotated 0 0 32 32 2.0000 2.0000 "}, 1},
      {"zoom 1.03 grows an opaque tile by a pixel", zoomed(1.03), Sprite(0, 0, 64, 64, 1),
       {"DrawImageStretched 0 0 67 67 "}, 1},
      {"zoom 1.02 leaves it", zoomed(1.02), Sprite(0, 0, 64, 64, 1), {"DrawImageStretched 0 0 66 66 "}, 1},
      {"zoom 1.03 at blend parameter 200 leaves it", zoomed(1.03), Sprite(0, 0, 64, 64, 1, 1, 200),
       {"DrawImageStretched 0 0 66 66 "}, 1},
      {"zoom moves by the view edge", [] { applyZoom = 1; zoom = 2.0; zoomViewLeft = 10; zoomViewTop = 5; },
       Sprite(5, 5, 8, 8, 1, 2), {"DrawImageStretched -10 0 6 16 "}, 1},
      {"a right edge at -0.5 is culled", nullptr, Sprite(-64, 0, 63.5, 64, 1), {}, 0},
      {"mirrored at the same place is drawn", nullptr, Sprite(-0.5, 0, -63.5, 64, 1),
       {"DrawImageStretched 0 0 -63 64 "}, 1},
      {"culling is off while asked", [] { drawNoCull = 1; }, Sprite(-64, 0, 63.5, 64, 1),
       {"DrawImageStretched -64 0 0 64 "}, 1},
      {"rotate mode is never culled", nullptr, Sprite(-500, 0, 1, 1, 0), {"DrawImageRotated -500 0 "}, 1},
      {"hit shake frame 0: right", hitStun(0), Sprite(100, 0, 1, 1, 0), {"DrawImageRotated 104 0 "}, 1},
      {"hit shake frame 1: left", hitStun(1), Sprite(100, 0, 1, 1, 0), {"DrawImageRotated 96 0 "}, 1},
      {"hit shake frame 2: left", hitStun(2), Sprite(100, 0, 1, 1, 0), {"DrawImageRotated 96 0 "}, 1},
      {"hit shake frame 3: right", hitStun(3), Sprite(100, 0, 1, 1, 0), {"DrawImageRotated 104 0 "}, 1},
      {"a culled sprite still resets the colour", nullptr,
       [] {
         // Red is meant for a sprite whose right edge is at -0.5. The next sprite must come out
         // white, so a culled draw uses the colour up although it is not counted in drawCount.
         SetDrawColour(255, 0, 0, 1.0);
         Sprite(-64, 0, 63.5, 64, 1)();
         Sprite(0, 0, 8, 8, 1)();
       },
       {"DrawImageStretched 0 0 8 8 t=1 blend=1,255 colour=255,255,255"}, 1},
      {"a cutscene skip draws nothing and keeps the colour", skipping,
       [] {
         SetDrawColour(255, 0, 0, 1.0);
         Sprite(0, 0, 8, 8, 1)();
         // Ends the skip while the event is still set. The second sprite comes out red because the
         // suppressed draw left the colour waiting, the opposite of what a culled one does.
         skipRamp = 0;
         Sprite(0, 0, 8, 8, 1)();
       },
       {"DrawImageStretched 0 0 8 8 t=1 blend=1,255 colour=255,0,0"}, 1},
      {"drawing during a skip when asked", [] { eventId = 300; skipRamp = 261; drawDuringSkip = 1; },
       Sprite(0, 0, 8, 8, 1), {"DrawImageStretched 0 0 8 8 "}, 1},
      {"colour times brightness, capped", nullptr,
       [] {
         // 200 * 1.5 = 300 is capped to 255, while 100 and 10 become 150 and 15. The blend
         // parameter 300 is capped to 255 as well.
         SetDrawColour(200, 100, 10, 1.5);
         Sprite(0, 0, 8, 8, 1, 2, 300)();
       },
       {"DrawImageStretched 0 0 8 8 t=1 blend=2,255 colour=255,150,15 nearest=1"}, 1},
      {"an outline of width 0 draws only the tinted sprite", nullptr,
       [] {
         // The third argument is the outline width and the last three are the sprite's own colour.
         // Width 0 leaves a single line, tinted red.
         SelectSpriteSource(0, 0, 64, 64, 0);
         StageSprite(100, 50, 1, 1, 0, 0, 0, 255, 1, 1);
         DrawStagedSpriteOutlined(1, 0, 0, 255, 0, 0);
       },
       {"DrawImageRotated 100 50 32 32 1.0000 1.0000 0.0000 t=1 turn=0 blend=0,255 colour=255,0,0"}, 1},
      {"an outline of width 2 draws four grey copies first", nullptr,
       [] {
         // The copies go left, up, right and down by 2 pixels, and the sprite itself comes last so
         // that it covers them. They take the alpha of 90 set here, while the sprite keeps its
         // staged blend 0 and 255.
         SelectSpriteSource(0, 0, 64, 64, 0);
         StageSprite(100, 50, 1, 1, 0, 0, 0, 255, 1, 1);
         SetOutlineAlpha(90);
         DrawStagedSpriteOutlined(1, 0, 2, 255, 0, 0);
       },
       {"DrawImageRotated 98 50 32 32 1.0000 1.0000 0.0000 t=1 turn=0 blend=1,90 colour=102,102,102",
        "DrawImageRotated 100 48 ", "DrawImageRotated 102 50 ", "DrawImageRotated 100 52 ",
        "DrawImageRotated 100 50 32 32 1.0000 1.0000 0.0000 t=1 turn=0 blend=0,255 colour=255,0,0"},
       1},
      {"a negative outline goes to the diagonals, black before chapter 3", [] { saveRecord.chapter = 2; },
       [] {
         // Width -1 offsets the copies by one pixel on both axes, in the order of the expected
         // lines. Chapter 2 makes them black where chapter 3 gave grey 102, and the alpha is still
         // the 255 of the reset.
         SelectSpriteSource(0, 0, 64, 64, 0);
         StageSprite(0, 0, 10, 10, 0, 0, 1, 255, 1, 1);
         DrawStagedSpriteOutlined(1, 1, -1, 255, 255, 255);
       },
       {"DrawImageStretched -1 -1 9 9 t=1 blend=1,255 colour=0,0,0", "DrawImageStretched -1 1 9 11 ",
        "DrawImageStretched 1 -1 11 9 ", "DrawImageStretched 1 1 11 11 ", "DrawImageStretched 0 0 10 10 "},
       1},
  };
  // The setups write to globals such as screenWidth and drawKeepAspect, so the state is reset
  // before each case or one row would change the next.
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrawingState();
    if (c.setup) c.setup();
    // Throws away whatever the reset and the setup traced, leaving the lines of the draw alone to
    // be counted.
    TakeKitTrace();
    c.draw();
    std::vector<std::string> lines = TakeKitDrawLines();
    // Fatal on purpose: the loop below indexes c.expected by the number of lines drawn.
    ASSERT_EQ(lines.size(), c.expected.size()) << (lines.empty() ? "" : lines[0]);
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.expected[i], 0), 0u) << lines[i] << "\n  expected " << c.expected[i];
    // An outlined sprite counts as one draw, even when it sends five lines to the kit.
    EXPECT_EQ(drawCount, c.drawCount);
    // The grey outline case sets 90 and the drawing must put 255 back, or the next outline would
    // inherit the faded alpha.
    EXPECT_EQ(outlineAlpha, 255);
  }
}

TEST_F(SpriteDrawing, SlotWithoutFileStaysEmptyAndIsHandledOnce) {
  // No picture belongs to this slot, so its handle stays 0, unlike the -1 of a file that fails to
  // load. State 1 still marks it as handled.
  SelectSpriteSource(0, 0, 2, 2, 55);
  EXPECT_EQ(graphicHandles[55], 0);
  EXPECT_EQ(graphicSlotState[55], 1);
  TakeKitTrace();
  SelectSpriteSource(0, 0, 2, 2, 55);
  // The empty handle must not bring on a new attempt: with the state at 1 the second selection
  // leaves the disk alone.
  for (const std::string& line : TakeKitTrace()) EXPECT_EQ(line.find("LoadImageFile"), std::string::npos) << line;
}

TEST_F(SpriteDrawing, MissingFileGivesTheErrorHandleAndDrawsNothing) {
  // Works because slots load on first use: the fixture wrote the file, but nothing has read it
  // yet.
  std::remove("pack/gfx/obj/main/player_a.png");
  SelectSpriteSource(0, 0, 64, 64, 0);
  EXPECT_EQ(graphicHandles[0], -1);
  EXPECT_EQ(graphicSlotState[0], 1);
  // The failed load carries through to the selection, and the draw below has to notice that and
  // send nothing.
  EXPECT_EQ(spriteHandle, -1);
  StageSprite(0, 0, 8, 8, 0, 0, 1, 255, 1, 1);
  TakeKitTrace();
  DrawStagedSprite(1, 1);
  EXPECT_TRUE(TakeKitDrawLines().empty());
}

TEST_F(SpriteDrawing, DeferredSlotLoadsOnFirstUseOnly) {
  // Gives 50 slots the state -1, which keeps them out of a bulk load but lets a selection load
  // them.
  MarkDeferredGraphics();
  EXPECT_EQ(graphicSlotState[34], -1);
  EXPECT_EQ(CountGraphicSlots(-1), 50);
  // The loading screen's pass loads what is not loaded and skips the rest.
  for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) {
    // Passes over loaded slots (1) and deferred ones (-1) alike.
    if (graphicSlotState[slot] != 0) continue;
    requestedGraphicSlot = slot;
    // LoadResources(0) takes its slot from requestedGraphicSlot, so that has to be set before the
    // call.
    LoadResources(0);
  }
  EXPECT_EQ(graphicSlotState[34], -1);
  EXPECT_EQ(graphicHandles[34], 0);
  EXPECT_GT(graphicHandles[0], 0);
  // Slots without a picture on disk count too, since state 1 says that a load was tried and not
  // that it worked.
  EXPECT_EQ(CountGraphicSlots(1), GRAPHIC_SLOTS - 50);
  SelectSpriteSource(0, 0, 2, 2, 34);
  EXPECT_EQ(graphicSlotState[34], 1);
  EXPECT_GT(graphicHandles[34], 0);
}

TEST_F(SpriteDrawing, HalfSizeSlotHalvesTheSourceAndDoublesTheDraw) {
  // The caller gives full-size coordinates. Stored at half size, 16 by 9 becomes 8 by 4, the odd
  // height being rounded down.
  const int handle = SelectSpriteSource(10, 20, 16, 9, 34);
  EXPECT_EQ(spriteSourceWidth, 8);
  EXPECT_EQ(spriteSourceHeight, 4);
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(handle, &w, &h), 0);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  // The scales 1.0 and 1.5 reach the kit as 2.0 and 3.0, which makes up for the halved source, and
  // the centre 4, 2 is the middle of the 8 by 4 selection.
  StageSprite(100, 100, 1.0, 1.5, 0, 0, 1, 255, 1, 1);
  TakeKitTrace();
  DrawStagedSprite(1, 0);
  std::vector<std::string> lines = TakeKitDrawLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("DrawImageRotated 100 100 4 2 2.0000 3.0000 ", 0), 0u) << lines[0];
  // A rectangle leaving the picture selects nothing.
  EXPECT_EQ(SelectSpriteSource(60, 0, 8, 8, 34), -1);
  // In stored pixels the rectangle just refused ran from 60 / 2 = 30 to 34, past the picture's
  // width of 32.
  EXPECT_EQ(GetImageSize(handle, &w, &h), -1);  // the previous selection was released
}

TEST_F(SpriteDrawing, PreloadGroupsLoadTheirSlots) {
  PreloadGraphicGroup(0);
  // Of these only slot 34 has a file here. The others reach state 1 all the same, because a failed
  // load is also marked as handled.
  for (int slot : {164, 34, 3, 165, 171}) EXPECT_EQ(graphicSlotState[slot], 1) << slot;
  EXPECT_EQ(graphicSlotState[138], 0);
  PreloadGraphicGroup(1);
  for (int slot : {138, 26, 101, 115}) EXPECT_EQ(graphicSlotState[slot], 1) << slot;
  PreloadGraphicGroup(2);
  // Five slots from group 0 and four from group 1 make 9, so group 2 has added none.
  EXPECT_EQ(CountGraphicSlots(1), 9);
}

TEST_F(SpriteDrawing, APreloadGroupDecodedAheadChangesNoSlotBeforeItsPreload) {
  folder_.Write("pack/gfx/tile/tile1_a.png", Picture(16, 8));  // slot 3
  // Taken before the decoding, to show that decoding ahead makes no image in the kit; that waits
  // for the preload.
  const int live = CountLiveImages();
  DecodeGraphicGroupAhead(0);
  EXPECT_EQ(CountLiveImages(), live);
  for (int slot : {164, 34, 3, 165, 171}) {
    EXPECT_EQ(graphicSlotState[slot], 0) << slot;
    EXPECT_EQ(graphicHandles[slot], 0) << slot;
  }
  PreloadGraphicGroup(0);
  for (int slot : {164, 34, 3, 165, 171}) EXPECT_EQ(graphicSlotState[slot], 1) << slot;
  // The sizes show that each decoded picture reached its own slot. Slot 34 keeps its stored 32 by
  // 32, as the halving belongs to the selection and not to the load.
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(graphicHandles[3], &w, &h), 0);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  ASSERT_EQ(GetImageSize(graphicHandles[34], &w, &h), 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(graphicHandles[164], -1) << "no file: the kit's error handle, as without";
}

TEST_F(SpriteDrawing, ReloadingReleasesThePreviousPicture) {
  // Two cards are needed because both are loaded into slot 177, the second in place of the first.
  folder_.Write("pack/gfx/help/3_a.png", Picture(4, 4));
  folder_.Write("pack/gfx/help/4_a.png", Picture(4, 4));
  OpenHelpPopup(3);
  const int first = graphicHandles[177];
  ASSERT_GT(first, 0);
  EXPECT_EQ(helpCardId, 3);
  EXPECT_EQ(helpPopupTimer, 1);
  OpenHelpPopup(4);
  EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1);
  EXPECT_GT(graphicHandles[177], 0);
  // Not while an event runs.
  eventId = 300;
  // Cleared so that a refused popup can be told from one that was opened: a refusal leaves the 0.
  helpCardId = 0;
  OpenHelpPopup(3);
  EXPECT_EQ(helpCardId, 0);

  // A slot reloaded by the loader releases its picture too, but a selection
  // made from it keeps drawing: the texture lives while a picture uses it.
  SelectSpriteSource(0, 0, 8, 8, 0);
  const int sheet = graphicHandles[0];
  requestedGraphicSlot = 0;
  // Unlike a selection, the loader reads the slot again even when its state is already 1.
  LoadResources(0);
  EXPECT_EQ(GetImageSize(sheet, nullptr, nullptr), -1);
  StageSprite(0, 0, 8, 8, 0, 0, 1, 255, 1, 1);
  TakeKitTrace();
  DrawStagedSprite(1, 1);
  EXPECT_EQ(TakeKitDrawLines().size(), 1u);
}

TEST_F(SpriteDrawing, EventPictureFollowsTheDifficulty) {
  struct Row { int difficulty, asked, shown; };
  // At difficulty 4 picture 10 is replaced by 103 and at 5 picture 102 by 104, while 10 at
  // difficulty 3 and 11 at difficulty 4 are shown as asked.
  const Row rows[] = {{3, 10, 10}, {4, 10, 103}, {5, 102, 104}, {4, 11, 11}};
  for (const Row& row : rows) {
    saveRecord.difficulty = row.difficulty;
    TakeKitTrace();
    LoadEventCg(row.asked);
    EXPECT_EQ(shownEventCg, row.shown);
    std::vector<std::string> trace = TakeKitTrace();
    ASSERT_FALSE(trace.empty());
    // None of these files exist, hence the -1. The path still shows which picture was chosen, and
    // shownEventCg is set in spite of the failed load.
    EXPECT_EQ(trace.back(), "LoadImageFile pack/media/cg/" + std::to_string(row.shown) + ".png -> -1");
  }
}

TEST_F(SpriteDrawing, OverlongPathIsRefusedNotCut) {
  // A path that would be cut at 1023 characters to the name of a real file.
  std::string name = "pack/gfx/obj/main/player_a.png";
  std::string longPath = name + std::string(1100, 'x');
  TakeKitTrace();
  // The format joins the 30 characters of the name and the 1100 x again, 1130 in all, more than
  // the path limit.
  EXPECT_EQ(LoadGraphicSlot(5, "%.1023s%s", name.c_str(), longPath.c_str() + name.size()), -1);
  // Refused before the kit is asked, so there is no load line; the slot gets the same -1 as a file
  // that is missing.
  EXPECT_TRUE(TakeKitTrace().empty());
  EXPECT_EQ(graphicHandles[5], -1);
}

TEST_F(SpriteDrawing, BootPicturesFillTheirSlots) {
  for (const char* path : {"pack/gfx/sys/box.png", "pack/gfx/event/chatr_a.png", "pack/gfx/sys/style_a.png",
                           "pack/gfx/sys/gameover_a.png", "pack/gfx/sys/logo_a.png", "pack/gfx/sys/loading_a.png",
                           "pack/gfx/sys/loadcg/loadcg0_a.png", "pack/gfx/sys/loadcg/loadcg1_a.png"})
    folder_.Write(path, Picture(4, 4));
  // Two by two pixels of four bytes make the 16 values. The mask is reached through maskHandle and
  // takes none of the graphic slots checked below.
  folder_.Write("pack/gfx/shader/mask.bmp", EncodeBmpBytes(2, 2, std::vector<std::uint8_t>(16, 200), 24));
  EXPECT_GT(LoadResources(2), 0);
  for (int slot : {1, 83, 77, 158, 27, 84, 85}) {
    EXPECT_EQ(graphicSlotState[slot], 1) << slot;
    EXPECT_GT(graphicHandles[slot], 0) << slot;
  }
  // No other slot may be touched by the boot load, although eight pictures were written for these
  // seven.
  EXPECT_EQ(CountGraphicSlots(1), 7);
  int w = 0, h = 0;
  EXPECT_EQ(GetMaskSize(maskHandle, &w, &h), 0);
  EXPECT_EQ(w, 2);
}

// The filtered copy is made but never drawn: a buffer of the selection's size
// is kept from one filter call to the next, a new size makes a new one, and
// the draw that follows still shows the selection itself.
TEST_F(SpriteDrawing, TheFilterBufferIsRemadeOnlyForANewSize) {
  int w = 0, h = 0;
  spriteBufferHandle = 0;  // a buffer of an earlier test's kit is gone with it
  SelectSpriteSource(0, 0, 64, 64, 0);
  ApplySpriteFilter(0, 4, 0, 90);
  const int first = spriteBufferHandle;
  ASSERT_EQ(GetImageSize(first, &w, &h), 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  SelectSpriteSource(0, 0, 64, 64, 0);
  // A different filter value at the same size must reuse the buffer, since the size alone decides.
  ApplySpriteFilter(0, 4, 0, -90);
  EXPECT_EQ(spriteBufferHandle, first);
  SelectSpriteSource(0, 0, 32, 16, 0);
  ApplySpriteFilter(1, 4, 0, 90);  // keepBuffer: nothing made
  EXPECT_EQ(spriteBufferHandle, first);
  // Without keepBuffer the 32 by 16 selection no longer fits the 64 by 64 buffer, so a new one is
  // made and the old one released.
  ApplySpriteFilter(0, 4, 0, 90);
  EXPECT_NE(spriteBufferHandle, first);
  EXPECT_EQ(GetImageSize(first, &w, &h), -1);  // the old one is gone
  ASSERT_EQ(GetImageSize(spriteBufferHandle, &w, &h), 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  StageSprite(10, 20, 32, 16, 0, 0, 1, 255, 1, 1);
  TakeKitTrace();
  DrawStagedSprite(0, 1);
  const std::vector<std::string> lines = TakeKitDrawLines();
  ASSERT_EQ(lines.size(), 1u);
  // The corners are 10 + 32 = 42 and 20 + 16 = 36, the staged rectangle unchanged by the filter.
  EXPECT_EQ(lines[0].rfind("DrawImageStretched 10 20 42 36 ", 0), 0u) << lines[0];
}

}  // namespace
