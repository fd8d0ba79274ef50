// The short special events: the walk out through an area exit (1), the
// music lift while a boss falls (5), the walks into an arena that end in a
// forced boss battle (10, 11), and the story ids whose case only ends them.
#include "core/music.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/area_map.h"
#include "world/world.h"

// No end of its own: the area change the exit started drops it.
void WalkOutThroughExit(int) {
  Walk(HEROINE_SLOT, 0.8);
  roomChangeEnabled = 0;
}

// While the defeated boss's music fades the pitch climbs (at most 80 steps,
// 0.24), then comes back down and lands exactly on normal. The defeat
// sequence ends it.
void BossFallMusicLift(int t) {
  if (t > 79 || bgmFadeOut < 1) {
    if (bgmPitchOffset > 0) bgmPitchOffset -= 0.1;
    if (bgmPitchOffset < 0) bgmPitchOffset = 0;
  } else {
    bgmPitchOffset += 0.003;
  }
  roomChangeEnabled = 0;
}

void WalkIntoBossArena(int t) {
  if (t < 50) Walk(HEROINE_SLOT, 1);
  if (At(t, 55)) {
    EndEvent();
    StartBossBattle(1);
  }
}

// In a room that scrolls on its own (types 4 and 2) she does not walk in.
void WalkIntoArenaRoom(int t) {
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  const int scroll = GetRawRoomType(roomX, roomY);  // 0 outside the room grid
  if (scroll != 4 && scroll != 2 && t < 50) {
    Walk(HEROINE_SLOT, 0.8);
    FaceScreenCentre(HEROINE_SLOT);
  }
  if (At(t, 55)) {
    EndEvent();  // first: it releases cameraLockX, which the lock then sets
    StartBossBattle(1);
    cameraLockX = 640 - camX;
  }
}

void EndOnlyCase(int) { EndEvent(); }
