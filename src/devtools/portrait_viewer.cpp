// The "STAND CG VIEWER": the developer's tool for placing portraits and
// trying their poses and faces, the last step of the talk scene layer while
// DEV EDIT MODE in the settings file is 1 or more. In its viewer mode it keeps
// a test conversation open with a portrait, and the mouse adds, edits and
// removes portraits; in its scene mode events and conversations run as in
// play, and MENU opens the music loop editor over a frozen world.
//
// The panel is placed from the back-buffer position its row boxes were staged
// at, taken as logical pixels: right at 1280 x 720, drifting on the larger
// buffers, which is how the developers used it.
#include <cstdio>
#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "devtools/editor_panels.h"
#include "entities/entities.h"
#include "events/events.h"
#include "resources/portraits.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

// The character every slot the viewer opens shows: past the picture sets,
// so a new portrait is an empty frame until CHARACTER picks a set.
constexpr int kNewCharacter = 30;

bool InSceneMode() { return standCgViewer == 2; }

// A fresh left click whose 3 x 3 box around the mouse meets the box centred
// at (x, y). The click is consumed, so a box tested after this one (an
// overlapping neighbour) does not act on it too.
bool TakeClick(double x, double y, int halfWidth, int halfHeight) {
  if (!IsActionDown(0, ACTION_MOUSE_LEFT, 1)) return false;
  if (!BoxesOverlap(TruncToInt(x), TruncToInt(y), halfWidth, halfHeight, mouseX, mouseY, 3, 3)) return false;
  PlaySoundEffect(99, 1.0);
  inputLatches[0][ACTION_MOUSE_LEFT] = 0;
  return true;
}

void DrawViewerText(const char* text, double x, double y, double size, double spacing, int r, int g, int b,
                    int outline, int nearest) {
  DrawSpriteText(text, x, y, size, spacing, 7, static_cast<int>(std::strlen(text)), r, g, b, outline, nearest);
}

// ---- the four buttons at the top ----

// Leaving one mode for the other ends whatever scene runs.
void LeaveMode() {
  EndEvent();
  conversationId = 0;
  editMode = -2;
  hueTint.blendMode = 0;
}

struct TopButton {
  const char* (*label)();
  void (*act)();
};

const TopButton kViewerButtons[4] = {
    {[] { return "ADD"; },
     [] { standCgViewerPick = PlacePortrait(-1, 640, 360, 1240, 360, kNewCharacter, 1); }},
    {[] { return "BGM"; },
     [] {
       PlayRoomMusic();
       standCgViewer = 2;
       saveRecord.bgm = 1;
       entityTable[HEROINE_SLOT].atkF = 0;
       LeaveMode();
     }},
    // The pictures load again from their files on next use: a changed
    // picture shows without a restart.
    {[] { return "LOAD"; }, [] { std::memset(standCgLoaded, 0, sizeof standCgLoaded); }},
    // Back to the title from inside the overlay pass: the rest of this pass
    // runs on the reset world.
    {[] { return "EXIT"; }, [] { SetGameMode(GAME_MODE_TITLE); }},
};

const TopButton kSceneButtons[4] = {
    {[] { return editMode == 7 ? "CLOSE" : "MENU"; }, [] { editMode = editMode == -2 ? 7 : -2; }},
    {[] { return "EV"; },
     [] {
       standCgViewer = 1;
       viewerPackedBgm = 0;
       LeaveMode();
     }},
    {[] { return "PLAY"; }, [] { PlayRoomMusic(); }},
    {[] { return viewerPackedBgm > 0 ? "NEW" : "OLD"; },
     [] {
       viewerPackedBgm = viewerPackedBgm > 0 ? 0 : 1;
       PlayRoomMusic();
     }},
};

void RunTopButtons() {
  for (int i = 0; i < 4; ++i) {
    const double x = 892 + 82 * i, y = 1;
    DrawDarkPanel(x, y, 80, 40, 224);
    const double stagedX = drawState.x, stagedY = drawState.y;
    // The mode of this button: a click on an earlier one may have changed it.
    const TopButton& button = InSceneMode() ? kSceneButtons[i] : kViewerButtons[i];
    if (TakeClick(stagedX, stagedY, 80, 40)) button.act();
    const TopButton& shown = InSceneMode() ? kSceneButtons[i] : kViewerButtons[i];
    DrawViewerText(shown.label(), x, y + 4, 30, 20, 255, 255, 0, 0, 1);
  }
}

