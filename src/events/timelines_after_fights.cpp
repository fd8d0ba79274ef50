// The scenes that close a fight (a word from the heroine, the foe leaving,
// the move on to the next area) and the last three scenes of the town
// flashback: the walk through the past, the return to the present town and
// the parting.
//
// None of these ids carries a done flag. Actors are looked up by type on
// every step (FindPartner): one that is not there is acted on by nothing.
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

void EndWithRoomMusic() {
  EndEvent();
  PlayRoomMusic();
}

// The flashback scenes clear slots 4..96 of everything but the two kinds of
// figure that stay in the scene (types 1017 and 1039).
void ClearRoomButStayingFigures() {
  for (int slot = 4; slot <= 96; ++slot) {
    const int type = EntityView(slot).typeCode;
    if (type != 0 && type != 1017 && type != 1039) Remove(slot);
  }
}

// The flashback's rooms: held at first, the camera free from t 214.
void SettleFlashbackRoom(int t) {
  if (At(t, 205)) {
    FaceRight(HEROINE_SLOT);
    camY += 64;
  }
  if (At(t, 214)) roomChangeEnabled = 1;
  if (At(t, 216)) ClearRoomButStayingFigures();
}

// The view of the flashback rooms, centred by the scene's own camera.
void HoldFlashbackView() {
  eventCameraX = 0;
  roomChangeEnabled = 0;
  saveRecord.backgroundId = 11;
  cameraLockX = 0;
}

}  // namespace

void HeroineWordAfterFight(int t) {
  if (At(t, 622)) StartChat(24500);
  if (t > 660) EndWithRoomMusic();
}

// 114 and 117: the same word, each its own conversation; she looks toward
// the middle of the screen until it ends.
void HeroineWordFacingCentre(int t) {
  if (At(t, 622)) StartChat(eventId == 117 ? 34200 : 30500);
  if (t < 651) FaceScreenCentre(HEROINE_SLOT);
  if (t >= 651) EndWithRoomMusic();
}

// The first foe of the early areas comes back on foot after its fighters
// fell, talks and walks off.
void FoeWalksInAfterWaves(int t) {
  const int s = FindPartner(1012);
  noLetterbox = 1;
  if (At(t, 2)) {
    const WorldPoint at = OnScreen(-47.36, 448);
    const int spawned = Spawn(1012, at.x, at.y);
    if (spawned > 3) {
      EntityRecord& foe = entityTable[spawned];
      foe.defeat = 0;
      foe.active = 1;
      foe.aFrame = 50;
      foe.facing = 1;
    }
    MusicFade();
  }
  if (Between(t, 2, 195)) {
    if (EntityRecord* foe = EntityPtr(s)) foe->aFrame = 0;  // held still
  }
  if (At(t, 115)) Emote(4, HEROINE_SLOT);
  if (At(t, 175)) StartChat(27500);
  if (Between(t, 195, 235)) Walk(s, 1);
  if (At(t, 295)) {
    StartChat(27501);
    FaceLeft(HEROINE_SLOT);
  }
  if (Between(t, 315, 375)) {
    FaceLeft(s);
    Walk(s, 1.1);
  }
  if (At(t, 425)) StartChat(27502);
  if (At(t, 464)) {
    Remove(s);
    SceneClose();
  }
}

void WordAfterArenaWaves(int t) {
  noLetterbox = 1;
  if (At(t, 2)) MusicFade();
  if (At(t, 115)) Emote(4, HEROINE_SLOT);
  if (At(t, 175)) StartChat(29505);
  if (At(t, 194)) SceneClose();
}

void WordAfterLongArena(int t) {
  if (At(t, 2)) MusicFade();
  if (At(t, 145)) StartChat(31002);
  if (At(t, 164)) SceneClose();
}

// The arena's strongest fighter fell: the word comes before the battle is
// over.
void WordAfterArenaChampion(int t) {
  if (At(t, 2)) MusicFade();
  if (At(t, 145)) {
    StopMusic();
    StartChat(31004);
  }
  if (At(t, 150)) EndBossBattle();
  if (At(t, 164)) SceneClose();
}

// The companion has joined: the scene opens on the reloaded world, black,
// and clears.
void CompanionJoins(int t) {
  if (At(t, 20)) {
    entityTable[HEROINE_SLOT].x = 640 - camX + 166.4;
    FaceRight(HEROINE_SLOT);
    DismissEnemies(0);
    DismissEnemies(1);
    companionSide = 1;
    PlayRoomMusic();
  }
  if (t > 49) BlackDown(8);
  if (At(t, 190)) StartChat(73);
  if (t >= 230) {
    companionSide = 0;
    EndEvent();
    OpenHelpPopup(6);
  }
}

