// Story scenes that move the cast through a place without a fight: actors
// walk in and off, the heroine is beamed somewhere else or falls into the
// shooting stage; and the two scenes built round a question and round an
// event picture.
//
// Actors are looked up by type on every step (FindPartner): one that is not
// there (-1) is acted on by nothing, so a scene whose actor went missing
// never turns the heroine toward the world's left edge or writes into the
// "none" slot.
#include <algorithm>

#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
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


// The beam's landing: the door of code 109 in another area (area + 1).
void AimBeamAtDoor109(int areaPlusOne) {
  warpTargetArea = areaPlusOne;
  warpTarget = 0;
  warpDoorCode = 109;
}

// The two escorts of type 1046 that come in behind the heroine, the second
// one (variant 1) higher and farther back; passable ones are not solid.
void SpawnEscorts(double dx0, double dx1, double dy1, bool passable) {
  const EntityRecord& heroine = Heroine();
  const int first = Spawn(1046, heroine.x + dx0, heroine.y);
  const int second = Spawn(1046, heroine.x + dx1, heroine.y + dy1);
  const int slots[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    if (slots[i] < 0) continue;
    EntityRecord& escort = entityTable[slots[i]];
    escort.facing = 1;
    if (i == 1) escort.id = 1;
    escort.active = 1;
    escort.aiValues[6] = 1.0;
    if (passable) escort.solid = 0;
  }
}

// Money from a scene, held at the wallet's most (99999) without the HUD's
// money readout that a pickup shows.
void GiveMoney(int amount) {
  saveRecord.en = static_cast<int>(std::min(99999LL, static_cast<long long>(saveRecord.en) + amount));
}

// A clearing of the stage that leaves one actor of the scene standing (it
// counts as friendly for the clearing only).
void DismissEnemiesBut(int mode, int spared) {
  EntityRecord* keep = EntityPtr(spared);
  const int friendly = keep != nullptr ? keep->friendly : 0;
  if (keep != nullptr) keep->friendly = 1;
  DismissEnemies(mode);
  if (keep != nullptr) keep->friendly = friendly;
}

}  // namespace

// 297: the tall stranger (1009) meets her and beams away; she jumps about,
// is beamed to warp point 2 of area 0 and looks round there.
void StrangerBeamsAway(int t) {
  const int s = FindPartner(1009);
  if (In(t, 0, 2)) DismissEnemies(4);
  if (t < 8) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 3)) {
    const WorldPoint at = OnScreen(832, 528);
    const int spawned = Spawn(1009, at.x, at.y);
    if (spawned > 3) entityTable[spawned].facing = 0;
  }
  if (At(t, 79)) StartChat(3500);
  if (In(t, 81, 109)) Walk(s, 0.8);
  if (At(t, 150)) BeamOut(s);
  if (At(t, 230)) Emote(0, HEROINE_SLOT);
  if (In(t, 271, 359)) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 405)) StartChat(3501);
  if (At(t, 435)) Jump(HEROINE_SLOT, 14);
  if (At(t, 495) || At(t, 555)) {
    Turn(HEROINE_SLOT);
    Jump(HEROINE_SLOT, 14);
  }
  if (At(t, 555)) eventTime = 840;
  // The turn mark of 751..869 (every 25th step): the jump above leaves 850.
  if (Every(t, 25, 751, 869)) {
    Turn(HEROINE_SLOT);
    Heroine().aFrame = 0;
  }
  if (At(t, 920)) {
    BeamOut(HEROINE_SLOT);
    warpTarget = 5002;
    warpTargetArea = 1;
    saveRecord.warpsFound[0] = 1;
  }
  if (Every(t, 40, 1120, 1240)) Turn(HEROINE_SLOT);  // she looks round after arriving
  if (At(t, 1230)) Emote(4, HEROINE_SLOT);
  if (At(t, 1300)) StartChat(3503);
  if (At(t, 1363)) EndEvent();
}

