// The words event timelines are written in, named as the scenes are told:
// a case reads "if (At(t, 60)) StartChat(1234);", "if (Between(t, 20, 90))
// Walk(hero, 0.8);", "if (At(t, 300)) BossHandOff(27, true);".
//
// Time: t is the eventTime the step began with (the case's argument). A
// write of eventTime (a jump, a chain) shows from the next step, as K + 1,
// so a mark at K does not run on the step that writes K.
//
// Actors: look them up again on every step with FindPartner(type) (or a
// variant form below). A missing actor is -1, never the "none" slot 98, and
// every word here, every motion operation and EntityPtr pass over -1: an
// actor that is not there is acted on by nothing.
//
// The words keep no state and allocate nothing. Each reports itself to the
// call trace (core/call_trace.h), which the event tests read.
#pragma once

#include "core/timeline.h"                   // At(t, N), In(t, a, b), Between(t, a, b), Every
#include "entities/boss_defeat_sequence.h"   // FindPartner, Emote, FadeIn/FadeOut, BeamOut(slot, action)

struct TintFade;

// ---- places ----
// A world point.
struct WorldPoint {
  double x;
  double y;
};
// The heroine's x plus d when she faces right (1), minus d when left (0),
// by her facing at this step; behind is the other side.
double InFrontOfHeroine(double d);
double BehindHeroine(double d);
// A point given on screen (sx, sy) as a world point: (sx - camX, sy - camY).
WorldPoint OnScreen(double sx, double sy);
// One coordinate given on screen: the world y r pixels below the top of the
// view (r - camY), the world x c pixels right of its left edge (c - camX).
double ScreenRow(double r);
double ScreenColumn(double c);

// ---- actors ----
// The heroine's record (slot 0).
EntityRecord& Heroine();
// FindPartner's variant forms: the slot when it holds that type and
// variant (and, for the second, is active), else -1.
int FindPartnerVariant(int type, int variant);
int FindActivePartnerVariant(int type, int variant);
// Spawn T at (x, y): SpawnEntity(T, x, y, firstSlot), its raw result (below
// 0 when the table is full). Give the new actor its fields only when it got
// a slot (the scene's own test: "above 3" or "0 or above").
int Spawn(int type, double x, double y, int firstSlot = 4);
// The new actor of a spawn when it is placed in slot 4 or above (the
// scene's "above 3"), else null; "0 or above" is EntityPtr's own test.
EntityRecord* IfPlaced(int slot);
// The same for a given variant, put in active or not
// (SpawnEntityVariant from slot 4).
int SpawnVariant(int type, WorldPoint at, int variant, int active);
// Remove s: the slot is freed (type 0).
void Remove(int slot);
// Beam s out: the teleport beam starts (it then moves or removes s). The
// defeat epilogues' BeamOut(slot, action) also sets the action code.
void BeamOut(int slot);
// The heroine no longer drawn, hit or moved, and back.
void HideHeroine();
void ShowHeroine();

// ---- motion (slot 0 is the heroine) ----
void Walk(int slot, double v);      // AddForwardVelocity, on each step of a range
void BackStep(int slot, double v);  // AddBackwardVelocity
void PushBack(int slot, double v);  // SetBackwardVelocity
void Jump(int slot, double v);      // StartJump
void Turn(int slot);                // TurnAround
void FaceRight(int slot);
void FaceLeft(int slot);
// One actor turns toward another (FaceEntity); nothing happens when either
// is missing, so a lookup that found nobody never turns anyone toward the
// world's left edge.
void FaceActor(int slot, int other);

// ---- balloons ----
// Emote n over s (declared with the defeat words): Emote(n, s, dy = -90,
// duration = 0). The companion's balloon sits 70 pixels above her as a rule;
// a scene that says otherwise passes its offset, and a duration other than
// 0 (the default time) when it names one. The balloon's slot, or below 0
// when none could be spawned.
int EmoteCompanion(int icon, int dy = -70, int duration = 0);

// ---- music ----
// Music fade: bgmFadeOut 1, growing by speed a step.
void MusicFade(int speed = 3);
// Boss hand-off: bgmFadeOut 0, PlayMusic(track), StartBossBattle(0),
// EndEvent(), in this order; with lock the camera then stays where it
// stands (cameraLockX = 640 - camX).
void BossHandOff(int track, bool lock);
// Scene close: bgmFadeOut 0, EndEvent(), PlayRoomMusic().
void SceneClose();

// ---- veils ----
// Black up by k: bfade rises by k, held at 255 (FadeIn); black down: falls
// by k, held at 0 (FadeOut). A scene that moves bfade past those bounds
// writes it directly. White is whiteF the same way.
void BlackUp(int k);
void BlackDown(int k);
void WhiteUp(int k);
void WhiteDown(int k);

// ---- chaining ----
// Chain to k at v: the next step runs event k's case with t = v + 1. No
// StartEvent: no preconditions, no dismissal, no flag.
void ChainTo(int id, int v);

// ---- a clock that runs one and a half times as fast ----
// Some scenes add an extra step on odd frames while t is below `below`:
// FastClockExtra(t, below) is that extra (0 or 1), which the scene adds to
// eventTime on the step. Such a step covers both values, t and t + 1, so a
// one-shot mark at either one runs on it: AtCovered(t, extra, n). Without
// this the mark at t + 1 would be jumped over on an odd frame and never run.
int FastClockExtra(int t, int below);
constexpr bool AtCovered(int t, int extra, int n) { return n == t || (extra > 0 && n == t + 1); }

// ---- places on the tile grid ----
// x truncated and moved to the left edge of its 64-pixel column, by C's
// remainder (a negative x moves right, toward 0).
int SnapToColumn(double x);

// ---- tints ----
// A tint layer's targets: colour, alpha, blend mode and how far it eases a
// step (the world rules move it).
void AimTint(TintFade& tint, int r, int g, int b, int alpha, int blendMode, int steps);
// The red alarm light over the room: hueTint eases toward (255, 0, 0) at
// alpha 255 (on) or 0 (off), blend mode 5, 35 a step.
void AlarmPulse(bool on);

// ---- a walker who catches up with the heroine ----
// One step of the catch-up: the walker faces her and she faces it, it
// stays out of its idle pose; when it is more than 960 pixels away (the
// truncated x values) it is moved 928 pixels in front of her, on the side
// she faces; then, still farther than 150.4, it walks at 1, else it has
// arrived: eventTime = 10000. A missing walker (-1) does nothing.
void CatchUpWalker(int slot);

// ---- the return point ----
// SaveRecord.returnPoint = the heroine's truncated x and y, currentArea and
// the background, for a later event to put her back there.
void StoreReturnPoint();
