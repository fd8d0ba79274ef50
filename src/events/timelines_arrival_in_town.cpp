// The arrival in town: the heroine's first meeting with the three on the road
// (types 1011, 1038 and 1036, event 261), the passage through the glowing
// gate into the town (139, between the two halves of 261) and the welcome in
// town (261 again, from 2201).
#include <cmath>
#include <cstdlib>

#include "core/diagnostics.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "events/town_gate.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// The fields a scene gives an actor it spawned, written only when the spawn
// found a slot above the player side's.
EntityRecord* Spawned(int slot) { return slot > 3 ? EntityPtr(slot) : nullptr; }

// The three walk up from far ahead of her: 1504 pixels in front of her by
// her facing, recomputed on every step.
int EntranceOffset() { return Heroine().facing == 1 ? 1504 : -1504; }

// Entrance of the three at step 5. Each offset is narrowed toward the left
// and cut toward zero, so the two facings do not mirror each other.
void EnterTheThree() {
  const double y = OnScreen(0, 512).y;
  int d = EntranceOffset();
  if (EntityRecord* h = Spawned(Spawn(1011, Heroine().x + d + 64, y))) {
    h->facing = 0;
    h->solid = 0;
    h->friendly = 1;
    h->atkF = 1101;
  }
  d = TruncToInt(d - 28.444444444444443);
  if (EntityRecord* m = Spawned(Spawn(1038, Heroine().x + d, y, 66))) {
    m->solid = 0;
    m->friendly = 1;
  }
  d = TruncToInt(d - 73.5632183908046);
  if (EntityRecord* g = Spawned(Spawn(1036, Heroine().x + d, y))) {
    g->solid = 0;
    g->friendly = 1;
    g->id = 1;  // variant 1
  }
}

// The townsfolk standing where the three meet her are sent away.
void ClearTownsfolkNear(int h) {
  if (h < 0) return;
  const double x = EntityView(h).x;
  for (int slot = 4; slot <= 96; ++slot) {
    EntityRecord& e = entityTable[slot];
    if (e.typeCode == 1028 && std::fabs(e.x - x) < 640) Remove(slot);
  }
}

// The white flash: above 255 for one step at most, then held at 255 with
// the picture shown at once.
void HoldFlashWithPicture() {
  if (whiteF <= 255) return;
  whiteF = 255;
  eventCgAlpha = 255;
  eventCgShown = 1;
}

// The town's warm light over the passage, set again on every step because
// the room resets of the passage clear the tints.
void HoldPassageTint() {
  hueTint.alpha = 255;
  hueTint.targetAlpha = 255;
  hueTint.targetR = 202;
  hueTint.targetG = 202;
  hueTint.targetB = 160;
  hueTint.blendMode = 3;
  hueTint.steps = 35;
}

// The companion is kept out of the passage; without her (none found) there
// is nothing to pin.
void PinCompanion() {
  if (EffectRecord* companion = EffectPtr(FindEffectOfType(EFFECT_COMPANION))) {
    companion->x = 0;
    companion->y = 0;
  }
}

// The meeting on the road, up to the chain into the passage. Its open ranges
// (t > 161, t > 465, t > 820, h airborne) run on into the welcome.
void MeetingOnTheRoad(int t, int h, int m, int g) {
  const EntityRecord& heroine = Heroine();

  if (At(t, 2)) {
    LoadEventCg(6);
    if (saveRecord.playTime < 36000) UnlockAchievement(101);
  }
  if (t < 4) Remove(h);
  if (t < 40) Walk(HEROINE_SLOT, 0.9);
  if (At(t, 45)) Emote(0, HEROINE_SLOT);
  if (At(t, 5)) {
    noContactDamage = 1;
    EnterTheThree();
  }
  if (At(t, 6)) ClearTownsfolkNear(h);
  if (At(t, 141)) StartChat(30);
  if (At(t, 161)) eventCameraX = TruncToInt(heroine.x + 0.8 * EntranceOffset());
  if (t > 161) DismissEnemies(2);
  if (Between(t, 161, 670)) FaceActor(m, h);
  if (At(t, 250)) StartChat(31);
  if (At(t, 300)) Emote(0, m);
  if (At(t, 350)) StartChat(32);
  if (Between(t, 370, 450)) {
    BackStep(m, 0.4);
    FaceActor(g, m);
  }
  if (At(t, 420)) Emote(5, g, -90, 50);
  if (t > 465) {
    FaceLeft(m);
    Walk(m, 1);
  }
  if (Between(t, 490, 520)) Walk(g, 1);
  if (At(t, 530)) {
    FaceLeft(g);
    Emote(4, g);
  }
  if (At(t, 570)) StartChat(33);
  if (At(t, 640)) FaceRight(g);
  if (At(t, 820)) FaceLeft(g);
  if (t > 820 && g >= 0 && EntityView(g).facing == 0) Walk(g, 1);
  if (At(t, 720)) {
    Jump(h, 7);
    if (EntityRecord* e = EntityPtr(h)) e->atkF = 0;
  }
  if (h >= 0 && EntityView(h).air > 1) Walk(h, 0.5);
  if (At(t, 790)) StartChat(35);
  if (At(t, 990)) Emote(1, h);
  if (At(t, 1060)) StartChat(36);
  if (Between(t, 1130, 1276)) {
    Walk(HEROINE_SLOT, 0.825);
    eventCameraX += 2;
  }
  if (At(t, 1326)) {
    FaceRight(h);
    Emote(0, h);
  }
  if (At(t, 1470)) StartChat(37);
  if (Between(t, 1510, 1610)) {
    HoldFlashWithPicture();
    Walk(h, 0.825);
    if (At(t, 1540)) Jump(h, 10);
    if (t > 1545) whiteF += 25;  // the next step's test holds it
  }
  if (Between(t, 1690, 1750)) WhiteDown(15);
  if (At(t, 1740)) StartChat(38);
  if (Between(t, 1790, 1890)) {
    MusicFade(1);
    BlackUp(15);
  }
  if (At(t, 2090)) {
    eventCameraX = -1;
    ChainTo(139, 0);
  }
}