// ---- the editing panel of the picked slot ----

constexpr int kTextBytes = 320;

bool SpecialPose(const StandRecord& s) { return s.pose > 5; }

// One step down while above lo, one up while below hi.
void StepWithin(int& value, int j, int lo, int hi) {
  if (j == 0 && value > lo) value -= 1;
  if (j == 1 && value < hi) value += 1;
}

// A face picture's file as the value, "---" for a special pose.
void FacePicture(char* out, const StandRecord& s, const char* format, int n) {
  if (SpecialPose(s)) std::snprintf(out, kTextBytes, "---");
  else std::snprintf(out, kTextBytes, format, n);
}

// The character's number and the name of its entry in the roster; a
// character past the roster, or an entry whose type names no row of the
// name table (the empty entries are 0), shows no name.
void CharacterValue(char* out, const StandRecord& s) {
  const int type = s.character >= 0 && s.character < BOSS_ROSTER_SIZE ? bossTypes[s.character] : 0;
  const int row = type - 1000;
  constexpr int kNameRows = static_cast<int>(sizeof characterNames / sizeof characterNames[0]);
  const bool named = row >= 0 && row < kNameRows;
  std::snprintf(out, kTextBytes, "%d:%.*s", s.character, named ? TEXT_ROW_BYTES : 0, named ? characterNames[row] : "");
}

struct PanelRow {
  const char* label;
  void (*value)(char* out, const StandRecord& s, int p);
  const char* buttons[2];
  void (*act)(StandRecord& s, int p, int j);
};

const PanelRow kPanelRows[15] = {
    {"STAND POSITION X", [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "X %.2f", s.x); },
     {"<", ">"}, [](StandRecord& s, int, int j) { s.targetX += j == 0 ? -64 : 64; }},
    {"STAND POSITION Y", [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "Y %.2f", s.y); },
     {"^", "V"}, [](StandRecord& s, int, int j) { s.targetY += j == 0 ? -36 : 36; }},
    {"DIRECTION",
     [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "%s", s.facing < 0 ? "RIGHT" : "LEFT"); },
     {"<", ">"}, [](StandRecord& s, int, int j) { s.facing = j == 0 ? 1 : -1; }},
    {"SIZE", [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "%.2fX", s.scale); },
     {"-", "+"}, [](StandRecord& s, int, int j) { s.scale += j == 0 ? -0.05 : 0.05; }},
    {"CHARACTER", [](char* out, const StandRecord& s, int) { CharacterValue(out, s); }, {"<", ">"},
     [](StandRecord& s, int, int j) { StepWithin(s.character, j, 0, 30); }},
    {"POSE",
     [](char* out, const StandRecord& s, int) {
       if (SpecialPose(s)) std::snprintf(out, kTextBytes, "SPECIAL");
       else std::snprintf(out, kTextBytes, "NORMAL %d", s.pose + 1);
     },
     {"<", ">"}, [](StandRecord& s, int, int j) { StepWithin(s.pose, j, 0, 6); }},
    {"EYES", [](char* out, const StandRecord& s, int) { FacePicture(out, s, "e/%d.png", s.eyes); }, {"<", ">"},
     [](StandRecord& s, int, int j) { StepWithin(s.eyes, j, 0, 20); }},
    {"EYEBROWS", [](char* out, const StandRecord& s, int) { FacePicture(out, s, "b/%d.png", s.brows); }, {"<", ">"},
     [](StandRecord& s, int, int j) { StepWithin(s.brows, j, 0, 20); }},
    {"MOUTH", [](char* out, const StandRecord& s, int) { FacePicture(out, s, "m/%d.png", s.mouth); }, {"<", ">"},
     [](StandRecord& s, int, int j) { StepWithin(s.mouth, j, 0, 20); }},
    {"BLUSH (RED-FACE)",
     [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "%s", s.blush ? "blush.png" : "NONE"); },
     {"X", "O"}, [](StandRecord& s, int, int j) { s.blush = j; }},
    {"SWEATING",
     [](char* out, const StandRecord& s, int) { std::snprintf(out, kTextBytes, "%s", s.sweat ? "sweat.png" : "NONE"); },
     {"X", "O"}, [](StandRecord& s, int, int j) { s.sweat = j; }},
    {"SPECIAL ITEM",
     [](char* out, const StandRecord& s, int) {
       if (s.item == 0 && !SpecialPose(s)) std::snprintf(out, kTextBytes, "NO PNG");
       else FacePicture(out, s, "s/%d.png", s.item - 1);
     },
     {"<", ">"}, [](StandRecord& s, int, int j) { StepWithin(s.item, j, 0, 10); }},
    {"SET AS TALKING",
     [](char* out, const StandRecord&, int p) {
       std::snprintf(out, kTextBytes, "%s", p == talkingPortrait ? "Talking" : "Not Talking");
     },
     {"", ""}, [](StandRecord&, int p, int) { talkingPortrait = p; }},
    {"DELETE", nullptr, {"", ""},
     [](StandRecord& s, int, int) {
       s.active = 0;
       standCgViewerPick = -1;
     }},
    {"DESELECT", nullptr, {"", ""}, [](StandRecord&, int, int) { standCgViewerPick = -1; }},
};

