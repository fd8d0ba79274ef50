// The scenes of the first journey that follow fights rather than trigger
// tiles: the flight from the pack into area 1 (100), the talk before the
// ambush and the one after it (101, 102), the visitor who beams in after the
// shooting stage (104) and the opening of the shooting stage (134). None of
// them has a done flag: the fights that start them keep them from coming
// back.
#include <initializer_list>

#include "core/math_random.h"
#include "core/music.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/area_map.h"
#include "world/world.h"

namespace {

constexpr int kPackType = 1117;

// Every slot of the table (the heroine's too) that holds a pack member.
template <typename Action>
void ForEachPackMember(Action action) {
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    if (EntityView(slot).typeCode == kPackType) action(slot, EntityView(slot).id);
  }
}

// The pack does not run as one: each member's pace follows its variant and
// the slot it happened to get.
double PackSpeed(int slot, int variant) { return 0.9 + (0.1 * variant + 0.1 * (slot % 4)) / 3; }

// The shooting stage's opening turns its two players to face each other
// across the view centre.
void FaceAcrossTheCentre(int actor) {
  const EntityRecord* e = EntityPtr(actor);
  if (e == nullptr) return;  // nobody to face
  const bool leftOfCentre = e->x < 640 - camX;
  if (leftOfCentre) {
    FaceRight(actor);
    FaceLeft(HEROINE_SLOT);
  } else {
    FaceLeft(actor);
    FaceRight(HEROINE_SLOT);
  }
}

}  // namespace

// She runs from the pack, it gives chase, and in the dark the journey moves
// on to area 1.
void FlightIntoArea1(int t) {
  noLetterbox = 1;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (t < 850) {
    if (At(t, 2)) {
      MusicFade();
      FaceLeft(HEROINE_SLOT);
    }
    // She keeps her ground once she has left the view's right half or is
    // off her feet (a landing counts as off them too).
    if (Between(t, 3, 160) && heroine.air < 1 && heroine.x > 640 - camX) Walk(HEROINE_SLOT, 1.5);
    if (At(t, 195)) Emote(4, HEROINE_SLOT);
    if (At(t, 255)) StartChat(9000);
    if (At(t, 280)) {
      for (int variant : {0, 1, 3}) SpawnVariant(kPackType, OnScreen(1344, 384), variant, 0);
    }
    if (Between(t, 297, 350)) {
      ForEachPackMember([t](int slot, int variant) {
        if (variant * 12 + 297 < t) Walk(slot, PackSpeed(slot, variant));
      });
    }
    if (At(t, 385)) FaceRight(HEROINE_SLOT);
    if (Between(t, 475, 492)) BackStep(HEROINE_SLOT, 0.6);
    if (At(t, 520)) ForEachPackMember([](int slot, int) { Emote(0, slot); });
    if (Between(t, 520, 720)) {
      FaceLeft(HEROINE_SLOT);
      Walk(HEROINE_SLOT, 0.755);
      if (heroine.wallRight > 0) Jump(HEROINE_SLOT, 15);
    }
    if (Between(t, 540, 710)) {
      BlackUp(2);
      ForEachPackMember([t](int slot, int variant) {
        if ((slot % 5) * 7 + variant * 10 + 540 < t) Walk(slot, PackSpeed(slot, variant));
      });
    }
    return;
  }
  if (At(t, 870)) {
    // While an event runs the room reset starts no room-change countdown,
    // so the scratch counters and the ambush progress stay as they were.
    currentArea = 1;
    LoadArea(1);
    ResetRoomState();
    FaceRight(HEROINE_SLOT);
    PlacePlayerAtStartTile();
  }
  if (At(t, 871)) camX = -TruncToInt(heroine.x);
  if (At(t, 874)) heroine.x += 448;
  if (t > 980) BlackDown(4);
  if (At(t, 1080)) StartChat(9002);
  if (At(t, 1130)) FaceLeft(HEROINE_SLOT);
  if (At(t, 1200)) {
    SceneClose();
    RemoveTodo(1);
    AddTodo(2);
  }
}

