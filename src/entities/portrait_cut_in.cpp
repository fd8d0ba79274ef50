// The portrait cut-in of an entity: the character's portrait slides in from
// the side the entity faces with a face of its own, and the world waits
// while it shows.
#include <cmath>

#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"

namespace {

constexpr int kAnyVariant = -1;

// One row of faces: later matching rows override earlier ones.
struct CutInFace {
  int type;          // 0: any type (the default row)
  int variant;       // kAnyVariant, or the entity's id
  bool fromSecond;   // only from the entity's second cut-in on
  int k;             // the portrait's height step
  int brows, eyes, mouth, pose, item;
};

constexpr CutInFace kCutInFaces[] = {
    {0, kAnyVariant, false, 0, 1, 3, 1, 0, 1},
    {1012, kAnyVariant, false, 3, 1, 3, 1, 0, 1},
    {1012, 1, false, 3, 3, 2, 3, 0, 1},
    {1013, kAnyVariant, false, 3, 3, 1, 1, 0, 0},
    {1016, kAnyVariant, false, -4, 3, 3, 2, 0, 0},
    {1018, kAnyVariant, false, -4, 3, 3, 2, 0, 0},
    {1009, kAnyVariant, false, 2, 2, 1, 1, 0, 1},
    {1015, kAnyVariant, false, 2, 2, 2, 3, 0, 1},
    {1020, kAnyVariant, false, 3, 3, 4, 3, 0, 0},
    {1021, kAnyVariant, false, 2, 3, 1, 1, 0, 0},
    {1022, kAnyVariant, false, 4, 1, 5, 3, 0, 0},
    {1023, kAnyVariant, false, -4, 2, 6, 4, 0, 0},
    {1024, kAnyVariant, false, -4, 3, 1, 1, 0, 0},
    {1025, kAnyVariant, false, 0, 1, 2, 9, 0, 0},
    {1030, kAnyVariant, false, 0, 5, 1, 8, 0, 0},
    {1031, kAnyVariant, false, 9, 1, 5, 10, 0, 0},
    {1032, kAnyVariant, false, -6, 2, 3, 7, 0, 0},
    {1033, kAnyVariant, false, -6, 5, 1, 10, 0, 0},
    {1038, kAnyVariant, false, 1, 4, 1, 9, 0, 0},
    {1036, 0, false, 4, 2, 3, 1, 0, 0},
    {1036, 1, false, 4, 4, 1, 2, 1, 0},
    {1036, 2, false, 4, 5, 2, 3, 2, 0},
    {1043, kAnyVariant, false, -5, 2, 1, 2, 0, 0},
    {1037, kAnyVariant, false, 0, 6, 5, 12, 0, 0},
    {1037, kAnyVariant, true, 0, 4, 1, 5, 0, 0},
    {1039, kAnyVariant, false, 4, 2, 5, 2, 0, 0},
    {1011, kAnyVariant, false, 1, 2, 5, 2, 0, 0},
    {1035, kAnyVariant, false, 3, 1, 10, 13, 1, 0},
    {1, kAnyVariant, false, 3, 1, 1, 1, 0, 0},
    {1014, kAnyVariant, false, 1, 3, 1, 3, 0, 0},
    {1014, 5, false, 1, 3, 10, 12, 1, 0},
};

const CutInFace& FaceFor(const EntityRecord& e) {
  const CutInFace* face = &kCutInFaces[0];
  for (const CutInFace& row : kCutInFaces) {
    if (row.type != e.typeCode) continue;
    if (row.variant != kAnyVariant && row.variant != e.id) continue;
    if (row.fromSecond && e.cutInCount <= 1) continue;
    face = &row;
  }
  return *face;
}

// The portrait character of a type: its place among the first 27 boss
// roster entries (the last one when listed twice), a few set apart.
int CutInCharacter(int type) {
  switch (type) {
    case 1009: return 10;
    case 1018: return 8;
    case 1:
    case 1035: return 24;
    case 1013: return 1;
    default: break;
  }
  int character = 0;
  for (int i = 0; i < 27; ++i) {
    if (bossTypes[i] == type) character = i;
  }
  return character;
}

}  // namespace

void StartPortraitCutIn(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || entity->typeCode == 1117) return;
  EntityRecord& e = *entity;
  PlaySoundAtEntity(slot, 196, 1.0);
  ResetPortraits();
  e.cutInCount += 1;
  cutInTimer = 1;
  const CutInFace& face = FaceFor(e);
  const double targetY = 744 + std::trunc(64.0 * face.k / 3);
  const int character = CutInCharacter(e.typeCode);
  if (e.facing == 1) {
    PlacePortrait(0, 320, targetY, -100, targetY - 576, character, -1);
  } else {
    PlacePortrait(0, 960, targetY, 1380, targetY - 576, character, 1);
  }
  StandRecord& stand = standTable[0];
  stand.brows = face.brows;
  stand.eyes = face.eyes;
  stand.mouth = face.mouth;
  stand.pose = face.pose;
  stand.item = face.item;
}
