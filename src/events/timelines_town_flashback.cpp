// The town flashback and the town visions. In the flashback the heroine,
// as type 1013, fights three members of the town roster one after another
// in the town of the past (415, then 416 and 417, which the boss defeats
// start), and comes back to where she stood before it (418), where the
// game is saved and loaded again. The two visions show a scene in the town
// and go on as the scenes 135 and 137.
//
// The opponents and the watcher of the first fight are kept in tCount[3]
// and tCount[2] from the step they are spawned. A spawn can fail (a full
// table, an empty roster entry): the slot is then -1 and everything done to
// it goes through EntityPtr / EntityView, so nothing happens to anyone.
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "events/town_gate.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kFlashbackFlag = 415 - 256;  // its value is the flashback's phase


// The entity type of roster entry k, or 0 when the entry names no member
// (0, or beyond the cast: a game saved before the roster filled up, or a
// damaged save).
int RosterType(int k) {
  const int member = saveRecord.roster[k];
  return member >= 1 && member <= BOSS_ROSTER_SIZE ? bossTypes[member - 1] : 0;
}

// The opponent of a fight: roster entry k, or the next one when k's member
// is type 1045. 0: nobody to fight.
int FlashbackOpponentType(int k) {
  const int type = RosterType(k);
  return type == 1045 ? RosterType(k + 1) : type;
}

// A fighter of the flashback stands at screen y sy facing left, cannot be
// pushed and counts as a running boss. Nobody is spawned for type 0; the
// slot, or -1.
int SpawnFlashbackFighter(int type, double x, double sy) {
  if (type <= 0) return -1;
  const int slot = Spawn(type, x, OnScreen(0, sy).y);
  if (EntityRecord* e = EntityPtr(slot)) {
    e->facing = 0;
    e->solid = 0;
    e->boss = 2;
    e->id = 1;
  }
  return slot;
}

// The move into the town of the past, in the dark: onto arrival marker 6,
// then shifted by the scene's own amount, with the view held on the town's
// backdrop. The fights look at it from 100 pixels lower.
void MoveIntoTheTown(double dx, bool lowerView) {
  MoveToAreaMarker(5, 6);
  Heroine().x += dx;
  eventCameraX = 0;
  saveRecord.backgroundId = 11;
  cameraLockX = 0;
  if (lowerView) camY += 100;
}

// The fight begins as the scene ends; the view stays where it stands.
void StartFlashbackFight() {
  bgmFadeOut = 0;
  bgmFadeSpeed = 3;
  StartBossBattle(0);
  EndEvent();
  cameraLockX = 640 - camX;
  roomChangeEnabled = 0;
}

// One blow of the heroine's four-hit combo at step t (240, 260, 280, 300).
// The last one fells the opponent; each strikes a spark off it.
void ComboHit(int t) {
  const int k = (t - 240) / 20;
  PlaySoundAtEntity(HEROINE_SLOT, 157, 1.0);
  Heroine().atkF = 601 + 100 * k;
  if (k == 0) Heroine().attackFlag = 1;
  EntityRecord* opponent = EntityPtr(tCount[3]);
  if (opponent == nullptr) return;
  if (k < 3) {
    opponent->hitStun = 20;
    opponent->staggerTimer = 24;
  } else {
    opponent->staggerTimer = 14;
    DefeatEntity(tCount[3]);
  }
  const int angle = RandomInt(0, 359);
  SpawnEffect(1.0, tCount[3], 0, opponent->x, opponent->y, 0, 0, angle, 255, 38, 55, 4, 0, 0, 0, 0, 0);
}

// The opponent comes back at 450 amid five pieces of debris (only when it
// could be placed).
void OpponentReturns(int type) {
  const EntityRecord* e = EntityPtr(SpawnFlashbackFighter(type, Heroine().x + 512, 192));
  if (e == nullptr) return;
  for (int k = 0; k < 5; ++k) {
    const int r1 = RandomInt(0, 10);
    const int spread = RandomInt(0, 72);
    const int pace = RandomInt(0, 70);
    const double size = (2 + 0.1 * r1) * e->spriteSize / 192 * 1.33;
    SpawnEffect(1.0, -1, 0, e->x, e->y, size, 5 + 0.1 * pace, 72 * k + spread, 255, 21, 97, 1, 0, 99997, 1, 0, 0);
  }
}

