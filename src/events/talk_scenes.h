// Talk scenes as rows: the small story events where the heroine walks a few
// steps or backs off, a balloon pops up, a conversation or two play and the
// event ends, sometimes changing the to-do list, a flag or a help card on
// the way out. One row is one whole timeline; RunTalkScene plays a row.
//
// A row is written as the scene is told, mark by mark:
//   Scene(298).Walks(Below(70), 0.633).ChatAt(116, 5500).EndsFrom(119)
//             .FindsWarp(0).HelpCardAfterEnd(8)
// Each word appends one mark; a row may hold more marks of a kind than any
// scene uses today (the arrays below), and a new kind of mark is a new field
// with its word, leaving the rows written before untouched.
//
// Inside one step the marks run in this order: the actor's held pose,
// walking, the jumps, then the step marks (turns and facings), the
// conversation, the balloons, the beam, the end actions, EndEvent, and what
// comes after it. The conversation frees every balloon, so a balloon of the
// same step must come after it; a help card is refused while the event
// runs, so it opens after EndEvent.
#pragma once

#include <climits>

// The steps a walk runs on, both ends included.
struct StepRange {
  int first;
  int last;
};
// "below n": every step before n.
constexpr StepRange Below(int n) { return {INT_MIN, n - 1}; }
// "a to b", both included.
constexpr StepRange FromTo(int a, int b) { return {a, b}; }
// "from n": every step from n until the event ends (the end step too).
constexpr StepRange From(int n) { return {n, INT_MAX}; }
// "t > n": every step after n until the event ends.
constexpr StepRange After(int n) { return From(n + 1); }
// "a < t < b": every step strictly between the two.
constexpr StepRange Inside(int a, int b) { return {a + 1, b - 1}; }

// Who a mark acts on: the heroine (slot 0), the companion (balloons only),
// or the scene's actor, looked up by its type on every step.
enum class SceneWho { kHeroine, kCompanion, kActor };

enum class SceneMove { kWalk, kBack };
struct SceneWalk {
  StepRange steps;
  SceneMove move;
  double v;
  SceneWho who;
};

enum class SceneFacing { kTurn, kLeft, kRight };
struct SceneMark {
  int step;
  SceneFacing facing;
  SceneWho who;
};

struct SceneBalloon {
  int step;
  int icon;
  SceneWho over;
  int dy;        // offset above the character
  int duration;  // 0: the default
};

// A conversation; when the item of `altItem` is owned (its count not 0) the
// scene plays `altId` instead (altItem below 0: never).
struct SceneChat {
  int step;
  int id;
  int altItem;
  int altId;
};

// What the scene does on its end step before EndEvent.
enum class SceneEndAction { kFindWarp, kAddTodo, kRemoveTodo, kTurnHeroine, kHeroineFacesLeft, kRaiseChapter, kFlagEvent };
struct SceneEnd {
  SceneEndAction action;
  int value;  // the warp point, the to-do, the chapter or the event
};

struct SceneJump {
  int step;
  double v;
};

struct SceneBeam {
  int step;  // below 0: no beam
  int warpTarget;
  int warpDoorCode;
  int warpTargetArea;
};

constexpr int kSceneJumps = 3;
// An item the scene gives at a step (see TalkScene::GivesItemAt).
struct SceneGift {
  int step;
  int item;
  bool ifNotOwned;
  bool releaseWorldFirst;
};

constexpr int kSceneWalks = 3;
constexpr int kSceneMarks = 6;
constexpr int kSceneBalloons = 4;
constexpr int kSceneChats = 4;
constexpr int kSceneEnds = 6;
constexpr int kSceneGifts = 2;

struct TalkScene {
  int id = 0;
  int actorType = 0;  // the type the actor marks look up (0: no actor)
  SceneWalk walks[kSceneWalks] = {};
  int walkCount = 0;
  SceneMark marks[kSceneMarks] = {};
  int markCount = 0;
  SceneBalloon balloons[kSceneBalloons] = {};
  int balloonCount = 0;
  SceneChat chats[kSceneChats] = {};
  int chatCount = 0;
  int endStep = -1;       // below 0: the scene has no end of its own
  bool endFrom = false;   // true: the first step at or above endStep
  SceneEnd ends[kSceneEnds] = {};
  int endCount = 0;
  int helpCardAfterEnd = 0;  // help card opened after EndEvent (0: none)