// 316: the escorts come, she runs and leaps down into the shooting stage.
void IntoTheShootingStage(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 3)) Emote(4, HEROINE_SLOT);
  if (At(t, 63)) StartChat(20000);
  if (At(t, 100)) StartChat(20001);
  if (At(t, 114)) {
    heroine.shoot = 0;
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -70);
  }
  if (At(t, 155)) {
    FaceLeft(HEROINE_SLOT);
    SpawnEscorts(-640, -704, -64, false);
  }
  if (At(t, 293)) StartChat(20002);
  if (At(t, 305)) FaceRight(HEROINE_SLOT);
  if (At(t, 385)) StartChat(20003);
  if (t > 425) Walk(HEROINE_SLOT, 2.0);
  if (At(t, 430)) Jump(HEROINE_SLOT, 14);
  if (At(t, 460)) {
    roomChangeEnabled = 0;
    MusicFade(4);
    heroine.noTerrain = 1;
    heroine.atkF = 1301;
  }
  if (t > 460) BlackUp(2);
  if (t > 667) BlackDown(4);
  if (t > 500) {
    heroine.xSpeed = 0;
    heroine.ySpeed = 0;
  }
  if (At(t, 600)) {
    bgmFadeOut = 0;
    PlayMusic(98);
    heroine.x -= 2944;
    heroine.y -= 1440;
    stgTime = 1;  // the world rules run the stage from here
    roomChangeEnabled = 1;
    saveRecord.backgroundId = 102;
    heroine.noTerrain = 0;
    heroine.atkF = 1301;
  }
  if (At(t, 777)) StartChat(20004);
  if (At(t, 800)) EndEvent();
}

// 321: 1013 and 1020 meet ahead of her and talk; 1013 leaves, 1020 hops
// about and walks off.
void TwoMeetAhead(int t) {
  const int u = FindPartner(1013);
  const int f = FindPartner(1020);
  if (t < 40) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 41)) {
    noContactDamage = 1;
    const double y = OnScreen(0, 512).y;
    const int first = Spawn(1013, InFrontOfHeroine(1184) + 64, y);
    if (first > 3) {
      entityTable[first].facing = 0;
      entityTable[first].solid = 0;
      entityTable[first].friendly = 1;
    }
    const int second = Spawn(1020, InFrontOfHeroine(1184) - 64, y);
    if (second > 3) {
      entityTable[second].solid = 0;
      entityTable[second].friendly = 1;
    }
  }
  if (At(t, 45)) Emote(0, HEROINE_SLOT);
  if (At(t, 141)) StartChat(26000);
  if (At(t, 161)) eventCameraX = TruncToInt(InFrontOfHeroine(0.95 * 1184));
  if (t > 161) DismissEnemies(2);
  if (In(t, 162, 669)) FaceActor(f, u);
  if (At(t, 271)) StartChat(26001);
  if (In(t, 272, 669) && EntityView(u).facing == 0) Walk(u, 0.76);
  if (At(t, 300)) Emote(0, f);
  if (At(t, 350)) StartChat(26002);
  if (At(t, 360)) {
    FaceRight(u);
    if (EntityRecord* walker = EntityPtr(u)) walker->xSpeed = 0;
    Emote(5, u);
  }
  if (In(t, 431, 605)) Walk(HEROINE_SLOT, 0.825);
  if (At(t, 450)) StartChat(26003);
  if (At(t, 510)) FaceLeft(u);
  if (At(t, 570)) Emote(1, f);
  if (At(t, 670)) {
    Remove(u);
    StartChat(26004);
  }
  if (In(t, 721, 749)) {
    FaceRight(f);
    Walk(f, 0.825);
    eventCameraX += 4;
  }
  if (At(t, 750)) {
    Jump(f, 10);
    Emote(0, f);
  }
  if (t > 750 && f >= 0 && EntityView(f).air > 1) BackStep(f, 0.74);  // airborne, not just off a ledge
  if (At(t, 833)) StartChat(26005);
  if (In(t, 846, 1094)) Walk(HEROINE_SLOT, 1.0);
  if (At(t, 950)) {
    FaceLeft(f);
    Emote(1, f);
  }
  if (At(t, 1030)) StartChat(26006);
  if (In(t, 1031, 1324)) {
    FaceActor(HEROINE_SLOT, f);
    FaceRight(f);
    Walk(f, 1.12);
  }
  if (At(t, 1200)) eventCameraX = 0;
  if (At(t, 1275)) {
    StartChat(26007);
    Remove(f);
  }
  if (At(t, 1312)) {
    EndEvent();
    eventCameraX = 0;
  }
}