// The welcome in town, after the passage (from 2201).
void WelcomeInTown(int t, int h) {
  EntityRecord& heroine = Heroine();
  if (At(t, 2291)) {
    heroine.x = 14700;
    heroine.y -= 1504;
    FaceRight(HEROINE_SLOT);
    ShowHeroine();
    StartChat(39);
  }
  if (At(t, 2300)) {
    Remove(h);
    if (EntityRecord* e = Spawned(Spawn(1011, heroine.x + 118.4, heroine.y))) {
      e->facing = 0;
      e->solid = 0;
      e->friendly = 1;
    }
  }
  if (Between(t, 2440, 2990)) BlackDown(5);
  if (At(t, 2580)) StartChat(40);
  if (At(t, 2640)) eventTime = 2740;
  if (Between(t, 2750, 2810)) {
    FaceRight(h);
    Walk(h, 0.6);
  }
  if (At(t, 2870)) Remove(h);
  if (At(t, 2945)) {
    EndEvent();  // first: the help card opens only with no event running
    PlayRoomMusic();
    OpenHelpPopup(12);
    RemoveTodo(2);
    RemoveTodo(1);
    AddTodo(4);
    AddTodo(10);
    eventCameraX = 0;
  }
}

}  // namespace

// h, m and g are looked up again on every step, in both halves.
void ArrivalMeeting(int t) {
  const int h = FindPartner(1011);
  MeetingOnTheRoad(t, h, FindPartner(1038), FindPartner(1036));
  WelcomeInTown(t, h);
}

// c is the gate glow's clock; the scene draws on layer 7.
void PassageThroughTheGate(int t) {
  const int h = FindPartner(1011);
  const int k = FindPartner(1043);
  const int c = t + 1010;
  EntityRecord& heroine = Heroine();

  if (t > 4) {
    PinCompanion();
    HoldPassageTint();
  }
  if (At(t, 5)) {
    eventCgShown = 0;
    eventCgAlpha = 0;
    MoveToAreaMarker(0, 0);
  }
  if (At(t, 10)) {
    ClearAllEffects();
    MoveToAreaMarker(5, 7);
    heroine.x = 19426;
    FaceRight(HEROINE_SLOT);
    HideHeroine();
  }
  if (At(t, 100)) {
    ClearAllButProps();
    if (EntityRecord* e = Spawned(Spawn(1011, heroine.x - 448, heroine.y + 70.4))) {
      e->layer = 9;
      e->friendly = 2;
    }
  }
  if (At(t, 101)) {
    if (EntityRecord* e = EntityPtr(h)) e->x -= 320;
  }
  if (At(t, 104)) Spawn(1043, heroine.x, heroine.y);
  if (t > 105) {
    if (EntityRecord* e = EntityPtr(k)) e->xSpeed = 0;
    BlackDown(2);
  }
  SpawnGateGlow(c, 7);
  if (At(c, 1590)) {
    if (EntityRecord* e = EntityPtr(k)) e->burstDone = 1;
    SpawnLightBurst(7);
    whiteF = 260;
  }
  if (whiteF > 0) whiteF -= 38;  // no floor: the drawer clears what falls below 0
  if (c > 1639) {
    bfade += 5;  // unclamped: only a veil past 255 hands back to the welcome
    if (bfade > 255) ChainTo(261, 2200);
  }
  if (t >= 286 && h >= 0 &&
      std::abs(TruncToInt(EntityView(h).x) - TruncToInt(heroine.x)) > 403.2) {
    Walk(h, 0.9);
  }
  if (At(t, 330)) Emote(0, h);
}