  // ---- the words of a row (each returns the row with the mark added; a
  // row with more marks of a kind than its array holds does not compile) ----
  constexpr TalkScene WithActor(int type) const {
    TalkScene s = *this;
    s.actorType = type;
    return s;
  }
  constexpr TalkScene Walks(StepRange steps, double v, SceneWho who = SceneWho::kHeroine) const {
    return AddWalk({steps, SceneMove::kWalk, v, who});
  }
  constexpr TalkScene BacksOff(StepRange steps, double v, SceneWho who = SceneWho::kHeroine) const {
    return AddWalk({steps, SceneMove::kBack, v, who});
  }
  constexpr TalkScene TurnsAt(int step, SceneWho who = SceneWho::kHeroine) const {
    return AddMark({step, SceneFacing::kTurn, who});
  }
  constexpr TalkScene FacesLeftAt(int step, SceneWho who = SceneWho::kHeroine) const {
    return AddMark({step, SceneFacing::kLeft, who});
  }
  constexpr TalkScene FacesRightAt(int step, SceneWho who = SceneWho::kHeroine) const {
    return AddMark({step, SceneFacing::kRight, who});
  }
  // A balloon over a character sits 90 pixels above it; over the companion
  // these scenes use 90 too. A duration other than 0 (the default time) is
  // the balloon's own.
  constexpr TalkScene BalloonOverHeroine(int step, int icon, int duration = 0) const {
    return AddBalloon({step, icon, SceneWho::kHeroine, -90, duration});
  }
  constexpr TalkScene BalloonOverCompanion(int step, int icon, int dy = -90, int duration = 0) const {
    return AddBalloon({step, icon, SceneWho::kCompanion, dy, duration});
  }
  constexpr TalkScene BalloonOverActor(int step, int icon) const {
    return AddBalloon({step, icon, SceneWho::kActor, -90, 0});
  }
  constexpr TalkScene ChatAt(int step, int id) const { return AddChat({step, id, -1, 0}); }
  // Conversation id, or altId once the item is owned.
  constexpr TalkScene ChatAt(int step, int id, int altItem, int altId) const {
    return AddChat({step, id, altItem, altId});
  }
  constexpr TalkScene EndsAt(int step) const { return End(step, false); }
  constexpr TalkScene EndsFrom(int step) const { return End(step, true); }
  // "t > n: end": the first step past n.
  constexpr TalkScene EndsAfter(int step) const { return End(step + 1, true); }
  constexpr TalkScene FindsWarp(int point) const { return AddEnd({SceneEndAction::kFindWarp, point}); }
  constexpr TalkScene AddsTodo(int todo) const { return AddEnd({SceneEndAction::kAddTodo, todo}); }
  constexpr TalkScene RemovesTodo(int todo) const { return AddEnd({SceneEndAction::kRemoveTodo, todo}); }
  constexpr TalkScene TurnsHeroineAtEnd() const { return AddEnd({SceneEndAction::kTurnHeroine, 0}); }
  constexpr TalkScene HeroineFacesLeftAtEnd() const { return AddEnd({SceneEndAction::kHeroineFacesLeft, 0}); }
  // The story's chapter raised to at least this one.
  constexpr TalkScene RaisesChapterTo(int chapter) const { return AddEnd({SceneEndAction::kRaiseChapter, chapter}); }
  constexpr TalkScene FlagsEvent(int id) const { return AddEnd({SceneEndAction::kFlagEvent, id}); }
  constexpr TalkScene HelpCardAfterEnd(int card) const {
    TalkScene s = *this;
    s.helpCardAfterEnd = card;
    return s;
  }

 private:
  // The row with one more mark in a list (its count grows by one).
  template <typename Mark, int N>
  constexpr TalkScene With(Mark (TalkScene::*list)[N], int TalkScene::*count, Mark mark) const {
    TalkScene s = *this;
    (s.*list)[(s.*count)++] = mark;
    return s;
  }
  constexpr TalkScene AddWalk(SceneWalk w) const { return With(&TalkScene::walks, &TalkScene::walkCount, w); }
  constexpr TalkScene AddMark(SceneMark m) const { return With(&TalkScene::marks, &TalkScene::markCount, m); }
  constexpr TalkScene AddBalloon(SceneBalloon b) const {
    return With(&TalkScene::balloons, &TalkScene::balloonCount, b);
  }
  constexpr TalkScene AddChat(SceneChat c) const { return With(&TalkScene::chats, &TalkScene::chatCount, c); }
  constexpr TalkScene AddEnd(SceneEnd e) const { return With(&TalkScene::ends, &TalkScene::endCount, e); }
  constexpr TalkScene End(int step, bool from) const {
    TalkScene s = *this;
    s.endStep = step;
    s.endFrom = from;
    return s;
  }

