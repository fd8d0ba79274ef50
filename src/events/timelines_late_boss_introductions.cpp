// The late boss introductions (370, 371, 377, 379, 399, 405, 412, 421, 423)
// and the prologue battle in the town (397), which hands over to the opening
// of the story (99).
//
// Each introduction walks or places the heroine, brings its boss in, talks
// and hands the fight over; the balloons over the companion sit 90 pixels
// above her in these scenes unless a scene gives its own offset. Actors are
// looked up again on every step; an actor that is missing (a failed spawn,
// nobody in the room) is -1 and nothing acts on it.
#include <algorithm>

#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "events/town_gate.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// The new actor's record when the spawn got a slot, else null: its fields
// are set only then.
EntityRecord* Spawned(int slot) { return EntityPtr(slot); }

// The background of the heroine's room in the loaded area map. A room
// outside the 25 x 18 grid (she may stand above the area's top row or past
// its last column) has no entry and is left alone.
void SetBackgroundOfHerRoom(int background) {
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  if (roomX < 0 || roomX >= ROOM_COLUMNS || roomY < 0 || roomY >= ROOM_ROWS) return;
  areaMap.roomBackgrounds[roomX][roomY] = static_cast<std::int16_t>(background);
}

// Every slot 4..96 (and, with last 98, the two never spawned into) that
// holds an entity the test picks.
template <typename Picks, typename Action>
void ForEachSlotOf(int last, Picks picks, Action action) {
  for (int slot = FIRST_SPAWN_SLOT; slot <= last; ++slot) {
    if (picks(entityTable[slot])) action(entityTable[slot]);
  }
}

}  // namespace

// A boss already in the room; the companion is taken away in a white flash.
void CompanionTakenInWhite(int t) {
  if (t < 40) Walk(HEROINE_SLOT, 1);
  if (At(t, 38)) {
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -90);
  }
  if (t > 83) upperGradientAlpha = std::min(upperGradientAlpha + 3, 255);
  if (At(t, 232)) StartChat(92);
  if (At(t, 233)) {
    PlaySoundEffect(46, 1.9);
    PlaySoundEffect(40, 2.9);
  }
  if (t > 232) {
    // No cap on the rise itself: above 254 it is pulled back to 255.
    whiteF += 32;
    if (whiteF > 254) {
      whiteF = 255;
      companionMode = 1;
      companionSide = 1;
    }
  }
  if (At(t, 257)) PlaySoundEffect(102, 1.2);
  if (At(t, 430)) Heroine().x -= 92.8;
  if (t > 430) WhiteDown(39);
  if (At(t, 490)) Emote(0, HEROINE_SLOT);
  if (At(t, 550)) StartChat(93);
  if (At(t, 570)) BossHandOff(92, false);
}

// The boss (1022) catches up with her from behind.
void CaughtUpFromBehind(int t) {
  const int a = FindPartner(1022);
  if (At(t, 2)) MusicFade();
  if (At(t, 79)) {
    Heroine().xSpeed = 0;
    if (EntityRecord* e = Spawned(Spawn(1022, BehindHeroine(576), OnScreen(0, 640).y))) e->active = 1;
  }
  if (t < 240) {
    if (t < 180) Walk(HEROINE_SLOT, 0.9);
    if (t > 80 && a > 3) Walk(a, 0.7);
  }
  if (At(t, 160)) Emote(1, HEROINE_SLOT);
  if (At(t, 240)) Emote(0, a);
  if (At(t, 245)) Turn(HEROINE_SLOT);
  if (At(t, 340)) StartChat(2001);
  if (At(t, 345)) BossHandOff(84, false);
}