// One of the three who come to meet her, at screen (sx, 560), facing her.
void SpawnWalker(int type, double sx) {
  const WorldPoint at = OnScreen(sx, 560);
  if (EntityRecord* e = EntityPtr(Spawn(type, at.x, at.y))) e->active = 1;
}

// Walks s toward the heroine at v while it is farther than d (the truncated
// x values).
void WalkUntilNear(int s, double v, int d) {
  const EntityRecord* e = EntityPtr(s);
  if (e != nullptr && AbsDiff(TruncToInt(Heroine().x), TruncToInt(e->x)) > d) Walk(s, v);
}

// The heroine back where she stood when the flashback began, as herself.
// A stored area outside the map's 16 (a damaged save) keeps her in the
// town, on its start tile.
void ReturnToThePresent() {
  roomChangeEnabled = 1;
  const int area = saveRecord.returnPoint[2];
  const bool known = area >= 0 && area < AREA_COUNT;
  if (known) {
    currentArea = area;
    LoadArea(currentArea);
  }
  ResetRoomState();
  Heroine().typeCode = 1;
  saveRecord.eventFlags[kFlashbackFlag] = 2;
  companionMode = 0;
  saveRecord.chapter = 5;
  if (known) {
    Heroine().x = saveRecord.returnPoint[0];
    Heroine().y = saveRecord.returnPoint[1];
    saveRecord.backgroundId = saveRecord.returnPoint[3];
  } else {
    PlacePlayerAtStartTile();
  }
}

// Saved into the auto save and loaded again by a world reset. When the save
// cannot be written the reset would load an older game: play goes on from
// memory instead, with the veil lifted.
void SaveAndReload() {
  SetEventFlag(418);
  autoSave = 1;
  PlayRoomMusic();
  if (WriteSaveSlot(saveSlot) == 0) {
    autoSave = 0;
    loadSaveOnStart = 0;
    EndEvent();
    bfade = 0;
    return;
  }
  loadSaveOnStart = 1;
  ResetWorld(0);
}

// One of the second vision's two, d in front of her at screen y 528, with
// its facing; the slot, or -1.
int SpawnVisionFigure(int type, double d, int facing) {
  const int slot = Spawn(type, InFrontOfHeroine(d), OnScreen(0, 528).y);
  if (EntityRecord* e = EntityPtr(slot)) e->facing = facing;
  return slot;
}

}  // namespace

void FirstFlashbackFight(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 1)) StoreReturnPoint();
  if (t > 30) {
    MusicFade();
    BlackUp(10);
  }
  if (At(t, 110)) eventTime += 70;
  if (At(t, 200)) {
    MoveIntoTheTown(-2880, true);
    heroine.typeCode = 1013;
    roomChangeEnabled = 0;
    saveRecord.chapter = 1;
    saveRecord.eventFlags[kFlashbackFlag] = 1;
    companionMode = 1;
  }
  if (At(t, 205)) {
    FaceRight(HEROINE_SLOT);
    heroine.x -= 5248;
    targetPoint = {0, 0};
    companionMode = -5;
    roomChangeEnabled = 1;
    PlayMusic(84);
  }
  if (At(t, 214)) {
    camY += 64;
    roomChangeEnabled = 0;
    ClearAllButProps();
    tCount[3] = SpawnFlashbackFighter(FlashbackOpponentType(0), heroine.x + 64, 560);
    tCount[2] = SpawnFlashbackFighter(1011, heroine.x + 256, 560);
  }
  if (t > 214) bfade -= 12;  // unfloored: the veil's drawer resets what falls below 0
  if (t > 239 && t <= 300) {
    if (EntityRecord* opponent = EntityPtr(tCount[3])) opponent->x += t % 6 > 2 ? -5 : 5;
  }
  if (At(t, 240) || At(t, 260) || At(t, 280) || At(t, 300)) ComboHit(t);
  if (At(t, 350)) heroine.atkF = 0;
  if (At(t, 450)) OpponentReturns(FlashbackOpponentType(0));
  if (At(t, 490)) {
    FaceRight(tCount[2]);
    Emote(4, tCount[2]);
    Emote(0, HEROINE_SLOT);
  }
  if (At(t, 590)) StartChat(1);
  if (t > 622 && t <= 700) Walk(tCount[2], 1);
  if (At(t, 700)) Remove(tCount[2]);
  if (At(t, 760)) StartFlashbackFight();
}

