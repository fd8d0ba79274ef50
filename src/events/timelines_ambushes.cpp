// Characters who cross the heroine's way: the short ambushes that bring a
// fight on screen (385, 386, 387, 413, 414), the arrival from the sky behind
// a falling prop (388), two who walk past (395), and two meetings with the
// character of type 1012 (365, 366).
#include "core/math_random.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "world/world.h"

namespace {

// ---- the ambush: one table, one timeline ----

// One enemy of an ambush: its type, how far in front of the heroine it
// appears, and its variant (below 0: left as spawned).
struct AmbushSpawn {
  int type;
  double d;
  int id;
};

struct Ambush {
  int event;
  bool clearsTheRoom;   // DismissEnemies 0..4 before the spawns
  bool cameraEighth;    // the camera eases to ±1216 / 8, else to 1216
  AmbushSpawn spawns[3];
  int spawnCount;
};

constexpr Ambush kAmbushes[] = {
    {385, false, true, {{1144, 1216, -1}}, 1},
    {386, false, false, {{1144, 1216, 1}}, 1},
    {387, true, true, {{1144, 1216, 2}}, 1},
    {413, false, false, {{1127, 896, 1}, {1127, 992, -1}}, 2},
    {414, false, false, {{1126, 960, 2}, {1126, 768, 1}, {1126, 864, -1}}, 3},
};

const Ambush* FindAmbush(int event) {
  for (const Ambush& row : kAmbushes) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

void RunAmbush(const Ambush& row, int t) {
  if (At(t, 1)) {
    if (row.clearsTheRoom) {
      for (int mode = 0; mode <= 4; ++mode) DismissEnemies(mode);
    }
    const EntityRecord& heroine = EntityView(HEROINE_SLOT);
    for (int i = 0; i < row.spawnCount; ++i) {
      const AmbushSpawn& s = row.spawns[i];
      if (EntityRecord* e = EntityPtr(Spawn(s.type, InFrontOfHeroine(s.d), heroine.y + 64))) {
        e->boss = 1;
        if (s.id >= 0) e->id = s.id;
      }
    }
    // The eighth is an integer division, so it keeps the facing's sign.
    const int towards = row.cameraEighth ? (heroine.facing == 1 ? 1216 : -1216) / 8 : 1216;
    eventCameraX = towards - camX;
  }
  if (t < 50) Walk(HEROINE_SLOT, 1);
  if (At(t, 80)) {
    // The event is over before the fight starts: no music change.
    EndEvent();
    StartBossBattle(0);
    eventCameraX = -1;
    cameraLockX = 640 - camX;
  }
}

// ---- 388: the arrival behind a falling prop ----

constexpr int kProp = 1017;

// Six pieces of debris burst from under the prop.
void ThrowDebris(const EntityRecord& prop) {
  for (int k = 0; k < 6; ++k) {
    const int r1 = RandomInt(0, 10);
    const int angle = 120 * k + RandomInt(0, 120);
    const int r2 = RandomInt(0, 70);
    SpawnEffect(1.0, -1, 0, prop.x, prop.y + 160, (2 + 0.1 * r1) * (prop.spriteSize / 192) * 1.45, 5 + 0.1 * r2,
                angle, 255, 21, 97, 0, 0, 99997, 1, 0, 0);
  }
}

}  // namespace

// 1009 drops in behind a prop when event 256 is done; without it the scene
// jumps to its last part.
void ArrivalBehindFallingProp(int t) {
  const int visitor = FindPartner(1009);
  auto met = [] { return GetEventFlag(256) > 0; };
  if (t < 65) Walk(HEROINE_SLOT, 0.955);
  if (At(t, 81)) {
    const WorldPoint top = OnScreen(736, -64);
    // With a full table there is no prop, and so nothing to break off it.
    if (EntityRecord* prop = EntityPtr(Spawn(kProp, top.x, top.y))) {
      prop->active = 1;
      prop->aiValues[0] = 12;
      ThrowDebris(*prop);
    }
  }
  if (At(t, 123) && met()) {
    const WorldPoint top = OnScreen(736, -64);
    if (EntityRecord* e = EntityPtr(Spawn(1009, top.x, top.y))) {
      e->active = 1;
      e->facing = 0;
    }
  }
  if (At(t, 160)) Emote(0, HEROINE_SLOT);
  if (Between(t, 185, 400) && !met()) eventTime = 442;
  if (t > 185 && met()) {
    // She watches it only while it is there.
    if (t < 300 && visitor >= 0) FaceEntity(HEROINE_SLOT, visitor);
    FaceLeft(visitor);
    Walk(visitor, 0.925);
  }
  if (At(t, 215) && met()) Emote(4, visitor);
  if (At(t, 335) && met()) StartChat(27);
  if (At(t, 415)) FaceRight(HEROINE_SLOT);
  if (At(t, 445)) EmoteCompanion(1);
  if (At(t, 520)) StartChat(28);
  if (t > 554) {
    Remove(visitor);
    EndEvent();
  }
}

void AmbushCase(int t) {
  if (const Ambush* row = FindAmbush(eventId)) {
    RunAmbush(*row, t);
  } else {
    EndEvent();
  }
}

// 1036 and 1022 walk past the heroine.
void PairWalksPastHer(int t) {
  const int a = FindPartner(1036);
  const int b = FindPartner(1022);
  if (At(t, 1)) {
    DismissEnemies(2);
    const double y = OnScreen(0, 272).y;
    if (EntityRecord* e = EntityPtr(Spawn(1036, InFrontOfHeroine(1152), y))) {
      e->facing = 1;
      e->id = 1;
    }
    if (EntityRecord* e = EntityPtr(Spawn(1022, InFrontOfHeroine(1008), y))) e->facing = 0;
  }
  if (t < 75) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 120)) StartChat(34100);
  if (t > 150) {
    FaceLeft(a);
    FaceLeft(b);
    Walk(a, 0.84);
    Walk(b, 1);
  }
  if (At(t, 190)) Emote(1, HEROINE_SLOT);
  if (At(t, 298)) StartChat(34101);
  if (At(t, 318)) {
    Remove(a);
    Remove(b);
    EndEvent();
  }
}

