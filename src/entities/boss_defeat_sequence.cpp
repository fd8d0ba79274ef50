// The boss defeat sequence: once a beaten boss's lead-in has run out, its
// epilogue plays one frame per call (conversations, pictures, fades, the boss
// walking off or beaming out) and ends by freeing the slot, playing the
// room's music again and ending the battle's event, or by handing the scene
// to a scripted event.
#include <climits>
#include <cstdint>

#include "core/call_trace.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "entities/entity_services.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "resources/graphic_slots.h"
#include "world/world.h"

// ---- the words of the epilogues ----

int DefeatTime(int slot) {
  // The subtraction is done unsigned so that it wraps at the ends of the int range, where signed
  // overflow would be undefined. A count of 1002 gives T 2. A freed boss has count 0 and so T
  // -1000, which lies before the timed steps of the rows.
  return static_cast<int>(static_cast<std::uint32_t>(EntityView(slot).deathCounter) - 1000u);
}

// Adds unsigned for the same wrap as DefeatTime. A negative step moves the epilogue back: by -5, a
// count of 1050 becomes 1045 and T goes from 50 to 45.
void MoveDefeatCount(int slot, int by) {
  if (EntityRecord* boss = EntityPtr(slot)) {
    boss->deathCounter =
        static_cast<int>(static_cast<std::uint32_t>(boss->deathCounter) + static_cast<std::uint32_t>(by));
  }
}

void Chat(int id) { StartChat(id); }

// The facing is set before the velocity because forward follows the facing. The wall test is
// repeated on each call, so a boss walking into a wall hops there as soon as it is grounded, for
// as long as the row runs.
void WalkOff(int slot, int direction, double v, double j) {
  EntityRecord* boss = EntityPtr(slot);
  if (!boss) return;
  boss->facing = direction;
  boss->mode = 999;
  AddForwardVelocity(slot, v);
  WallJump(slot, j);
}

void WallJump(int slot, double j) {
  const EntityRecord& boss = EntityView(slot);
  if ((boss.wallLeft > 0 || boss.wallRight > 0) && boss.air <= 1) StartJump(slot, j);
}

// Each call restarts the beam at 1, so this must run on a single frame; the rows therefore use
// AtT. Called frame after frame, the beam would never get as far as 119.
void BeamOut(int slot, int action) {
  if (EntityRecord* boss = EntityPtr(slot)) {
    boss->atkF = action;
    boss->teleportTimer = 1;
  }
}

// Keeps the boss on screen in mid-beam until the last conversation has had its time. With h 116
// and t 350, a beam reading 117 at T 300 goes back to 116, and from T 350 it runs on freely. An h
// below 119 is what stops BeamFinish from firing early.
void HoldBeam(int slot, int h, int t) {
  EntityRecord* boss = EntityPtr(slot);
  if (boss && boss->teleportTimer > h && DefeatTime(slot) < t) boss->teleportTimer = h;
}

// Clearing typeCode makes BossDefeatSequence return at once on later calls, and clearing the count
// drops T to -1000, so rows after this one with a later window no longer match in the same frame.
// The music and the event's end follow even when the slot has no record.
void FinishDefeat(int slot) {
  if (EntityRecord* boss = EntityPtr(slot)) boss->typeCode = boss->hp = boss->active = boss->deathCounter = 0;
  PlayMusic(GetRoomMusicTrack());
  EndEvent();
}

// The test is for exactly 119, so the beam has to pass through that value one step at a time, and
// HoldBeam must have let go of it by then.
void BeamFinish(int slot) {
  if (EntityView(slot).teleportTimer == 119) FinishDefeat(slot);
}

// The burst comes first, while the slot still holds the boss. The old event is ended before the
// new one starts, so that ending it cannot touch the new one. Unlike FinishDefeat, this leaves the
// room's music off.
void EndInEvent(int slot, int event, bool burst) {
  if (burst) PlayDefeatBurst(slot);
  bossBattle = 0;
  if (EntityRecord* boss = EntityPtr(slot)) boss->typeCode = boss->hp = boss->active = boss->deathCounter = 0;
  EndEvent();
  StartEvent(event);
  StopMusic();
}

