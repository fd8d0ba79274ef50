// A run of event timelines one after another in one play session: before
// each, the session's saved game is loaded into play again, the event is
// written into the director (eventId, eventTime 0) with a cutscene skip
// racing, and its case is watched step by step until it hands the director
// over (ends or chains) or its step budget runs out. The coverage tests and
// the skip benchmark share it.
#pragma once

#include <cstdint>
#include <string>

#include "replay_session.h"

struct EventSweepRun {
  enum Outcome { kRunning, kEnded, kChained, kDropped };
  int id = 0;
  Outcome outcome = kRunning;
  // The t of the step whose case ended or chained the event.
  int endStep = -1;
  // The event the case handed over to (kChained).
  int chainedTo = 0;
  // The event's done flag (story ids 256 and above) as its case handed
  // over, or after the run when it did not.
  bool flagSet = false;
  int caseSteps = 0;
  int frames = 0;
  // The longest displayed frame that began with the skip racing, in CPU
  // time of the game's thread (a busy machine does not lengthen it).
  std::int64_t worstSkipFrameNs = 0;
};

// Starts the session on the demo's saved game at the start of area 8, frames
// undrawn, and wraps every row of the case table but the empty case's so
// the sweep sees each step (an empty-case event's steps are its clock's).
// False with a message when the session did not start.
bool StartEventSweep(ReplaySession& session, const std::string& demoFolder, std::string& error);
// Loads the session's saved game into play again (keys released, latches
// and random numbers as at a start) and steps until the room has settled;
// false when play was not reached.
bool ReloadSweepSave(ReplaySession& session);
// How the sweep starts an event: written into the director as it is, or
// through StartEvent as the game starts one (its per-start resets, such as
// the draw-during-skip mark a scene before left set, and the enemies sent
// away). An id whose start the prepared save refuses (its flag set, a
// precondition unmet) is then written as before, after the resets StartEvent
// makes even when it refuses.
enum class SweepStart { kWritten, kStartEvent };
// Reloads the save, runs event id under a skip until its case hands over,
// at most `stepBudget` case steps (or `frameBudget` frames), and reports.
EventSweepRun RunEventInSweep(ReplaySession& session, int id, int stepBudget, int frameBudget,
                              SweepStart start = SweepStart::kWritten);
// Puts the table's rows back as they were.
void StopEventSweep();
