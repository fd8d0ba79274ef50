#include "event_trace.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_input.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "tile_world.h"
#include "world/world.h"

namespace {

EventTrace* active = nullptr;
bool inCase = false;
// The rows as they were before the harness wrapped them (null: no row),
// given back at the end; the case each wrapped row runs (a test timeline
// put in by SetCase, else the row's own).
EventCase originals[EVENT_CASE_IDS] = {};
EventCase running[EVENT_CASE_IDS] = {};
bool wrapped[EVENT_CASE_IDS] = {};

constexpr int kPauseKey = 1;
constexpr int kJumpKey = 2;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

void HookCall(const char* name, const double* args, int count, bool hasResult, double result) {
  if (active == nullptr || !inCase) return;
  std::string line = std::string(name) + "(";
  for (int i = 0; i < count; ++i) line += (i > 0 ? ", " : "") + Number(args[i]);
  line += ")";
  if (hasResult) line += " = " + Number(result);
  active->NoteCall(line);
}

// Every row runs through here while the harness is on: the step's t is
// noted and the calls of the case are recorded.
void TracedCase(int t) {
  const int id = eventId;
  if (active != nullptr) active->NoteCaseStep(t);
  const EventCase real = id >= 0 && id < EVENT_CASE_IDS && running[id] != nullptr ? running[id] : DefaultCase;
  inCase = true;
  real(t);
  inCase = false;
}

void Wrap(int id) {
  originals[id] = HasEventCase(id) ? FindEventCase(id) : nullptr;
  running[id] = originals[id];
  SetEventCase(id, TracedCase);
  wrapped[id] = true;
}

// The watched values, in the order their changes are written.
struct Watched {
  const char* name;
  double (*read)();
};
#define WATCH(v) \
  { #v, [] { return static_cast<double>(v); } }
const Watched kWatched[] = {
    WATCH(eventId),          WATCH(conversationId),     WATCH(postTalkDelay),      WATCH(skipRamp),
    WATCH(bossBattle),       WATCH(roomChangeEnabled),  WATCH(cameraLockX),        WATCH(cameraLockY),
    WATCH(eventCameraX),     WATCH(screenShake),        WATCH(keepInScreen),       WATCH(zoomFocus.on),
    WATCH(bgmFadeOut),       WATCH(bgmFadeSpeed),       WATCH(bgmPitchOffset),     WATCH(bfade),
    WATCH(whiteF),           WATCH(fadeOn),             WATCH(fadeSpeed),          WATCH(whiteEndFade),
    WATCH(eventCgShown),     WATCH(eventCgAlpha),       WATCH(eventCgFadeSpeed),   WATCH(upperGradientAlpha),
    WATCH(ambientOverlay),   WATCH(ambientShade),       WATCH(waveBackdropAlpha),  WATCH(foregroundHidden),
    WATCH(noContactDamage),  WATCH(noLetterbox),        WATCH(eventDrawDuringSkip), WATCH(companionMode),
    WATCH(companionSide),    WATCH(companionStay),      WATCH(companionBackLayer), WATCH(targetPoint.x),
    WATCH(targetPoint.y),    WATCH(startPointIndex),    WATCH(warpTarget),         WATCH(warpDoorCode),
    WATCH(warpTargetArea),   WATCH(areaWarpActive),     WATCH(currentArea),        WATCH(high),
    WATCH(stgTime),          WATCH(sideVolleyTimer),    WATCH(shopOpen),           WATCH(shopClosing),
    WATCH(bgCaptureRequest), WATCH(talkWithoutFreeze),  WATCH(talkAutoAdvance),    WATCH(autoTalkMode),
    WATCH(saveRecord.chapter), WATCH(saveRecord.en),
    // What timelines set of the zoom, the tints (their targets: the world
    // rules step the rest), the foreground and the screen tint.
    WATCH(zoomFocus.x),      WATCH(zoomFocus.y),        WATCH(foregroundAlpha),
    WATCH(hueTintUnderEntities), WATCH(fhueTintUnderEntities),
    WATCH(screenTint.targetAlpha), WATCH(screenTint.targetR), WATCH(screenTint.targetG), WATCH(screenTint.targetB),
    WATCH(screenTint.speed),
#define TINT_TARGETS(t) \
  WATCH(t.targetR), WATCH(t.targetG), WATCH(t.targetB), WATCH(t.targetAlpha), WATCH(t.steps), WATCH(t.blendMode)
    TINT_TARGETS(hueTint), TINT_TARGETS(fhueTint), TINT_TARGETS(hue1Tint[0]), TINT_TARGETS(hue1Tint[1]),
    TINT_TARGETS(hue1Tint[2]),
#undef TINT_TARGETS
};
#undef WATCH
constexpr int kScalars = sizeof kWatched / sizeof kWatched[0];
// The watched arrays: each element's line is the name, its number (from
// first) and the closing mark.
struct WatchedArray {
  const char* name;
  int count;
  int first;
  const char* close;
  const int* values;
};
const WatchedArray kArrays[] = {
    {"flag(", 512, 256, ")", saveRecord.eventFlags},    {"todo[", 100, 0, "]", saveRecord.todo},
    {"item(", 512, 0, ")", saveRecord.items},            {"tCount[", 9, 0, "]", tCount},
    {"warpsFound[", 36, 0, "]", saveRecord.warpsFound}, {"returnPoint[", 4, 0, "]", saveRecord.returnPoint},
    {"roster[", 32, 0, "]", saveRecord.roster},
};

void FeedKeys(bool pause, bool jump) {
  std::uint8_t keys[256] = {};
  keys[kPauseKey] = pause ? 1 : 0;
  keys[kJumpKey] = jump ? 1 : 0;
  FeedKeyStates(keys);
}

void FeedPause(bool down) { FeedKeys(down, false); }

// The player reads the open conversation through, displayed frame by
// displayed frame: JUMP goes down every other frame, so it types the line
// fast and, once the line is complete, a fresh press advances it (PAUSE
// held instead cuts it off); then the box slides shut, which holds the
// world too. Bounded: 64 lines that each type slowly.
void ReadConversationThrough(bool cut) {
  for (int f = 0; f < 64 * 600 && (conversationId > 0 || talkBoxOpen > 0); ++f) {
    FeedKeys(cut, !cut && f % 2 == 0);
    UpdateInputLatches();
    UpdateTalk();
    sFrame += 1;
  }
  FeedKeys(false, false);
  UpdateInputLatches();
}

}  // namespace

EventTrace::EventTrace(EventTraceOptions options) : options_(options) {
  active = this;
  callTraceHook = HookCall;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    // The empty case stays itself: the director knows it by its address.
    if (FindEventCase(id) != EmptyCase) Wrap(id);
  }
  if (!options_.feedInput) return;
  configRecord.keyCodes[ACTION_PAUSE] = kPauseKey;
  configRecord.keyCodes[ACTION_JUMP] = kJumpKey;
  SetInputFeed(true);
  FeedPause(false);
}