// 1012 follows the heroine from far behind, speaks to her and beams away.
void FollowerCatchesUp(int t) {
  if (At(t, 1)) {
    if (EntityRecord* e = EntityPtr(Spawn(1012, EntityView(HEROINE_SLOT).x - 1024, OnScreen(0, 528).y))) {
      e->active = 1;
    }
  }
  const int follower = FindPartner(1012);
  if (t > 1 && t <= 45) {
    if (EntityRecord* e = EntityPtr(follower)) {
      e->solid = 0;
      e->noIdle = 1;
      e->atkF = 0;
    }
  }
  if (At(t, 75)) Emote(0, HEROINE_SLOT);
  if (t > 109 && t <= 7000) CatchUpWalker(follower);
  if (At(t, 10060)) StartChat(49);
  if (At(t, 10130)) {
    if (EntityRecord* e = EntityPtr(follower)) e->atkF = 101;
  }
  if (At(t, 10150)) BeamOut(follower);
  if (At(t, 10290)) {
    EndEvent();
    AddTodo(20);
  }
}

// 1012 comes up to the heroine, talks and runs off.
void RunnerMeetsHeroine(int t) {
  if (At(t, 1)) {
    DismissEnemies(4);
    const WorldPoint at = OnScreen(-160, 448);
    if (EntityRecord* e = EntityPtr(Spawn(1012, at.x, at.y))) e->boss = 2;
  }
  const int runner = FindPartner(1012);
  if (t < 175) Walk(HEROINE_SLOT, 0.65);
  if (Between(t, 52, 195)) {
    if (const EntityRecord* e = EntityPtr(runner)) {
      const double apart = e->x - EntityView(HEROINE_SLOT).x;
      if (apart > 192 || apart < -192) {
        Walk(runner, 0.69);
      } else if (t < 124) {
        eventTime = 124;  // it has reached her
      }
    }
  }
  if (At(t, 170)) {
    eventTime += 55;
    Emote(0, HEROINE_SLOT);
  }
  if (At(t, 300)) StartChat(18);
  if (t > 304) {
    FaceLeft(runner);
    Walk(runner, 0.9);
    if (At(t, 310)) Jump(runner, 14.5);
  }
  if (At(t, 535)) {
    RemoveTodo(20);
    Remove(runner);
    EndEvent();
  }
}
