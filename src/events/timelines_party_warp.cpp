// The party warp: the heroine and up to five town members gather at the
// spot, a long burst of light rises there, a white flash takes her and she
// arrives in area 8 (events 348, 312, 347 and 349 share it). After it, 347
// and 349 end with a few words; 312 frees the companion from the grip of a
// type-1127 enemy and fights it; 348 plays the crowd and the prop scene.
#include "core/call_trace.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "events/town_gate.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {


// The fields a scene gives an actor it spawned, written only when the spawn
// found a slot above the player side's.
EntityRecord* Spawned(int slot) { return slot > 3 ? EntityPtr(slot) : nullptr; }

bool Airborne() { return Heroine().air > 1; }

// ---- the party ----

// Members A to E. A is always roster value 1; a hidden entry is roster
// value 1 too, spawned and at once turned into a hidden prop.
constexpr int kMembers = 5;
constexpr int kHidden = -1;

struct PartyRow {
  int event;
  int roster[kMembers - 1];  // the roster index of B..E, or kHidden
  int last;                  // p: the last visible member
  int gatherChat;            // the conversation at 230
  int marker;                // the arrival marker in area 8
  int lines[3];              // the member speaking at 615, 616, 617 (0: nobody)
};

const PartyRow kParty[] = {
    {348, {0, 1, kHidden, kHidden}, 2, 40500, 7, {1, 2, 0}},
    {312, {1, 2, 3, kHidden}, 3, 40501, 5, {2, 3, 0}},
    {347, {3, 4, 5, 6}, 4, 40502, 6, {2, 3, 4}},
    {349, {6, 7, 8, 9}, 4, 40503, 8, {2, 3, 4}},
};

const PartyRow& PartyOf(int e) {
  for (const PartyRow& row : kParty) {
    if (row.event == e) return row;
  }
  return kParty[0];
}

// The type of a roster value: bossTypes[k - 1]. An empty entry (0), a value
// a damaged save puts outside the list, or an empty place of the list names
// nobody: 0, and that member is left out of the whole scene.
int TypeOfRosterValue(int k) {
  if (k < 1 || k > BOSS_ROSTER_SIZE) return 0;
  return bossTypes[k - 1] > 0 ? bossTypes[k - 1] : 0;
}

int MemberType(const PartyRow& row, int m) {
  if (m == 0 || row.roster[m - 1] == kHidden) return TypeOfRosterValue(1);
  return TypeOfRosterValue(saveRecord.roster[row.roster[m - 1]]);
}

bool IsHiddenMember(const PartyRow& row, int m) { return (m == 3 && row.last <= 2) || (m == 4 && row.last <= 3); }

// The member's slot, found by its type on every step; -1 when it is not
// there (or names nobody).
int MemberSlot(const PartyRow& row, int m) {
  const int type = MemberType(row, m);
  return type > 0 ? FindPartner(type) : -1;
}

constexpr double kMemberOffsets[kMembers] = {256, 384, -128, -256, 512};

void SpawnParty(const PartyRow& row) {
  const EntityRecord& heroine = Heroine();
  for (int m = 0; m < kMembers; ++m) {
    const int type = MemberType(row, m);
    if (type == 0) continue;
    const int slot = Spawn(type, heroine.x + kMemberOffsets[m], heroine.y);
    if (!IsHiddenMember(row, m)) continue;
    if (EntityRecord* e = EntityPtr(slot)) {
      e->typeCode = PROP_TYPE;
      e->burstDone = 1;
      e->solid = 0;
    }
  }
}

// The pose each member takes as the burst begins.
void StrikeBurstPoses(const PartyRow& row) {
  for (int m = 0; m <= row.last; ++m) {
    const int slot = MemberSlot(row, m);
    EntityRecord* e = EntityPtr(slot);
    if (e == nullptr) continue;
    e->atkF = 101;
    switch (e->typeCode) {
      case 1023:
      case 1024: e->atkF = 201; break;
      case 1016:
      case 1018: e->atkF = 801; break;
      case 1009:
      case 1015:
        e->atkF = 501;
        FacePlayer(slot);
        TurnAround(slot);
        break;
      default: break;
    }
  }
}

