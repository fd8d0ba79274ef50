// The boss introductions of the early story (256..269, 271, 272, 278, 284,
// 289, 290): the boss comes in or is found, the heroine walks up, a talk or
// two, and the scene hands over to the fight. Each is one compact timeline
// over the timeline words; the boss is looked up by its type on every step
// (after that step's own spawn, so a mark of the spawn step finds it), and a
// boss that is not there is acted on by nothing.
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"
#include "world/world.h"

namespace {


// The heroine stops where she stands (her x velocity 0).
void StopHeroine() { Heroine().xSpeed = 0; }

// "Airborne" is air above 1; a missing actor is not.
bool Airborne(int slot) {
  const EntityRecord* e = EntityPtr(slot);
  return e != nullptr && e->air > 1;
}

// The world y of a screen row.
double ScreenY(double sy) { return OnScreen(0, sy).y; }

// Spawn T at (x, y) from slot 4; when it got a slot it is the scene's boss
// (boss 2) and, when asked, faces right. The raw result, as Spawn gives it.
int SpawnBoss(int type, double x, double y, bool facesRight = false) {
  const int slot = Spawn(type, x, y);
  if (slot < 0) return slot;
  entityTable[slot].boss = 2;
  if (facesRight) entityTable[slot].facing = 1;
  return slot;
}

// The actor's attack frame (its pose), when it is there.
void SetAttackFrame(int slot, int atkF) {
  if (EntityRecord* e = EntityPtr(slot)) e->atkF = atkF;
}

// The room's type-1046 entities, slots 4..96.
template <typename Action>
void ForEachRoomStatue(Action action) {
  for (int slot = 4; slot <= LAST_SPAWN_SLOT; ++slot) {
    if (entityTable[slot].typeCode == 1046) action(slot, entityTable[slot]);
  }
}

}  // namespace

// The guardian stands far ahead; the camera swings over to it and back.
void GuardianFarAhead(int t) {
  if (At(t, 1)) {
    DismissEnemies(1);
    const int s = Spawn(1009, InFrontOfHeroine(1408), Heroine().y + 64);
    if (s > 3) FaceLeft(s);
    if (s >= 0) eventCameraX = TruncToInt(entityTable[s].x + 412.9032258064516);
  }
  const int b = FindPartner(1009);
  if (At(t, 2)) {
    DismissEnemies(1);
    MusicFade();
  }
  if (At(t, 180)) StartChat(55);
  if (Between(t, 200, 315)) Walk(HEROINE_SLOT, 0.825);
  if (At(t, 365)) StartChat(56);
  if (At(t, 390)) {
    Emote(0, b);
    FaceRight(b);
  }
  if (At(t, 485)) StartChat(57);
  if (At(t, 500)) {
    BossHandOff(84, false);
    eventCameraX = -1;
    cameraLockX = 640 - camX;
  }
}

// It bobs toward her through the air until they meet and bounce apart.
void RivalBobsIn(int t) {
  EntityRecord& heroine = Heroine();
  if (t < 79) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 11)) {
    const int s = Spawn(1014, heroine.x + 832, ScreenY(640));
    if (s >= 0) {
      entityTable[s].friendly = 1;
      entityTable[s].facing = 0;
    }
  }
  const int b = FindPartner(1014);
  EntityRecord* boss = EntityPtr(b);
  if (Between(t, 11, 330) && boss != nullptr) {
    Walk(b, 1.22);
    boss->y = heroine.y - 19.2 + 0.03 * TriangleWave(t, 1.9);
    const int apart = TruncToInt(boss->x - heroine.x);
    if (apart > -38.4 && apart < 38.4) eventTime = 331;
  }
  if (At(t, 332)) {
    BackStep(HEROINE_SLOT, 14.4);
    BackStep(b, 14.4);
    heroine.staggerTimer = 20;
    if (boss != nullptr) boss->staggerTimer = 20;
  }
  if (At(t, 382)) StartChat(450);
  if (At(t, 400)) {
    if (boss != nullptr) {
      boss->boss = 2;
      boss->friendly = 0;
    }
    BossHandOff(84, true);
  }
}

// The room shakes and the panel lights up.
void LedPanelWakes(int t) {
  if (Between(t, 3, 60)) screenShake = 13;
  if (At(t, 22)) {
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -90);
  }
  if (At(t, 145)) FaceScreenCentre(HEROINE_SLOT);
  if (At(t, 225)) StartChat(2);
  if (At(t, 248)) {
    const WorldPoint at = OnScreen(640, 192);
    Spawn(1010, at.x, at.y);
    ReadLedMask(0);
  }
  if (At(t, 280)) Emote(0, HEROINE_SLOT);
  if (At(t, 420)) {
    StartBossBattle(0);
    EndEvent();
  }
}

