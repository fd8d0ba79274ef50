// The words event timelines are written in (timeline_words.h).
#include "events/timeline_words.h"

#include <algorithm>

#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "core/timeline.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// Trace arguments go in braced lists beside real numbers, where a plain int variable would be a
// narrowing conversion, hence this explicit cast.
double D(int v) { return static_cast<double>(v); }

// The slot a lookup found, when it really holds the type (and passes the
// extra test); else -1.
int HeldBy(int slot, int type) { return EntityView(slot).typeCode == type ? slot : -1; }

}  // namespace

// Any facing other than 1 counts as left. At x = 500 with d = 70 this gives 570 facing right and
// 430 facing left.
double InFrontOfHeroine(double d) {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  return heroine.facing == 1 ? heroine.x + d : heroine.x - d;
}

double BehindHeroine(double d) { return InFrontOfHeroine(-d); }

WorldPoint OnScreen(double sx, double sy) { return {sx - camX, sy - camY}; }

double ScreenRow(double r) { return r - camY; }

double ScreenColumn(double c) { return c - camX; }

// HeldBy rechecks the type alone; the variant match rests on the lookup itself.
int FindPartnerVariant(int type, int variant) { return HeldBy(FindEntityByTypeVariant(type, variant), type); }

int FindActivePartnerVariant(int type, int variant) {
  return HeldBy(FindActiveEntityByTypeVariant(type, variant), type);
}

int Spawn(int type, double x, double y, int firstSlot) {
  // Truncation comes before the trace, so the trace shows the whole coordinates really passed on;
  // -3.7 becomes -3, toward 0.
  const int ix = TruncToInt(x);
  const int iy = TruncToInt(y);
  return TraceResult("Spawn", {D(type), D(ix), D(iy), D(firstSlot)}, SpawnEntity(type, ix, iy, firstSlot));
}

// The test refuses slots 0 to 3 as well as the negative results of a failed spawn.
EntityRecord* IfPlaced(int slot) { return slot > 3 ? EntityPtr(slot) : nullptr; }

int SpawnVariant(int type, WorldPoint at, int variant, int active) {
  const int ix = TruncToInt(at.x);
  const int iy = TruncToInt(at.y);
  return TraceResult("SpawnVariant", {D(type), D(ix), D(iy), D(variant), D(active)},
                     SpawnEntityVariant(type, ix, iy, 4, variant, active));
}

void Remove(int slot) {
  TraceCall("Remove", {D(slot)});
  // Clearing the type is the whole removal here: the record's other fields keep their old values.
  if (EntityRecord* e = EntityPtr(slot)) e->typeCode = 0;
}

void BeamOut(int slot) {
  TraceCall("BeamOut", {D(slot)});
  if (EntityRecord* e = EntityPtr(slot)) e->teleportTimer = 1;
}

// This is a reference into the live table, so a write through it changes the heroine at once.
EntityRecord& Heroine() { return entityTable[HEROINE_SLOT]; }

void HideHeroine() {
  TraceCall("HideHeroine", {});
  entityTable[HEROINE_SLOT].burstDone = 1;
}

void ShowHeroine() {
  TraceCall("ShowHeroine", {});
  entityTable[HEROINE_SLOT].burstDone = 0;
}

void Walk(int slot, double v) {
  TraceCall("Walk", {D(slot), v});
  AddForwardVelocity(slot, v);
}

void BackStep(int slot, double v) {
  TraceCall("BackStep", {D(slot), v});
  AddBackwardVelocity(slot, v);
}

void PushBack(int slot, double v) {
  TraceCall("PushBack", {D(slot), v});
  SetBackwardVelocity(slot, v);
}

void Jump(int slot, double v) {
  TraceCall("Jump", {D(slot), v});
  StartJump(slot, v);
}

void Turn(int slot) {
  TraceCall("Turn", {D(slot)});
  TurnAround(slot);
}

void FaceRight(int slot) {
  TraceCall("FaceRight", {D(slot)});
  if (EntityRecord* e = EntityPtr(slot)) e->facing = 1;
}

void FaceLeft(int slot) {
  TraceCall("FaceLeft", {D(slot)});
  if (EntityRecord* e = EntityPtr(slot)) e->facing = 0;
}

