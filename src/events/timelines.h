// The shape every event timeline takes, the one table of event ids with a
// case (event_cases.cpp) and the cases themselves.
//
// A case is one step of one event's timeline: a compact function of t, the
// eventTime the step began with (a write of eventTime inside the step shows
// from the next step on, as K + 1). It keeps nothing between steps (actors
// are looked up again every step, values that must last live in the scene
// state), allocates nothing and reads no file outside the scripted area loads.
//
// Adding a case: write the function in the timelines file of its scenes
// (timelines_<scenes>.cpp), declare it below under that file's name, and
// point the id's row of event_cases.cpp at it instead of PendingCase.
#pragma once

using EventCase = void (*)(int t);

// The ids 0..767 the table covers; every other id takes the default case.
constexpr int EVENT_CASE_IDS = 768;

// Fills the table once (every lookup calls it); the number of rows refused
// (a second row for one id, an id outside the table, a missing case).
int RegisterEventCases();
// The case of the id: its row's, or the default case (an id without a row,
// or outside 0..767).
EventCase FindEventCase(int id);
// True when the id has a row (a pending row too).
bool HasEventCase(int id);
// Puts another case into the id's row (or gives an id without one a row;
// null takes the row away) and answers the one it held: the test timelines
// of the event tests run through the real director this way.
EventCase SetEventCase(int id, EventCase eventCase);

// ---- the director's own cases (event_cases.cpp) ----
// Every id without a row, and every id above 425: the event ends on its
// first step (a story id so only marks its flag).
void DefaultCase(int t);
// A row whose timeline is not built yet: it ends like the default.
void PendingCase(int t);
// Events that stay running, with eventTime counting, until other code ends
// them (a boss defeat, another event's code). No cutscene: PAUSE starts no
// skip while it runs.
void EmptyCase(int t);

// ---- timelines_short_events.cpp ----
void WalkOutThroughExit(int t);   // 1
void BossFallMusicLift(int t);    // 5
void WalkIntoBossArena(int t);    // 10
void WalkIntoArenaRoom(int t);    // 11
void EndOnlyCase(int t);          // 270, 273: only their flag

// ---- timelines_after_fights.cpp ----
void HeroineWordAfterFight(int t);      // 110
void BystanderWalksOff(int t);          // 111: nothing starts it
void FoeWalksInAfterWaves(int t);       // 112
void WordAfterArenaWaves(int t);        // 113
void HeroineWordFacingCentre(int t);    // 114, 117
void WordAfterLongArena(int t);         // 115
void CompanionJoins(int t);             // 127
void WordAfterArenaChampion(int t);     // 128
void StrangerAfterFlyingFoe(int t);     // 130
void BackAtSavePointAfterFight(int t);  // 132
void FlashbackWalk(int t);              // 135
void FlashbackReturn(int t);            // 136
void FlashbackParting(int t);           // 137
void WordAfterBossLeaves(int t);        // 140, 141
