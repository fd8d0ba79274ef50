// The return from a town trip: the fallen boss's departure at the glowing
// gate and the cut to the town (118), the town members gathering at the
// gate while the light builds to a white burst (119) and the heroine at home
// again with her trip's closing word and new to-dos (120).
//
// The trip taken (SaveRecord.chainedEvent, written when the offer was
// accepted) picks the conversations and the party. None of the three ids has
// a done flag. Actors are looked up by type on every step: one that is not
// there is acted on by nothing.
#include <algorithm>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "events/town_gate.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// The fields a scene gives an actor it spawned, written only when the spawn
// found a slot above the player side's.
EntityRecord* Spawned(int slot) { return slot > 3 ? EntityPtr(slot) : nullptr; }

// The guide (type 1011) and the hidden props (1017) stay in the scene; the
// rest of slots 4..96 is the fallen boss's company in 118 and the party in 119.
bool StaysAtTheGate(int type) { return type == 1011 || type == PROP_TYPE; }

void ClearAllButGuideAndProps() {
  for (int slot = 4; slot <= 96; ++slot) {
    const int type = EntityView(slot).typeCode;
    if (type != 0 && !StaysAtTheGate(type)) Remove(slot);
  }
}

// One spark at the gate (type 21, visual 85, life 1, layer 4).
void SpawnGateSpark(int owner, double size, double angle, int pattern) {
  SpawnEffect(1, owner, 0, targetPoint.x, targetPoint.y, size, 0, angle, 1, 21, 85, 4, 0, pattern, 0, 0, 0);
}

// ---- the party ----

// Where the party stands at the gate, from the view centre c0, and which
// roster entry stands there for each trip (-1: a placeholder).
constexpr double kPartyOffsets[4] = {768, -1024, -1152, 896};
struct PartyRow {
  int trip;  // SaveRecord.chainedEvent; 0: any other trip
  int rosterEntry[4];
};
constexpr PartyRow kParty[] = {
    {347, {2, 4, 5, 6}},
    {312, {0, 2, 3, -1}},
    {0, {0, 1, -1, -1}},
};

const PartyRow& PartyOfTrip(int trip) {
  for (const PartyRow& row : kParty) {
    if (row.trip == trip) return row;
  }
  return kParty[2];
}

// The entity type of a roster entry (a 1-based member number), or 0 when
// the entry names no member: empty (0), beyond the cast, or a member
// without a type. Such an entry gets a placeholder.
int MemberType(int member) {
  if (member < 1 || member > BOSS_ROSTER_SIZE) return 0;
  const int type = bossTypes[member - 1];
  return type > 0 ? type : 0;
}

// The party of the trip on screen y 480: its members, and in the places a
// member is missing a hidden prop spawned with member 1's type.
void SpawnParty() {
  const double c0 = 640 - camX;
  const double y = OnScreen(0, 480).y;
  const PartyRow& row = PartyOfTrip(saveRecord.chainedEvent);
  for (int k = 0; k < 4; ++k) {
    const int entry = row.rosterEntry[k];
    const int type = entry >= 0 ? MemberType(saveRecord.roster[entry]) : 0;
    const int slot = Spawn(type > 0 ? type : bossTypes[0], c0 + kPartyOffsets[k], y);
    if (type > 0) continue;
    if (EntityRecord* placeholder = Spawned(slot)) {
      placeholder->typeCode = PROP_TYPE;
      placeholder->burstDone = 1;
      placeholder->solid = 0;
    }
  }
}

// The action a member takes once it stands near the gate.
int GatheredAction(int type) {
  if (type == 1023 || type == 1024) return 201;
  if (type == 1016 || type == 1018) return 801;
  if (type == 1009 || type == 1015) return 501;
  return 101;
}

