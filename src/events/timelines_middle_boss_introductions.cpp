// The boss introductions of the middle of the story: the room is cleared,
// the boss (or a group of boss-class fighters) comes into view beside the
// heroine, the area music fades at step 2, she walks a little or reacts, a
// few words pass, and at a fixed step the fight starts with the boss track.
//
// Actors are looked up again on every step (FindPartner and its variant
// forms): one that is not there is -1, and every word passes over it, so a
// scene whose actor is missing (a full table, a spawn on a lower
// difficulty) acts on nobody rather than on the table's last slot.
#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// A fighter of a boss group: spawned at x, screen row r; when placed it is
// boss class, not defeated, and waiting (active 0) or already fighting; the
// one that leads the group also stands in frame 50.
int SpawnGroupFighter(int type, double x, double r, int active, bool leads) {
  const int slot = Spawn(type, x, ScreenRow(r));
  if (EntityRecord* e = IfPlaced(slot)) {
    e->boss = 1;
    e->defeat = 0;
    e->active = active;
    if (leads) e->aFrame = 50;
  }
  return slot;
}

// The boss that stands with its back to her: she stops, it appears ahead at
// d (at her y + dy), armed for the fight, and looks away from her.
void SpawnBossFacingAway(int type, double d, double dy, int variant) {
  entityTable[HEROINE_SLOT].xSpeed = 0;
  const int slot = Spawn(type, InFrontOfHeroine(d), Heroine().y + dy);
  if (EntityRecord* e = EntityPtr(slot)) {
    e->boss = 2;
    e->id = variant;
    FacePlayer(slot);
    Turn(slot);
  }
}

// The music fade that comes at step 2 of every introduction.
void FadeAtStep2(int t) {
  if (At(t, 2)) MusicFade();
}

// The opening 343 and 344 share: variant 1 of the boss stands ahead at 896
// with its back to her, she walks up, and it turns at step 125.
void OpenWithBossFacingAway(int t, int type) {
  if (At(t, 1)) SpawnBossFacingAway(type, 896, 64, 1);
  FadeAtStep2(t);
  if (t < 85) Walk(HEROINE_SLOT, 1.0);
  if (At(t, 125)) Turn(FindPartner(type));
}

}  // namespace

// A chase: the heroine and 1035 run side by side, fall back, jump.
void ChaseWith1035(int t) {
  const int boss = FindPartner(1035);
  if (At(t, 1)) Spawn(1035, InFrontOfHeroine(1024), ScreenRow(528));
  FadeAtStep2(t);
  if (t < 110) {
    SetForwardVelocity(HEROINE_SLOT, 4.8);
    if (t >= 4) SetForwardVelocity(boss, 4.8);
  }
  if (In(t, 171, 219)) {
    PushBack(HEROINE_SLOT, 2.8);
    PushBack(boss, 2.8);
  }
  if (At(t, 300)) {
    Jump(HEROINE_SLOT, 14);
    Jump(boss, 14);
  }
  if (At(t, 380)) Emote(4, HEROINE_SLOT);
  if (At(t, 445)) BossHandOff(96, true);
}

// 1036 is placed only by a start early in the room: its entrance is keyed
// on the room's age, and the hand-off comes whether or not it stands there.
void BossWaitsInNewRoom(int t) {
  DismissEnemies(0);
  const int boss = FindPartner(1036);
  if (roomTime <= 4) {
    DismissEnemies(2);
    DismissEnemies(1);
  }
  if (roomTime == 4) {
    // A full table places nothing, and nothing is written.
    if (EntityRecord* e = EntityPtr(Spawn(1036, InFrontOfHeroine(1024), ScreenRow(528)))) e->facing = 1;
  }
  FadeAtStep2(t);
  if (t < 75) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 120)) {
    FacePlayer(boss);
    Emote(0, boss);
  }
  if (At(t, 180)) StartChat(6000);
  if (At(t, 200)) BossHandOff(93, true);
}

void Boss1039Ahead(int t) {
  const int boss = FindPartner(1039);
  if (At(t, 1)) {
    if (EntityRecord* e = EntityPtr(Spawn(1039, InFrontOfHeroine(1056), Heroine().y))) {
      e->boss = 2;
      e->facing = 0;
    }
  }
  FadeAtStep2(t);
  if (t < 75) Walk(HEROINE_SLOT, 1.0);
  if (At(t, 180)) FacePlayer(boss);
  if (At(t, 270)) BossHandOff(87, true);
}

// Two 1117 wait ahead; she starts the fight with half her cast gauge less 750
// (which may go below zero).
void Pair1117Ahead(int t) {
  noLetterbox = 1;
  if (At(t, 1)) {
    DismissEnemies(GetPlayerRoomCoord(1) > 8 ? 1 : 0);
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1117, InFrontOfHeroine(864) + 64, 576, 0, true))) e->facing = 0;
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1117, InFrontOfHeroine(864) - 64, 576, 0, false))) e->id = 1;
  }
  if (At(t, 2)) {
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.castGauge = heroine.castGaugeMax / 2 - 750;
    MusicFade();
  }
  if (t < 90) Walk(HEROINE_SLOT, 0.7);
  if (At(t, 130)) StartChat(58);
  if (At(t, 200)) StartChat(68);
  if (At(t, 210)) {
    for (int slot = 0; slot <= 96; ++slot) {
      if (EntityView(slot).typeCode != 1117) continue;
      FaceRight(slot);
      Emote(0, slot);
    }
  }
  if (At(t, 270)) StartChat(59);
  if (t > 289) BossHandOff(57, true);
}

