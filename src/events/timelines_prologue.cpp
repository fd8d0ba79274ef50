// The opening of a new story: the prologue in black with its first picture
// (99), the heroine's first walk and meeting (138), and the opening hub
// (311), which lends the timeline to the walk into the meeting (126) and to
// the second picture (129) and takes it back, moves her to area 0, saves to
// the auto save and hands over to 301.
//
// The scenes pass the veil, the tints and the actors to each other through
// the process-wide scene state; none of them keeps anything of its own.
#include <algorithm>

#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// An actor's scripted action from its first frame; a missing actor (-1)
// gets none.
void SetAction(int slot, int action) {
  if (EntityRecord* e = EntityPtr(slot)) {
    e->atkF = action;
    e->aFrame = 0;
  }
}

// A balloon at an offset of its own from the actor, shown for a number of
// steps (the words' Emote keeps it centred above).
int EmoteAt(int icon, int target, int dx, int dy, int duration) {
  return TraceResult("EmoteAt", {static_cast<double>(icon), static_cast<double>(target), static_cast<double>(dx),
                                 static_cast<double>(dy), static_cast<double>(duration)},
                     SpawnEmoteIcon(0, 0, 0, target, dx, dy, icon, duration));
}

// Her start over again, for a prologue entered from the battle that
// precedes it: area 8 from its start tile, no story, no items, no
// experience, that battle not done.
void RestartStoryInArea8() {
  autoTalkMode = 0;
  cameraLockX = -1;
  currentArea = 8;
  LoadArea(8);
  ResetRoomState();
  PlacePlayerAtStartTile();
  saveRecord.chapter = 0;
  std::fill(saveRecord.items, saveRecord.items + 36, 0);
  std::fill(saveRecord.hexp, saveRecord.hexp + 3, 0);
  FaceLeft(HEROINE_SLOT);
  ClearEventFlag(257);
}

}  // namespace

void RefreshBackgroundId() {
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  // Outside the room grid there is no entry: the background stays.
  if (roomX < 0 || roomX >= ROOM_COLUMNS || roomY < 0 || roomY >= ROOM_ROWS) return;
  saveRecord.backgroundId = areaMap.roomBackgrounds[roomX][roomY];
}

void RunPrologueEvent(int t) {
  saveRecord.en = -1;
  const int actor = FindPartner(1124);
  EntityRecord& heroine = Heroine();

  if (t <= 120) {
    RefreshBackgroundId();
    AimTint(hueTint, 0, 0, 0, 255, 1, 255);  // black at once
    heroine.layer = 3;
    heroine.atkF = -99999;
  }
  if (At(t, 5)) {
    if (autoTalkMode > 0) {
      RestartStoryInArea8();
    } else {
      helpPopupTimer = 1;  // the start-of-game overlay, without a card
    }
  }
  if (t >= 60 && t < 90) FaceLeft(HEROINE_SLOT);
  if (At(t, 90)) {
    eventTime = 780;
    heroine.x += 32;
    Spawn(1124, heroine.x, heroine.y);
    tCount[0] = TruncToInt(heroine.x);
  }
  if (Between(t, 700, 801)) AimTint(hueTint, 0, 0, 0, 0, 1, 42);
  if (At(t, 845)) SetAction(actor, 201);
  if (Between(t, 900, 1000)) BlackUp(9);
  if (At(t, 920)) {
    LoadEventCg(1);
    eventTime = 1480;
    eventCgShown = 1;
    eventCgAlpha = 255;
  }
  if (Between(t, 1442, 1550)) BlackDown(9);
  if (Between(t, 1550, 2000)) {
    BlackUp(9);
    if (bfade >= 255) {
      eventCgAlpha = 0;
      eventCgShown = 0;
      ChainTo(138, 0);
    }
  }
}

void PrologueCase(int t) { RunPrologueEvent(t); }

// Two black ramps overlap their neighbours on purpose: s 3 is set black and
// then lowered, s 1150 lowered and then raised. The veil, not a time,
// decides both jumps.
void FirstWalkAndMeeting(int s) {
  EntityRecord& heroine = Heroine();
  if (s <= 3) bfade = 255;
  if (At(s, 2)) {
    saveRecord.chapter = 1;
    heroine.atkF = 0;
    heroine.x -= 1152;
    heroine.y -= 720;
    ShowHeroine();
  }
  if (s > 2 && s <= 100) BlackDown(9);
  if (Between(s, 2, 300)) {
    FaceLeft(HEROINE_SLOT);
    Walk(HEROINE_SLOT, 0.9);
  }
  if (s > 149 && s <= 300) {
    BlackUp(9);
    if (bfade >= 255) {
      eventTime = 1000;
      heroine.y -= 1296;
      heroine.x += 640;
    }
  }
  if (At(s, 1002)) {
    heroine.xSpeed = 0;
    FaceRight(HEROINE_SLOT);
    Spawn(1043, InFrontOfHeroine(416), heroine.y + 64);
  }
  if (s > 1003 && s <= 1150) {
    BlackDown(9);
    FaceRight(HEROINE_SLOT);
  }
  if (In(s, 1150, 1300)) {
    BlackUp(9);
    if (bfade >= 255) {
      bfade = 255;
      saveRecord.chapter = 5;
      ChainTo(311, 565);  // the hub goes on at 566
    }
  }
}

