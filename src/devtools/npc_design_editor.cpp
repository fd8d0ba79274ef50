// The "NPC DESIGN EDITOR": the eleven look values of slot 0's townsfolk
// look, a preview at three sizes, a random look, and the look files.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "devtools/devtools.h"
#include "devtools/editor_panels.h"
#include "entities/entities.h"
#include "entity_render/draw_routines.h"
#include "events/events.h"
#include "resources/npc_looks.h"

namespace {

constexpr int kSaveRow = -3;
constexpr int kLoadRow = -2;
constexpr int kRandomRow = -1;

// The value rows 0..10 in the look's own order.
struct LookRow {
  const char* label;
  std::int32_t NpcLook::*value;
};
constexpr LookRow kLookRows[11] = {
    {"HAIR", &NpcLook::hair},       {"HAIR COLOUR", &NpcLook::hairColour},
    {"EYE", &NpcLook::eye},         {"EYE COLOUR", &NpcLook::eyeColour},
    {"CLOTH", &NpcLook::cloth},     {"CLOTH COLOUR", &NpcLook::clothColour},
    {"HAT", &NpcLook::hat},         {"HAT COLOUR", &NpcLook::hatColour},
    {"MOUTH", &NpcLook::mouth},     {"GLASSES ", &NpcLook::glasses},
    {"BAG ", &NpcLook::bag},
};
const char* const kCommandLabels[3] = {"SAVE...", "LOAD...", "RANDOM"};

// LEFT and RIGHT on a command row pick the look file; on the LOAD row the
// file is loaded at once.
void StepLookFile(int direction) {
  npcEditorSet = std::max(0, WrapInt(npcEditorSet + static_cast<long long>(direction)));
  inputCooldown = 5;
  if (editorRow == kLoadRow) ReadNpcSet(npcEditorSet, 0);
}

void RunCommandRow() {
  if (editorRow == kSaveRow) WriteNpcSet(npcEditorSet, 0);
  if (editorRow == kLoadRow) ReadNpcSet(npcEditorSet, 0);
  if (editorRow == kRandomRow) RandomizeNpcLook(0);
  inputCooldown = 14;
}

// LEFT stops at -7 (the hair at -6, below which it would be a costume of its
// own); RIGHT has no limit.
void StepLookValue(int direction) {
  std::int32_t& value = npcLooks[0].*kLookRows[editorRow].value;
  const int lowest = editorRow == 0 ? -6 : -7;
  if (direction > 0) value = WrapInt(value + 1LL);
  if (direction < 0 && value > lowest) value -= 1;
  inputCooldown = 5;
}

void ReadInput() {
  MoveEditorRow();
  const bool onCommands = editorRow < 0;
  const bool onValues = editorRow >= 0 && editorRow <= 10;
  for (int direction : {-1, 1}) {
    if (!IsEditorKeyHeld(direction < 0 ? ACTION_LEFT : ACTION_RIGHT)) continue;
    if (onCommands) StepLookFile(direction);
    if (onValues) StepLookValue(direction);
  }
  if (onCommands && IsEditorKeyHeld(ACTION_JUMP)) RunCommandRow();
}

void DrawRows() {
  char text[64];
  for (int row = kSaveRow; row <= 10; ++row) {
    const int y = 78 + 18 * (row - kSaveRow) + (row >= 0 ? 10 : 0);
    const int blue = row == editorRow ? 0 : 255;
    if (row < 0) {
      DrawEditorText(kCommandLabels[row - kSaveRow], 40, y, 25, 20, 255, 255, blue);
    } else {
      DrawEditorText(kLookRows[row].label, 40, y, 25, 20, 255, 255, blue);
      std::snprintf(text, sizeof text, "<   %d   >", npcLooks[0].*kLookRows[row].value);
      DrawEditorText(text, 285, y, 25, 20, 255, 255, blue);
    }
    if (row == kSaveRow) {
      std::snprintf(text, sizeof text, "FILE : SET%d.NPC", npcEditorSet);
      DrawEditorText(text, 245, y, 25, 20, 255, 255, blue);
    }
  }
}

}  // namespace

void RunNpcDesignEditor() {
  DrawDarkPanel(-2, -2, 1284, 724, 180);
  DrawEditorText("NPC DESIGN EDITOR", 40, 25, 35, 25, 0, 255, 0);
  if (inputCooldown <= 0) ReadInput();
  editorRow = std::clamp(editorRow, kSaveRow, 10);
  DrawRows();
  static const double kPreviewSizes[3] = {0.5, 1.0, 2.0};
  for (int j = 0; j < 3; ++j) {
    DrawNpc(0, 720 + 140 * j, 150, 0, kPreviewSizes[j]);
    DrawNpc(0, 720 + 140 * j, 450, 1, kPreviewSizes[j]);
  }
  UpdatePortraits();
}