void RunPartyMarks(const PartyRow& row, int t) {
  if (At(t, 103)) {
    for (int m = 0; m <= row.last; ++m) {
      EntityRecord* e = EntityPtr(MemberSlot(row, m));
      if (e != nullptr && e->typeCode == 1036) e->id = 1;
    }
  }
  if (In(t, 300, 330)) {
    for (int m = 0; m <= row.last; ++m) BackStep(MemberSlot(row, m), 0.5);
  }
  if (In(t, 615, 617)) {
    const int m = row.lines[t - 615];
    const int slot = m > 0 ? MemberSlot(row, m) : -1;
    if (slot > 1) StartChat(60000 + EntityView(slot).typeCode);
  }
  if (At(t, 720)) {
    if (EntityRecord* a = EntityPtr(MemberSlot(row, 0))) a->atkF = 101;
  }
  if (At(t, 930)) {
    const int angle = RandomInt(0, 359);
    if (EntityRecord* a = EntityPtr(MemberSlot(row, 0))) a->aiValues[1] = angle;
    StrikeBurstPoses(row);
  }
}

// ---- the burst ----

double D(int v) { return static_cast<double>(v); }

// One light of the burst: type 21, harmless, on layer 4, at targetPoint
// unless moved. Reported to the call trace by type and pattern.
EffectArgs BurstLight(int visual, int pattern) {
  EffectArgs args;
  args.owner = 0;
  args.x = targetPoint.x;
  args.y = targetPoint.y;
  args.type = 21;
  args.visual = visual;
  args.layer = 4;
  args.pattern = pattern;
  return args;
}

int SpawnLight(const EffectArgs& args) {
  return TraceResult("SpawnLight", {D(args.type), D(args.pattern)}, Spawn(args));
}

void SpawnBurst(int t, double angle) {
  if (In(t, 841, 989)) {
    for (int i = 0; i < 3; ++i) {
      EffectArgs a = BurstLight(118, 370020);
      const int size = RandomInt(0, 19);
      const int heading = RandomInt(0, 359);
      a.size = 0.7 + 0.1 * size;
      a.angle = heading;
      SpawnLight(a);
    }
  }
  if (In(t, 891, 989)) {
    EffectArgs a = BurstLight(118, 370021);
    const int dx = RandomInt(-25, 25);
    const int dy = RandomInt(-25, 25);
    const int size = RandomInt(0, 53);
    const int speed = RandomInt(0, 53);
    a.x += dx;
    a.y += dy;
    a.size = 2.7 + 0.1 * size;
    a.speed = 2.7 + 0.1 * speed;
    a.life = 1;
    SpawnLight(a);
  }
  if (In(t, 871, 1489)) {
    for (const double spread : {0.005, 0.055}) {
      EffectArgs a = BurstLight(118, 370022);
      const int size = RandomInt(0, 530);
      const int speed = RandomInt(0, 63);
      const int heading = RandomInt(0, 359);
      a.size = (0.5 + 0.0005 * size) * 1.25;
      a.speed = 0.8 + spread * speed;
      a.angle = heading;
      SpawnLight(a);
    }
  }
  if (Every(t, 25, 891, 1489)) {
    EffectArgs a = BurstLight(85, 370023);
    const int size = RandomInt(0, 190);
    int heading = TruncToInt(t + angle);
    if (Every(t, 50)) heading += RandomInt(0, 30);
    a.size = 4 + 0.06 * size;
    a.angle = heading;
    a.life = 1;
    SpawnLight(a);
  }
  if (IsGlowMark(t)) {
    EffectArgs a = BurstLight(62, 0);
    a.strength = 0;
    a.type = 44;
    a.size = 1.1;
    a.life = 1;
    a.paramD = 58;
    a.paramE = 2;
    SpawnLight(a);
  }
}