// Each member walks in toward the view centre, the higher slots later and
// each at its own pace, until it stands within its radius; then it acts.
void GatherParty(int t) {
  const double c0 = 640 - camX;
  for (int i = 4; i <= 96; ++i) {
    EntityRecord& e = entityTable[i];
    if (e.typeCode == 0 || StaysAtTheGate(e.typeCode)) continue;
    e.active = 1;
    const double r = e.x > c0 ? 192 : 0;
    const double radius = r + (i % 2 == 1 ? 320 : 192);
    if (t - 30 * i > 350 && std::fabs(e.x - c0) > radius) {
      Walk(i, 1 - 0.05 * ((7 * i) % 4));
      if (frame % 25 == 0) Emote(0, i);
    } else if (t - 30 * i > 352 && e.status == 0 && (i % 10) + 1 < e.aFrame) {
      e.atkF = GatheredAction(e.typeCode);
      if (e.typeCode == 1009 || e.typeCode == 1015) {
        FacePlayer(i);
        TurnAround(i);
      }
    }
  }
}

// The three gate sparks of a step (type 21, visual 85, pattern 370023);
// each size is drawn after its angle where the angle is drawn.
void SpawnGatheringSparks(int t) {
  const auto size = [] { return RandomInt(0, 190) * 0.06 + 2; };
  int angle = t + sFrame;
  if (Every(t, 40)) angle += RandomInt(0, 10);
  const double firstSize = size();
  SpawnGateSpark(0, firstSize, angle, 370023);
  if (Every(t, 40)) {
    const int secondAngle = RandomInt(0, 359);
    const double secondSize = size();
    SpawnGateSpark(0, secondSize, secondAngle, 370023);
  }
  const int thirdAngle = RandomInt(0, 359);
  const double thirdSize = size();
  SpawnGateSpark(0, thirdSize, thirdAngle, 370023);
}

// Three motes drifting about the gate (type 21, visual 118, pattern 370020).
void SpawnGateMotes() {
  for (int k = 0; k < 3; ++k) {
    const int angle = RandomInt(0, 359);
    const double size = RandomInt(0, 19) * 0.1 + 0.7;
    SpawnEffect(1, 0, 0, targetPoint.x, targetPoint.y, size, 0, angle, 255, 21, 118, 4, 0, 370020, 0, 0, 0);
  }
}

// ---- home ----

// The word that closes each trip at home (0: none).
int HomecomingTalk(int trip) {
  if (trip == 348) return 43010;
  if (trip == 312) return 43020;
  if (trip == 347) return 43030;
  return 0;
}

// The to-dos the trip leaves: the two tasks of the trip of 347 still open,
// or the search that none of the other trips has led to yet.
void AddTripTodos() {
  if (GetEventFlag(347) > 0) {
    if (GetEventFlag(268) <= 0) AddTodo(13);
    if (GetEventFlag(278) <= 0) AddTodo(15);
  } else if (GetEventFlag(312) <= 0 && GetEventFlag(324) <= 0) {
    AddTodo(27);
  }
}

}  // namespace

// b: the fallen boss of type 1035, or of type 1014 when no 1035 is left.
void BossDepartsAtTheGate(int t) {
  int b = FindPartner(1035);
  if (b < 0) b = FindPartner(1014);
  EntityRecord& heroine = Heroine();

  if (t < 300) {
    roomChangeEnabled = 1;
    cameraLockX = 0;
    if (b >= 0) eventCameraX = TruncToInt((heroine.x + EntityView(b).x) * 0.5);
  }
  if (Between(t, 190, 800) && Every(t, 20)) {
    int angle = t + sFrame;
    if (Every(t, 50)) angle += RandomInt(0, 30);
    const double size = RandomInt(0, 190) * 0.06 + 4;
    // Without a boss the sparks belong to no one (the "none" slot).
    SpawnGateSpark(b >= 0 ? b : NO_ENTITY, size, angle, 370029);
    if (Every(t, 80) && Between(t, 320, 420)) PlaySoundAtEntity(b, 234, 0.6);
  }
  if (At(t, 200)) {
    PlaySoundAtEntity(b, 14, 0.5);
    PlaySoundAtEntity(b, 234, 0.5);
  }
  if (At(t, 250)) {
    eventTime += 50;
    Emote(0, HEROINE_SLOT);
  }
  if (t > 316 && t <= 337) BackStep(HEROINE_SLOT, 0.5);
  if (At(t, 450)) PlaySoundAtEntity(b, 234, 0.6);
  if (Between(t, 576, 600)) BackStep(HEROINE_SLOT, 0.52);
  if (At(t, 600)) {
    if (saveRecord.chainedEvent == 348) StartChat(41000);
    if (saveRecord.chainedEvent == 312) StartChat(41100);
    eventTime += 100;
  }
  if (t > 731 && t <= 850) heroine.staggerTimer = 5;
  if (t > 854 && t <= 950) {
    MusicFade(frame % 2 + 1);
    Remove(b);
    BlackUp(4);
  }
  if (t > 1150) roomChangeEnabled = 1;
  if (At(t, 1168)) CutToTownSquare();
  if (At(t, 1200)) {
    ClearAllButGuideAndProps();
    Spawn(1011, heroine.x + 384, heroine.y);
  }
  if (t > 1201) {
    HideHeroine();
    FaceRight(HEROINE_SLOT);
    ClearAllButGuideAndProps();
    bfade -= 6;  // no floor: the chain waits for the veil to pass below 0
    if (bfade < 0) {
      bfade = 0;
      ChainTo(119, 1);
    }
  }
}