// 330: she is beamed to the town (door 109 of area 5); there 1018 stands by
// her, the escorts come and all of them beam away again.
void BeamedToTheTown(int t) {
  EntityRecord& heroine = Heroine();
  const int j = FindPartner(1018);
  if (t < 80) Walk(HEROINE_SLOT, 0.765);
  if (At(t, 140)) StartChat(30004);
  if (At(t, 160)) {
    RemoveTodo(8);
    RemoveTodo(7);
  }
  if (At(t, 190)) BeamOut(HEROINE_SLOT);
  // The beam waits before its move until the word at 290 is over.
  if (t < 290) {
    heroine.teleportTimer = std::min(heroine.teleportTimer, 53);
    AimBeamAtDoor109(6);
  }
  if (At(t, 290)) StartChat(30005);
  // The second half starts on the first step in the town.
  if (t < 9999 && currentArea == 5) eventTime = 9999;
  if (t > 9999) {
    if (EntityRecord* guide = EntityPtr(j)) {
      guide->x = heroine.x - 128;
      guide->facing = 1;
      guide->solid = 0;
    }
  }
  if (At(t, 10100)) Emote(1, HEROINE_SLOT);
  if (At(t, 10200)) StartChat(30006);
  if (At(t, 10250)) SpawnEscorts(-576, -661.12, -80, true);
  if (At(t, 10295)) EmoteCompanion(0, -70);
  if (At(t, 10370)) StartChat(30007);
  if (At(t, 10430)) {
    for (int slot = 4; slot <= 96; ++slot) {
      EntityRecord& e = entityTable[slot];
      if (e.typeCode != 1046 && e.typeCode != 1018) continue;
      e.atkF = 801;
      e.teleportTimer = 1;
    }
  }
  if (At(t, 10660)) StartChat(30008);
  if (At(t, 10710)) {
    EndEvent();
    GiveMoney(12500);
    OpenHelpPopup(11);
    QueueNotification(0, 41);
    if (GetEventFlag(371) <= 0) AddTodo(12);
    if (GetEventFlag(290) <= 0) AddTodo(11);
  }
}

// 337: 1038 comes up behind her, they talk and it walks off.
void ComesUpBehind(int t) {
  const int s = FindPartner(1038);
  if (At(t, 1)) {
    DismissEnemies(4);
    Heroine().xSpeed = 0;
    const int spawned = Spawn(1038, BehindHeroine(128), Heroine().y);
    if (spawned > 3) entityTable[spawned].active = 1;
  }
  if (t < 120) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 130)) Emote(1, HEROINE_SLOT);
  if (At(t, 180)) StartChat(32005);
  if (At(t, 200)) Turn(HEROINE_SLOT);
  if (In(t, 201, 225)) Walk(s, 1.1);
  if (At(t, 233)) Emote(0, s);
  if (At(t, 270)) StartChat(32006);
  if (In(t, 301, 524)) {
    FaceActor(HEROINE_SLOT, s);
    Walk(s, 1.0);
  }
  if (At(t, 515)) StartChat(32007);
  if (At(t, 545)) {
    Remove(s);
    EndEvent();
  }
}