// The two who lie in wait show themselves; the scene hands the room over to
// the ambush.
void BeforeTheAmbush(int t) {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  if (At(t, 45)) FaceLeft(HEROINE_SLOT);
  if (At(t, 175)) StartChat(13000);
  if (At(t, 195)) {
    EmoteCompanion(0);
    cameraLockX = TruncToInt(heroine.x + 640);
  }
  if (At(t, 225)) FaceRight(HEROINE_SLOT);
  if (At(t, 243)) {
    struct Ambusher {
      double sx;
      int mode;
      double timeScale;
      int variant;  // -1: the spawn's own
    };
    static constexpr Ambusher kAmbushers[] = {{1408, 1, -0.55, 1}, {1344, 2, -0.7, -1}};
    for (const Ambusher& a : kAmbushers) {
      const WorldPoint at = OnScreen(a.sx, 512);
      const int slot = Spawn(1126, at.x, at.y);
      if (slot <= 3) continue;
      EntityRecord& e = entityTable[slot];
      e.mode = a.mode;
      e.timeScale = a.timeScale;
      e.active = 1;
      if (a.variant >= 0) e.id = a.variant;
    }
  }
  if (At(t, 325)) {
    SpawnRoomEntities(30, 2, true);
    high = 1;
    EndEvent();
    bossBattle = 0;
  }
}

void AfterTheAmbush(int t) {
  if (At(t, 105)) {
    EmoteCompanion(4);
    Emote(4, HEROINE_SLOT);
  }
  if (At(t, 175)) FaceRight(HEROINE_SLOT);
  if (At(t, 225)) StartChat(14000);
  if (At(t, 227)) EndEvent();
}

// Out of the black after the shooting stage a visitor stands in front of
// her, has a word, leaps back and is held in the column of light until the
// scene takes it away.
void VisitorAfterTheShootingStage(int s) {
  const int actor = FindPartner(1031);
  if (s < 3) bfade = 255;
  if (At(s, 60)) {
    for (int mode : {0, 1, 2, 3, 4}) DismissEnemies(mode);
    Spawn(1031, InFrontOfHeroine(166), 528 - camY);
    // The lookup of this step found nobody yet: the newcomer faces the
    // heroine by its spawn alone.
    FacePlayer(actor);
  }
  // The timeline holds here until the veil has cleared.
  if (s > 100 && bfade > 0) {
    eventTime = 101;
    bfade -= 2;
    if (bfade < 0) bfade = 0;
  }
  if (At(s, 119)) StartChat(21001);
  if (At(s, 130)) Jump(actor, 20);
  if (Between(s, 130, 160)) BackStep(actor, 0.6);
  if (At(s, 160)) {
    if (EntityRecord* e = EntityPtr(actor)) e->atkF = 101;
    BeamOut(actor);
  }
  if (s > 160) {
    if (EntityRecord* e = EntityPtr(actor)) e->ySpeed = 0;
  }
  // The beam is held just before its midpoint: the visitor stays in the light.
  if (EntityRecord* e = EntityPtr(actor)) {
    if (e->teleportTimer > 117) e->teleportTimer = 117;
  }
  if (s >= 354) {
    roomChangeEnabled = 1;
    cameraLockY = 0;
    PlayRoomMusic();
    EndEvent();
    Remove(actor);
  }
}

// The view climbs to the sky, the two leap up and the stage clock starts;
// the camera stays as the scene left it for the stage.
void ShootingStageOpening(int t) {
  const int actor = FindPartner(1011);
  if (At(t, 50)) eventTime = 120;
  if (t > 119 && t <= 186) camY += 4;
  if (At(t, 140)) Jump(actor, 23);
  if (t > 50 && EntityView(actor).air > 1) PushBack(actor, 1.6);
  if (At(t, 152)) Jump(HEROINE_SLOT, 26);
  if (t > 152) FaceAcrossTheCentre(actor);
  if (At(t, 200)) {
    stgTime = 1;
    whiteF = 400;  // beyond what the flash can show: it stays full a while
  }
  if (At(t, 204)) EndEventKeepCamera();
}
