#include "event_sweep.h"

#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "frontend/frontend.h"
#include "kit/kit_core.h"
#include "kit/kit_draw_skip.h"
#include "resources/save_files.h"

namespace {

EventCase heldRows[EVENT_CASE_IDS] = {};
bool wrapped = false;

// What the sweep watches of the event it runs.
struct Watch {
  int id = 0;
  bool handedOver = false;
  int endStep = -1;
  int next = 0;
  int steps = 0;
  // The event's done flag as its case handed over, before anything later
  // in the frame (the next event's steps, a reload) could change it.
  bool flag = false;
} watch;

bool FlagOf(int id) { return GetEventFlag(id) != 0; }

bool IsWatched(int id) { return id >= 0 && id < EVENT_CASE_IDS && heldRows[id] != nullptr; }

void WatchedCase(int t) {
  const int id = eventId;
  const EventCase held = IsWatched(id) ? heldRows[id] : DefaultCase;
  held(t);
  if (id != watch.id || watch.handedOver) return;
  watch.steps += 1;
  if (eventId != id) {
    watch.handedOver = true;
    watch.endStep = t;
    watch.next = eventId;
    watch.flag = FlagOf(id);
  }
}

void WrapRows() {
  if (wrapped) return;
  wrapped = true;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    // The empty case stays itself: the director knows it by its address,
    // and wrapped it would race a skip that the game never races there.
    if (!HasEventCase(id) || FindEventCase(id) == EmptyCase) continue;
    heldRows[id] = SetEventCase(id, WatchedCase);
  }
}

}  // namespace

bool StartEventSweep(ReplaySession& session, const std::string& demoFolder, std::string& error) {
  ReplaySetup setup;
  setup.dataFolder = demoFolder;
  setup.saveFile = demoFolder + "/replays/start.sav";
  setup.drawFrames = false;
  if (!session.Start(setup, error)) return false;
  WrapRows();
  if (ReloadSweepSave(session)) return true;
  error = "the saved game did not load into play";
  return false;
}

bool ReloadSweepSave(ReplaySession& session) {
  std::string error;
  session.SetScript(std::string(), error);
  SetDrawingSkipped(true);
  std::memset(inputLatches, 0, sizeof inputLatches);
  SeedRandomGenerator(ReplaySetup{}.seed);
  // The title clears the auto-save mark on the way to LOAD GAME. Left set (a
  // timeline that saved into the auto save, as 418 does before its world
  // reset), the read below would take the auto save instead of this one.
  autoSave = 0;
  // The save is still in the session's slot 0: the way back in is LOAD GAME's.
  StartLoadGame();
  for (int f = 0; f < 60 && (gameMode != GAME_MODE_PLAY || modeTimer < 12); ++f) session.Step(1);
  return gameMode == GAME_MODE_PLAY && modeTimer >= 12;
}

EventSweepRun RunEventInSweep(ReplaySession& session, int id, int stepBudget, int frameBudget, SweepStart start) {
  EventSweepRun run;
  run.id = id;
  if (!ReloadSweepSave(session)) return run;
  watch = Watch{};
  watch.id = id;
  if (start == SweepStart::kStartEvent) StartEvent(id);
  if (eventId != id) {
    eventId = id;
    eventTime = 0;
  }
  skipRamp = 300;
  while (!watch.handedOver && watch.steps < stepBudget && run.frames < frameBudget) {
    if (eventId != id) break;
    const bool racing = IsSkippingCutscene();
    const std::int64_t start = ThreadCpuNanoseconds();
    const bool running = session.Step(1);
    const std::int64_t ns = ThreadCpuNanoseconds() - start;
    if (racing && ns > run.worstSkipFrameNs) run.worstSkipFrameNs = ns;
    run.frames += 1;
    // An unwrapped row (the empty case) counts its steps by its clock.
    if (!IsWatched(id) && eventId == id) watch.steps = eventTime;
    if (!running) break;
  }
  run.caseSteps = watch.steps;
  if (watch.handedOver) {
    run.endStep = watch.endStep;
    run.outcome = watch.next == 0 ? EventSweepRun::kEnded : EventSweepRun::kChained;
    run.chainedTo = watch.next;
  } else if (eventId != id) {
    run.outcome = EventSweepRun::kDropped;
    run.chainedTo = eventId;
  }
  run.flagSet = watch.handedOver ? watch.flag : FlagOf(id);
  return run;
}

void StopEventSweep() {
  if (!wrapped) return;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    if (heldRows[id] != nullptr) SetEventCase(id, heldRows[id]);
    heldRows[id] = nullptr;
  }
  wrapped = false;
}
