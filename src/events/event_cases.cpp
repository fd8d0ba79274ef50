// The one table of event ids with a case: one row per id, in id order,
// filled by explicit calls.
#include <cstdio>

#include "events/events.h"
#include "events/timelines.h"

namespace {

EventCase cases[EVENT_CASE_IDS] = {};
int refusedRows = 0;

bool InTable(int id) { return id >= 0 && id < EVENT_CASE_IDS; }

void Row(int id, EventCase eventCase) {
  if (!InTable(id) || eventCase == nullptr || cases[id] != nullptr) {
    std::fprintf(stderr, "events: the row of event %d refused\n", id);
    refusedRows += 1;
    return;
  }
  cases[id] = eventCase;
}

void FillEventCases() {
  Row(1, WalkOutThroughExit);
  Row(5, BossFallMusicLift);
  Row(10, WalkIntoBossArena);
  Row(11, WalkIntoArenaRoom);
  Row(99, PrologueCase);
  Row(100, FlightIntoArea1);
  Row(101, BeforeTheAmbush);
  Row(102, AfterTheAmbush);
  Row(104, VisitorAfterTheShootingStage);
  Row(110, HeroineWordAfterFight);
  Row(111, BystanderWalksOff);
  Row(112, FoeWalksInAfterWaves);
  Row(113, WordAfterArenaWaves);
  Row(114, HeroineWordFacingCentre);
  Row(115, WordAfterLongArena);
  Row(116, UnusedItemWord);
  Row(117, HeroineWordFacingCentre);
  Row(118, BossDepartsAtTheGate);
  Row(119, PartyGathersAtTheGate);
  Row(120, HomeFromTheTrip);
  Row(121, TripOfferCase);
  Row(122, TripOfferCase);
  Row(123, TripOfferCase);
  Row(124, TripOfferCase);
  Row(125, WordAfterItem10);
  Row(126, WalkIntoTheMeeting);
  Row(127, CompanionJoins);
  Row(128, WordAfterArenaChampion);
  Row(129, SecondPicture);
  Row(130, StrangerAfterFlyingFoe);
  Row(131, WordAfterItem2);
  Row(132, BackAtSavePointAfterFight);
  Row(133, TownServiceCase);
  Row(134, ShootingStageOpening);
  Row(135, FlashbackWalk);
  Row(136, FlashbackReturn);
  Row(137, FlashbackParting);
  Row(138, FirstWalkAndMeeting);
  Row(139, PassageThroughTheGate);
  Row(140, WordAfterBossLeaves);
  Row(141, WordAfterBossLeaves);
  Row(256, GuardianFarAhead);
  Row(257, RivalBobsIn);
  Row(258, TalkSceneCase<258>);
  Row(259, LedPanelWakes);
  Row(260, BossDropsAhead);
  Row(261, ArrivalMeeting);
  Row(262, BossWithItsBackTurned);
  Row(263, CompanionStaysBehind);
  Row(264, BossWalksInFromTheLeft);
  Row(265, BossAmongTheStillFigures);
  Row(266, VolleysFromTheSides);
  Row(267, BossOnTheFastClock);
  Row(268, BossOnTheColumn);
  Row(269, BossFromBehind);
  Row(270, EndOnlyCase);
  Row(271, BossHopsIn);
  Row(272, BossWaitsLookingAway);
  Row(273, EndOnlyCase);
  Row(275, TalkSceneCase<275>);
  Row(276, TalkSceneCase<276>);
  Row(277, TalkSceneCase<277>);
  Row(278, BossFallsFromAbove);
  Row(279, TalkSceneCase<279>);
  Row(280, TalkSceneCase<280>);
  Row(281, TalkSceneCase<281>);
  Row(282, TalkSceneCase<282>);
  Row(283, TalkSceneCase<283>);
  Row(284, BossInTheDark);
  Row(287, TalkSceneCase<287>);
  Row(288, TalkSceneCase<288>);
  Row(289, BossWalksUpToHer);
  Row(290, BossLeapsIn);
  Row(291, EmptyCase);
  Row(293, ChaseWith1035);
  Row(294, EmptyCase);
  Row(295, BossWaitsInNewRoom);
  Row(296, Boss1039Ahead);
  Row(297, StrangerBeamsAway);
  Row(298, TalkSceneCase<298>);
  Row(299, TalkSceneCase<299>);
  Row(300, TalkSceneCase<300>);
  Row(301, TalkSceneCase<301>);
  Row(302, TalkSceneCase<302>);
  Row(307, Pair1117Ahead);
  Row(308, TalkSceneCase<308>);
  Row(309, TalkSceneCase<309>);
  Row(310, TalkSceneCase<310>);
  Row(311, OpeningHub);
  Row(312, CompanionRescue);
  Row(313, PictureAndFlashBefore1035);
  Row(315, Boss1013FacingAway);
  Row(316, IntoTheShootingStage);
  Row(317, TalkSceneCase<317>);
  Row(318, Boss1047WithTwo1048);
  Row(319, TalkSceneCase<319>);
  Row(321, TwoMeetAhead);
  Row(322, Boss1036With1038);
  Row(323, Group1118FarAhead);
  Row(324, Boss1033DropsIn);
  Row(325, Pair1118BothSides);
  Row(326, TalkSceneCase<326>);
  Row(327, TalkSceneCase<327>);
  Row(328, AlarmWithoutFight);
  Row(329, TalkSceneCase<329>);
  Row(330, BeamedToTheTown);
  Row(331, Boss1133UnderAlarm);
  Row(332, TalkSceneCase<332>);
  Row(333, Pair1136FallIn);
  Row(334, TalkSceneCase<334>);
  Row(335, TalkSceneCase<335>);
  Row(336, TalkSceneCase<336>);
  Row(337, ComesUpBehind);
  Row(338, TalkSceneCase<338>);
  Row(339, TwoWalkPast);
  Row(341, TalkSceneCase<341>);
  Row(342, TalkSceneCase<342>);
  Row(343, Boss1012FacingAway);
  Row(344, Boss1038FacingAway);
  Row(345, Boss1142Lands);
  Row(346, DarkRoom);
  Row(347, PartyWarp347);
  Row(348, CrowdAndProp);
  Row(349, PartyWarp349);
  Row(350, FlashBefore1037);
  Row(351, FlashBefore1035);
  Row(352, TalkSceneCase<352>);
  Row(353, TownCountCase);
  Row(354, TownCountCase);
  Row(355, TownCountCase);
  Row(356, TownCountCase);
  Row(357, AskedUntilYes);
  Row(358, PictureBetweenFades);
  Row(360, StrangerRunsOff);
  Row(361, TalkSceneCase<361>);
  Row(362, TalkSceneCase<362>);
  Row(363, TalkSceneCase<363>);
  Row(365, FollowerCatchesUp);
  Row(366, RunnerMeetsHeroine);
  Row(368, TalkSceneCase<368>);
  Row(369, TalkSceneCase<369>);
  Row(370, CompanionTakenInWhite);
  Row(371, CaughtUpFromBehind);
  Row(373, TalkSceneCase<373>);
  Row(374, TalkSceneCase<374>);
  Row(375, TalkSceneCase<375>);
  Row(376, BeamInVisitCase);
  Row(377, RedAlarmIntroduction);
  Row(378, TalkSceneCase<378>);
  Row(379, PartnerPacesBeforeTheFight);
  Row(380, TalkSceneCase<380>);
  Row(381, TalkSceneCase<381>);
  Row(382, TalkSceneCase<382>);
  Row(383, TalkSceneCase<383>);
  Row(384, TalkSceneCase<384>);
  Row(385, AmbushCase);
  Row(386, AmbushCase);
  Row(387, AmbushCase);
  Row(388, ArrivalBehindFallingProp);
  Row(389, TalkSceneCase<389>);
  Row(390, BeamInVisitCase);
  Row(391, BeamInVisitCase);
  Row(392, BeamInVisitCase);
  Row(393, TalkSceneCase<393>);
  Row(394, TalkSceneCase<394>);
  Row(395, PairWalksPastHer);
  Row(396, TalkOnlyHint);
  Row(397, PrologueBattleCase);
  Row(398, VisitorOnTileColumn);
  Row(399, DarkWalkOff);
  Row(400, TalkSceneCase<400>);
  Row(401, TalkSceneCase<401>);
  Row(402, EmptyCase);
  Row(403, EmptyCase);
  Row(405, CarriedUpToTheBoss);
  Row(412, ColumnLockedArena);
  Row(413, AmbushCase);
  Row(414, AmbushCase);
  Row(415, FirstFlashbackFight);
  Row(416, LaterFlashbackFight);
  Row(417, LaterFlashbackFight);
  Row(418, FlashbackHomecoming);
  Row(419, FirstTownVision);
  Row(420, SecondTownVision);
  Row(421, BossInBackground110);
  Row(423, RematchInArea8);
  Row(424, TalkSceneCase<424>);
  Row(425, TalkSceneCase<425>);
}

}  // namespace

void DefaultCase(int) { EndEvent(); }
void EmptyCase(int) {}

int RegisterEventCases() {
  static bool done = false;
  if (done) return 0;
  done = true;
  FillEventCases();
  return refusedRows;
}

EventCase FindEventCase(int id) {
  RegisterEventCases();
  return InTable(id) && cases[id] != nullptr ? cases[id] : DefaultCase;
}

bool HasEventCase(int id) {
  RegisterEventCases();
  return InTable(id) && cases[id] != nullptr;
}

EventCase SetEventCase(int id, EventCase eventCase) {
  RegisterEventCases();
  if (!InTable(id)) return nullptr;
  const EventCase held = cases[id];
  cases[id] = eventCase;
  return held;
}