// The sparks that fill the view as the flash peaks, each from six draws.
void SpawnFlashSparks() {
  for (int i = 0; i < 350; ++i) {
    EffectArgs a = BurstLight(118, 370024);
    const int sx = RandomInt(0, 1280);
    const int sy = RandomInt(0, 576);
    const int size = RandomInt(0, 530);
    const int speed = RandomInt(0, 93);
    const int heading = RandomInt(0, 359);
    const int life = RandomInt(200, 255);
    const WorldPoint at = OnScreen(sx, sy);
    a.x = at.x;
    a.y = at.y;
    a.size = (0.5 + 0.0005 * size) * 3.25;
    a.speed = 1.8 + 0.005 * speed;
    a.angle = heading;
    a.life = life;
    SpawnLight(a);
  }
}

// ---- the companion held by 1127 (event 312) ----

void HoldCompanion(int k) {
  EffectRecord* companion = EffectPtr(FindEffectOfType(EFFECT_COMPANION));
  if (companion != nullptr) companion->x = 0;
  EntityRecord* holder = EntityPtr(k);
  if (holder == nullptr) return;  // not spawned yet: she stays at x 0
  holder->layer = 12;
  int phase = TruncToInt(holder->aFrame * 0.115) % 4 + 40;
  if (phase == 43) phase = 41;
  drawCell = phase;
  if (companion == nullptr) return;
  companion->x = holder->x + 50;
  companion->y = holder->y - 26;
  companion->fvals[8] = companion->fvals[6] = 450.0;
  if (phase == 40) companion->y += 4;
  if (phase == 42) companion->y -= 4;
}

// A burst at a random point of the square around the actor.
void BurstOn(int slot) {
  const EntityRecord* actor = EntityPtr(slot);
  if (actor == nullptr) return;
  const int s = TruncToInt(actor->spriteSize * 4 / 7);
  const double x = actor->x - s / 2 + RandomInt(0, s);
  const double y = actor->y - s / 2 + RandomInt(0, s);
  const int heading = RandomInt(0, 359);
  SpawnEffect(1.0, 0, 0, x, y, 0, 0, heading, 255, 38, 55, 4, 0, 0, 0, 0, 0);
}

void Knock(int slot, double xKnock) {
  if (EntityRecord* e = EntityPtr(slot)) {
    e->xKnock = xKnock;
    e->staggerTimer = 27;
  }
}

void RescueCompanion(int guard, int k) {
  // The held one is found before the new companion is spawned: after the
  // area load there are free slots below it, and the new one could be met
  // first, leaving the held one frozen for good.
  const int held = FindEffectOfType(EFFECT_COMPANION);
  BurstOn(guard);
  BurstOn(k);
  if (const EntityRecord* holder = EntityPtr(k)) {
    SpawnEffect(1.0, 0, 0, holder->x - 26, holder->y - 32, 1.0, 0, 0, 255, EFFECT_COMPANION, 11, 4, 5, 0, 0, 0, 0);
  }
  companionBackLayer = 1;
  PlaySoundEffect(25, 1.55);
  saveRecord.items[8] = 1;
  if (EffectRecord* companion = EffectPtr(held)) {
    companion->fvals[8] = companion->fvals[6] = 0;
    companion->layer = 4;
  }
  Heroine().ySpeed = -22.0;
  Knock(guard, 24.0);
  Knock(k, -24.0);
  if (EntityRecord* holder = EntityPtr(k)) {
    holder->atkF = 0;
    holder->layer = 0;
  }
}

// Placed as a boss that waits for the fight.
EntityRecord* PlaceWaitingBoss(int type, double x) {
  EntityRecord* e = Spawned(Spawn(type, x, OnScreen(0, 512).y));
  if (e != nullptr) {
    e->boss = 1;
    e->defeat = 0;
    e->active = 0;
  }
  return e;
}

// ---- the crowd and the prop (event 348) ----

constexpr int kCrowdType = 1154;

struct CrowdPlace {
  double dx;
  int variant;
};
constexpr CrowdPlace kCrowd[] = {{192, 2}, {204.8, 3}, {352, 0}, {384, 1}, {-224, 10}, {-288, 11}, {-416, 12}};