// The three whole-row buttons, their labels in the sprite font.
constexpr int kFirstWideRow = 12;
constexpr int kWideLabelColours[3][3] = {{32, 255, 32}, {255, 0, 0}, {128, 0, 255}};

void DrawPanel(int p) {
  char text[kTextBytes];
  DrawDarkPanel(182, 0, 500, 45, 224);
  DrawViewerText("STAND CG VIEWER", 182, 1, 30, 20, 0, 255, 0, 0, 0);
  std::snprintf(text, sizeof text, "SELECTED TALK ID : %d", p);
  DrawViewerText(text, 182, 21, 30, 20, 0, 255, 0, 0, 0);

  for (int r = 0; r < 15; ++r) {
    const PanelRow& row = kPanelRows[r];
    const bool wide = r >= kFirstWideRow;
    DrawDarkPanel(732, 55 + 21 * r, 500, 20, 150);
    const double x = drawState.x, y = drawState.y;
    if (wide) {
      const int* c = kWideLabelColours[r - kFirstWideRow];
      DrawViewerText(row.label, x, y, 20, 10, c[0], c[1], c[2], 1, 0);
    } else {
      DrawFontText(row.label, x, y, 0, 0, 0, 255, 255, -1);
    }
    // The record is looked up afresh for every row: a button above may have
    // reset the world (nothing here keeps a record across a click).
    StandRecord& s = StandSlot(p);
    if (row.value) {
      row.value(text, s, p);
      if (r == 4) {
        DrawFontText(text, x + 210, y + 5, 3, 0, GetCharacterColour(s.character, 0), GetCharacterColour(s.character, 1),
                     GetCharacterColour(s.character, 2), 0);
      } else {
        DrawFontText(text, x + 210, y + 5, 3, 0, 32, 255, 64, 0);
      }
    }
    for (int j = 0; j < 2; ++j) {
      if (!wide) DrawViewerText(row.buttons[j], x + 440 + 40 * j, y, 20, 10, 255, 128, 0, 1, 0);
      if (TakeClick(x + 450 + 40 * j, y + 9, wide ? 456 : 19, 8)) row.act(StandSlot(p), p, j);
    }
  }
}

}  // namespace

void RunPortraitViewerStep() {
  if (standCgViewer < 1) standCgViewer = 1;
  if (standCgViewer == 1 && conversationId < 1 && roomResetTime > 60) {
    StartChat(100000);
    StartEvent(500);
    PlayMusic(65);
    standCgViewerPick = PlacePortrait(-1, 256, 360, 40, 360, kNewCharacter, 1);
  } else if (roomResetTime <= 60) {
    standCgViewerPick = -1;
  }
  RunTopButtons();
  if (InSceneMode()) {
    standCgViewerPick = -1;
    if (editMode == 7) RunMusicLoopEditor();
    else worldHeld = 0;
  }
  // A slot that is not open is edited all the same.
  if (standCgViewerPick >= 0) DrawPanel(standCgViewerPick);
}
