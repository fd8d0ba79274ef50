// The way into play on the demo area, shared by the tests that run the real
// game loop there.
#pragma once

#include "replay_session.h"

// Starts the game on the demo data of the test build (from `saveFile` when
// given, else a new game) and steps it until play has begun; a failure to
// start or to reach play is reported to the running test and gives false.
bool StartDemoPlay(ReplaySession& session, const std::string& saveFile = "");
