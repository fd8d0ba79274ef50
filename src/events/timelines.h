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
// give the id a row in event_cases.cpp.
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
// True when the id has a row.
bool HasEventCase(int id);
// Puts another case into the id's row (or gives an id without one a row;
// null takes the row away) and answers the one it held: the test timelines
// of the event tests run through the real director this way.
EventCase SetEventCase(int id, EventCase eventCase);

// ---- the director's own cases (event_cases.cpp) ----
// Every id without a row, and every id above 425: the event ends on its
// first step (a story id so only marks its flag).
void DefaultCase(int t);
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

// ---- timelines_prologue.cpp ----
// The opening of a new story game. The prologue's timeline is a function
// of its own; its case only calls it with the step's t.
void RunPrologueEvent(int t);
void PrologueCase(int t);          // 99
void FirstWalkAndMeeting(int t);   // 138
void WalkIntoTheMeeting(int t);    // 126
void SecondPicture(int t);         // 129
void OpeningHub(int t);            // 311
// backgroundId from the area map's entry for the heroine's room, after a
// scripted area change where no room entry has set it; a room outside the
// grid leaves it as it is.
void RefreshBackgroundId();
// ---- timelines_first_journey.cpp ----
void FlightIntoArea1(int t);               // 100
void BeforeTheAmbush(int t);               // 101
void AfterTheAmbush(int t);                // 102
void VisitorAfterTheShootingStage(int t);  // 104
void ShootingStageOpening(int t);          // 134
// ---- timelines_talk_scenes.cpp (the rows are in talk_scenes.h's format) ----
// Plays one step of the talk scene row of the id (an id without a row ends).
void RunTalkSceneOf(int id, int t);
// The case of a talk scene: its id's row.
template <int kId>
void TalkSceneCase(int t) {
  RunTalkSceneOf(kId, t);
}
// The milestones of the growing town (353..356): one timeline, the
// conversation taken from eventId.
void RunTownCountEvent();
void TownCountCase(int t);
// ---- timelines_arrival_in_town.cpp ----
void ArrivalMeeting(int t);         // 261: the meeting, and from 2201 the welcome in town
void PassageThroughTheGate(int t);  // 139: between the two halves of 261
// ---- timelines_town_offers.cpp ----
// The shared timeline of the trip offers 121..124, run by their case on
// every step: YES leaves for the trip's story event and records it in
// SaveRecord.chainedEvent (the trip event the return scenes read).
void RunTripOfferEvent();
void TripOfferCase(int t);    // 121..124
void TownServiceCase(int t);  // 133: the service of talkPartnerType's row
void WordAfterItem10(int t);  // 125
void WordAfterItem2(int t);   // 131
void UnusedItemWord(int t);   // 116: nothing starts it
// A long-lasting status for seconds (SaveRecord.statusTimers, in frames;
// the world rules count it down), announced on the heroine's side. A status
// outside the timers is ignored.
void GrantTimedStatus(int status, int seconds);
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
// ---- timelines_town_flashback.cpp ----
void FirstFlashbackFight(int t);   // 415
void LaterFlashbackFight(int t);   // 416, 417: the fight of eventId
void FlashbackHomecoming(int t);   // 418
void FirstTownVision(int t);       // 419
void SecondTownVision(int t);      // 420
// ---- timelines_party_warp.cpp ----
// The party warp scene of events 348, 312, 347 and 349: one step of it for
// event e, its late marks counted from b (550 in every caller). The party
// comes from the event's row: member A and roster entries of SaveRecord.roster.
void RunPartyWarpScene(int e, int b);
// Item 33 one level up (from 1 or 2), announced on the heroine's side; at
// 0 or 3 and above nothing happens.
void UpgradeItem33();
void CompanionRescue(int t);  // 312
void PartyWarp347(int t);     // 347
void CrowdAndProp(int t);     // 348
void PartyWarp349(int t);     // 349
// ---- timelines_late_boss_introductions.cpp ----
void CompanionTakenInWhite(int t);       // 370
void CaughtUpFromBehind(int t);          // 371
void RedAlarmIntroduction(int t);        // 377
void PartnerPacesBeforeTheFight(int t);  // 379
void DarkWalkOff(int t);                 // 399
void CarriedUpToTheBoss(int t);          // 405
void ColumnLockedArena(int t);           // 412
void BossInBackground110(int t);         // 421
void RematchInArea8(int t);              // 423
// The battle in the town before the story's opening: its timeline is a
// function of its own, which its case calls with the step's t; it hands
// over to 99.
void RunPrologueBattle(int t);
void PrologueBattleCase(int t);  // 397
// ---- timelines_trip_return.cpp ----
void BossDepartsAtTheGate(int t);   // 118: started by the fall of a trip's boss
void PartyGathersAtTheGate(int t);  // 119
void HomeFromTheTrip(int t);        // 120
// ---- timelines_middle_boss_introductions.cpp ----
void ChaseWith1035(int t);         // 293
void BossWaitsInNewRoom(int t);    // 295
void Boss1039Ahead(int t);         // 296
void Pair1117Ahead(int t);         // 307
void Boss1013FacingAway(int t);    // 315
void Boss1047WithTwo1048(int t);   // 318
void Boss1036With1038(int t);      // 322
void Group1118FarAhead(int t);     // 323
void Boss1033DropsIn(int t);       // 324
void Pair1118BothSides(int t);     // 325
void Pair1136FallIn(int t);        // 333
void Boss1012FacingAway(int t);    // 343
void Boss1038FacingAway(int t);    // 344
void Boss1142Lands(int t);         // 345
// ---- timelines_flashes_and_alarms.cpp ----
void PictureAndFlashBefore1035(int t);  // 313
void FlashBefore1037(int t);            // 350
void FlashBefore1035(int t);            // 351
void AlarmWithoutFight(int t);          // 328
void Boss1133UnderAlarm(int t);         // 331
// ---- timelines_walk_and_warp.cpp ----
void StrangerBeamsAway(int t);      // 297
void IntoTheShootingStage(int t);   // 316
void TwoMeetAhead(int t);           // 321
void BeamedToTheTown(int t);        // 330
void ComesUpBehind(int t);          // 337
void TwoWalkPast(int t);            // 339
void DarkRoom(int t);               // 346
void AskedUntilYes(int t);          // 357
void PictureBetweenFades(int t);    // 358
void StrangerRunsOff(int t);        // 360
// ---- timelines_early_boss_introductions.cpp ----
void GuardianFarAhead(int t);          // 256
void RivalBobsIn(int t);               // 257
void LedPanelWakes(int t);             // 259
void BossDropsAhead(int t);            // 260
void BossWithItsBackTurned(int t);     // 262
void CompanionStaysBehind(int t);      // 263
void BossWalksInFromTheLeft(int t);    // 264
void BossAmongTheStillFigures(int t);  // 265
void VolleysFromTheSides(int t);       // 266
void BossOnTheFastClock(int t);        // 267
void BossOnTheColumn(int t);           // 268
void BossFromBehind(int t);            // 269
void BossHopsIn(int t);                // 271
void BossWaitsLookingAway(int t);      // 272
void BossFallsFromAbove(int t);        // 278
void BossInTheDark(int t);             // 284
void BossWalksUpToHer(int t);          // 289
void BossLeapsIn(int t);               // 290
// The story talks among them (258, 275..277, 279..283, 287, 288) are talk
// scene rows (timelines_talk_scenes.cpp).
// ---- timelines_ambushes.cpp ----
// The ambushes' one timeline, the row taken from eventId (385, 386, 387,
// 413, 414).
void AmbushCase(int t);
void ArrivalBehindFallingProp(int t);  // 388
void PairWalksPastHer(int t);          // 395
void FollowerCatchesUp(int t);         // 365
void RunnerMeetsHeroine(int t);        // 366
// ---- timelines_visits.cpp ----
// The beam-in visits' one timeline, the row taken from eventId (376, 390,
// 391, 392).
void BeamInVisitCase(int t);
void TalkOnlyHint(int t);         // 396
void VisitorOnTileColumn(int t);  // 398