 public:
  // ---- the heroine's jumps: at each listed step she jumps at its speed,
  // after the step's walking ----
  SceneJump jumps[kSceneJumps] = {};
  int jumpCount = 0;
  constexpr TalkScene JumpsAt(int step, double v) const {
    return With(&TalkScene::jumps, &TalkScene::jumpCount, SceneJump{step, v});
  }

  // ---- the actor held in one pose on every step it is there (its clock
  // and attack frame at 101), before anything else of the step ----
  bool holdsActorPose = false;
  constexpr TalkScene HoldsActorPose() const {
    TalkScene s = *this;
    s.holdsActorPose = true;
    return s;
  }

  // ---- the heroine beams out on a step, toward a warp: the door pair
  // (warpTarget), the door code she arrives at the partner of
  // (warpDoorCode) and the area to load (warpTargetArea; -1 loads none) ----
  SceneBeam beam = {-1, 0, 0, 0};
  constexpr TalkScene BeamsHeroineAt(int step, int doorPair, int doorCode, int area) const {
    TalkScene s = *this;
    s.beam = {step, doorPair, doorCode, area};
    return s;
  }
  // ---- the late short scenes' marks ----
  // The heroine faces right on every step of a range, before the step's
  // walking (so a step back takes her to the left).
  StepRange facesRightSteps = {0, -1};  // empty: none
  constexpr TalkScene FacesRightOver(StepRange steps) const {
    TalkScene s = *this;
    s.facesRightSteps = steps;
    return s;
  }

  // An item given with its fanfare (the fanfare holds the world, and so the
  // timeline); some only when it is not owned yet, some after releasing the
  // world a fanfare still held.
  SceneGift gifts[kSceneGifts] = {};
  int giftCount = 0;
  constexpr TalkScene GivesItemAt(int step, int item) const { return AddGift({step, item, false, false}); }
  constexpr TalkScene GivesItemIfNotOwnedAt(int step, int item) const { return AddGift({step, item, true, false}); }
  constexpr TalkScene ReleasesWorldAndGivesItemAt(int step, int item) const {
    return AddGift({step, item, false, true});
  }

  // The clock jumps forward: eventTime += by on that step.
  int clockJumpStep = -1;
  int clockJumpBy = 0;
  constexpr TalkScene JumpsClockAt(int step, int by) const {
    TalkScene s = *this;
    s.clockJumpStep = step;
    s.clockJumpBy = by;
    return s;
  }

  // Before EndEvent: the white fade back to the title starts.
  bool whiteFadeAtEnd = false;
  constexpr TalkScene WhiteFadeToTitleAtEnd() const {
    TalkScene s = *this;
    s.whiteFadeAtEnd = true;
    return s;
  }

  // Before EndEvent: the shop screen opens.
  bool opensShopAtEnd = false;
  constexpr TalkScene OpensShopAtEnd() const {
    TalkScene s = *this;
    s.opensShopAtEnd = true;
    return s;
  }

  // After EndEvent: a world a fanfare still holds is released.
  bool releasesWorldAfterEnd = false;
  constexpr TalkScene ReleasesWorldAfterEnd() const {
    TalkScene s = *this;
    s.releasesWorldAfterEnd = true;
    return s;
  }

 private:
  constexpr TalkScene AddGift(SceneGift g) const { return With(&TalkScene::gifts, &TalkScene::giftCount, g); }
};

// A row begins with its event id.
constexpr TalkScene Scene(int id) {
  TalkScene s;
  s.id = id;
  return s;
}

// One step of a row's timeline at t (the eventTime the step began with).
void RunTalkScene(const TalkScene& scene, int t);
// The row of a talk scene, or null when the id has none.
const TalkScene* FindTalkScene(int id);