// h: the guide (type 1011). From 491 to 1187 the scene runs four times as
// fast (t += 3 on each step), so only every fourth t is seen there.
void PartyGathersAtTheGate(int t) {
  const int h = FindPartner(1011);

  if (t < 160) {
    high = 0;
    eventTime = 160;
    foregroundHidden = 0;
    foregroundAlpha = 255;
  }
  if (At(t, 270)) {
    fhueTint.alpha = 0;
    AimTint(fhueTint, 0, 0, 55, 155, 11, 1);
    fhueTintUnderEntities = 1;
  }
  if (At(t, 290)) Emote(0, h);
  if (t > 304 && t <= 350) Walk(h, 0.55);
  if (At(t, 355)) {
    if (EntityRecord* e = EntityPtr(h)) e->atkF = 101;
  }
  if (At(t, 340)) PlaySoundEffect(40, 0.115);
  if (At(t, 440)) PlaySoundEffect(40, 0.35);
  if (Between(t, 390, 800) && Every(t, 20)) SpawnGatheringSparks(t);
  if (At(t, 250)) SpawnParty();
  if (t > 250) GatherParty(t);
  if (Between(t, 490, 1190)) {
    eventTime += 3;
    SpawnGateMotes();
  }
  SpawnGateGlow(t, 4);
  if (t > 1119 && t <= 1390 && Every(t, 42)) PlaySoundEffect(43, 1.13);
  if (At(t, 1420)) PlaySoundEffect(56, 0.7);
  if (t > 1578) {
    fhueTint.alpha = 0;
    fhueTint.targetAlpha = 0;
    whiteF = std::min(whiteF + 45, 355);
  }
  if (At(t, 1635)) SpawnLightBurst(4);
  if (At(t, 1647)) whiteF = 255;
  if (t < 1648) {
    HideHeroine();
  } else {
    if (EntityRecord* e = EntityPtr(h)) e->atkF = 501;
    ShowHeroine();
    WhiteDown(68);
  }
  if (t > 1899) BlackUp(5);
  if (t > 1999) ChainTo(120, 1);
}

// The heroine is set down in the town once the town's arrival has been
// passed through area 0; the guide waits beside her.
void HomeFromTheTrip(int t) {
  EntityRecord& heroine = Heroine();

  if (At(t, 5)) {
    MoveToAreaMarker(0, 0);
    heroine.x += 32;
  }
  if (At(t, 10)) {
    ClearAllEffects();
    MoveToAreaMarker(5, 7);
    heroine.x -= 128;
  }
  if (At(t, 100)) {
    for (int slot = 4; slot <= 96; ++slot) {
      if (EntityView(slot).typeCode == 1011) Remove(slot);
    }
    if (EntityRecord* e = Spawned(Spawn(1011, heroine.x + 128, heroine.y + 70.4))) {
      e->layer = 9;
      e->boss = 0;
      e->friendly = 2;
    }
  }
  if (t > 105) BlackDown(2);
  if (At(t, 250)) {
    if (const int talk = HomecomingTalk(saveRecord.chainedEvent)) StartChat(talk);
  }
  if (At(t, 289)) {
    AddTripTodos();
    bgmFadeOut = 0;
    currentBgm = -1;  // the room's track starts anew
    EndEvent();
    PlayRoomMusic();
  }
}