// 339: two 1117 walk past her. The variant-1 one is not put in active: it is
// found once the entity driver has woken it.
void TwoWalkPast(int t) {
  const int a = FindActivePartnerVariant(1117, 0);
  const int b = FindActivePartnerVariant(1117, 1);
  if (At(t, 60)) SpawnEmoteIcon(0, 0, 1, 11, 0, -90, 1, 80);
  if (At(t, 72)) {
    noContactDamage = 1;
    const double y = OnScreen(0, 512).y;
    // The first is variant 1 and left inactive, the second is put in active.
    struct Walker {
      double dx;
      int variant;
      int active;
    };
    for (const Walker w : {Walker{64, 1, 0}, Walker{-128, 0, 1}}) {
      const int slot = Spawn(1117, InFrontOfHeroine(544) + w.dx, y);
      if (slot <= 3) continue;
      EntityRecord& e = entityTable[slot];
      e.facing = 1;
      e.solid = 0;
      if (w.variant > 0) e.id = w.variant;
      if (w.active > 0) e.active = 1;
      e.aiValues[6] = 99954.0;
    }
  }
  if (At(t, 120)) StartChat(33000);
  if (In(t, 153, 201)) Walk(b, 0.9);
  if (In(t, 163, 238)) Walk(a, 0.85);
  if (At(t, 200)) Emote(0, b);
  if (At(t, 237)) Emote(0, a);
  if (At(t, 310)) {
    EndEvent();
    RemoveTodo(4);
    foregroundHidden = 1;
    for (const int slot : {a, b}) {
      EntityRecord* e = EntityPtr(slot);
      if (e == nullptr) continue;
      e->aiValues[6] = 0;
      e->mode = 2;  // behaviour state 2, its clock at 100
      e->time = 100;
    }
  }
}

// 346: a dark room without actors; the black lifts and the waves show.
void DarkRoom(int t) {
  if (t < 100) {
    StopMusic();
    Walk(HEROINE_SLOT, Heroine().facing == 1 ? 1.15 : 1.51);
    waveBackdropAlpha = 0.0;
  }
  if (At(t, 160) || At(t, 190) || At(t, 225) || At(t, 260)) Turn(HEROINE_SLOT);
  if (At(t, 270)) Emote(1, HEROINE_SLOT);
  if (At(t, 330)) StartChat(34300);
  if (t > 390) ambientShade = std::max(ambientShade - 1, 0);
  if (t > 495) {
    if (waveBackdropAlpha < 1) waveBackdropAlpha += 0.003;
    waveBackdropAlpha = std::min(waveBackdropAlpha, 1.0);
  }
  if (At(t, 680)) {
    Turn(HEROINE_SLOT);
    Emote(0, HEROINE_SLOT);
  }
  if (At(t, 800)) PlayRoomMusic();
  if (At(t, 920)) StartChat(34301);
  if (At(t, 960)) EndEvent();
}

// 360: the tall stranger (1009) waits ahead, talks and runs off.
void StrangerRunsOff(int t) {
  const int k = FindPartner(1009);
  if (At(t, 1)) {
    DismissEnemies(4);
    const int spawned = Spawn(1009, Heroine().x + 672, OnScreen(0, 512).y);
    if (spawned > 3) {
      entityTable[spawned].active = 1;
      entityTable[spawned].facing = 1;
    }
  }
  if (t < 65) Walk(HEROINE_SLOT, 0.955);
  if (At(t, 120)) {
    Emote(0, k);
    FacePlayer(k);
    FaceLeft(k);
  }
  if (At(t, 175)) StartChat(26);
  if (t > 200) {
    FaceRight(k);
    Walk(k, 0.925);
  }
  if (At(t, 350)) {
    if (k > 3) Remove(k);
    EndEvent();
  }
}