EventTrace::~EventTrace() {
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    if (!wrapped[id]) continue;
    SetEventCase(id, originals[id]);
    originals[id] = running[id] = nullptr;
    wrapped[id] = false;
  }
  callTraceHook = nullptr;
  active = nullptr;
  inCase = false;
  if (!options_.feedInput) return;
  FeedPause(false);
  SetInputFeed(false);
}

void EventTrace::SetCase(int id, EventCase eventCase) {
  if (id < 0 || id >= EVENT_CASE_IDS) return;
  if (!wrapped[id]) Wrap(id);
  running[id] = eventCase;
}

void EventTrace::NoteCall(const std::string& line) { lines_.push_back("t=" + std::to_string(stepT_) + " " + line); }

void EventTrace::NoteCaseStep(int t) {
  stepT_ = t;
  caseRan_ = true;
  caseSteps_.push_back(t);
}

void EventTrace::Snapshot(std::vector<double>& values) const {
  values.clear();
  for (const Watched& w : kWatched) values.push_back(w.read());
  for (const WatchedArray& a : kArrays) {
    for (int i = 0; i < a.count; ++i) values.push_back(a.values[i]);
  }
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    values.push_back(entityTable[slot].typeCode);
    values.push_back(entityTable[slot].x);
    values.push_back(entityTable[slot].y);
  }
}

// The name of watched value i, in Snapshot's order.
static std::string WatchedName(std::size_t index) {
  int i = static_cast<int>(index);
  if (i < kScalars) return kWatched[i].name;
  i -= kScalars;
  for (const WatchedArray& a : kArrays) {
    if (i < a.count) return a.name + std::to_string(a.first + i) + a.close;
    i -= a.count;
  }
  static const char* const kFields[] = {".type", ".x", ".y"};
  return "slot" + std::to_string(i / 3) + kFields[i % 3];
}

void EventTrace::Compare(int t) {
  for (std::size_t i = 0; i < after_.size(); ++i) {
    if (after_[i] == before_[i]) continue;
    lines_.push_back("t=" + std::to_string(t) + " " + WatchedName(i) + "=" + Number(after_[i]));
  }
}

