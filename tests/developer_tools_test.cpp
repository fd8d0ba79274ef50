// The developer overlays on the real headless kit, read from its trace: the
// frames-per-second readout with the speed label, the debug panel and the
// look designer's preview; and in play on the demo area, the switched-off
// console and cheat keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "demo_play.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/fonts.h"
#include "resources/graphic_slots.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "test_support.h"
#include "trace_lines.h"
#include "world/world.h"

namespace {

// The trace lines that start with prefix.
std::vector<std::string> Lines(const std::vector<std::string>& trace, const char* prefix) {
  std::vector<std::string> lines;
  // rfind with a start of 0 can match only at the very beginning, so a line that merely contains
  // the prefix further in is left out. Trace order and repeated lines are kept.
  for (const std::string& line : trace)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// A headless kit with the sprite fonts of slots 7 and 38 as plain white
// pictures.
class DeveloperOverlays : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ok());
    ASSERT_TRUE(folder_.WritePlainSheets({{7, 512, 768}, {38, 512, 768}}));
    ForgetGraphicSlots();
    ResetWorld(1);
    screenWidth = 1280;
    screenHeight = 720;
    drawUnscaled = 0;
    currentArea = 1;
    SetBlendMode(1, 255);
    // Tracing starts last and the trace is then emptied, so a test reads only the lines its own
    // calls produce and none from the preparation above.
    SetKitTrace(true);
    TakeKitTrace();
  }
  // These are globals that outlive the fixture object, so whatever a test switched on would leak
  // into the next one. gameSpeed goes back to 1, because 0 is the frozen state.
  void TearDown() override {
    SetKitTrace(false);
    showFps = 0;
    gameSpeed = 1;
    debugPanel = 0;
    paletteTileId = 0;
    editorRow = 0;
    ClearDebugMessages();
  }
  // Members are destroyed in reverse order, so the kit goes before the folder that holds its
  // sheets.
  ScratchFolder folder_;
  HeadlessKit kit_;
};

TEST_F(DeveloperOverlays, SpeedLabelDrawsTheReadoutAndTheSpeed) {
  fps = 59;
  const std::string green = "FPS 59 at 2,-2 size 24 colour 0,255,0 nearest 0";
  const std::string blue = "FPS 59 at 0,-2 size 24 colour 101,156,240 nearest 0";
  // Glyphs stand 36 pixels apart from x 755, and every label ends at the same place: first
  // position plus length is 14. "FAST 2X" has 7 glyphs and starts at 7 (x 1007), "FREEZE" has 6
  // and starts at 8 (x 1043), "SLOWMO 1X" has 9 and starts at 5 (x 935).
  auto speed = [](const std::string& text, int firstPosition) {
    return text + " at " + std::to_string(755 + 36 * firstPosition) + ",2 size 54 colour 0,255,255 nearest 1";
  };
  struct Row {
    const char* name;
    int showFps, option36, gameSpeed;
    std::vector<std::string> texts;
  } rows[] = {
      {"F5 on, normal speed: the green readout", 1, 1, 1, {green}},
      {"option 36 off: the blue readout", 0, 0, 1, {blue}},
      {"both: drawn twice, green then blue", 1, 0, 1, {green, blue}},
      {"neither: nothing", 0, 1, 1, {}},
      {"fast", 0, 1, 2, {speed("FAST 2X", 7)}},
      {"fast above 9 loses the space", 0, 1, 10, {speed("FAST10X", 7)}},
      {"frozen", 0, 1, 0, {speed("FREEZE", 8)}},
      {"slow motion shows the negated speed", 0, 1, -1, {speed("SLOWMO 1X", 5)}},
      {"slow motion below -9 loses the space", 0, 1, -10, {speed("SLOWMO10X", 5)}},
      {"the readout and the label together", 1, 1, 3, {green, speed("FAST 3X", 7)}},
  };
  for (const Row& row : rows) {
    showFps = static_cast<std::uint8_t>(row.showFps);
    configRecord.options[36] = row.option36;
    gameSpeed = row.gameSpeed;
    DrawSpeedLabel();
    // Taking the trace also empties it, so each row is compared with its own draws alone. The
    // order of the texts counts too: green must come before blue.
    EXPECT_EQ(SpriteTexts(TakeKitTrace()), row.texts) << row.name;
  }
  // The lowest speed is negated without overflow; the glyphs past the
  // screen's right edge are not drawn.
  showFps = 0;
  // Negating INT_MIN does not fit an int; its magnitude is 2147483648. The label starts at 935, so
  // its tenth glyph stands at 935 + 9 * 36 = 1259 and the eleventh would stand at 1295, beyond the
  // 1280 wide screen. That leaves "SLOWMO2147".
  gameSpeed = INT_MIN;
  DrawSpeedLabel();
  const std::vector<std::string> texts = SpriteTexts(TakeKitTrace());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("SLOWMO2147 at 935,2 ", 0), 0u) << texts[0];
}

