// The one table of event ids with a case: one row per id, in id order,
// filled by explicit calls. A row still at PendingCase is a timeline not
// built yet (listed in docs/PENDING.md); it ends like the default case.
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
  Row(118, PendingCase);
  Row(119, PendingCase);
  Row(120, PendingCase);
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
  Row(256, PendingCase);
  Row(257, PendingCase);
  Row(258, PendingCase);
  Row(259, PendingCase);
  Row(260, PendingCase);
  Row(261, ArrivalMeeting);
  Row(262, PendingCase);
  Row(263, PendingCase);
  Row(264, PendingCase);
  Row(265, PendingCase);
  Row(266, PendingCase);
  Row(267, PendingCase);
  Row(268, PendingCase);
  Row(269, PendingCase);
  Row(270, EndOnlyCase);
  Row(271, PendingCase);
  Row(272, PendingCase);
  Row(273, EndOnlyCase);
  Row(275, PendingCase);
  Row(276, PendingCase);
  Row(277, PendingCase);
  Row(278, PendingCase);
  Row(279, PendingCase);
  Row(280, PendingCase);
  Row(281, PendingCase);
  Row(282, PendingCase);
  Row(283, PendingCase);
  Row(284, PendingCase);
  Row(287, PendingCase);
  Row(288, PendingCase);
  Row(289, PendingCase);
  Row(290, PendingCase);
  Row(291, EmptyCase);
  Row(293, PendingCase);
  Row(294, EmptyCase);
  Row(295, PendingCase);
  Row(296, PendingCase);
  Row(297, PendingCase);
  Row(298, TalkSceneCase<298>);
  Row(299, TalkSceneCase<299>);
  Row(300, TalkSceneCase<300>);
  Row(301, TalkSceneCase<301>);
  Row(302, TalkSceneCase<302>);
  Row(307, PendingCase);
  Row(308, TalkSceneCase<308>);
  Row(309, TalkSceneCase<309>);
  Row(310, TalkSceneCase<310>);
  Row(311, OpeningHub);
  Row(312, PendingCase);
  Row(313, PendingCase);
  Row(315, PendingCase);
  Row(316, PendingCase);
  Row(317, TalkSceneCase<317>);
  Row(318, PendingCase);
  Row(319, TalkSceneCase<319>);
  Row(321, PendingCase);
  Row(322, PendingCase);
  Row(323, PendingCase);
  Row(324, PendingCase);
  Row(325, PendingCase);
  Row(326, TalkSceneCase<326>);
  Row(327, TalkSceneCase<327>);
  Row(328, PendingCase);
  Row(329, TalkSceneCase<329>);
  Row(330, PendingCase);
  Row(331, PendingCase);
  Row(332, TalkSceneCase<332>);
  Row(333, PendingCase);
  Row(334, TalkSceneCase<334>);
  Row(335, TalkSceneCase<335>);
  Row(336, TalkSceneCase<336>);
  Row(337, PendingCase);
  Row(338, TalkSceneCase<338>);
  Row(339, PendingCase);
  Row(341, TalkSceneCase<341>);
  Row(342, TalkSceneCase<342>);
  Row(343, PendingCase);
  Row(344, PendingCase);
  Row(345, PendingCase);
  Row(346, PendingCase);
  Row(347, PendingCase);
  Row(348, PendingCase);
  Row(349, PendingCase);
  Row(350, PendingCase);
  Row(351, PendingCase);
  Row(352, TalkSceneCase<352>);
  Row(353, TownCountCase);
  Row(354, TownCountCase);
  Row(355, TownCountCase);
  Row(356, TownCountCase);
  Row(357, PendingCase);
  Row(358, PendingCase);
  Row(360, PendingCase);
  Row(361, TalkSceneCase<361>);
  Row(362, TalkSceneCase<362>);
  Row(363, TalkSceneCase<363>);
  Row(365, FollowerCatchesUp);
  Row(366, RunnerMeetsHeroine);
  Row(368, TalkSceneCase<368>);
  Row(369, TalkSceneCase<369>);
  Row(370, PendingCase);
  Row(371, PendingCase);
  Row(373, TalkSceneCase<373>);
  Row(374, TalkSceneCase<374>);
  Row(375, TalkSceneCase<375>);
  Row(376, BeamInVisitCase);
  Row(377, PendingCase);
  Row(378, TalkSceneCase<378>);
  Row(379, PendingCase);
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
  Row(395, TwoWalkPast);
  Row(396, TalkOnlyHint);
  Row(397, PendingCase);
  Row(398, VisitorOnTileColumn);
  Row(399, PendingCase);
  Row(400, TalkSceneCase<400>);
  Row(401, TalkSceneCase<401>);
  Row(402, EmptyCase);
  Row(403, EmptyCase);
  Row(405, PendingCase);
  Row(412, PendingCase);
  Row(413, AmbushCase);
  Row(414, AmbushCase);
  Row(415, PendingCase);
  Row(416, PendingCase);  // 416 and 417 share one case
  Row(417, PendingCase);  // 416 and 417 share one case
  Row(418, PendingCase);
  Row(419, PendingCase);
  Row(420, PendingCase);
  Row(421, PendingCase);
  Row(423, PendingCase);
  Row(424, TalkSceneCase<424>);
  Row(425, TalkSceneCase<425>);
}

}  // namespace

void DefaultCase(int) { EndEvent(); }
void PendingCase(int) { EndEvent(); }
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