// After the flying foe's fight the heroine is back at the start of area 2,
// and a stranger drops in beside her while the veil slowly lifts.
void StrangerAfterFlyingFoe(int t) {
  const int s = FindPartner(1018);
  if (At(t, 5)) {
    MusicFade();
    roomChangeEnabled = 1;
    cameraLockX = -1;  // released: the lock holds only above 0
    eventCameraX = -1;
    bossBattle = 0;
    SetEventFlag(280);
    currentArea = 2;
    LoadArea(2);
    ResetRoomState();
    FaceRight(HEROINE_SLOT);
    PlacePlayerAtStartTile();
  }
  if (At(t, 10)) {
    const EntityRecord& heroine = EntityView(HEROINE_SLOT);
    const int spawned = Spawn(1018, heroine.x + 355.2, heroine.y - 64);
    if (spawned >= 0) {
      EntityRecord& stranger = entityTable[spawned];
      stranger.time = 0;
      stranger.deathCounter = 0;
      stranger.mode = -100;
      stranger.facing = 0;
      stranger.active = 0;
      stranger.solid = 0;
    }
  }
  if (t > 340) {
    FaceActor(HEROINE_SLOT, s);
    FaceLeft(s);
    Walk(s, 1);
  }
  if (t > 350) BlackDown(2);
  if (At(t, 700)) StartChat(1306);
  if (At(t, 760)) EndWithRoomMusic();
}

// The veil left by the fight lifts 5 a step; a start that is not a
// multiple of 5 ends just below 0, which the veil's drawing sets back.
void BackAtSavePointAfterFight(int t) {
  roomChangeEnabled = 1;
  if (bfade > 0) bfade -= 5;
  if (At(t, 70)) EndEvent();
}

// 140 and 141: one word after the fight, each its own conversation.
void WordAfterBossLeaves(int t) {
  if (t <= 10) MusicFade();
  if (At(t, 90)) StartChat(eventId == 141 ? 25001 : 25000);
  if (t >= 146) SceneClose();
}

// The walk through the past town. The veil has no floor here: the drawing
// sets a value below 0 back to 0 on every drawn frame, so the rise inside
// the walk starts from clear.
void FlashbackWalk(int t) {
  if (At(t, 10)) eventTime = 199;
  if (At(t, 200)) {
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.x -= 2560;
    heroine.y -= 1440;
    HoldFlashbackView();
  }
  SettleFlashbackRoom(t);
  if (t > 234) bfade -= 15;
  if (Between(t, 444, 550)) {
    FaceLeft(HEROINE_SLOT);
    Walk(HEROINE_SLOT, 1);
    BlackUp(10);
  }
  if (t > 30) BlackUp(10);
  if (At(t, 294)) Emote(0, HEROINE_SLOT);
  if (Between(t, 334, 400)) Walk(HEROINE_SLOT, 1);
  if (At(t, 360)) roomChangeEnabled = 0;
  if (At(t, 434)) StartChat(46002);
  if (t > 560) {
    ChainTo(136, 0);
    SetEventFlag(419);
  }
}

// Back to the present: the town's save points place her, then the view
// settles as in the walk.
void FlashbackReturn(int t) {
  if (At(t, 10)) eventTime = 199;
  if (At(t, 200)) {
    currentArea = 5;
    LoadArea(5);
    ResetRoomState();
    MovePlayerToSavePointRight();
    MovePlayerToSavePointLeft();
    entityTable[HEROINE_SLOT].x -= 544;
    HoldFlashbackView();
  }
  SettleFlashbackRoom(t);
  if (t > 234) bfade -= 15;
  if (t > 30) BlackUp(10);
  if (At(t, 294)) StartChat(46003);
  if (t > 360) {
    EndEvent();
    AddTodo(33);
    AddTodo(25);
  }
}

// The parting: two friends stand before her in the dark, talk, and beam
// away. The veil falls with no floor from t 21.
void FlashbackParting(int t) {
  const int a = FindPartner(1013);
  const int b = FindPartner(1020);
  if (At(t, 3)) {
    bfade = 255;
    entityTable[HEROINE_SLOT].x -= 1024;
    FaceLeft(HEROINE_SLOT);
  }
  if (At(t, 7)) {
    DismissEnemies(2);
    const double y = OnScreen(0, 528).y;
    if (EntityRecord* friendA = EntityPtr(Spawn(1013, InFrontOfHeroine(384), y))) {
      friendA->facing = 1;
      friendA->id = 1;
    }
    if (EntityRecord* friendB = EntityPtr(Spawn(1020, InFrontOfHeroine(460), y))) friendB->facing = 1;
  }
  if (t > 20) bfade -= 10;
  if (At(t, 120)) StartChat(46007);
  if (At(t, 150)) {
    if (EntityRecord* friendB = EntityPtr(b)) friendB->atkF = 101;
    BeamOut(b);
    BeamOut(a);
  }
  if (At(t, 308)) {
    Remove(a);
    Remove(b);
    EndEvent();
  }
}

// Nothing in the game starts it: a bystander watches her, talks, and walks
// off to the right.
void BystanderWalksOff(int t) {
  const int s = FindPartner(1036);
  if (At(t, 2)) MusicFade();
  if (At(t, 40)) Emote(1, s);
  if (Between(t, 50, 140)) FaceActor(HEROINE_SLOT, s);
  if (Between(t, 80, 140)) FaceActor(s, HEROINE_SLOT);
  if (At(t, 160)) StartChat(27002);
  if (t > 200) {
    FaceRight(s);
    Walk(s, 1.1);
  }
  if (t > 400) {
    Remove(s);
    EndWithRoomMusic();
  }
}