// Up to step 140 the clock runs one and a half times as fast: an odd frame
// adds a step, and that step covers both its values, so the spawn of step 2
// comes on either parity.
void Boss1013FacingAway(int t) {
  const int extra = FastClockExtra(t, 140);
  if (In(t, 0, 2)) {
    DismissEnemies(0);
    DismissEnemies(1);
  }
  if (AtCovered(t, extra, 2)) {
    DismissEnemies(0);
    DismissEnemies(1);
    SpawnBossFacingAway(1013, 960, 0, 5);
    MusicFade();
  }
  if (t < 140) {
    eventTime += extra;
    Walk(HEROINE_SLOT, 1.0);
  }
  if (At(t, 180)) Turn(FindPartner(1013));
  if (At(t, 270)) BossHandOff(98, true);
}

// 1047 stands on screen; she jumps back from it, then two 1048 drop in
// behind her.
void Boss1047WithTwo1048(int t) {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  FadeAtStep2(t);
  if (t < 45) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 85)) {
    noContactDamage = 1;
    if (EntityRecord* e = IfPlaced(Spawn(1047, ScreenColumn(640), ScreenRow(512)))) {
      e->boss = 1;
      e->scriptedDefeat = 1;
    }
  }
  if (At(t, 245)) {
    Jump(HEROINE_SLOT, 13);
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -70);
  }
  if (t >= 246 && heroine.air > 1) BackStep(HEROINE_SLOT, 0.8);
  if (At(t, 395)) {
    const int sides[2] = {576, 704};
    for (int variant = 0; variant < 2; ++variant) {
      if (EntityRecord* e = IfPlaced(Spawn(1048, ScreenColumn(sides[variant]), ScreenRow(64)))) {
        e->boss = 0;
        e->facing = 1 - variant;
        e->active = 1;
        if (variant == 1) e->id = 1;
      }
    }
  }
  if (At(t, 415)) {
    Turn(HEROINE_SLOT);
    Jump(HEROINE_SLOT, 10);
    Emote(4, HEROINE_SLOT);
  }
  if (At(t, 418) || At(t, 421)) screenShake = 20;
  if (At(t, 485)) Turn(HEROINE_SLOT);
  if (At(t, 552)) StartChat(24000);
  if (At(t, 580)) BossHandOff(97, true);
}

// 1036 waits ahead while 1038, friendly, walks off; the camera follows her
// until step 89; the help card of step 310 opens once the event has ended.
void Boss1036With1038(int t) {
  const int boss = FindPartner(1036);
  const int bystander = FindPartner(1038);
  if (At(t, 2)) {
    MusicFade();
    noContactDamage = 1;
    if (EntityRecord* e = IfPlaced(Spawn(1036, InFrontOfHeroine(864) + 64, ScreenRow(560)))) {
      e->facing = 0;
      e->solid = 0;
      e->boss = 2;
      e->id = 1;
    }
    if (EntityRecord* e = IfPlaced(Spawn(1038, InFrontOfHeroine(864), ScreenRow(560)))) {
      e->solid = 0;
      e->friendly = 1;
      e->facing = 0;
      e->active = 1;
    }
  }
  if (In(t, 2, 89)) {
    DismissEnemies(1);
    tCount[4] = 0;
    eventCameraX = TruncToInt(Heroine().x - 256);
  }
  if (t < 60) Walk(HEROINE_SLOT, 0.9);
  if (In(t, 2, 199)) Walk(bystander, 0.7);
  if (At(t, 199)) Remove(bystander);
  if (At(t, 150)) StartChat(27000);
  if (At(t, 180)) FaceRight(boss);
  if (At(t, 230)) Emote(1, boss);
  if (At(t, 290)) StartChat(27001);
  if (At(t, 310)) {
    eventCameraX = 0;
    BossHandOff(71, true);
    OpenHelpPopup(13);
  }
}

// The 1118 group far ahead: two fighters, a third on the harder
// difficulties. On the lower ones the third is missing and its marks act on
// nobody.
void Group1118FarAhead(int t) {
  const int second = FindPartnerVariant(1118, 1);
  const int third = FindPartnerVariant(1118, 2);
  const int first = FindPartnerVariant(1118, 0);
  if (t > 25) DismissEnemies(1);
  if (At(t, 1)) {
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1118, InFrontOfHeroine(1696) + 64, 576, 0, true))) {
      e->facing = 0;
      e->id = 0;
    }
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1118, InFrontOfHeroine(1696) - 64, 576, 0, false))) e->id = 1;
    if (saveRecord.difficulty >= 2) {
      if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1118, InFrontOfHeroine(1696) + 128, 256, 0, false))) {
        e->facing = 0;
        e->id = 2;
      }
    }
  }
  FadeAtStep2(t);
  if (t < 186) Walk(HEROINE_SLOT, 1.0);
  if (At(t, 229)) StartChat(28000);
  if (At(t, 240)) Emote(1, second);
  if (At(t, 320)) {
    Emote(0, third);
    Emote(0, first);
    FaceRight(third);
    FaceRight(first);
  }
  if (At(t, 410)) StartChat(28001);
  if (At(t, 430)) {
    BossHandOff(57, true);
    OpenHelpPopup(5);
  }
}