// The variant-1 1136 in the room under red alarm flashes; a variant-4 one
// comes to face her.
void RedAlarmIntroduction(int t) {
  const int a = FindActivePartnerVariant(1136, 1);
  if (At(t, 1)) DismissEnemies(1);
  if (t < 16) DismissEnemies(2);
  if (At(t, 2)) MusicFade();
  // Before the marks: the black of 175 holds until the next step.
  if (bfade > 0) BlackDown(15);
  if (t < 75) Walk(HEROINE_SLOT, 0.925);
  if (At(t, 25) || At(t, 55) || At(t, 85) || At(t, 115) || At(t, 175)) AlarmPulse(true);
  if (At(t, 175)) {
    AimTint(hueTint, 0, 0, 74, 215, 11, 35);
    bfade = 255;
    hueTintUnderEntities = 1;
  }
  if (At(t, 25) || At(t, 85)) PlaySoundEffect(105, 1.25);
  if (At(t, 40) || At(t, 70) || At(t, 100) || At(t, 130)) AlarmPulse(false);
  if (At(t, 210)) {
    Emote(5, HEROINE_SLOT);
    EmoteCompanion(5, -70);
  }
  if (t > 285 && t <= 335) Walk(a, 1);
  if (At(t, 340)) {
    const int slot = Spawn(1136, InFrontOfHeroine(384), OnScreen(0, 576).y);
    if (EntityRecord* e = Spawned(slot)) {
      e->boss = 1;
      e->id = 4;
      e->active = 1;
      e->facing = 1 - Heroine().facing;
    }
  }
  if (At(t, 500)) StartChat(31003);
  if (At(t, 530)) {
    DismissEnemies(2);
    if (EntityRecord* e = EntityPtr(a)) {
      e->atkF = 201;
      e->aFrame = 0;
    }
    BossHandOff(97, true);
  }
}

// The boss (1036) and its friendly partner (1038), who paces and leaves the
// fight; the scene starts only while she faces right.
void PartnerPacesBeforeTheFight(int t) {
  const int a = FindPartner(1036);
  const int b = FindPartner(1038);
  if (Between(t, 1, 90)) DismissEnemies(1);
  if (At(t, 2)) {
    MusicFade();
    noContactDamage = 1;
    const double y = OnScreen(0, 560).y;
    // The 64 is added on either facing.
    const int boss = Spawn(1036, InFrontOfHeroine(864) + 64, y);
    if (EntityRecord* e = Spawned(boss)) {
      FacePlayer(boss);
      e->solid = 0;
      e->boss = 2;
      e->id = 2;
    }
    const int partner = Spawn(1038, InFrontOfHeroine(864), y);
    if (EntityRecord* e = Spawned(partner)) {
      e->solid = 0;
      e->friendly = 1;
      FacePlayer(partner);
      e->active = 1;
    }
  }
  if (At(t, 60)) {
    StartChat(65);
    eventTime += 25;
  }
  if (At(t, 110)) eventCameraX = TruncToInt(InFrontOfHeroine(512));
  if (Between(t, 160, 190) || Between(t, 340, 430)) {
    FaceRight(b);
    Walk(b, 0.94);
  }
  if (At(t, 189) || At(t, 389)) Turn(b);
  if (At(t, 171)) {
    if (EntityRecord* e = EntityPtr(a)) e->staggerTimer = 21;
    BackStep(a, 6);
    Turn(a);
  }
  if (At(t, 250)) {
    Emote(5, a);
    Turn(a);
  }
  if (At(t, 320)) StartChat(66);
  if (At(t, 460)) StartChat(67);
  if (At(t, 490)) {
    eventCameraX = 0;
    BossHandOff(71, true);
    FacePlayer(a);
    Remove(b);
  }
}

