// Driving the pause screen in a demo session, shared by its tests.
#pragma once

#include <string>
#include <vector>

#include "demo_play.h"
#include "replay_session.h"

// One press: the keys down for a frame, then released for a frame.
inline void Press(ReplaySession& session, const std::string& keys) {
  HoldKeys(session, keys);
  session.Step(1);
  HoldKeys(session, "");
  session.Step(1);
}

// Runs frames until the condition holds (at most limit); false if it never did.
template <typename Condition>
bool StepUntil(ReplaySession& session, int limit, Condition done) {
  for (int f = 0; f < limit && !done(); ++f) session.Step(1);
  return done();
}

// The lines of a trace that contain part.
inline int Count(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}
