// What the story scene suites share: the world a story event's start rules
// ask for, the conversations a trace shows the timeline starting (with the
// step of each), and a look at the world right before and right after a
// case ran (before the world rules and the entities move it on).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "event_trace.h"

// Clears every done flag, then sets the flags, items, facing and room time
// that let StartEvent(id) start the story event.
void MeetStartRules(int id);

// The marks appear in the trace in this order, each the start of a line
// (so a call's mark holds without the result it gave).
::testing::AssertionResult HasMarksLeading(const EventTrace& trace, const std::vector<std::string>& marks);

// (step, conversation) of every StartChat the timeline called, in order.
std::vector<std::pair<int, int>> ChatsStarted(const EventTrace& trace);

// Puts the id's real case (FindEventCase's answer taken before the trace
// wrapped the row) into its row wrapped: `before` runs right before it and
// `after` right after it, each with the step's t. Either may be empty. The
// wrapper stays until the trace restores the row.
void ProbeCase(EventTrace& trace, int id, EventCase realCase, std::function<void(int)> before,
               std::function<void(int)> after);

// Fills every free slot from 4 to the last spawn slot with an inactive
// bystander (type 1099) that no dismissal takes, so no spawn finds a slot.
void FillEntityTable();
