// Input scripts of replays: which actions are held on which frame.
//
//   # a comment (also after a span)
//   0-59   RIGHT
//   30     JUMP
//   60-90  LEFT,SHOOT
//
// One span per line, FROM[-TO] (inclusive frame numbers, counted from the
// replay's first frame, 0) and actions by name, comma-separated: UP DOWN LEFT
// RIGHT JUMP HAMMER SHOOT BOOST MAGIC_LEFT MAGIC_RIGHT MENU PAUSE for actions
// 1..12 of the bindings. Spans may overlap; an action is held on a frame when
// any span holds it.
//
// A comment line "# expect: ..." states an outcome the replay must show, in
// the columns of its trace (ReplayTraceHeader):
//
//   # expect: FRAMES [max|min|delta|changes] COLUMN OP NUMBER [remark]
//
// FRAMES is F, F-T or F-end ("end": the last frame replayed). A bare COLUMN
// must satisfy OP NUMBER on every frame of the span; max and min take its
// largest or smallest value over the span, delta its value on the last frame
// of the span less the first, changes how many times it differs from the
// frame before within the span. OP is one of = != < <= > >=. Examples:
//
//   # expect: end x > 1087              she ends east of the ledge
//   # expect: 0-end changes roomX = 1   the room changes once
//   # expect: 95-130 max strikes > 0    a hammer strike is made
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReplaySpan {
  int from;
  int to;
  std::uint32_t actions;  // bit n: action n held
};

struct ReplayExpectation {
  enum class Measure { Every, Max, Min, Delta, Changes };
  int line;              // of the script, for the report
  std::string text;      // as written after "expect:"
  int from, to;          // frames; to -1: the last frame replayed
  Measure measure;
  std::string column;
  std::string op;        // = != < <= > >=
  double value;
};

struct ReplayScript {
  std::vector<ReplaySpan> spans;
  std::vector<ReplayExpectation> expectations;
  // Bit n set when action n (1..12) is held on the frame.
  std::uint32_t ActionsAt(int frame) const;
};

// Checks the expectations against a replay's trace: its header line and one
// row per frame, the frame number in the first column. One line per
// expectation that does not hold (or names a column the trace lacks, or a
// frame it does not reach), saying what was seen; empty when all hold.
std::vector<std::string> CheckReplayExpectations(const std::vector<ReplayExpectation>& expectations,
                                                 const std::string& name, const std::string& header,
                                                 const std::vector<std::string>& rows);

// Parses a script; false with a one-line error naming the line otherwise.
bool ParseReplayScript(const std::string& text, const std::string& name, ReplayScript& script, std::string& error);
// Reads and parses a script file.
bool ReadReplayScript(const std::string& path, ReplayScript& script, std::string& error);
// The action number of a name (1..12), 0 for an unknown name.
int ReplayActionNumber(const std::string& name);
