#include "event_sweep.h"

#include <chrono>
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
} watch;

void WatchedCase(int t) {
  const int id = eventId;
  const EventCase held = id >= 0 && id < EVENT_CASE_IDS && heldRows[id] != nullptr ? heldRows[id] : DefaultCase;
  held(t);
  if (id != watch.id || watch.handedOver) return;
  watch.steps += 1;
  if (eventId != id) {
    watch.handedOver = true;
    watch.endStep = t;
    watch.next = eventId;
  }
}

void WrapRows() {
  if (wrapped) return;
  wrapped = true;
  for (int id = 0; id < EVENT_CASE_IDS; ++id) {
    if (!HasEventCase(id)) continue;
    heldRows[id] = SetEventCase(id, WatchedCase);
  }
}

bool FlagOf(int id) {
  const int i = id - 256;
  return i >= 0 && i < static_cast<int>(sizeof saveRecord.eventFlags / sizeof saveRecord.eventFlags[0]) &&
         saveRecord.eventFlags[i] != 0;
}

}  // namespace

bool StartEventSweep(ReplaySession& session, const std::string& demoFolder, std::string& error) {
  ReplaySetup setup;
  setup.dataFolder = demoFolder;
  setup.saveFile = demoFolder + "/replays/start.sav";
  setup.drawFrames = false;
  if (!session.Start(setup, error)) return false;
  WrapRows();
  return ReloadSweepSave(session);
}

bool ReloadSweepSave(ReplaySession& session) {
  std::string error;
  session.SetScript(std::string(), error);
  SetDrawingSkipped(true);
  std::memset(inputLatches, 0, sizeof inputLatches);
  SeedRandomGenerator(ReplaySetup{}.seed);
  // The save is still in the session's slot 0: the way back in is LOAD GAME's.
  StartLoadGame();
  for (int f = 0; f < 60 && (gameMode != GAME_MODE_PLAY || modeTimer < 12); ++f) session.Step(1);
  return gameMode == GAME_MODE_PLAY && modeTimer >= 12;
}

EventSweepRun RunEventInSweep(ReplaySession& session, int id, int stepBudget, int frameBudget) {
  EventSweepRun run;
  run.id = id;
  if (!ReloadSweepSave(session)) return run;
  watch = Watch{};
  watch.id = id;
  eventId = id;
  eventTime = 0;
  skipRamp = 300;
  while (!watch.handedOver && watch.steps < stepBudget && run.frames < frameBudget) {
    if (eventId != id) break;
    const bool racing = IsSkippingCutscene();
    const auto start = std::chrono::steady_clock::now();
    session.Step(1);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    if (racing && ns.count() > run.worstSkipFrameNs) run.worstSkipFrameNs = ns.count();
    run.frames += 1;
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
  run.flagSet = FlagOf(id);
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