void EventTrace::Step(int n) {
  for (int k = 0; k < n; ++k) {
    if (steps_ == 0) Snapshot(before_);
    if (options_.feedInput) FeedPause(options_.holdPauseFrom >= 0 && steps_ >= options_.holdPauseFrom);
    stepT_ = eventTime;
    caseRan_ = false;
    if (questionBox.id > 0 && options_.answer != EventTraceOptions::kLeaveOpen) {
      const bool yes = options_.answer == EventTraceOptions::kYes;
      lines_.push_back("t=" + std::to_string(stepT_) + (yes ? " answered YES" : " answered NO"));
      if (yes) eventTime += 10000;
      questionBox.id = 0;
    }
    if (!IsWorldFrozen()) RunLogicPass();
    // The harness reads an open conversation for the player, in the
    // displayed frames of this step.
    if (conversationId > 0 && options_.closeChatAfter >= 0) {
      chatOpenFor_ += 1;
      if (chatOpenFor_ > options_.closeChatAfter) {
        ReadConversationThrough(options_.cutChats);
        chatOpenFor_ = 0;
      }
    }
    Snapshot(after_);
    Compare(stepT_);
    before_.swap(after_);
    steps_ += 1;
  }
}

int EventTrace::StepUntilEnded(int most) {
  int ran = 0;
  while (eventId > 0 && ran < most) {
    Step(1);
    ran += 1;
  }
  return ran;
}

void EventTrace::Frame() {
  const bool skipping = IsSkippingCutscene();
  const int passes = skipping ? 100 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    Step(1);
    if (skipping && eventId <= 0) break;
  }
}

int EventTrace::CountLines(const std::string& text) const {
  int n = 0;
  for (const std::string& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

std::vector<std::string> EventTrace::LinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  }
  return found;
}

::testing::AssertionResult HasMarks(const std::vector<std::string>& lines, const std::vector<std::string>& marks) {
  std::size_t at = 0;
  for (const std::string& mark : marks) {
    while (at < lines.size() && lines[at] != mark) at += 1;
    if (at == lines.size()) {
      auto failure = ::testing::AssertionFailure() << "mark \"" << mark << "\" not found in order; the trace:\n";
      // The first lines of the trace, enough to see where it went.
      for (std::size_t i = 0; i < lines.size() && i < 300; ++i) failure << "  " << lines[i] << "\n";
      return failure;
    }
    at += 1;
  }
  return ::testing::AssertionSuccess();
}

void PrepareEventWorld() {
  StartPlayOnFloor();
  modeTimer = 100;  // past the mode frames of the way into play
  bossRushActive = missionActive = 0;
  currentArea = 8;
  for (auto& column : areaMap.roomTypes) {
    for (auto& room : column) room = 1;
  }
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.facing = 1;
  heroine.hp = 100;
  ClearRandomIntQueue();
}

void PlaceActor(int slot, int type, double x, int variant) {
  EntityRecord& e = entityTable[slot];
  e = EntityRecord{};
  e.typeCode = type;
  e.id = variant;
  e.x = x;
  e.y = 1200;
  e.hp = 1;
  e.scale = e.timeScale = e.speedScale = e.damageScale = e.hitDamageScale = 1.0;
}

HeadlessKit* EventTraceTest::kit_ = nullptr;

// What a test may leave running is stopped before the next one.
void EventTraceTest::TearDown() {
  eventId = 0;
  skipRamp = 0;
  roomChangeTimer = 0;
  conversationId = 0;
  postTalkDelay = 0;
  questionBox.id = 0;
  bgmFadeOut = 0;
  bgmPitchOffset = 0;
}

// ---- scenes that chain, veils and town maps (begin) ----
std::vector<ChainStep> RunWithVeilDrawn(EventTrace& trace, int most, const std::function<void(int, int)>& after) {
  std::vector<ChainStep> steps;
  for (int k = 0; k < most && eventId > 0; ++k) {
    const int id = eventId;
    const std::size_t ran = trace.caseSteps().size();
    trace.Step(1);
    if (trace.caseSteps().size() == ran) continue;
    steps.push_back({id, trace.caseSteps().back(), bfade});
    if (after) after(id, trace.caseSteps().back());
    DrawWipesAndFlashes();
  }
  return steps;
}

int VeilOn(const std::vector<ChainStep>& steps, int id, int t) {
  for (const ChainStep& s : steps) {
    if (s.id == id && s.t == t) return s.bfade;
  }
  ADD_FAILURE() << "event " << id << " did not run t " << t;
  return -999;
}

void WriteEventAreaMap(const ScratchFolder& scratch, int area,
                       const std::vector<std::pair<std::pair<int, int>, int>>& codes) {
  auto map = std::make_unique<AreaMap>();
  for (int column = 0; column < AREA_COLUMNS; ++column) {
    for (int row = 20; row < AREA_ROWS; ++row) map->collisionPlane[column][row] = SHAPE_SOLID;
  }
  for (const auto& code : codes) {
    map->eventPlane[code.first.first][code.first.second] = static_cast<std::int16_t>(code.second);
  }
  scratch.Write("data/area/area" + std::to_string(area) + ".map",
                std::string(reinterpret_cast<const char*>(map.get()), sizeof(AreaMap)));
}
// ---- scenes that chain, veils and town maps (end) ----
