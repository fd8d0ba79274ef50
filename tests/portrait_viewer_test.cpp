// The developers' portrait viewer in play on the demo data, driven by the
// mouse as a developer drives it: off without DEV EDIT MODE in the settings
// file; with it, the test scene, the buttons, every row of the editing panel
// with its limits, the scene mode with the music readout and the loop
// editor, the music's source, and the way back to the title.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/music.h"
#include "demo_play.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "input_driver.h"
#include "kit/kit.h"
#include "resources/portraits.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"
#include "trace_lines.h"

namespace fs = std::filesystem;

namespace {

// The frames of the session's next `frames` steps, as the kit traced them.
std::vector<std::string> TracedSteps(ReplaySession& session, int frames) {
  SetKitTrace(true);
  TakeKitTrace();
  session.Step(frames);
  std::vector<std::string> trace = TakeKitTrace();
  SetKitTrace(false);
  return trace;
}

bool HasTextStarting(const std::vector<std::string>& texts, const std::string& start) {
  for (const std::string& text : texts) {
    if (text.rfind(start, 0) == 0) return true;
  }
  return false;
}

// The kit-font glyphs drawn on line y from x on, in colours other than the
// outline's black.
std::string FontTextFrom(const std::vector<std::string>& trace, int x, int y) {
  std::string text;
  for (const std::string& line : trace) {
    int gx = 0, gy = 0, font = 0;
    char colour[8] = {};
    int consumed = 0;
    if (std::sscanf(line.c_str(), "DrawTextWithFont %d %d %6s %d %n", &gx, &gy, colour, &font, &consumed) != 4) continue;
    if (gy != y || gx < x || std::string(colour) == "000000" || consumed == 0) continue;
    text += line.substr(static_cast<std::size_t>(consumed));
  }
  return text;
}

// The glyphs of a text as the trace shows them: spaces are not drawn.
std::string WithoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// A left click at back-buffer (x, y): pressed for one frame, released the next.
void Press(int x, int y) {
  SetMouseButton(SDL_BUTTON_LEFT, true);
  // A button event carries a position of its own (the driver's is 0, 0).
  MoveMouse(x, y);
}

void Click(ReplaySession& session, int x, int y) {
  Press(x, y);
  session.Step(1);
  SetMouseButton(SDL_BUTTON_LEFT, false);
  session.Step(1);
}

// The visual middle of top button i, and of button j of panel row r.
constexpr int TopButtonX(int i) { return 892 + 82 * i + 40; }
constexpr int kTopButtonY = 21;
constexpr int RowButtonX(int j) { return 732 + 450 + 40 * j; }
constexpr int RowY(int r) { return 55 + 21 * r + 9; }

// The demo data with a settings file holding DEV EDIT MODE 1 (all else as
// at a first start): its pictures, sounds and maps linked.
class PortraitViewer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder;
    const fs::path root(folder_->path());
    ReadConfigOrFirstStart(0);  // no settings file here: the first start's record
    configRecord.options[OPTION_DEV_EDIT_MODE] = 1;
    std::uint8_t image[CONFIG_FILE_SIZE];
    StoreConfigImage(configRecord, image);
    folder_->Write("viewer/save/config.dat", std::string(reinterpret_cast<const char*>(image), sizeof image));
    for (const char* name : {"pack", "data"}) fs::create_directory_symlink(fs::path(GAME_DEMO_DIR) / name, root / "viewer" / name);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // The developer values outlive a world reset: none is left for the next test.
  void TearDown() override {
    SetKitTrace(false);
    SetInputFeed(true);
    editMode = -2;
    standCgViewer = viewerPackedBgm = 0;
    standCgViewerPick = -1;
  }

