// The saved game's story state as the event tests set and read it (done
// flags, the to-do list, the conversations a trace shows opening), and an
// event played to its end read through and skipped.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "event_trace.h"
#include "events/events.h"
#include "resources/save_files.h"

inline void Flag(std::initializer_list<int> ids) {
  for (int id : ids) saveRecord.eventFlags[id - 256] = 1;
}

inline int FlagOf(int id) { return saveRecord.eventFlags[id - 256]; }

inline bool Listed(int todo) { return std::count(saveRecord.todo, saveRecord.todo + 100, todo) > 0; }

// The conversations the trace shows opening, in order.
inline std::vector<int> ChatsOpened(const EventTrace& trace) {
  std::vector<int> ids;
  for (const std::string& line : trace.lines()) {
    const std::size_t at = line.find(" conversationId=");
    if (at == std::string::npos) continue;
    const int id = std::stoi(line.substr(at + 16));
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

// Starts the event on the prepared world with these flags done and plays it
// to its end twice: read through, then skipped (PAUSE held from the
// harness's step 6); check(trace, skipped) then reads what it did.
template <typename Check>
void PlayReadThroughAndSkipped(int id, const std::vector<int>& flags, Check check) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(std::to_string(id) + (skip ? " skipped" : " read through"));
    PrepareEventWorld();
    for (int f : flags) saveRecord.eventFlags[f - 256] = 1;
    EventTraceOptions options;
    options.holdPauseFrom = skip ? 6 : -1;
    EventTrace trace(options);
    StartEvent(id);
    ASSERT_EQ(eventId, id) << "its start refused";
    for (int frame = 0; frame < 3000 && eventId > 0; ++frame) trace.Frame();
    ASSERT_EQ(eventId, 0) << "it never ended";
    check(trace, skip);
  }
}
