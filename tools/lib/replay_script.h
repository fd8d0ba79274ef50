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
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReplaySpan {
  int from;
  int to;
  std::uint32_t actions;  // bit n: action n held
};

struct ReplayScript {
  std::vector<ReplaySpan> spans;
  // Bit n set when action n (1..12) is held on the frame.
  std::uint32_t ActionsAt(int frame) const;
};

// Parses a script; false with a one-line error naming the line otherwise.
bool ParseReplayScript(const std::string& text, const std::string& name, ReplayScript& script, std::string& error);
// Reads and parses a script file.
bool ReadReplayScript(const std::string& path, ReplayScript& script, std::string& error);
// The action number of a name (1..12), 0 for an unknown name.
int ReplayActionNumber(const std::string& name);