// The slot and the count stay as they are. The rows call this on one frame only, so if an event
// above 5 is running on that frame, the handover does not take place.
void HandOverToEvent(int id) {
  if (eventId <= 5) eventId = id;
}

void ShowEventPicture(int n) {
  LoadEventCg(n);
  eventCgShown = 1;
  eventCgFadeSpeed = 15;
  eventCgAlpha = 0;
}

int Emote(int icon, int target, int dy, int duration) {
  return TraceResult("Emote", {static_cast<double>(icon), static_cast<double>(target), static_cast<double>(dy),
                               static_cast<double>(duration)},
                     SpawnEmoteIcon(0, 0, 0, target, 0, dy, icon, duration));
}

// The cap works in both directions: at 95 a step of 10 with most 100 gives 100, and a fade already
// above most is pulled down to it.
void FadeIn(int step, int most) {
  bfade += step;
  if (bfade > most) bfade = most;
}

void FadeOut(int step) {
  bfade -= step;
  if (bfade < 0) bfade = 0;
}

void HeroineWalks(double v) { AddForwardVelocity(HEROINE_SLOT, v); }

void ChatByEventFlag(int a, int b, int flag) { Chat(GetEventFlag(flag) > 0 ? b : a); }

int FindPartner(int type) {
  const int slot = FindEntityByType(type);
  return EntityView(slot).typeCode == type ? slot : -1;
}