// The members of the crowd that react to her: all but variants 2 and 3.
template <typename Act>
void ForReactingCrowd(Act act) {
  for (int slot = 4; slot <= 96; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode == kCrowdType && e.id != 2 && e.id != 3) act(slot);
  }
}

void CrowdScene(int t) {
  EntityRecord& heroine = Heroine();
  if (At(t, 2330)) {
    FaceRight(HEROINE_SLOT);
    heroine.x += 32;
    for (const CrowdPlace& place : kCrowd) {
      if (EntityRecord* e = Spawned(Spawn(kCrowdType, heroine.x + place.dx, heroine.y))) e->id = place.variant;
    }
  }
  if (At(t, 2580)) {
    Emote(0, HEROINE_SLOT);
    Jump(HEROINE_SLOT, 5);
    heroine.atkF = 0;
    eventCameraX = TruncToInt(heroine.x);
  }
  if (At(t, 2680) || At(t, 2710) || At(t, 2740)) Turn(HEROINE_SLOT);
  if (At(t, 2780)) Emote(4, HEROINE_SLOT);
  if (At(t, 2830)) {
    PlayMusic(27);
    StartChat(36001);
  }
  if (t > 2869) {
    FaceRight(HEROINE_SLOT);
    Walk(HEROINE_SLOT, 1.3);
  }
  if (At(t, 2890)) ForReactingCrowd([](int slot) { Emote(0, slot); });
  if (In(t, 2890, 2970)) {
    for (int slot = 4; slot <= 96; ++slot) {
      if (entityTable[slot].typeCode != 1028) continue;
      const int turn = RandomInt(0, 5);
      if (turn == 4) entityTable[slot].facing = 1;
    }
  }
  if (In(t, 2775, 3109)) {
    ForReactingCrowd(FacePlayer);
    if (t > 3030) BlackUp(4);
  }
}

void PropScene(int t) {
  EntityRecord& heroine = Heroine();
  const int v = FindPartner(1124);
  EntityRecord* prop = EntityPtr(v);
  if (At(t, 3110)) {
    eventCameraX = -1;
    startPointIndex = 4;
    PlacePlayerAtWarpMarker();
    HideHeroine();
  }
  if (At(t, 3172)) {
    if (EntityRecord* e = Spawned(Spawn(1124, heroine.x, heroine.y - 12))) {
      e->layer = 10;
      e->burstDone = 1;
      e->gravity = 0;
      e->ySpeed = 0;
      e->id = 10;
    }
  }
  if (t >= 3174) BlackDown(6);
  struct Pose {
    int at, atkF, aFrame;
  };
  constexpr Pose kPoses[] = {{3270, 801, 0}, {3420, 901, 10}, {3450, 1001, 0}, {3640, 1101, 0}};
  for (const Pose& pose : kPoses) {
    if (!At(t, pose.at) || prop == nullptr) continue;
    prop->atkF = pose.atkF;
    prop->aFrame = pose.aFrame;
    if (pose.at == 3270) prop->burstDone = 0;
    if (pose.at == 3420) prop->status = 17;
  }
  if (At(t, 3590)) StartChat(36002);
  if (t >= 3670 && Airborne()) Walk(HEROINE_SLOT, 0.3);
  if (At(t, 3670)) {
    if (prop != nullptr) prop->burstDone = 1;
    FaceRight(HEROINE_SLOT);
    heroine.layer = 10;
    ShowHeroine();
    Jump(HEROINE_SLOT, 14);
    heroine.y -= 60;
    heroine.x += 10;
  }
  if (At(t, 3690)) heroine.layer = 9;
  if (At(t, 3840)) StartChat(36003);
  if (At(t, 3890)) {
    eventCameraX = 0;
    cameraLockX = 0;
    EndEvent();
  }
}

}  // namespace

void UpgradeItem33() {
  int& level = saveRecord.items[33];
  if (level != 1 && level != 2) return;
  level += 1;
  QueueNotification(3, level == 2 ? 42 : 43);
}

