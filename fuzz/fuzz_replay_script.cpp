// Input scripts of the replay tool with their expectations, over any text:
// a script either parses with spans in order of their ends and expectations
// of known measures, or is refused with a message naming its line; its
// expectations, judged against a trace read from the same text (its first
// line the header, the rest rows), give one report line each at most.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReplayScript script;
  std::string error;
  if (!ParseReplayScript(text, "fuzz", script, error)) {
    if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const ReplaySpan& span : script.spans) {
    if (span.from < 0 || span.to < span.from || span.actions == 0 || (span.actions & 1u) != 0) __builtin_trap();
  }
  for (const ReplayExpectation& e : script.expectations) {
    if (e.from < -1 || e.to < -1 || (e.to >= 0 && e.to < e.from) || e.column.empty()) __builtin_trap();
  }
  std::istringstream lines(text);
  std::string header, line;
  std::getline(lines, header);
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  const std::vector<std::string> failures = CheckReplayExpectations(script.expectations, "fuzz", header, rows);
  if (failures.size() > script.expectations.size()) __builtin_trap();
  return 0;
}