// It drops in ahead of her; she leaps back, and so does it.
void BossDropsAhead(int t) {
  if (At(t, 2)) MusicFade();
  if (t < 140) Walk(HEROINE_SLOT, 1);
  if (At(t, 101)) SpawnBoss(1012, InFrontOfHeroine(256), Heroine().y - 832);
  if (At(t, 140)) {
    noContactDamage = 1;
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0);
    Jump(HEROINE_SLOT, 18);
  }
  if (t > 140 && Airborne(HEROINE_SLOT)) PushBack(HEROINE_SLOT, 4);
  if (At(t, 209)) StartChat(5);
  const int b = FindPartner(1012);
  if (At(t, 210)) Jump(b, 20);
  if (t > 210 && Airborne(b)) PushBack(b, 4.5);
  if (At(t, 260)) BossHandOff(84, true);
}

// It stands with its back to her while the sky darkens blue.
void BossWithItsBackTurned(int t) {
  if (At(t, 2)) MusicFade();
  if (t < 110) Walk(HEROINE_SLOT, 1);
  if (t > 30) upperGradientAlpha += 3;
  if (At(t, 11)) {
    StopHeroine();
    const int s = SpawnBoss(1013, InFrontOfHeroine(1216), Heroine().y);
    if (s >= 0) {
      FacePlayer(s);
      Turn(s);
    }
  }
  const int b = FindPartner(1013);
  if (At(t, 180)) Turn(b);
  if (At(t, 220)) StartChat(7);
  if (At(t, 240)) SetAttackFrame(b, 101);
  if (At(t, 270)) {
    RemoveTodo(10);
    bgmFadeOut = 0;
    if (currentBgm != 98) PlayMusic(98);
    StartBossBattle(0);
    if (EntityRecord* boss = EntityPtr(b)) {
      boss->mode = 3;
      boss->atkF = 101;
    }
    EndEvent();
    cameraLockX = 640 - camX;
    screenTint.targetAlpha = 255;
    screenTint.targetR = 0;
    screenTint.targetG = 50;
    screenTint.targetB = 222;
    screenTint.speed = -2;  // one easing step every second frame
  }
}

// The companion stays behind in a flash; the boss falls in from above.
void CompanionStaysBehind(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 1)) companionSide = heroine.facing + 1;
  if (At(t, 2)) {
    MusicFade();
    EmoteCompanion(1);
  }
  if (At(t, 82)) {
    Turn(HEROINE_SLOT);
    Emote(5, HEROINE_SLOT);
  }
  if (At(t, 212)) StartChat(40);
  if (At(t, 252)) {
    companionStay = 1;
    // The flash lights where she is; with the companion away there is none.
    const int companion = FindEffectOfType(11);
    if (companion >= 0 && companion < NO_EFFECT) {
      const EffectRecord& c = effectTable[companion];
      SpawnEffect(1, 0, 0, c.x, c.y, 2.96, 0, 0, 255, 22, 23, 5, 0, 0, 0, 0, 0);
    }
    BackStep(HEROINE_SLOT, 21);
    heroine.staggerTimer = 22;
  }
  if (At(t, 312)) StartChat(41);
  if (At(t, 333)) {
    SpawnBoss(1014, heroine.x, heroine.y - 192);
    keepInScreen = 1;
    BossHandOff(7, false);
  }
}

// It walks in from beyond the view's left edge as the sky darkens.
void BossWalksInFromTheLeft(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 1)) {
    DismissEnemies(4);
    SpawnBoss(1015, -camX - 160, ScreenY(576));
  }
  if (At(t, 2)) MusicFade();
  const int b = FindPartner(1015);
  if (Between(t, 2, 195)) {
    const EntityRecord* boss = EntityPtr(b);
    if (boss != nullptr && (boss->x - heroine.x > 384 || boss->x - heroine.x < -384)) Walk(b, 0.55);
  }
  if (At(t, 70)) Emote(1, HEROINE_SLOT);
  if (At(t, 75)) Emote(0, b);
  if (At(t, 125)) StartChat(95);
  if (t > 157) upperGradientAlpha += 3;
  if (At(t, 353)) StartChat(96);
  if (At(t, 355) && heroine.facing == 0) Jump(HEROINE_SLOT, 15);
  if (t > 355 && Airborne(HEROINE_SLOT)) BackStep(HEROINE_SLOT, 0.6);
  if (At(t, 405)) BossHandOff(84, true);
}