TEST_F(DeveloperOverlays, DebugPanelDrawsNothingWhileOffAndEverythingWhileOn) {
  for (int i = 0; i < 20; ++i) std::snprintf(debugMessages[i], sizeof debugMessages[i], "MSG %d", i);
  std::memset(debugMessages[19], 'x', sizeof debugMessages[19]);  // a row with no end mark
  debugPanel = 0;
  DrawDebugPanel();
  EXPECT_TRUE(TakeKitTrace().empty()) << "not even the message list";

  fontHandles[0] = CreateFontToHandle("DejaVu Sans", 16, 4, 2);
  ASSERT_GT(fontHandles[0], 0);
  debugPanel = 1;
  // Times 1.5 these give 150, 300 and 15. The middle one is capped at 255, which makes the 96FF0F
  // expected in the glyph lines.
  talkBoxColour[0] = 100;
  talkBoxColour[1] = 200;
  talkBoxColour[2] = 10;
  eventId = 301;
  missionNumber = 2;
  systemRecord.bestTimes[2] = 777;
  paletteTileId = 12;
  // The position feeds two readouts. Divided by the 1280 by 720 screen, 3850 and 1445 fall in room
  // (3,2), whose type and background are set below. Divided by 64 they give the 60.16 and 22.58 of
  // the last line.
  entityTable[HEROINE_SLOT].x = 1280 * 3 + 10;
  entityTable[HEROINE_SLOT].y = 720 * 2 + 5;
  entityTable[HEROINE_SLOT].hp = 37;
  entityTable[HEROINE_SLOT].maxHp = 50;
  areaMap.roomTypes[3][2] = 4;
  areaMap.roomBackgrounds[3][2] = 57;
  DrawDebugPanel();
  const std::vector<std::string> trace = TakeKitTrace();

  const std::string font = std::to_string(fontHandles[0]);
  const std::vector<std::string> glyphs = Lines(trace, "DrawTextWithFont");
  for (int i = 0; i < 20; ++i) {
    // Rows are 17 pixels apart from y 32, so message 19 stands at 32 + 17 * 19 = 355, the y
    // counted below.
    const std::string first = "DrawTextWithFont 5 " + std::to_string(32 + 17 * i) + " 96FF0F " + font + " " +
                              (i == 19 ? "x" : "M");
    EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), first), glyphs.end())
        << "message " << i << " in the box colour times 1.5, capped";
  }
  int lastRowGlyphs = 0;
  // Each comparison adds 0 or 1, so this counts the glyphs of the row without an end mark. Reading
  // beyond the row would push the count over 1024.
  for (const std::string& line : glyphs) lastRowGlyphs += line.find(" 355 96FF0F ") != std::string::npos;
  EXPECT_EQ(lastRowGlyphs, 1024) << "a full row is drawn whole and no further";

  const std::vector<std::string> lines = Lines(trace, "DrawFormattedText");
  const char* expected[14] = {
      "DrawFormattedText 5 410 73A5CC 0 0 0 0 0 0 (777) - CLOCKX 0",
      "DrawFormattedText 5 435 73A5CC 0 atArea 0 ROOMTIME 0 Frame 0 Ev 301 EvT 0",
      "DrawFormattedText 5 460 FFFF90 0 PAUSE SELECTED ",
      "DrawFormattedText 5 485 FF9090 0 0(0,0,0)0 HUE1 t(0,0,0) SYS TCOUNT[4] 0",
      "DrawFormattedText 5 510 2CFFA5 0 0(0,0,0)0 HUE t(0,0,0)",
      "DrawFormattedText 5 535 2CFFA5 0 0(0,0,0)0 FHUE t(0,0,0)",
      "DrawFormattedText 5 560 00FFFF 0 BRTIME 0.00 SP ",
      "DrawFormattedText 5 585 FF00FF 0 ROOM (3,2)",
      "DrawFormattedText 125 585 FFDE40 0 ROOMTYPE 4 57",
      "DrawFormattedText 270 585 FFFF00 0 TileID 12 DIFF ",
      "DrawFormattedText 40 610 7FFF7F 0 SLOWMO ",
      "DrawFormattedText 40 635 7FFF7F 0 ",
      "DrawFormattedText 40 660 7FFF7F 0 37/50 0.0/0.0 ",
      "DrawFormattedText 40 685 7FC5FF 0 PMAP 0 ENDCHAT 0 MSGSPD 0 LAYERMODE 0 ,POSXY 60.16 22.58 ",
  };
  ASSERT_EQ(lines.size(), 14u);
  // Only the beginning of each line is compared, so text after the expected part may differ. The
  // order of the fourteen lines is fixed.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
}

