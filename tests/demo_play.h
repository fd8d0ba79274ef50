// The way into play on the demo area, shared by the tests that run the real
// game loop there.
#pragma once

#include <string>

#include "replay_session.h"

// The demo's saved game in front of its first enemy.
std::string DemoSaveBeforeEnemy();

// Starts the game on the demo data of the test build (from the saved game
// `saveFile` when given, else a new game) and steps it until the mode frame
// reaches `modeFrame` (the way into play is made by 7; by 12 the room has
// settled). A failure to start is reported to the running test and gives
// false.
bool StartDemoSession(ReplaySession& session, const std::string& saveFile, int modeFrame);

// Loads the saved game a started session began from into play once more, as
// the session's start did (keys released, press latches and random numbers
// as at the start, frames drawn), and steps until the mode frame reaches
// `modeFrame`: a suite can share one session, each test from that state.
// False (reported to the running test) when play was not reached.
bool ReloadDemoSession(ReplaySession& session, int modeFrame);

// Play on the demo area's start tile, stepped into play: the story under way
// (chapter 3, past the first minute of play), so that neither the opening a
// new story starts nor the first help card comes over the test. False
// (reported to the running test) when it did not start or did not reach play.
bool StartDemoPlay(ReplaySession& session);

// Holds the keys ("UP", "RIGHT,JUMP"; "" for none) from the session's next
// frame on, until the next call.
void HoldKeys(ReplaySession& session, const std::string& keys);
// One frame with the key down, then released; the sound cooldowns are
// cleared first, so a sound of that frame shows in them.
void PressKey(ReplaySession& session, const std::string& key);