void RunPartyWarpScene(int e, int b) {
  const int t = eventTime;
  const PartyRow& row = PartyOf(e);
  EntityRecord& heroine = Heroine();

  if (In(t, 0, 4)) {
    heroine.x = 18742.0;
    heroine.y = 9112.0;
    heroine.xSpeed = 0;
    heroine.teleportTimer = 0;
    heroine.facing = 1;
  }
  if (In(t, 0, 120)) {
    StopMusic();
    bfade = 255;
  }
  if (In(t, 121, 300)) bfade -= 5;
  if (At(t, 5)) {
    DespawnEntitiesExceptProps();
    heroine.x -= 96;
  }
  if (At(t, 6)) eventCameraX = TruncToInt(heroine.x + 790.4);
  if (At(t, 100)) {
    heroine.x += 640;
    SpawnParty(row);
  }
  if (At(t, 230)) {
    PlayMusic(37);
    StartChat(row.gatherChat);
  }
  if (At(t, 250) && saveRecord.items[33] < 1) StartItemGet(33);
  if (In(t, 251, 270)) bgmFadeIn = 1.0;
  if (At(t, 270)) {
    bgmFadeOut = 0;
    if (e == 348) StartChat(40550);
  }
  if (In(t, 400, 435)) Walk(HEROINE_SLOT, 0.6);
  if (At(t, 480)) Jump(HEROINE_SLOT, 14);
  if (At(t, 510)) closeGateTiles = 1;
  RunPartyMarks(row, t);
  if (At(t, 660)) StartChat(40999);
  if (At(t, 685)) MusicFade(3);
  if (At(t, 780)) {
    PlayMusic(6);
    PlaySoundEffect(40, 0.6);
  }
  if (At(t, 820)) PlaySoundEffect(40, 0.4);
  if (At(t, 840)) PlaySoundEffect(40, 0.3);
  if (At(t, 830)) {
    fhueTint.alpha = 255;
    AimTint(fhueTint, 0, 246, 246, 0, 2, 1);
  }
  if (At(t, 870)) {
    fhueTint.alpha = 0;
    AimTint(fhueTint, 0, 0, 55, 155, 11, 14);
    fhueTintUnderEntities = 1;
  }
  SpawnBurst(t, EntityView(MemberSlot(row, 0)).aiValues[1]);
  if (Every(t, 45, 1120, 1410)) PlaySoundEffect(58, 1.93);
  if (At(t, b + 880)) PlaySoundEffect(56, 2.83);
  if (At(t, 1451)) PlaySoundEffect(55, 0.83);

  // The flash.
  if (In(t, b + 1000, b + 1010) && whiteF < 255) whiteF += 33;
  if (In(t, b + 1011, b + 1030)) {
    whiteF -= 66;
    bfade = 0;
    HideHeroine();
  }
  const int flashPeak = b + 1010;
  if (At(t, flashPeak)) {
    PlaySoundEffect(235, 2.63);
    MusicFade(55);
    SpawnFlashSparks();
  }
  if (t >= flashPeak) {
    fhueTint.alpha = TruncToInt(255 - 1.5 * (t - flashPeak));
    AimTint(fhueTint, 0, 0, 6, fhueTint.alpha, 11, 1);
  }
  if (In(t, b + 1116, b + 1230)) bfade += 4;  // no cap: the veil draws above 255 as black
  if (At(t, b + 1298)) cameraLockX = -1;

  // The arrival.
  if (At(t, b + 1300)) {
    eventCameraX = -1;
    closeGateTiles = 0;
    foregroundHidden = 0;
    StoreReturnPoint();
    MoveToAreaMarker(8, row.marker);
    heroine.atkF = 1801;
    DismissEnemies(2);
    ShowHeroine();
    heroine.x += 99.2;
    FaceRight(HEROINE_SLOT);
  }
}