// 357: 1018 follows her until it has caught up, then asks question 4 until
// she says YES (a skip says it for her); she is beamed to area 4.
void AskedUntilYes(int t) {
  const int j = FindPartner(1018);
  if (EntityRecord* asker = EntityPtr(j); asker != nullptr && t > 1) {
    asker->noIdle = 1;
    if (t < 20220) asker->atkF = 0;
  }
  if (At(t, 60)) StartChat(42);
  if (At(t, 75)) Emote(0, HEROINE_SLOT);
  if (In(t, 110, 7000)) CatchUpWalker(j);
  if (At(t, 10060)) StartChat(43);
  if (At(t, 10080)) {
    if (IsSkippingCutscene()) eventTime = 20219;
    OpenQuestionBox(4);  // YES adds 10000 to eventTime
  }
  if (At(t, 10130)) StartChat(45);                 // after NO
  if (At(t, 10135)) eventTime = 10075;             // asked again at 10080
  if (At(t, 20130)) {                              // after YES
    StartChat(44);
    eventTime += 55;
  }
  if (At(t, 20220)) {
    if (EntityRecord* asker = EntityPtr(j)) {
      asker->atkF = 801;
      asker->aFrame = 0;
    }
  }
  if (At(t, 20260)) {
    BeamOut(HEROINE_SLOT);
    AimBeamAtDoor109(5);
  }
  if (At(t, 20430)) FaceRight(HEROINE_SLOT);
  if (At(t, 20590)) StartChat(46);
  if (At(t, 20620)) {
    EndEvent();
    AddTodo(7);
  }
}

// 358: 1021 and 1018; she is knocked back and event picture 4 shows between
// black fades before both beam away.
void PictureBetweenFades(int t) {
  EntityRecord& heroine = Heroine();
  const int a = FindPartner(1021);
  const int e = FindPartner(1018);
  // From step 2 on the scene's own 1021 (spawned at 1, neither boss nor
  // friendly) stays out of the clearing.
  if (In(t, 0, 3)) DismissEnemiesBut(2, t >= 2 ? a : -1);
  if (At(t, 1)) {
    FaceRight(HEROINE_SLOT);
    const int spawned = Spawn(1021, heroine.x - 128, heroine.y + 128);
    if (spawned >= 0) entityTable[spawned].facing = 1;
  }
  if (At(t, 120)) FaceLeft(HEROINE_SLOT);
  if (At(t, 250)) StartChat(81);
  if (At(t, 340)) {
    const int spawned = Spawn(1018, heroine.x + 150.4, heroine.y);
    if (spawned >= 0) {
      entityTable[spawned].facing = 1;
      entityTable[spawned].teleportTimer = 164;
      entityTable[spawned].active = 1;
    }
  }
  if (At(t, 420)) StartChat(82);
  if (At(t, 450)) FaceLeft(e);
  if (At(t, 470)) Emote(0, e);
  if (At(t, 520)) Emote(1, a);
  if (At(t, 600) || At(t, 640) || At(t, 680)) Turn(HEROINE_SLOT);
  if (At(t, 630)) Emote(1, e);
  if (At(t, 740)) StartChat(83);
  if (t > 769 && a >= 0 && e >= 0 &&
      AbsDiff(TruncToInt(EntityView(a).x), TruncToInt(EntityView(e).x)) > 85.12) {
    Walk(a, 1.0);
  }
  if (t > 795) FaceRight(HEROINE_SLOT);
  if (At(t, 780)) {
    heroine.xKnock = -8.0;
    heroine.staggerTimer = 25;
    LoadEventCg(4);
    fadeOn = 1;
    fadeSpeed = 9;
  }
  if (At(t, 860)) {
    eventCgShown = 1;
    eventCgFadeSpeed = 25;
    eventCgAlpha = 255;
    fadeOn = 0;
    fadeSpeed = 3;
  }
  if (At(t, 1030)) StartChat(84);
  if (At(t, 1150)) {
    fadeOn = 1;
    fadeSpeed = 25;
  }
  if (At(t, 1190)) {
    eventCgShown = 0;
    eventCgAlpha = 0;
  }
  if (At(t, 1200)) {
    fadeOn = 0;
    fadeSpeed = 25;
  }
  if (At(t, 1260)) FaceLeft(a);
  if (At(t, 1339)) StartChat(85);
  if (At(t, 1340)) StartChat(48);
  if (At(t, 1400)) {
    if (EntityRecord* first = EntityPtr(a)) first->atkF = 101;
    BeamOut(a);
    BeamOut(e);
  }
  if (At(t, 1620)) StartChat(86);
  if (At(t, 1665)) EndEvent();
}