// In the dark: she is moved on, the room is cleared but for its props, the
// boss (1030) waits and a bystander (1018) walks off.
void DarkWalkOff(int t) {
  EntityRecord& heroine = Heroine();
  const int l = FindPartner(1018);
  if (t <= 5) {
    // Held at the start until the screen is black, then on at 9.
    eventTime = 3;
    bfade += 3;
    if (bfade > 254) {
      bfade = 255;
      eventTime = 8;
      FaceRight(HEROINE_SLOT);
    }
  }
  if (At(t, 10)) {
    MovePlayerToSavePointRight();
    MovePlayerToSavePointLeft();
    RemoveTodo(31);
  }
  if (At(t, 12)) heroine.x += 2560;
  if (At(t, 15)) {
    ForEachSlotOf(LAST_SPAWN_SLOT, [](const EntityRecord& e) { return e.typeCode != PROP_TYPE; },
                  [](EntityRecord& e) { e.typeCode = 0; });
    if (EntityRecord* e = Spawned(Spawn(1030, heroine.x + 480, heroine.y))) {
      e->boss = 2;
      e->id = 1;
      e->solid = 0;
    }
    if (EntityRecord* e = Spawned(Spawn(1018, heroine.x + 352, heroine.y))) {
      e->boss = 0;
      e->solid = 0;
    }
  }
  if (t > 40) BlackDown(3);
  if (At(t, 130)) StartChat(1350);
  if (At(t, 135)) eventTime += 40;
  if (t > 170 && t <= 400) {
    FaceRight(l);
    Walk(l, 0.985);
  }
  if (At(t, 260)) {
    PlayMusic(84);
    StartBossBattle(0);
    EndEvent();
    cameraLockX = 672 - camX;
    Remove(l);
  }
}

// She is carried up three screens into background 103; the last
// conversation runs by itself while the screen goes black on a fast clock,
// and the boss (1037) is there when it clears.
void CarriedUpToTheBoss(int t) {
  EntityRecord& heroine = Heroine();
  if (t < 100) Walk(HEROINE_SLOT, 0.6);
  if (At(t, 60)) {
    saveRecord.backgroundId = 103;
    bfade = 255;
    whiteF = 255;
    StopMusic();
    MusicFade();
    heroine.hp = heroine.maxHp;
  }
  if (At(t, 83)) heroine.y -= 2160;
  if (Between(t, 84, 120)) {
    saveRecord.chapter = 5;
    heroine.x = 640 - camX;
    heroine.y = 360 - camY;
  }
  if (t > 85) SetBackgroundOfHerRoom(103);
  if (Between(t, 85, 500)) WhiteDown(10);
  if (At(t, 250)) StartChat(140);
  if (Between(t, 280, 100000)) BlackDown(5);
  if (At(t, 320)) {
    EmoteCompanion(0, -90);
    heroine.gravity = 0.75;
  }
  if (At(t, 399)) {
    bgmFadeOut = 0;
    PlayMusic(66);
  }
  if (At(t, 450)) {
    StartChat(141);
    talkAutoAdvance = 1;
    talkWithoutFreeze = 1;  // left set after the end: the next StartChat sets it anew
  }
  if (Between(t, 452, 100000)) eventTime = 100119;
  // The fast clock reads the live eventTime, so it already runs on the step
  // of the jump: nine values a step, up to its cap, while the black rises
  // past 255.
  if (Between(eventTime, 100079, 100345)) {
    eventTime = std::min(eventTime + 8, 100348);
    bfade += 20;
  }
  if (At(t, 100350)) {
    heroine.xSpeed = 0;
    heroine.ySpeed = 0;
    const int boss = Spawn(1037, InFrontOfHeroine(384), heroine.y + 128);
    if (EntityRecord* e = Spawned(boss)) {
      e->boss = 2;
      e->id = 1;
      FacePlayer(boss);
    }
    talkAutoAdvance = 0;
    heroine.x += 256;
    heroine.y += 140.8;
  }
  if (t > 100400) BlackDown(23);
  if (At(t, 100452)) {
    StartBossBattle(0);
    EndEvent();
    cameraLockX = 640 - camX;
  }
}

// The boss (1011) comes from ahead; the camera locks on a 64-pixel column.
void ColumnLockedArena(int t) {
  const int a = FindPartner(1011);
  if (At(t, 2)) MusicFade();
  if (At(t, 11)) {
    Heroine().xSpeed = 0;
    if (EntityRecord* e = Spawned(Spawn(1011, InFrontOfHeroine(1216), Heroine().y))) {
      e->boss = 2;
      e->facing = 0;
    }
  }
  if (t < 120) Walk(HEROINE_SLOT, 1);
  if (At(t, 180)) FacePlayer(a);
  if (At(t, 270)) {
    BossHandOff(86, true);
    cameraLockX = SnapToColumn(cameraLockX);
  }
}