void LaterFlashbackFight(int t) {
  // 416 fights roster entry 2 left of the marker, 417 entry 4 right of it.
  const bool third = eventId == 417;
  EntityRecord& heroine = Heroine();
  if (t > 30) {
    MusicFade();
    BlackUp(20);
  }
  if (At(t, 70)) {
    eventTime += 120;
    roomChangeEnabled = 1;
  }
  if (At(t, 200)) {
    zoomTarget = 1.0;
    zoom = 1.0;
    MoveIntoTheTown(third ? 960 : -2880, true);
    saveRecord.chapter = 1;
  }
  if (At(t, 204)) roomChangeEnabled = 1;
  if (At(t, 214)) {
    FaceRight(HEROINE_SLOT);
    camY += 64;
    roomChangeEnabled = 0;
    ClearAllButProps();
    tCount[3] = SpawnFlashbackFighter(FlashbackOpponentType(third ? 4 : 2), heroine.x + 256, 560);
    heroine.x -= 256;
  }
  if (t > 214) bfade -= 22;
  if (At(t, 295)) StartFlashbackFight();
}

void FlashbackHomecoming(int t) {
  const int a = FindPartner(1011);
  const int b = FindPartner(1012);
  const int c = FindPartner(1020);
  if (At(t, 115)) {
    zoomTarget = 1.0;
    SpawnWalker(1011, 1280);
    SpawnWalker(1012, 1280);
    SpawnWalker(1020, -64);
  }
  if (t > 120) {
    WalkUntilNear(a, 0.55, 224);
    WalkUntilNear(b, 0.7, 352);
    WalkUntilNear(c, 0.65, 160);
  }
  if (At(t, 320)) FaceLeft(HEROINE_SLOT);
  if (At(t, 450)) StartChat(2);
  if (At(t, 452)) StartChat(3);
  if (t > 480) bfade += 10;  // the veil's drawer caps what it shows
  if (At(t, 530)) StopMusic();
  if (At(t, 550)) ReturnToThePresent();
  if (At(t, 560)) {
    DismissEnemies(0);
    DismissEnemies(1);
    DismissEnemies(2);
  }
  if (At(t, 600)) SaveAndReload();
}

void FirstTownVision(int t) {
  if (t > 234) bfade -= 15;
  if (t > 30) BlackUp(10);
  if (At(t, 110)) eventTime += 70;
  if (At(t, 200)) {
    MoveIntoTheTown(-4236.8, false);
    roomChangeEnabled = 0;
  }
  if (At(t, 205)) {
    FaceRight(HEROINE_SLOT);
    camY += 64;
  }
  if (At(t, 210)) StartChat(46000);
  if (At(t, 214)) roomChangeEnabled = 1;
  if (At(t, 216)) ClearAllButProps();
  if (At(t, 340)) {
    PlayMusic(32);
    StartChat(46001);
  }
  if (At(t, 360)) roomChangeEnabled = 0;
  // The scene goes on as the flashback walk, which marks this one done.
  if (t > 470) {
    ChainTo(135, 0);
    return;
  }
  if (t > 370) {
    BlackUp(12);
    FaceLeft(HEROINE_SLOT);
    Walk(HEROINE_SLOT, 1);
  }
}

void SecondTownVision(int t) {
  if (At(t, 1)) {
    DismissEnemies(2);
    if (EntityRecord* e = EntityPtr(SpawnVisionFigure(1020, 704, 1))) e->id = 1;
    SpawnVisionFigure(1013, 816, 0);
  }
  if (t < 75) Walk(HEROINE_SLOT, 0.8);
  if (At(t, 120)) StartChat(46005);
  if (Between(t, 121, 149)) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 180)) StartChat(46006);
  if (t > 200) bfade += 10;
  // The same two go on into the parting.
  if (t > 300) {
    SetEventFlag(420);
    ChainTo(137, 0);
  }
}