// The room's still figures turn as one; the boss among them wakes.
void BossAmongTheStillFigures(int t) {
  if (At(t, 2)) {
    RemoveTodo(34);
    EmoteCompanion(0);
  }
  if (t < 32) Walk(HEROINE_SLOT, 0.9);
  if (t < 80) {
    ForEachRoomStatue([](int, EntityRecord& e) {
      if (e.id == 0) e.facing = 1;
    });
  }
  if (At(t, 80)) {
    ForEachRoomStatue([](int slot, EntityRecord& e) {
      e.facing = 0;
      e.y += 3;
      Emote(0, slot);
      e.aiValues[18] = 0;
    });
  }
  const int c = FindPartner(1016);
  if (At(t, 150)) StartChat(14);
  if (At(t, 200)) {
    Emote(0, c);
    SetAttackFrame(c, 401);
  }
  if (At(t, 260)) StartChat(190);
  if (At(t, 320)) {
    RemoveTodo(6);
    BossHandOff(90, false);
  }
}

// No boss comes: the volleys from the sides start, and go on after.
void VolleysFromTheSides(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 2)) MusicFade();
  if (t < 82) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 70)) {
    Emote(5, HEROINE_SLOT);
    EmoteCompanion(5, -90);
  }
  if (At(t, 150)) StartChat(50);
  if (At(t, 210)) {
    sideVolleyTimer = 1;
    Emote(0, HEROINE_SLOT);
    heroine.aiValues[0] = 0;
    heroine.aiValues[1] = 0;
  }
  if (At(t, 250)) StartChat(51);
  if (At(t, 290)) BossHandOff(86, true);
}

// The clock runs one and a half times as fast until 120; the step that
// adds the extra step covers both values, so the spawn of t 2 runs on
// either parity of the frame.
void BossOnTheFastClock(int t) {
  const int extra = FastClockExtra(t, 120);
  if (AtCovered(t, extra, 2)) {
    StopHeroine();
    const int s = SpawnBoss(1022, InFrontOfHeroine(768), Heroine().y, true);
    if (s >= 0) entityTable[s].id = 5;
    MusicFade();
  }
  if (t < 120) {
    eventTime += extra;
    Walk(HEROINE_SLOT, 1);
  }
  const int b = FindPartner(1022);
  if (At(t, 190) && Heroine().facing == 1) {
    Turn(b);
    Emote(0, b);
  }
  if (At(t, 245)) {
    ClearBrokenBlocks();
    BossHandOff(4, false);
  }
}

// It lands in the middle of a tile column ahead of her.
void BossOnTheColumn(int t) {
  if (At(t, 2)) {
    MusicFade();
    const int x0 = SnapToColumn(InFrontOfHeroine(960));
    Spawn(1020, x0 + 32, ScreenY(128));
  }
  if (t < 75) Walk(HEROINE_SLOT, 0.865);
  if (At(t, 150)) StartChat(9);
  const int b = FindPartner(1020);
  if (At(t, 170)) Jump(b, 14);
  if (t > 170 && Airborne(b)) Walk(b, 1);
  if (At(t, 230)) Emote(3, b);
  if (At(t, 330)) StartChat(20);
  if (At(t, 350)) {
    BossHandOff(8, false);
    RemoveTodo(13);
    cameraLockX = 672 - camX - (Heroine().facing == 1 ? 32 : 0);
  }
}

// It comes up behind her, from the side she turned her back on.
void BossFromBehind(int t) {
  EntityRecord& heroine = Heroine();
  if (t <= 3) DismissEnemies(2);
  if (At(t, 2)) MusicFade();
  if (At(t, 1)) SpawnBoss(1021, heroine.facing == 1 ? -camX - 128 : 1536 - camX, heroine.y + 2);
  if (t < 82) Walk(HEROINE_SLOT, 1);
  if (At(t, 115)) StartChat(60);
  if (At(t, 150)) StartChat(61);
  if (At(t, 151)) {
    Turn(HEROINE_SLOT);
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -90);
  }
  const int b = FindPartner(1021);
  if (Between(t, 170, 330)) Walk(b, 0.5);
  if (At(t, 381)) Emote(1, b);
  if (At(t, 440)) StartChat(62);
  if (At(t, 445)) {
    BossHandOff(90, false);
    roomTime = 100;
    RemoveTodo(9);
  }
}