// Her walk runs on a half-speed clock: while t is below 50, every step with
// an even frame takes t back one first.
void WalkIntoTheMeeting(int t) {
  if (t < 50) {
    if (PosMod(frame, 2) == 0) eventTime -= 1;
    Walk(HEROINE_SLOT, 0.99);
  }
  if (At(t, 51)) StartChat(12001);
  if (At(t, 52)) Emote(1, HEROINE_SLOT);
  if (At(t, 111) || At(t, 151)) Turn(HEROINE_SLOT);
  if (At(t, 270)) bfade = 255;
  if (t > 270) BlackDown(4);
  if (At(t, 271)) {
    MusicFade();
    Spawn(1043, InFrontOfHeroine(416), Heroine().y + 64);
  }
  if (At(t, 300)) Emote(0, HEROINE_SLOT);
  if (At(t, 460)) StartChat(12003);
  if (At(t, 475)) StartChat(12004);
  if (At(t, 525)) ChainTo(311, 275);
}

namespace {

// The veil and the boss-fall tint wear off by 2, only while above 0: the
// veil may so end a step at -1, which its drawing clears.
void WearOffPictureVeil() {
  if (fhueTint.alpha > 0) fhueTint.alpha -= 2;
  if (fhueTint.targetAlpha > 0) fhueTint.targetAlpha -= 2;
  if (bfade > 0) bfade -= 2;
}

}  // namespace

// The second picture: its clock runs at double speed while the veil lifts
// off it (two passes a step).
void SecondPicture(int t) {
  if (At(t, 3)) {
    LoadEventCg(7);
    eventTime = 425;
  }
  if (Between(t, 450, 600)) {
    WearOffPictureVeil();
    eventTime += 1;
    WearOffPictureVeil();
    eventCgAlpha = 255;
    eventCgShown = 1;
  }
  if (t > 622 && bfade < 255) BlackUp(9);
  if (t >= 720) {
    eventCgAlpha = 0;
    eventCgShown = 0;
    ChainTo(311, 588);
  }
}

// The hub never ends itself: it leaves for 126 at 15, for 129 at 570 and
// for 301 at 1446; 301's end marks it done.
void OpeningHub(int t) {
  EntityRecord& heroine = Heroine();
  const int actor = t < 600 ? FindPartner(1043) : FindPartner(1038);

  if (In(t, 0, 15)) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 15)) ChainTo(126, 15);
  if (In(t, 276, 369)) Walk(actor, 0.5);
  if (At(t, 280)) Emote(0, HEROINE_SLOT);
  if (In(t, 276, 499)) BlackUp(4);
  if (At(t, 570)) ChainTo(129, 0);
  if (At(t, 601)) {
    currentArea = 0;
    noLetterbox = 0;
    LoadArea(0);
    ResetRoomState();
    PlacePlayerAtStartTile();
    saveRecord.chapter = 3;
    heroine.atkF = 1801;
    FaceLeft(HEROINE_SLOT);
  }
  if (At(t, 602)) {
    const int slot = Spawn(1038, heroine.x + 75, heroine.y);
    RefreshBackgroundId();
    if (slot > 3) {
      entityTable[slot].layer = 3;
      entityTable[slot].atkF = 401;
    }
    eventTime += 95;
  }
  if (t >= 702) {
    // No floor: the veil runs below 0 between drawn frames.
    bfade -= 5;
    hueTint.steps = 1;
    hueTint.targetAlpha = 0;
    fhueTint.steps = 1;
    fhueTint.targetAlpha = 0;
  }
  if (At(t, 805)) {
    noContactDamage = 1;
    SetAction(HEROINE_SLOT, 1901);
  }
  if (At(t, 934) || At(t, 959)) EmoteAt(6, actor, 20, -52, 20);
  if (At(t, 1019)) SetAction(actor, 501);
  if (At(t, 1040)) {
    SetAction(actor, 0);
    Emote(0, HEROINE_SLOT);
    Jump(HEROINE_SLOT, 14);
    FaceRight(HEROINE_SLOT);
    heroine.atkF = 0;
  }
  if (At(t, 1123)) {
    menuItem = 4;  // the start-of-game overlay closes
    MusicFade(5);
    StartChat(12008);
  }
  if (At(t, 1124)) eventTime += 88;
  if (At(t, 1223)) Emote(4, actor);
  if (t >= 1224 && actor >= 0) {
    Walk(actor, 0.96);
    FaceEntity(HEROINE_SLOT, actor);
  }
  // Once he has left, the scene's lookup finds the empty last slot at the
  // world's left edge, and she stays turned that way to the hand-over.
  if (t > 1393 && actor < 0) FaceLeft(HEROINE_SLOT);
  if (At(t, 1294)) Emote(5, HEROINE_SLOT);
  if (At(t, 1393)) {
    StartChat(12010);
    Remove(actor);
  }
  if (heroine.air > 1) BackStep(HEROINE_SLOT, 0.4);
  if (At(t, 1446)) {
    PlayRoomMusic();
    ChainTo(301, 500);
    saveRecord.chapter = 5;
    // Written before 301 marks the hub done: the auto save holds it not done.
    autoSave = 1;
    WriteSaveSlot(saveSlot);
  }
}