// The preview of a look the designer can reach: the hair far past its sheet,
// no hat, colours outside the palette. Three sizes at x 720, 860 and 1000,
// each standing (y 150) and walking (y 450).
TEST_F(DeveloperOverlays, DesignerPreviewOfAnyLookDrawsClean) {
  ASSERT_TRUE(folder_.WritePlainSheets({{45, 640, 512}, {46, 640, 512}, {47, 640, 512}, {49, 640, 512}, {50, 640, 512}}));
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.spriteSize = 64;
  heroine.sizeCells = 1;
  npcLooks[0] = NpcLook{999, 12345, 3, -9, INT_MAX, INT_MIN, -7, 40, 2, 70, -1};
  // A running cooldown keeps the editor from reacting to keys, so the look written above is drawn
  // as it stands.
  inputCooldown = 10;  // no input this frame
  RunNpcDesignEditor();
  const std::vector<std::string> trace = TakeKitTrace();
  EXPECT_TRUE(Lines(trace, "SelectSpriteSource slot=48 ").empty()) << "no hat";
  // The plain body of every figure: where it stands and at what scale.
  std::vector<std::string> bodies;
  // A draw line does not name its sheet, so the slot of the latest SelectSpriteSource line is
  // carried along to the draws after it.
  int slot = -1;
  for (const std::string& line : trace) {
    if (std::sscanf(line.c_str(), "SelectSpriteSource slot=%d", &slot) == 1) continue;
    if (line.rfind("DrawImage", 0) != 0) continue;
    EXPECT_NE(slot, 47) << "the hair's cell lies far outside its sheet: " << line;
    if (slot == 50 && line.find("blend=0,255 colour=255,255,255") != std::string::npos) {
      int x, y, cx, cy;
      double scale;
      if (std::sscanf(line.c_str(), "DrawImageRotated %d %d %d %d %lf", &x, &y, &cx, &cy, &scale) == 5) {
        char seen[64];
        // The scale is rounded to one decimal to give a stable text, and a body drawn more than
        // once at the same place and scale is listed once.
        std::snprintf(seen, sizeof seen, "%d %d %.1f", x, y, scale);
        if (std::find(bodies.begin(), bodies.end(), seen) == bodies.end()) bodies.push_back(seen);
      }
    }
  }
  // The sort is by text, not by number, which is why the entries at x 1000 come before those at
  // 720.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{"1000 150 0.5", "1000 450 0.5", "720 150 2.0", "720 450 2.0",
                                              "860 150 1.0", "860 450 1.0"}));
}

