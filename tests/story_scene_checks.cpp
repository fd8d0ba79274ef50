/*
 * Sets up worlds for story events, reads event traces back and wraps a running case with hooks. A
 * suite calls MeetStartRules before StartEvent, and ProbeCase once its trace exists; the trace
 * readers come after the frames have run. The probe lives in file-level variables, so one case can
 * be probed at a time.
 */
#include "story_scene_checks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "entities/entities.h"
#include "events/events.h"
#include "resources/save_files.h"

namespace {

// ProbedCase captures nothing and finds its case and hooks here. A second ProbeCase replaces all
// three, even for a row wrapped earlier.
EventCase probedCase = nullptr;
std::function<void(int)> probeBefore;
std::function<void(int)> probeAfter;

void ProbedCase(int t) {
  if (probeBefore) probeBefore(t);
  probedCase(t);
  if (probeAfter) probeAfter(t);
}

}  // namespace

// Ids without a case only get their flags cleared. Items, facing and room time are not reset here,
// so prepare the world first.
void MeetStartRules(int id) {
  auto flags = [](std::initializer_list<int> ids) {
    for (int flag : ids) SetEventFlag(flag);
  };
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  std::fill(std::begin(saveRecord.eventFlags), std::end(saveRecord.eventFlags), 0);
  switch (id) {
    case 259:
      flags({258});
      saveRecord.items[224] = 1;  // an MP pot
      break;
    case 263: flags({262}); break;
    case 264:
      flags({256, 261, 360, 364});
      heroine.facing = 0;
      break;
    case 266: flags({280}); break;
    case 267: roomTime = 0; break;
    case 269: flags({376}); break;
    case 272: flags({390}); break;
    case 279: flags({266}); break;
    case 280:
      flags({265});
      heroine.facing = 0;
      break;
    case 283: saveRecord.items[8] = 1; break;
    default: break;
  }
}


::testing::AssertionResult HasMarksLeading(const EventTrace& trace, const std::vector<std::string>& marks) {
  const std::vector<std::string>& lines = trace.lines();
  std::size_t at = 0;
  for (const std::string& mark : marks) {
    while (at < lines.size() && lines[at].compare(0, mark.size(), mark) != 0) at += 1;
    if (at == lines.size()) return ::testing::AssertionFailure() << "mark \"" << mark << "\" not found in order";
    // Moving past the matched line makes equal marks need separate lines.
    at += 1;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::pair<int, int>> ChatsStarted(const EventTrace& trace) {
  std::vector<std::pair<int, int>> chats;
  for (const std::string& line : trace.lines()) {
    int t = 0;
    int id = 0;
    // Both numbers must be read: "t=60 StartChat(550)" gives (60, 550), while "t=43 Turn(0)" stops
    // after one and is dropped.
    if (std::sscanf(line.c_str(), "t=%d StartChat(%d)", &t, &id) == 2) chats.emplace_back(t, id);
  }
  return chats;
}

void ProbeCase(EventTrace& trace, int id, EventCase realCase, std::function<void(int)> before,
               std::function<void(int)> after) {
  probedCase = realCase;
  probeBefore = std::move(before);
  probeAfter = std::move(after);
  trace.SetCase(id, ProbedCase);
}

// Type 0 marks a free slot; actors already placed stay as they are.
void FillEntityTable() {
  for (int slot = 4; slot <= LAST_SPAWN_SLOT; ++slot) {
    if (entityTable[slot].typeCode == 0) PlaceActor(slot, 1099, 100);
  }
}