// 1033 drops in from above the view; no camera lock. A full table places
// it nowhere and nothing is written.
void Boss1033DropsIn(int t) {
  const int boss = FindPartner(1033);
  FadeAtStep2(t);
  if (t < 35) Walk(HEROINE_SLOT, 0.75);
  if (At(t, 60)) {
    if (EntityRecord* e = EntityPtr(Spawn(1033, ScreenColumn(1088), ScreenRow(-128)))) {
      e->facing = 1;
      e->active = 1;
      e->air = 2;
      e->jump = 2;
      e->id = 1;
    }
  }
  if (At(t, 120)) {
    FaceRight(HEROINE_SLOT);
    Emote(0, HEROINE_SLOT);
  }
  if (At(t, 155)) {
    FacePlayer(boss);
    Emote(0, boss);
  }
  if (At(t, 220)) ChatByEventFlag(29000, 29001, 290);
  if (At(t, 250)) {
    RemoveTodo(27);
    BossHandOff(91, false);
  }
}

// Two 1118 close in on her from both sides.
void Pair1118BothSides(int t) {
  const int front = FindActivePartnerVariant(1118, 0);
  const int back = FindActivePartnerVariant(1118, 3);
  if (t > 25) DismissEnemies(1);
  if (t < 66) Walk(HEROINE_SLOT, 1.0);
  FadeAtStep2(t);
  if (At(t, 65)) {
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1118, InFrontOfHeroine(800) + 64, 576, 1, true))) e->id = 0;
    if (EntityRecord* e = IfPlaced(SpawnGroupFighter(1118, BehindHeroine(800), 576, 1, false))) e->id = 3;
  }
  if (At(t, 130)) StartChat(29501);
  if (In(t, 171, 229)) {
    Walk(front, 0.9);
    Walk(back, 0.9);
  }
  if (At(t, 290)) Emote(1, HEROINE_SLOT);
  if (At(t, 325)) FaceRight(HEROINE_SLOT);
  if (At(t, 380)) BossHandOff(57, true);
}

// Two 1136 fall in on both sides, slowed for good (status 21).
void Pair1136FallIn(int t) {
  FadeAtStep2(t);
  if (t < 66) Walk(HEROINE_SLOT, 1.0);
  if (At(t, 95)) {
    const int ahead = SpawnGroupFighter(1136, InFrontOfHeroine(448) + 64, -64, 1, true);
    if (IfPlaced(ahead)) SetStatusEffect(1, ahead, 21, 99999);
    const int behind = SpawnGroupFighter(1136, BehindHeroine(448) - 64, -64, 1, false);
    if (IfPlaced(behind)) SetStatusEffect(1, behind, 21, 99999);
  }
  if (At(t, 120)) {
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -70);
  }
  if (At(t, 180)) StartChat(31001);
  if (At(t, 200)) BossHandOff(86, true);
}

// The large 1012 stands with its back to her; the upper gradient rises
// toward the fight.
void Boss1012FacingAway(int t) {
  OpenWithBossFacingAway(t, 1012);
  if (At(t, 165)) StartChat(200);
  if (At(t, 175)) StartChat(201);
  if (t > 240) upperGradientAlpha += 3;
  if (At(t, 395)) StartChat(207);
  if (At(t, 415)) BossHandOff(8, true);
}

void Boss1038FacingAway(int t) {
  OpenWithBossFacingAway(t, 1038);
  if (At(t, 165)) StartChat(35000);
  if (At(t, 215)) BossHandOff(66, true);
}

// 1142 lands after a quake, in the middle of the view in the later areas;
// no fields, no camera lock.
void Boss1142Lands(int t) {
  FadeAtStep2(t);
  if (t < 55) Walk(HEROINE_SLOT, 1.25);
  if (At(t, 100)) StartChat(22000);
  if (In(t, 130, 185)) screenShake = 13;
  if (At(t, 158)) {
    Emote(1, HEROINE_SLOT);
    EmoteCompanion(1, -90);
  }
  if (At(t, 241)) FaceScreenCentre(HEROINE_SLOT);
  if (At(t, 344)) {
    const double c = currentArea > 5 ? 640 : (Heroine().facing == 1 ? 896 : -896);
    Spawn(1142, ScreenColumn(c), ScreenRow(192));
  }
  if (At(t, 376)) Emote(0, HEROINE_SLOT);
  if (At(t, 486)) StartChat(22001);
  if (At(t, 516)) BossHandOff(86, false);
}