// In play on the demo area: F5 shows the green readout; the switched-off
// entries (the cheat keys, the console's keys and the mouse on the map)
// change nothing, and the developer values stay 0.
TEST(DeveloperEntries, ReadoutOnF5AndNothingFromTheSwitchedOffEntries) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  constexpr int kF5 = 63;
  std::uint8_t keys[256] = {};
  keys[kF5] = 1;
  FeedKeyStates(keys);
  inputCooldown = 0;
  RunMainLoopTurn();
  EXPECT_EQ(showFps, 1);
  // F5 is released before the traced turn, so that turn shows the readout staying on without the
  // key held.
  keys[kF5] = 0;
  FeedKeyStates(keys);
  SetKitTrace(true);
  TakeKitTrace();
  RunMainLoopTurn();
  bool readout = false;
  for (const std::string& text : SpriteTexts(TakeKitTrace())) {
    readout = readout || (text.rfind("FPS ", 0) == 0 && text.find(" at 2,-2 size 24 colour 0,255,0 ") != std::string::npos);
  }
  SetKitTrace(false);
  EXPECT_TRUE(readout) << "the green readout at the top left";
  showFps = 0;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int boss = SpawnEntity(PROP_TYPE, TruncToInt(heroine.x) + 96, TruncToInt(heroine.y), FIRST_SPAWN_SLOT);
  ASSERT_GE(boss, 0);
  entityTable[boss].boss = 2;
  entityTable[boss].hp = entityTable[boss].maxHp = 900;
  // One turn passes before the reference value is read, so a change the boss makes to its own HP
  // at the start is not blamed on the keys.
  RunMainLoopTurn();
  const int bossHp = entityTable[boss].hp;  // what its own behaviour made of it
  // The three room tables lie one after the other.
  std::int16_t before[3][ROOM_COLUMNS][ROOM_ROWS];
  // The copy starts at roomTypes and runs on through the two tables behind it, so it relies on the
  // three being adjacent and of this element type and size.
  std::memcpy(&before, &areaMap.roomTypes, sizeof before);
  // Each call builds a fresh key array, so a key not listed counts as released. The cooldown is
  // cleared every time; otherwise a key could go unread and the checks would pass for the wrong
  // reason.
  auto turn = [](std::initializer_list<int> scanCodes) {
    std::uint8_t keys[256] = {};
    for (int code : scanCodes) keys[code] = 1;
    FeedKeyStates(keys);
    inputCooldown = 0;
    RunMainLoopTurn();
  };
  constexpr int kF8 = 66, kNumpad6 = 77, kZ = 44, kTab = 15;
  for (int f = 0; f < 3; ++f) turn({kNumpad6});
  for (int f = 0; f < 3; ++f) turn({kNumpad6, kZ});
  EXPECT_EQ(entityTable[boss].hp, bossHp) << "numpad 6 beside a boss";
  for (int f = 0; f < 3; ++f) turn({kTab});
  // The key feed is off while the mouse is driven and comes back on for the F8 turns. Each button
  // gets one turn held and one released.
  SetInputFeed(false);
  for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
    MoveMouse(700, 300);
    SetMouseButton(button, true);
    RunMainLoopTurn();
    SetMouseButton(button, false);
    RunMainLoopTurn();
  }
  SetInputFeed(true);
  EXPECT_EQ(std::memcmp(&before, &areaMap.roomTypes, sizeof before), 0) << "the room tables";
  // The HP is zeroed only now, so the earlier key and mouse turns ran with the heroine as the demo
  // left her.
  heroine.hp = 0;
  for (int f = 0; f < 3; ++f) turn({kF8});
  EXPECT_LE(heroine.hp, 0) << "F8 at 0 HP revives nobody";
  // The resting value of editMode is -2, unlike the other developer values, which rest at 0.
  EXPECT_EQ(editMode, -2);
  EXPECT_EQ(debugDraw, 0);
  EXPECT_EQ(debugPanel, 0);
  EXPECT_EQ(debugUnscaled, 0);
  EXPECT_EQ(layerMode, 0);
  EXPECT_EQ(editBrush, 0);
  EXPECT_EQ(paletteTileId, 0);
}

}  // namespace