void FaceActor(int slot, int other) {
  if (slot < 0 || other < 0) return;
  FaceEntity(slot, other);
}

int EmoteCompanion(int icon, int dy, int duration) {
  // Mode 1: the target is the first effect of type 11, the companion. The
  // trace names a duration only when the scene gives one.
  const int slot = SpawnEmoteIcon(0, 0, 1, 11, 0, dy, icon, duration);
  // The trace call follows the spawn because it also records the resulting slot, which it hands
  // back.
  if (duration != 0) return TraceResult("EmoteCompanion", {D(icon), D(dy), D(duration)}, slot);
  return TraceResult("EmoteCompanion", {D(icon), D(dy)}, slot);
}

void MusicFade(int speed) {
  TraceCall("MusicFade", {D(speed)});
  bgmFadeOut = 1;
  bgmFadeSpeed = speed;
}

void BossHandOff(int track, bool lock) {
  TraceCall("BossHandOff", {D(track), lock ? 1.0 : 0.0});
  bgmFadeOut = 0;
  PlayMusic(track);
  StartBossBattle(0);
  EndEvent();
  // This is the world x now at screen column 640: with camX = -1000 it is 1640. Without lock,
  // cameraLockX keeps its earlier value.
  if (lock) cameraLockX = 640 - camX;
}

void SceneClose() {
  TraceCall("SceneClose", {});
  bgmFadeOut = 0;
  EndEvent();
  PlayRoomMusic();
}

void BlackUp(int k) { FadeIn(k, 255); }
void BlackDown(int k) { FadeOut(k); }
// Only the upper bound is held: 250 + 10 stops at 255, but a negative k could take whiteF below 0.
void WhiteUp(int k) { whiteF = std::min(whiteF + k, 255); }
void WhiteDown(int k) { whiteF = std::max(whiteF - k, 0); }

void ChainTo(int id, int v) {
  TraceCall("ChainTo", {D(id), D(v)});
  eventId = id;
  eventTime = v;
}

// With below = 50, t = 10 gives 1 on frame 7 and 0 on frame 8; from t = 50 on it is 0 on either.
int FastClockExtra(int t, int below) { return t < below ? PosMod(frame, 2) : 0; }

int SnapToColumn(double x) {
  const int x0 = TruncToInt(x);
  // 200 loses its remainder 8 and gives 192; -100 has remainder -36 and gives -64.
  return x0 - x0 % 64;
}

void AimTint(TintFade& tint, int r, int g, int b, int alpha, int blendMode, int steps) {
  tint.targetR = r;
  tint.targetG = g;
  tint.targetB = b;
  tint.targetAlpha = alpha;
  tint.blendMode = blendMode;
  tint.steps = steps;
}

void AlarmPulse(bool on) {
  TraceCall("AlarmPulse", {on ? 1.0 : 0.0});
  // Switching off keeps red as the target colour and lowers just the alpha, so the light fades out
  // without changing hue.
  AimTint(hueTint, 255, 0, 0, on ? 255 : 0, 5, 35);
}

void CatchUpWalker(int slot) {
  EntityRecord* walker = EntityPtr(slot);
  if (walker == nullptr) return;
  TraceCall("CatchUpWalker", {D(slot)});
  FacePlayer(slot);
  FaceEntity(HEROINE_SLOT, slot);
  walker->noIdle = 1;
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  // Measured anew at each call, since the next line may move the walker.
  auto distance = [&] { return AbsDiff(TruncToInt(heroine.x), TruncToInt(walker->x)); };
  if (distance() > 960) walker->x = InFrontOfHeroine(928);
  // The distance is a whole number, so 151 still walks and 150 has arrived. A walker just moved to
  // 928 pixels takes its first step here too.
  if (distance() > 150.4) {
    Walk(slot, 1.0);
  } else {
    eventTime = 10000;
  }
}

void StoreReturnPoint() {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  // There is one return point: each call overwrites the one before, and the fractions of x and y
  // are dropped.
  saveRecord.returnPoint[0] = TruncToInt(heroine.x);
  saveRecord.returnPoint[1] = TruncToInt(heroine.y);
  saveRecord.returnPoint[2] = currentArea;
  saveRecord.returnPoint[3] = saveRecord.backgroundId;
}