  // A new game on the viewer's data, in play with the mouse handed to the
  // input driver.
  static bool StartViewerPlay(ReplaySession& session) {
    ReplaySetup setup;
    setup.dataFolder = folder_->path() + "/viewer";
    std::string error;
    if (!session.Start(setup, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    for (int f = 0; f < 60 && modeTimer < 7; ++f) session.Step(1);
    // The replay feed keeps the mouse out.
    SetInputFeed(false);
    MoveMouse(20, 700);
    session.Step(1);
    return gameMode == GAME_MODE_PLAY;
  }

  static ScratchFolder* folder_;
};
ScratchFolder* PortraitViewer::folder_ = nullptr;

TEST_F(PortraitViewer, NothingWithoutTheSetting) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  ASSERT_EQ(GetOption(5, 1), 0);
  StartChat(7);
  standCgViewer = 2;  // as a viewer left it: the talk scene layer switches it off
  session.Step(70);
  const std::vector<std::string> trace = TracedSteps(session, 1);
  EXPECT_EQ(standCgViewer, 0);
  EXPECT_EQ(conversationId, 7) << "no test scene of the viewer";
  for (int slot = 0; slot < STAND_SLOTS; ++slot) EXPECT_EQ(standTable[slot].active, 0) << slot;
  const std::vector<std::string> texts = SpriteTexts(trace, 20);
  for (const char* label : {"ADD", "BGM", "LOAD", "EXIT", "STAND CG VIEWER"}) {
    EXPECT_FALSE(HasTextStarting(texts, label)) << label;
  }
  EXPECT_FALSE(HasTextStarting(SpriteTexts(trace, 12), "FREQ:")) << "no music readout";
}

// The viewer mode: the test scene, ADD, every row of the panel, DELETE and
// DESELECT, a closed slot edited, the CHARACTER row's names, and EXIT.
TEST_F(PortraitViewer, ViewerModeEditsPortraitsByMouse) {
  ReplaySession session;
  ASSERT_TRUE(StartViewerPlay(session));
  ASSERT_EQ(GetOption(5, 1), 1);
  EXPECT_EQ(standCgViewer, 1);
  EXPECT_EQ(standCgViewerPick, -1) << "a young room opens no scene";
  SetKitTrace(true);
  TakeKitTrace();
  for (int f = 0; f < 80 && conversationId != 100000; ++f) session.Step(1);
  session.Step(3);
  const std::vector<std::string> opening = TakeKitTrace();
  SetKitTrace(false);
  // The test conversation and its event, which waits while the
  // conversation is open.
  EXPECT_EQ(conversationId, 100000);
  EXPECT_EQ(eventId, 500);
  EXPECT_EQ(currentBgm, 65);
  EXPECT_GE(CountTraceLines(opening, "sound load media/stream/bgm65.ogg"), 1) << "the loose music file";
  const int scenePick = standCgViewerPick;
  ASSERT_GE(scenePick, 0);
  EXPECT_EQ(standTable[scenePick].active, 1);
  EXPECT_EQ(standTable[scenePick].character, 30);
  EXPECT_EQ(standTable[scenePick].targetX, 256);
  // The open conversation holds the world in the viewer mode.
  EXPECT_TRUE(IsWorldFrozen());
  // Its first line places the guide in slot 1 as the speaker; the script
  // names its slots, so the viewer's own portraits go to the free ones.
  for (int f = 0; f < 80 && lineDelay < 0; ++f) session.Step(1);
  session.Step(1);
  EXPECT_EQ(standTable[1].active, 1);
  EXPECT_EQ(standTable[1].character, 6);
  EXPECT_EQ(standTable[1].facing, -1);
  EXPECT_EQ(standTable[1].targetX, 1280 - 5 * 64);
  EXPECT_EQ(talkingPortrait, 1);

  // ADD's middle lies in BGM's box too: the first box takes the click.
  Click(session, TopButtonX(0), kTopButtonY);
  const int p = standCgViewerPick;
  ASSERT_GE(p, 0);
  EXPECT_NE(p, scenePick);
  EXPECT_NE(p, 1) << "the guide's slot is taken";
  EXPECT_EQ(standCgViewer, 1) << "BGM did not act on ADD's click";
  EXPECT_EQ(standTable[p].active, 1);
  EXPECT_EQ(standTable[p].targetX, 640);
  EXPECT_EQ(standTable[p].character, 30);

  enum Field { TARGET_X, TARGET_Y, FACING, SCALE, CHARACTER, POSE, EYES, BROWS, MOUTH, BLUSH, SWEAT, ITEM };
  auto get = [](const StandRecord& s, Field f) -> double {
    const double values[] = {s.targetX, s.targetY, static_cast<double>(s.facing), s.scale,
                             static_cast<double>(s.character), static_cast<double>(s.pose),
                             static_cast<double>(s.eyes), static_cast<double>(s.brows),
                             static_cast<double>(s.mouth), static_cast<double>(s.blush),
                             static_cast<double>(s.sweat), static_cast<double>(s.item)};
    return values[f];
  };
  auto set = [](StandRecord& s, Field f, double v) {
    const int n = static_cast<int>(v);
    switch (f) {
      case TARGET_X: s.targetX = v; break;
      case TARGET_Y: s.targetY = v; break;
      case FACING: s.facing = n; break;
      case SCALE: s.scale = v; break;
      case CHARACTER: s.character = n; break;
      case POSE: s.pose = n; break;
      case EYES: s.eyes = n; break;
      case BROWS: s.brows = n; break;
      case MOUTH: s.mouth = n; break;
      case BLUSH: s.blush = n; break;
      case SWEAT: s.sweat = n; break;
      case ITEM: s.item = n; break;
    }
  };
  struct Case {
    const char* name;
    int row, j;
    Field field;
    double before, after;
  } cases[] = {
      {"X <", 0, 0, TARGET_X, 640, 576},
      {"X >", 0, 1, TARGET_X, 640, 704},
      {"Y ^", 1, 0, TARGET_Y, 400, 364},
      {"Y V", 1, 1, TARGET_Y, 400, 436},
      {"DIRECTION < faces normally", 2, 0, FACING, -1, 1},
      {"DIRECTION > mirrors", 2, 1, FACING, 1, -1},
      {"SIZE -", 3, 0, SCALE, 0.8, 0.75},
      {"SIZE + has no limit", 3, 1, SCALE, 5.0, 5.05},
      {"CHARACTER < stops at 0", 4, 0, CHARACTER, 0, 0},
      {"CHARACTER <", 4, 0, CHARACTER, 6, 5},
      {"CHARACTER > stops at 30", 4, 1, CHARACTER, 30, 30},
      {"CHARACTER > to 30", 4, 1, CHARACTER, 29, 30},
      {"POSE < stops at 0", 5, 0, POSE, 0, 0},
      {"POSE > stops at 6", 5, 1, POSE, 6, 6},
      {"POSE > to the special pose", 5, 1, POSE, 5, 6},
      {"EYES > stops at 20", 6, 1, EYES, 20, 20},
      {"EYES > to 20", 6, 1, EYES, 19, 20},
      {"EYEBROWS <", 7, 0, BROWS, 5, 4},
      {"EYEBROWS > stops at 20", 7, 1, BROWS, 20, 20},
      {"MOUTH <", 8, 0, MOUTH, 5, 4},
      {"MOUTH > stops at 20", 8, 1, MOUTH, 20, 20},
      {"BLUSH O", 9, 1, BLUSH, 0, 1},
      {"BLUSH X", 9, 0, BLUSH, 1, 0},
      {"SWEATING O", 10, 1, SWEAT, 0, 1},
      {"SWEATING X", 10, 0, SWEAT, 1, 0},
      {"SPECIAL ITEM < stops at 0", 11, 0, ITEM, 0, 0},
      {"SPECIAL ITEM >", 11, 1, ITEM, 0, 1},
      {"SPECIAL ITEM > stops at 10", 11, 1, ITEM, 10, 10},
  };
  for (const Case& c : cases) {
    set(standTable[p], c.field, c.before);
    Click(session, RowButtonX(c.j), RowY(c.row));
    EXPECT_DOUBLE_EQ(get(standTable[p], c.field), c.after) << c.name;
  }
  EXPECT_EQ(standCgViewerPick, p) << "the panel's buttons keep the pick";

  // A click where a row's two boxes meet is taken by the first: "<" moves
  // the portrait, ">" does not move it back.
  standTable[p].targetX = 640;
  Click(session, RowButtonX(0) + 20, RowY(0));
  EXPECT_EQ(standTable[p].targetX, 576);
  // A wide row: the click lies in both its boxes.
  talkingPortrait = -1;
  Click(session, RowButtonX(0) + 20, RowY(12));
  EXPECT_EQ(talkingPortrait, p) << "SET AS TALKING";

  // The CHARACTER row's value: the name of the cast entry's type (the town
  // upkeep writes the cast every step), none for an entry past the cast
  // (31..47 are 0) or a character past the roster. The demo's name table
  // is short: the rows the cast names are given names here.
  ASSERT_GE(bossTypes[3] - 1000, 0);
  ASSERT_GE(bossTypes[30] - 1000, 0);
  char* row3 = characterNames[bossTypes[3] - 1000];
  char* row30 = characterNames[bossTypes[30] - 1000];
  const std::string saved3 = row3, saved30 = row30;
  std::snprintf(row3, TEXT_ROW_BYTES, "Sentry");
  std::snprintf(row30, TEXT_ROW_BYTES, "Keeper");
  struct NameCase {
    const char* name;
    int character;
    std::string shown;
  } names[] = {
      {"a cast entry", 3, "3:Sentry"},
      {"an empty entry", 31, "31:"},
      {"a character past the roster", 60, "60:"},
      {"character 30, past the picture sets", 30, "30:Keeper"},
  };
  for (const NameCase& n : names) {
    standTable[p].character = n.character;
    const std::vector<std::string> trace = TracedSteps(session, 1);
    EXPECT_EQ(FontTextFrom(trace, 732 + 210, 55 + 21 * 4 + 5), n.shown) << n.name;
  }
  std::snprintf(row3, TEXT_ROW_BYTES, "%s", saved3.c_str());
  std::snprintf(row30, TEXT_ROW_BYTES, "%s", saved30.c_str());

  // A slot that is not open is edited all the same.
  int closed = 0;
  while (closed < STAND_SLOTS && standTable[closed].active == 1) ++closed;
  ASSERT_LT(closed, STAND_SLOTS);
  standCgViewerPick = closed;
  standTable[closed].item = 0;
  Click(session, RowButtonX(1), RowY(11));
  EXPECT_EQ(standTable[closed].item, 1);
  EXPECT_EQ(standTable[closed].active, 0);

  standCgViewerPick = p;
  Click(session, RowButtonX(0), RowY(14));
  EXPECT_EQ(standCgViewerPick, -1) << "DESELECT";
  EXPECT_EQ(standTable[p].active, 1);
  standCgViewerPick = p;
  Click(session, 800, RowY(13));
  EXPECT_EQ(standCgViewerPick, -1) << "DELETE";
  EXPECT_EQ(standTable[p].active, 0);

  // LOAD marks every portrait set for loading again (a set not on screen:
  // the guide's loads again at once).
  standCgLoaded[7] = 1;
  Click(session, TopButtonX(2), kTopButtonY);
  EXPECT_EQ(standCgLoaded[7], 0);

  Click(session, TopButtonX(3), kTopButtonY);
  EXPECT_EQ(gameMode, GAME_MODE_TITLE) << "EXIT";
  session.Step(2);
}

// The scene mode: BGM with the music readout, the world kept running, MENU
// with the loop editor over a frozen world, OLD/NEW choosing where the music
// comes from, and EV back to the viewer mode.
TEST_F(PortraitViewer, SceneModeRunsTheWorldWithTheMusicTools) {
  ReplaySession session;
  ASSERT_TRUE(StartViewerPlay(session));
  for (int f = 0; f < 80 && conversationId != 100000; ++f) session.Step(1);
  ASSERT_EQ(conversationId, 100000);
  entityTable[HEROINE_SLOT].atkF = 5;
  hueTint.blendMode = 2;

  Click(session, TopButtonX(1), kTopButtonY);
  EXPECT_EQ(standCgViewer, 2) << "BGM";
  EXPECT_EQ(saveRecord.bgm, 1);
  EXPECT_EQ(entityTable[HEROINE_SLOT].atkF, 0);
  EXPECT_EQ(conversationId, 0);
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(editMode, -2);
  EXPECT_EQ(hueTint.blendMode, 0);
  EXPECT_EQ(standCgViewerPick, -1);

  std::vector<std::string> trace = TracedSteps(session, 1);
  std::vector<std::string> readout = SpriteTexts(trace, 12);
  const std::string track = std::to_string(currentBgm);
  EXPECT_TRUE(HasTextStarting(readout, "MEDIA/BGM/" + track + ".OGG at 4,26 ")) << "loose files";
  EXPECT_TRUE(HasTextStarting(readout, "TIME : ")) << "position, volume and fade-in";
  EXPECT_TRUE(HasTextStarting(readout, "FREQ:")) << "frequency and pitch";
  // The room's track restarted with BGM three frames ago: full base volume,
  // the fade-in three steps up from -0.45, the pitch offset at rest and the
  // early chapters' night lowering the pitch scale to 0.8.
  auto shows = [&readout](const std::string& part) {
    return std::any_of(readout.begin(), readout.end(),
                       [&part](const std::string& text) { return text.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shows("VOL : 255.0 -0.3 at ")) << "base volume and fade-in";
  EXPECT_TRUE(shows("HZ (1.00,0.80) at ")) << "pitch offset and scale";
  const std::vector<std::string> labels = SpriteTexts(trace, 20);
  for (const char* label : {"MENU at 892,5", "EV at 974,5", "PLAY at 1056,5", "OLD at 1138,5"}) {
    EXPECT_TRUE(HasTextStarting(labels, label)) << label;
  }

  // The conversation's hold is let go every frame in scene mode; the closed
  // box still freezes the world while it slides out.
  worldHeld = 1;
  session.Step(1);
  EXPECT_EQ(worldHeld, 0);
  for (int f = 0; f < 40 && talkBoxOpen > 0; ++f) session.Step(1);
  ASSERT_EQ(talkBoxOpen, 0);
  worldHeld = 1;
  const int frameBefore = frame;
  session.Step(2);
  EXPECT_EQ(worldHeld, 0);
  EXPECT_GT(frame, frameBefore);

  Click(session, TopButtonX(0), kTopButtonY);
  EXPECT_EQ(editMode, 7) << "MENU";
  EXPECT_TRUE(IsWorldFrozen());
  const int frozenFrame = frame;
  trace = TracedSteps(session, 1);
  EXPECT_EQ(frame, frozenFrame);
  EXPECT_TRUE(HasTextStarting(SpriteTexts(trace, 25), "MUSIC LOOP POSITION EDITOR")) << "the loop editor";
  EXPECT_TRUE(HasTextStarting(SpriteTexts(trace, 20), "CLOSE at 892,5"));
  Click(session, TopButtonX(0), kTopButtonY);
  EXPECT_EQ(editMode, -2) << "CLOSE";
  session.Step(1);
  EXPECT_GT(frame, frozenFrame);

  // OLD/NEW: the packed music and back, each with the room's track again.
  SetKitTrace(true);
  TakeKitTrace();
  Click(session, TopButtonX(3), kTopButtonY);
  trace = TakeKitTrace();
  EXPECT_EQ(viewerPackedBgm, 1);
  EXPECT_GE(CountTraceLines(trace, "sound load pack/stream/bgm" + track + ".ogg"), 1);
  session.Step(1);
  trace = TakeKitTrace();
  EXPECT_TRUE(HasTextStarting(SpriteTexts(trace, 12), "PACK.MURLEN/" + track + ".OGG"));
  EXPECT_TRUE(HasTextStarting(SpriteTexts(trace, 20), "NEW at 1138,5"));
  Click(session, TopButtonX(3), kTopButtonY);
  trace = TakeKitTrace();
  SetKitTrace(false);
  EXPECT_EQ(viewerPackedBgm, 0);
  EXPECT_GE(CountTraceLines(trace, "sound load media/stream/bgm" + track + ".ogg"), 1);

  // EV: back to the viewer mode with the packed music forgotten.
  Click(session, TopButtonX(3), kTopButtonY);
  ASSERT_EQ(viewerPackedBgm, 1);
  Click(session, TopButtonX(1), kTopButtonY);
  EXPECT_EQ(standCgViewer, 1) << "EV";
  EXPECT_EQ(viewerPackedBgm, 0);
  session.Step(1);
  EXPECT_EQ(conversationId, 100000) << "the test scene opens again";
  readout = SpriteTexts(TracedSteps(session, 1), 12);
  EXPECT_FALSE(HasTextStarting(readout, "FREQ:")) << "no readout outside scene mode";
}

}  // namespace