namespace {

// ---- epilogues as timelines ----

// The frames of T a rule runs on, both ends included; onBeam119 also runs it
// on the step the boss's beam reads 119.
struct Window {
  int first;
  int last;
  bool onBeam119;
};
constexpr Window AtT(int t) { return {t, t, false}; }
constexpr Window FromT(int t) { return {t, INT_MAX, false}; }        // T >= t
constexpr Window AfterT(int t) { return {t + 1, INT_MAX, false}; }   // T > t
constexpr Window BeforeT(int t) { return {INT_MIN, t - 1, false}; }  // T < t
constexpr Window BetweenT(int a, int b) { return {a + 1, b - 1, false}; }  // a < T < b
constexpr Window WithinT(int a, int b) { return {a, b, false}; }           // a <= T <= b
constexpr Window kEveryFrame{INT_MIN, INT_MAX, false};
// The range 1 to 0 is empty, so T can never match and the beam alone triggers the rule.
constexpr Window kOnBeam119{1, 0, true};
constexpr Window OrOnBeam119(Window w) { return {w.first, w.last, true}; }

struct Rule;
using RuleAction = void (*)(int slot, const Rule& rule);

// A row of a timeline: when, what, and up to three numbers for it.
struct Rule {
  Window when;
  RuleAction act;
  // Numbers a row leaves out are 0. Ids and flags travel as doubles too, which hold whole numbers
  // of this size exactly, so Int returns them unchanged.
  double a = 0, b = 0, c = 0;
};

int Int(double v) { return static_cast<int>(v); }
// Indexes the table without a check: BossDefeatSequence has already found the slot's record before
// any row runs.
EntityRecord& Boss(int slot) { return entityTable[slot]; }
// An emote's target in a row: the boss, or an entity slot.
constexpr double kTheBoss = -1;

// The actions of the rows, in the words of the epilogues.
void Say(int, const Rule& r) { Chat(Int(r.a)); }
void SayByFlag(int, const Rule& r) { ChatByEventFlag(Int(r.a), Int(r.b), Int(r.c)); }
void WalkAway(int slot, const Rule& r) { WalkOff(slot, Int(r.a), r.b, r.c); }
void JumpOffWall(int slot, const Rule& r) { WallJump(slot, r.a); }
void FaceRight(int slot, const Rule&) { Boss(slot).facing = FACING_RIGHT; }
void FaceHeroine(int slot, const Rule&) { FacePlayer(slot); }
void Forward(int slot, const Rule& r) { AddForwardVelocity(slot, r.a); }
void Backward(int slot, const Rule& r) { AddBackwardVelocity(slot, r.a); }
void Jump(int slot, const Rule& r) { StartJump(slot, r.a); }
void StopFalling(int slot, const Rule&) { Boss(slot).ySpeed = 0; }
// Mode 999 and a hop whenever it is on the ground, without walking.
void HopOnTheSpot(int slot, const Rule& r) {
  Boss(slot).mode = 999;
  if (Boss(slot).air <= 0) StartJump(slot, r.a);
}
void Beam(int slot, const Rule& r) { BeamOut(slot, Int(r.a)); }
void Hold(int slot, const Rule& r) { HoldBeam(slot, Int(r.a), Int(r.b)); }
void FinishOnBeam(int slot, const Rule&) { BeamFinish(slot); }
void Finish(int slot, const Rule&) { FinishDefeat(slot); }
void EndIntoEvent(int slot, const Rule& r) { EndInEvent(slot, Int(r.a), r.b > 0); }
void HandOver(int, const Rule& r) { HandOverToEvent(Int(r.a)); }
void Picture(int, const Rule& r) { ShowEventPicture(Int(r.a)); }
void HidePicture(int, const Rule&) { eventCgShown = 0; }
void Gradient(int, const Rule& r) { upperGradientAlpha += Int(r.a); }
void Todo(int, const Rule& r) { AddTodo(Int(r.a)); }
void Untodo(int, const Rule& r) { RemoveTodo(Int(r.a)); }
// b is the variant that earns the flag: with 372 and 0, flag 372 is set only when the boss's id is
// 0.
void FlagForVariant(int slot, const Rule& r) {
  if (Boss(slot).id == Int(r.b)) SetEventFlag(Int(r.a));
}
void OpenBlocks(int slot, const Rule& r) { OpenKeyBlocks(slot, Int(r.a)); }
// a is the target, b the icon and c the duration. A target of -1 is swapped for the boss's own
// slot, since a row is built before the slot is known.
void EmoteOver(int slot, const Rule& r) { Emote(Int(r.b), r.a == kTheBoss ? slot : Int(r.a), -90, Int(r.c)); }
void UnlockCameraY(int, const Rule&) { cameraLockY = 0; }
// The heroine walks with b until she is within a pixels of the boss; then
// the count jumps to c.
void ApproachOrSkip(int slot, const Rule& r) {
  // The distance is cut to a whole number before the test, so with a limit of 118.4 a distance of
  // 118 counts as near and 119 does not. The test covers both sides of the boss.
  const double d = TruncToInt(Boss(slot).x - entityTable[HEROINE_SLOT].x);
  if (d > r.a || d < -r.a) {
    HeroineWalks(r.b);
  } else {
    // This writes the raw count, not T: 2600 means T 1600, and rows further down already see the
    // new T in this frame.
    Boss(slot).deathCounter = Int(r.c);
  }
}

// Hold (h, t) and beam finish, as rows.
constexpr Rule HoldRow(int h, int t) { return {kEveryFrame, Hold, double(h), double(t)}; }
constexpr Rule kBeamFinish{kEveryFrame, FinishOnBeam};

constexpr Rule kDefault[] = {
    {FromT(20), WalkAway, FACING_RIGHT, 1.2, 14},
    {AtT(209), Finish},
};
constexpr Rule k1009[] = {
    {AtT(2), Say, 900},
    {FromT(20), WalkAway, FACING_RIGHT, 1.2, 18},
    {AtT(239), Say, 901},
    {AtT(259), Finish},
};
// The beam starts at T 40 but conversation 701 only opens at T 270, so the hold at 116 bridges the
// wait and lets go at T 350. The beam then has three more steps to 119, where the boss is freed.
constexpr Rule k1012Id0[] = {
    {AtT(2), Say, 700}, {AtT(40), Beam, 101}, {AtT(270), Say, 701}, HoldRow(116, 350), kBeamFinish,
};
constexpr Rule k1012Id1[] = {
    {AtT(52), Picture, 8},  {AtT(102), Say, 202},   {AtT(140), Beam, 101}, {AtT(140), HidePicture},
    {AtT(370), Say, 203},   HoldRow(116, 450),      kBeamFinish,
};
// Whichever comes first ends it, T 100 or the beam reading 119. It cannot fire twice, as
// EndInEvent clears the type.
constexpr Rule k1013Id5[] = {
    {BeforeT(500), Gradient, -3},
    {OrOnBeam119(AtT(100)), EndIntoEvent, 140, 1},
};
constexpr Rule k1013[] = {
    {AtT(2), Say, 800},
    {BeforeT(500), Gradient, -3},
    {AtT(40), Beam, 101},
    {kOnBeam119, EndIntoEvent, 140, 0},
};
// No row frees the slot here; after the handover the scene belongs to event 118.
constexpr Rule k1014Id5[] = {
    {AtT(2), HandOver, 118},
};
constexpr Rule k1015[] = {
    {AtT(55), Say, 902},
    {BeforeT(500), Gradient, -3},
    {WithinT(40, 140), FaceHeroine},
    {FromT(165), WalkAway, FACING_LEFT, 1.3, 18},
    {FromT(165), Untodo, 28},
    {AtT(400), Say, 903},
    {AtT(405), Finish},
};
// Forward and JumpOffWall stand in for WalkAway, which would also set mode 999. She is turned
// right at T 60, one frame before the walking starts at 61.
constexpr Rule k1020[] = {
    {kEveryFrame, OpenBlocks, 262},
    {AtT(2), Say, 1100},
    {FromT(60), FaceRight},
    {AfterT(60), Forward, 0.97},
    {AfterT(60), JumpOffWall, 14},
    {AtT(370), Say, 1101},
    {AtT(410), Todo, 32},
    {AtT(410), Finish},
};
// The approach runs on T 26 to 1599. Once the heroine is near, T jumps to 1600, outside that
// window, and the emote follows 50 frames later. If she never gets near, the count reaches 1600 by
// itself and the scene goes on all the same.
constexpr Rule k1021[] = {
    {AtT(2), Say, 1200},
    {BetweenT(25, 1600), ApproachOrSkip, 118.4, 1.0, 2600},
    {AtT(1650), EmoteOver, kTheBoss, 4, 55},
    {AtT(1700), Say, 1201},
    {FromT(1750), FaceRight},
    {FromT(1750), Forward, 1.0},
    {AtT(1930), EmoteOver, HEROINE_SLOT, 1, 55},
    {AtT(2010), Say, 1202},
    {AtT(2050), Finish},
};
constexpr Rule k1022Id5[] = {
    {AtT(100), EndIntoEvent, 141, 1},
};
constexpr Rule k1022[] = {
    {AtT(2), Say, 1000},
    {AtT(60), Jump, 23.0},
    {BetweenT(60, 100), Backward, 0.6},
    {AfterT(100), StopFalling},
    {AtT(100), Beam, 401},
    {AtT(360), Say, 1001},
    HoldRow(117, 390),
    {kOnBeam119, Untodo, 12},
    {kOnBeam119, FlagForVariant, 372, 0},
    {kOnBeam119, Finish},
};
// Untodo has to stand before Finish: after it T reads -1000 and an AfterT(270) row would be
// skipped. Finish runs once, at T 271, because the type is then 0.
constexpr Rule k1023[] = {
    {AtT(2), Say, 501},
    {FromT(20), Untodo, 16},
    {FromT(20), WalkAway, FACING_RIGHT, 1.1, 14},
    {AfterT(270), Untodo, 16},
    {AfterT(270), Finish},
};
constexpr Rule k1025[] = {
    {AfterT(0), Gradient, -6},
    {AtT(2), Say, 29205},
    {FromT(20), Untodo, 29},
    {FromT(20), FaceRight},
    {FromT(20), HopOnTheSpot, 8.0},
    {AtT(299), Say, 29206},
    {AtT(319), Finish},
};
// The camera lock is cleared on each frame, so a lock set again meanwhile does not last. The hold
// ends at T 384, one frame after the last conversation opens.
constexpr Rule k1030Id0[] = {
    {kEveryFrame, UnlockCameraY},
    {AtT(52), Picture, 10},
    {AtT(102), Say, 1500},
    {AtT(122), HidePicture},
    {AtT(172), Say, 1501},
    {AfterT(250), StopFalling},
    {AfterT(250), Untodo, 15},
    {AtT(250), Beam, 301},
    {AtT(383), Say, 1502},
    HoldRow(117, 384),
    kBeamFinish,
};
constexpr Rule k1031[] = {
    {AtT(2), Say, 170}, {AfterT(30), FaceRight}, {AfterT(30), Forward, 1.1}, {AtT(230), Say, 171}, {AtT(250), Finish},
};
constexpr Rule k1032[] = {
    {AtT(2), SayByFlag, 29105, 29106, 324},
    {AtT(2), Untodo, 11},
    {FromT(20), WalkAway, FACING_RIGHT, 1.1, 14},
    {AtT(250), Say, 29107},
    {AfterT(270), Finish},
};
constexpr Rule k1035[] = {
    {AtT(2), HandOver, 118},
};
constexpr Rule k1036Id0[] = {
    {AtT(52), Picture, 9},
    {AtT(102), Say, 132},
    {AtT(122), HidePicture},
    {AtT(172), Say, 133},
    {AfterT(250), StopFalling},
    {AtT(250), Beam, 101},
    {AtT(383), Say, 134},
    HoldRow(117, 384),
    kBeamFinish,
};
constexpr Rule k1036Id2[] = {
    {AtT(2), Say, 128},
    {AtT(60), Jump, 21.3},
    {BetweenT(60, 100), Backward, 0.5},
    {AfterT(100), StopFalling},
    {AtT(100), Beam, 101},
    {AtT(360), Say, 129},
    HoldRow(117, 390),
    kBeamFinish,
};
constexpr Rule k5555[] = {
    {AtT(2), Say, 8000},
    {FromT(60), FaceRight},
    {AfterT(60), Forward, 0.8},
    {AfterT(60), JumpOffWall, 14},
    {AtT(350), Say, 8010},
    {AtT(390), Finish},
};

// The epilogue of a boss type and a range of its variants: a timeline, a
// longer epilogue, or nothing at all (the count runs on).
struct DefeatScript {
  int type;
  int firstId, lastId;
  // A script has rules or run, never both; with neither, the boss gets no epilogue.
  const Rule* rules;
  int ruleCount;
  void (*run)(int slot);
};
template <int N>
constexpr DefeatScript Timeline(int type, int firstId, int lastId, const Rule (&rules)[N]) {
  return {type, firstId, lastId, rules, N, nullptr};
}
constexpr DefeatScript Longer(int type, int firstId, int lastId, void (*run)(int)) {
  return {type, firstId, lastId, nullptr, 0, run};
}
// Not the same as having no row: without this entry the lookup would fall through to the default
// walk-off.
constexpr DefeatScript Nothing(int type, int firstId, int lastId) {
  return {type, firstId, lastId, nullptr, 0, nullptr};
}
constexpr int kAny = INT_MIN, kAll = INT_MAX;

// The first row that fits the type and variant wins; a type without a row
// plays the default epilogue.
constexpr DefeatScript kDefeatScripts[] = {
    Timeline(1009, kAny, kAll, k1009),
    Timeline(1012, 0, 0, k1012Id0),
    Timeline(1012, 1, 1, k1012Id1),
    Nothing(1012, kAny, kAll),
    Timeline(1013, 5, 5, k1013Id5),
    Timeline(1013, kAny, kAll, k1013),
    Longer(1014, kAny, 4, RunEpilogue1014),
    Timeline(1014, 5, 5, k1014Id5),
    Nothing(1014, kAny, kAll),
    Timeline(1015, kAny, kAll, k1015),
    Longer(1016, kAny, kAll, RunEpilogue1016),
    Timeline(1020, kAny, kAll, k1020),
    Timeline(1021, kAny, kAll, k1021),
    Timeline(1022, 5, 5, k1022Id5),
    Timeline(1022, kAny, kAll, k1022),
    Timeline(1023, kAny, kAll, k1023),
    Longer(1024, kAny, kAll, RunEpilogue1024),
    Timeline(1025, kAny, kAll, k1025),
    Timeline(1030, kAny, 0, k1030Id0),
    Longer(1030, kAny, kAll, RunEpilogue1030Partners),
    Timeline(1031, kAny, kAll, k1031),
    Timeline(1032, kAny, kAll, k1032),
    Longer(1033, 0, 0, RunEpilogue1033Town),
    Longer(1033, kAny, kAll, RunEpilogue1033),
    Timeline(1035, kAny, kAll, k1035),
    Timeline(1036, 0, 0, k1036Id0),
    Longer(1036, 1, 1, RunEpilogue1036Talk),
    Timeline(1036, 2, 2, k1036Id2),
    Longer(1037, kAny, kAll, RunEpilogue1037),
    Longer(1043, kAny, kAll, RunEpilogue1043),
    Nothing(1045, kAny, kAll),
    Timeline(5555, kAny, kAll, k5555),
};
constexpr DefeatScript kDefaultScript = Timeline(0, kAny, kAll, kDefault);

// Variant ranges include both ends, so narrow rows must stand above the catch-all of their type.
// For 1014, id 4 gets the longer epilogue, 5 the timeline and 6 nothing. 1036 has no catch-all, so
// its id 3 plays the default.
const DefeatScript& FindDefeatScript(int type, int id) {
  for (const DefeatScript& script : kDefeatScripts) {
    if (script.type == type && id >= script.firstId && id <= script.lastId) return script;
  }
  return kDefaultScript;
}

// The rules run in their listed order, each reading T afresh.
void RunTimeline(int slot, const Rule* rules, int count) {
  // A count of 0 skips the loop, so the null rules of longer and empty scripts are never read.
  for (int i = 0; i < count; ++i) {
    const Rule& rule = rules[i];
    // Read inside the loop because an earlier row may have moved or cleared the count.
    const int t = DefeatTime(slot);
    const bool inWindow = t >= rule.when.first && t <= rule.when.last;
    if (inWindow || (rule.when.onBeam119 && EntityView(slot).teleportTimer == 119)) rule.act(slot, rule);
  }
}

constexpr int kEndOfTheStory = 415;
// Each number serves twice: as the flag that tells whether the ending was seen and as the id of
// the event that plays it.
constexpr int kEndings[] = {416, 417, 418};

}  // namespace

// Expects to be called once per frame while the count runs; it does not advance the count or the
// beam itself. Bosses with a scripted defeat and freed slots are passed over.
void BossDefeatSequence(int slot) {
  EntityRecord* boss = EntityPtr(slot);
  if (!boss || boss->scriptedDefeat > 0 || boss->typeCode <= 0) return;
  // Past the end of the story every boss just bursts, and the next ending
  // not yet seen starts. The slot is free then: nothing more runs for it.
  if (GetEventFlag(kEndOfTheStory) == 1) {
    boss->boss = 0;
    boss->typeCode = 0;
    PlayDefeatBurst(slot);
    // With flag 416 set and 417 clear, event 417 starts. When all three are set, the running event
    // is left alone.
    for (int ending : kEndings) {
      if (GetEventFlag(ending) > 0) continue;
      eventId = ending;
      eventTime = 0;
      break;
    }
    return;
  }
  battleEventId = -1;
  boss->friendly = 1;
  // Chosen anew each frame from the current type and id, so changing either in mid-epilogue
  // switches the script while T carries on.
  const DefeatScript& script = FindDefeatScript(boss->typeCode, boss->id);
  if (script.run) script.run(slot);
  RunTimeline(slot, script.rules, script.ruleCount);
}
