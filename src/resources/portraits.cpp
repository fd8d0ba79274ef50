// Portrait picture sets.
#include "resources/portraits.h"

#include <cstdarg>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "kit/kit_image.h"
#include "resources/resources.h"

// Loads the layered portraits of a speaking character when its sprite-sheet slot comes into use.
// LoadSpeakerCg maps the slot to a set, and a set not yet marked in standCgLoaded goes through
// LoadStandCgSet, which builds one path per layer and stores the handles. Some sets also bring in
// graphic slots 145 and 146, requested through requestedGraphicSlot and LoadResources.
std::int32_t standCgHandles[STAND_CG_SETS][STAND_CG_LAYERS] = {};
std::uint8_t standCgLoaded[STAND_CG_SETS] = {};

namespace {

// The layers of a set and their files: layer j of a row is picture
// j - firstPicture of the row's folder (the fixed names ignore the number).
struct StandCgLayerFiles {
  int firstLayer;
  int lastLayer;
  int firstPicture;
  const char* format;  // set, picture
};
// The rows cover layers 0 to 99 without a gap or overlap. Layers 93 to 99 carry on the numbering
// of folder s: 70 to 89 are its pictures 0 to 19, and 93 to 99 its pictures 23 to 29.
constexpr StandCgLayerFiles kLayerFiles[] = {
    {0, 9, 0, "pack/media/stand/c%d/base%d.png"},
    {10, 29, 10, "pack/media/stand/c%d/e/%d.png"},
    {30, 49, 30, "pack/media/stand/c%d/b/%d.png"},
    {50, 69, 50, "pack/media/stand/c%d/m/%d.png"},
    {70, 89, 70, "pack/media/stand/c%d/s/%d.png"},
    {90, 90, 90, "pack/media/stand/c%d/blush.png"},
    {91, 91, 91, "pack/media/stand/c%d/sweat.png"},
    {92, 92, 92, "pack/media/stand/c%d/tear.png"},
    {93, 99, 70, "pack/media/stand/c%d/s/%d.png"},
};

struct SpeakerSheet {
  int slot;
  int set;
};
// Several slots may share one set, as 159, 181 and 182 share 15.
constexpr SpeakerSheet kSpeakerSheets[] = {
    {0, 24},   {14, 0},   {19, 1},   {24, 8},   {30, 7},   {31, 9},   {33, 5},
    {36, 2},   {37, 3},   {40, 10},  {41, 4},   {52, 12},  {53, 13},  {54, 14},
    {57, STAND_CG_SET_SPECIAL},      {73, 6},   {113, 18}, {141, 11}, {157, 25},
    {159, 15}, {181, 15}, {182, 15}, {166, 19}, {172, 17}, {200, 16},
};

// These sets show pictures kept in two graphic slots of their own.
bool UsesExtraPortraitSlots(int set) { return set == 6 || set == 16 || set == 19 || set == STAND_CG_SET_SPECIAL; }

}  // namespace

void FormatStandCgPath(int set, int layer, char* path, std::size_t size) {
  // A layer outside 0 to 99 matches no row and leaves this empty string.
  if (size > 0) path[0] = '\0';
  for (const StandCgLayerFiles& row : kLayerFiles) {
    if (layer < row.firstLayer || layer > row.lastLayer) continue;
    std::snprintf(path, size, row.format, set, layer - row.firstPicture);
    return;
  }
}

int LoadStandCgPicture(int index, const char* format, ...) {
  if (index < 0 || index >= STAND_CG_SETS * STAND_CG_LAYERS) return -1;
  char path[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(path, sizeof path, format, arguments);
  va_end(arguments);
  const int handle = LoadImageFile(path);
  // The flat index splits back into set and layer: 507 is set 5, layer 7.
  standCgHandles[index / STAND_CG_LAYERS][index % STAND_CG_LAYERS] = handle;
  return handle;
}

void LoadStandCgSet(int set) {
  if (set < 0 || set >= STAND_CG_SETS) return;
  for (int layer = 0; layer < STAND_CG_LAYERS; ++layer) {
    char path[1024];
    FormatStandCgPath(set, layer, path, sizeof path);
    LoadStandCgPicture(set * STAND_CG_LAYERS + layer, "%s", path);
  }
  // Marked even when some pictures failed to load, so a missing file is not tried again on each
  // call.
  standCgLoaded[set] = 1;
}

int StandCgSetOfSlot(int slot) {
  for (const SpeakerSheet& sheet : kSpeakerSheets) {
    if (sheet.slot == slot) return sheet.set;
  }
  return -1;
}

void LoadSpeakerCg(int slot) {
  if (gameMode != GAME_MODE_PLAY) return;
  const int set = StandCgSetOfSlot(slot);
  // The set may be -1 or STAND_CG_SET_SPECIAL (-2), and neither may index standCgLoaded. The
  // special set loads no layers here but still goes on to the extra slots.
  if (set >= 0 && set < STAND_CG_SETS && standCgLoaded[set] == 0) LoadStandCgSet(set);
  if (!UsesExtraPortraitSlots(set)) return;
  constexpr int kExtraSlots[] = {145, 146};
  for (int extra : kExtraSlots) {
    // Only a loaded slot is skipped; a deferred one (-1) is loaded now.
    if (graphicSlotState[extra] > 0) continue;
    requestedGraphicSlot = extra;
    LoadResources(0);
  }
}