void PartyWarp347(int t) {
  RunPartyWarpScene(347, 550);
  EntityRecord& heroine = Heroine();
  if (t > 2130) BlackDown(4);
  if (At(t, 2330)) {
    Emote(0, HEROINE_SLOT);
    Jump(HEROINE_SLOT, 14);
    heroine.atkF = 0;
  }
  if (t > 2330 && Airborne()) BackStep(HEROINE_SLOT, 0.35);
  if (At(t, 2450)) {
    PlayMusic(27);
    StartChat(17000);
  }
  if (At(t, 2530)) {
    UpgradeItem33();
    EndEvent();
    PlayRoomMusic();
  }
}

void PartyWarp349(int t) {
  RunPartyWarpScene(349, 550);
  if (At(t, 2210)) StartChat(18000);
  if (In(t, 2310, 2330)) {
    startPointIndex = 8;
    PlacePlayerAtWarpMarker();
  }
  if (t > 2330) {
    Heroine().atkF = 0;
    BlackDown(4);
  }
  if (At(t, 2550)) StartChat(18001);
  if (At(t, 2730)) {
    EndEvent();
    PlayRoomMusic();
  }
}

void CompanionRescue(int t) {
  RunPartyWarpScene(312, 550);
  EntityRecord& heroine = Heroine();
  const int guard = FindPartner(1126);
  const int k = FindPartner(1127);
  // d: 2784 pixels ahead of her by her facing at this step.
  const double d = heroine.facing == 1 ? 2784 : -2784;

  if (t > 1900) BlackDown(6);
  if (At(t, 1900)) {
    cameraLockX = 0;
    FaceLeft(HEROINE_SLOT);
  }
  if (At(t, 1901)) DismissEnemies(2);
  if (At(t, 1941)) {
    noContactDamage = 1;
    DismissEnemies(1);
    if (EntityRecord* e = PlaceWaitingBoss(1126, heroine.x + d + 64)) {
      e->aFrame = 50;
      e->facing = 0;
    }
    if (EntityRecord* e = PlaceWaitingBoss(1127, heroine.x + d - 64)) e->atkF = 301;
  }
  if (In(t, 1901, 2648)) HoldCompanion(k);
  if (At(t, 2149)) StartChat(16005);
  if (At(t, 2150)) {
    Emote(0, HEROINE_SLOT);
    heroine.atkF = 2001;
    heroine.aFrame = 0;
  }
  if (In(t, 1991, 2369) && Airborne()) BackStep(HEROINE_SLOT, 0.5);
  if (At(t, 2270)) {
    Jump(HEROINE_SLOT, 14);
    heroine.atkF = 0;
  }
  if (At(t, 2369)) StartChat(16006);
  if (At(t, 2370)) eventCameraX = TruncToInt(heroine.x + 1.08 * d);
  if (At(t, 2520)) StartChat(16007);
  if (At(t, 2570)) heroine.x = OnScreen(1408, 0).x;
  if (In(t, 2570, 2650)) Walk(HEROINE_SLOT, 1.4);
  if (At(t, 2620)) Jump(HEROINE_SLOT, 14);
  if (At(t, 2630) && saveRecord.items[11] > 0) {
    heroine.atkF = 201;
    heroine.aFrame = 0;
  }
  if (t > 2635 && heroine.air == 0 && heroine.atkF > 0) {
    heroine.atkF = 0;
    heroine.aFrame = 0;
  }
  if (t >= 2655 && Airborne()) BackStep(HEROINE_SLOT, 0.6);
  if (At(t, 2649)) RescueCompanion(guard, k);
  if (At(t, 2790)) StartChat(16008);
  if (At(t, 2810)) {
    heroine.hp = heroine.maxHp;
    heroine.mp = heroine.maxMp;
    BossHandOff(27, true);
    UpgradeItem33();
    eventCameraX = 0;
  }
}

void CrowdAndProp(int t) {
  RunPartyWarpScene(348, 550);
  if (At(t, 2230)) StartChat(36000);
  if (In(t, 2331, 2430)) bfade -= 5;  // no floor: the veil's drawing clears a negative value
  if (At(t, 2380)) Heroine().atkF = 1901;
  if (t < 3110) CrowdScene(t);
  PropScene(t);
}