// It hops in from the view's left edge, jumping again whenever it lands.
void BossHopsIn(int t) {
  if (At(t, 2)) {
    StopHeroine();
    MusicFade();
  }
  if (t < 100) {
    noContactDamage = 1;
    Walk(HEROINE_SLOT, 0.9);
  }
  if (At(t, 21)) SpawnBoss(1023, -camX - 15, TruncToInt(Heroine().y));
  const int s = FindPartner(1023);
  if (t < 120 && s > 3 && entityTable[s].air <= 1) Jump(s, 13);
  if (Airborne(s)) Walk(s, 0.8);
  if (At(t, 60)) Emote(0, HEROINE_SLOT);
  if (At(t, 200)) StartChat(23);
  if (At(t, 215)) BossHandOff(91, false);
}

// It waits far ahead, looking away, and turns as she comes.
void BossWaitsLookingAway(int t) {
  if (At(t, 2)) {
    StopHeroine();
    MusicFade();
  }
  if (t < 110) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 3)) SpawnBoss(1024, InFrontOfHeroine(1184), ScreenY(576), true);
  const int s = FindPartner(1024);
  if (At(t, 150)) {
    FaceLeft(s);
    Emote(0, s);
  }
  if (At(t, 250)) StartChat(25);
  if (At(t, 260)) {
    BossHandOff(91, true);
    RemoveTodo(18);
    RemoveTodo(30);
  }
}

// It falls from high above the view's centre and mirrors her facing.
void BossFallsFromAbove(int t) {
  if (At(t, 2)) MusicFade();
  if (t < 120) {
    noContactDamage = 1;
    Walk(HEROINE_SLOT, 1);
  }
  if (At(t, 31)) {
    StopHeroine();
    SpawnBoss(1030, 640 - camX, Heroine().y - 576, true);
  }
  const int s = FindPartner(1030);
  // The copy comes after the spawn of t 31 and overrides its facing.
  if (t < 120 && s >= 0) entityTable[s].facing = Heroine().facing;
  if (At(t, 140)) {
    Turn(HEROINE_SLOT);
    Emote(0, HEROINE_SLOT);
  }
  if (At(t, 240)) StartChat(521);
  if (At(t, 245)) BossHandOff(71, false);
}

// Three talks, and the fight starts under a black veil.
void BossInTheDark(int t) {
  if (At(t, 1)) Spawn(1025, InFrontOfHeroine(992), Heroine().y + 64);
  if (At(t, 2)) MusicFade();
  if (t < 75) Walk(HEROINE_SLOT, 0.6);
  const int s = FindPartner(1025);
  if (At(t, 150)) StartChat(29200);
  if (At(t, 205)) Emote(0, s);
  if (At(t, 300)) StartChat(29201);
  if (t > 317) upperGradientAlpha += 3;
  if (At(t, 480)) StartChat(29202);
  if (At(t, 500)) {
    BossHandOff(4, false);
    // Past the 255 of full black; the veil's drawing shows it as full black.
    bfade = 300;
    upperGradientAlpha = 0;
  }
}

// It turns, walks up to her and she backs off.
void BossWalksUpToHer(int t) {
  if (At(t, 1)) {
    const int s = Spawn(1031, InFrontOfHeroine(1024), ScreenY(528));
    if (s >= 0) FaceRight(s);
  }
  if (At(t, 2)) MusicFade();
  if (t < 75) Walk(HEROINE_SLOT, 0.8);
  const int s = FindPartner(1031);
  if (At(t, 120)) {
    Turn(s);
    Emote(0, s);
  }
  if (At(t, 180)) StartChat(1600);
  if (Between(t, 180, 270)) Walk(s, 0.9);
  if (At(t, 265)) Emote(2, s);
  if (At(t, 270)) Emote(4, HEROINE_SLOT);
  if (Between(t, 260, 284)) BackStep(HEROINE_SLOT, 0.6);
  if (At(t, 360)) StartChat(1601);
  if (At(t, 365)) BossHandOff(4, true);
}

// It leaps toward her; what it says depends on whether 324 has played.
void BossLeapsIn(int t) {
  if (At(t, 1)) {
    StopHeroine();
    const int s = Spawn(1032, InFrontOfHeroine(1088), ScreenY(544));
    if (s >= 0) entityTable[s].active = 1;
  }
  if (At(t, 2)) MusicFade();
  if (t < 50) Walk(HEROINE_SLOT, 0.7);
  const int s = FindPartner(1032);
  if (Between(t, 30, 140)) Walk(s, 0.7);
  if (At(t, 70)) Jump(s, 10.2);
  if (At(t, 130)) EmoteCompanion(0);
  if (At(t, 240)) ChatByEventFlag(29100, 29101, 324);  // the flag as it stands at t 240
  if (At(t, 245)) BossHandOff(91, false);
}