// Background 110 under the scene overlay; the boss (1053) stands on the
// centre of the column 512 pixels to her right.
void BossInBackground110(int t) {
  EntityRecord& heroine = Heroine();
  WhiteDown(13);
  if (At(t, 1)) {
    FaceRight(HEROINE_SLOT);
    StopMusic();
    tCount[4] = 255;
    MusicFade();
    saveRecord.backgroundId = 110;
    SetBackgroundOfHerRoom(110);
    const int x0 = SnapToColumn(heroine.x + 512);
    Spawn(1053, x0 + 32, OnScreen(0, 576).y);
  }
  if (t >= 398) {
    heroine.hp = 999;
    BossHandOff(81, true);
  }
}

// Area 8's rematch with 1037: all at once, both placed about the screen
// centre, no music of its own.
void RematchInArea8(int t) {
  if (!At(t, 2)) return;
  EntityRecord& heroine = Heroine();
  const double cx = GetScreenCentreX();
  const double cy = GetScreenCentreY();
  if (EntityRecord* e = Spawned(Spawn(1037, cx + 192, cy + 320))) {
    e->facing = 0;
    e->boss = 2;
  }
  heroine.x = cx - 192;
  heroine.y = cy + 320;
  heroine.hp = 9999;  // above her maximum, as the scene gives it
  FaceRight(HEROINE_SLOT);
  SetBackgroundOfHerRoom(103);
  // Kinds 6, 7 and 8 at full strength; the world rules lower them again.
  ambientOverlayAlpha[5] = 255;
  ambientOverlayAlpha[6] = 255;
  ambientOverlayAlpha[7] = 255;
  StartBossBattle(0);
  EndEvent();
}

// The steps are in this order within one step, which is not the order of
// their times: the chain to 99 is followed by the veil's lowering.
void RunPrologueBattle(int t) {
  EntityRecord& heroine = Heroine();
  heroine.hp = 50;
  if (At(t, 16)) PlayMusic(6);
  if (At(t, 10)) {
    // Set up in black in the town square.
    CutToTownSquare();
    heroine.atkF = 0;
    ShowHeroine();
    saveRecord.chapter = -99;
    saveRecord.backgroundId = 11;
    std::fill(saveRecord.items, saveRecord.items + 36, 3);
    std::fill(saveRecord.hexp, saveRecord.hexp + 3, 999999);
  }
  if (At(t, 16)) {
    autoTalkMode = 1;
    if (EntityRecord* e = Spawned(Spawn(1045, InFrontOfHeroine(384), heroine.y))) e->boss = 2;
    if (EntityRecord* e = Spawned(Spawn(1011, InFrontOfHeroine(288), heroine.y))) {
      e->boss = 0;
      e->friendly = 1;
      e->atkF = 1301;
    }
    if (EntityRecord* e = Spawned(Spawn(1012, BehindHeroine(384), heroine.y))) e->boss = 2;
  }
  if (At(t, 125)) StartChat(45000);
  if (At(t, 130)) {
    autoTalkMode = 2;
    // Every running boss, not only this scene's two.
    ForEachSlotOf(LAST_SPAWN_SLOT, [](const EntityRecord& e) { return e.typeCode > 0 && e.boss == 2; },
                  [](EntityRecord& e) {
                    e.active = 1;
                    e.time = 100;
                    e.barReady = 1;
                    e.hp = 99999;
                  });
  }
  if (At(t, 135)) StartChat(45001);
  if (t > 155) {
    MusicFade();
    bfade += 3;
    if (bfade >= 256) {
      bfade = 255;
      ChainTo(99, 0);
      StopMusic();
    }
  }
  if (At(t, 15)) {
    cameraLockX = 640 - camX;
    eventCameraX = 0;
    ForEachSlotOf(ENTITY_SLOTS - 1, [](const EntityRecord& e) { return e.typeCode == 1028 || e.typeCode == 1128; },
                  [](EntityRecord& e) { e.typeCode = 0; });
  }
  if (t > 15) BlackDown(2);
}

void PrologueBattleCase(int t) { RunPrologueBattle(t); }
