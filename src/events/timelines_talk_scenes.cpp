// The talk scenes: one row per scene (talk_scenes.h), played by one
// interpreter; the townsfolk's talk that closes the opening (301) and the
// town's milestones as it grows (353..356) are rows too.
#include "events/talk_scenes.h"

#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using W = SceneWho;

constexpr TalkScene kTalkScenes[] = {
    // The first warp point: the card that tells how warps work follows.
    Scene(298).Walks(Below(70), 0.633).ChatAt(116, 5500).EndsFrom(119).FindsWarp(0).HelpCardAfterEnd(8),
    Scene(299).BalloonOverCompanion(20, 0).ChatAt(56, 5100).EndsFrom(59),
    // Item 8 is the companion: once she is with the heroine the talk differs.
    Scene(300).ChatAt(76, 5200, 8, 5201).BacksOff(From(101), 0.67).EndsFrom(129),
    // The first townsfolk NPC of the room talks; the talk closes the opening.
    Scene(301)
        .WithActor(1028)
        .BalloonOverActor(20, 0)
        .ChatAt(66, 5000)
        .FacesRightAt(67)
        .Walks(FromTo(68, 120), 0.8)
        .ChatAt(164, 5001)
        .EndsFrom(185)
        .RaisesChapterTo(5)
        .FlagsEvent(311),
    Scene(302).ChatAt(60, 7000).EndsFrom(126).AddsTodo(3),
    Scene(308)
        .Walks(Below(60), 0.9)
        .ChatAt(90, 10010)
        .BalloonOverHeroine(91, 0)
        .TurnsAt(160)
        .TurnsAt(190)
        .TurnsAt(220)
        .TurnsAt(250)
        .ChatAt(310, 10011)
        .EndsFrom(323),
    Scene(309).BalloonOverHeroine(20, 0).BacksOff(FromTo(83, 106), 0.87).ChatAt(160, 10031).EndsAt(170),
    // The balloon of step 90 comes after that step's conversation, which
    // would free it: it shows over the dialogue scene.
    Scene(310).Walks(Below(60), 0.9).ChatAt(90, 10020).BalloonOverHeroine(90, 0).ChatAt(150, 10021).EndsFrom(163),
    Scene(317).BalloonOverCompanion(20, 0).BalloonOverHeroine(67, 4).BacksOff(From(68), 0.8).EndsFrom(97),
    Scene(319).ChatAt(72, 50000).EndsFrom(91),
    Scene(326).Walks(Below(40), 0.65).ChatAt(100, 30000).EndsAt(120).RemovesTodo(7).AddsTodo(8),
    Scene(327).Walks(Below(40), 0.65).ChatAt(100, 30001).EndsAt(120),
    Scene(329).Walks(Below(40), 0.65).ChatAt(100, 30003).EndsAt(120),
    Scene(332).Walks(Below(40), 0.65).ChatAt(100, 30005).EndsAt(120),
    Scene(334).Walks(Below(20), 0.65).ChatAt(80, 32000).EndsAt(100),
    Scene(335).Walks(Below(20), 0.65).ChatAt(80, 32001).EndsAt(100),
    Scene(336).ChatAt(60, 32002).EndsAt(80),
    Scene(338)
        .BalloonOverHeroine(100, 0)
        .ChatAt(155, 34000)
        .BalloonOverCompanion(185, 1)
        .ChatAt(265, 34001)
        .EndsAt(285),
    Scene(341).ChatAt(50, 34002).EndsAt(70),
    Scene(342).ChatAt(26, 300).EndsFrom(43),
    Scene(352).FacesLeftAt(75).BalloonOverHeroine(75, 1).Walks(FromTo(96, 166), 0.7).ChatAt(195, 8).EndsFrom(203),
    Scene(361).BalloonOverCompanion(20, 0).ChatAt(66, 136).BacksOff(From(68), 0.5).EndsFrom(101).TurnsHeroineAtEnd(),
    Scene(362)
        .Walks(Below(70), 0.77)
        .BalloonOverCompanion(120, 1)
        .ChatAt(166, 137)
        .EndsFrom(181)
        .HeroineFacesLeftAtEnd(),
    Scene(363).BalloonOverCompanion(20, 0).ChatAt(66, 139).BacksOff(From(68), 0.6).EndsFrom(103),
    // ---- the story talks among the early boss introductions ----
    Scene(258).BalloonOverCompanion(10, 0, -70).ChatAt(60, 550).EndsAt(65),
    // She beams to the partner door of pair 2 in this area while the one
    // who waits there holds still.
    Scene(275)
        .WithActor(1021)
        .HoldsActorPose()
        .BeamsHeroineAt(60, 2, 208, -1)
        .TurnsAt(319)
        .TurnsAt(355)
        .ChatAt(400, 203)
        .EndsAt(415),
    Scene(276)
        .BalloonOverCompanion(20, 0)
        .ChatAt(66, 130)
        .TurnsAt(67)
        .BalloonOverHeroine(67, 4)
        .Walks(After(67), 0.8)
        .EndsAfter(110),
    Scene(277).BalloonOverCompanion(20, 0).ChatAt(66, 135).BacksOff(After(67), 0.5).EndsAfter(100),
    Scene(279)
        .ChatAt(30, 52)
        .FacesRightAt(50)
        .BalloonOverHeroine(50, 1, 100)
        .FacesRightAt(110)
        .BalloonOverCompanion(110, 5, -90, 80)
        .ChatAt(166, 53)
        .EndsAfter(172),
    Scene(280)
        .WithActor(1018)
        .ChatAt(22, 95)
        .FacesRightAt(23)
        .BalloonOverCompanion(23, 5, -90, 60)
        .ChatAt(85, 96)
        .Walks(Inside(98, 220), 1.1)
        .ChatAt(275, 97)
        .Walks(After(300), 1, W::kActor)
        .EndsAt(500),
    Scene(281)
        .FacesRightAt(30)
        .ChatAt(60, 180)
        .Walks(Inside(65, 130), 0.9)
        .JumpsAt(100, 17)
        .JumpsAt(150, 17)
        .JumpsAt(200, 17)
        .FacesRightAt(260)
        .BalloonOverHeroine(260, 1, 100)
        .BacksOff(Inside(260, 268), 1.1)
        .ChatAt(340, 181)
        .EndsAfter(360),
    Scene(282).ChatAt(52, 451).FacesLeftAt(53).ChatAt(92, 452).FacesRightAt(95).EndsAt(111),
    Scene(283).ChatAt(52, 453).FacesLeftAt(66).Walks(From(67), 0.77).EndsAfter(110),
    Scene(287).TurnsAt(43).TurnsAt(103).ChatAt(142, 1400).EndsAt(151),
    Scene(288).ChatAt(53, 1401).EndsAt(61),
    // The late short scenes: walk in and talk.
    Scene(368).Walks(Below(60), 1).ChatAt(110, 90).EndsAt(165),
    Scene(369).Walks(Below(42), 1).BalloonOverHeroine(39, 1).ChatAt(102, 91).TurnsAt(132).EndsAt(192),
    Scene(375).Walks(Below(32), 1).ChatAt(72, 17).EndsAt(100),
    Scene(381).Walks(Below(42), 1.11).ChatAt(82, 16).EndsAt(110),
    Scene(393).Walks(Below(30), 0.65).ChatAt(70, 888).EndsAt(90),
    Scene(394).Walks(Below(30), 0.65).ChatAt(70, 889).EndsAt(90),
    Scene(400).BalloonOverHeroine(20, 0).Walks(FromTo(81, 92), 0.65).ChatAt(150, 19001).EndsAt(177),
    Scene(425).ChatAt(60, 29999).EndsAt(85),
    // The white fade back to the title.
    Scene(380).Walks(Below(32), 1.05).ChatAt(72, 15).ChatAt(98, 99999).EndsAt(100).WhiteFadeToTitleAtEnd(),
    Scene(382)
        .Walks(Below(100), 1)
        .Walks(FromTo(231, 329), 1)
        .BalloonOverCompanion(110, 0)
        .ChatAt(200, 886)
        .ChatAt(400, 887)
        .EndsAt(426)
        .AddsTodo(34),
    Scene(383).Walks(Below(72), 1.05).ChatAt(102, 19).EndsAt(120).HelpCardAfterEnd(7),
    // Backing off; these three play every time they are started.
    Scene(389).ChatAt(76, 5202).BacksOff(From(101), 0.67).EndsAt(129),
    Scene(401).JumpsClockAt(20, 28).ChatAt(66, 19000).BacksOff(From(68), 0.6).EndsAt(103),
    Scene(424).ChatAt(80, 30010).FacesRightOver(From(81)).BacksOff(From(81), 0.8).EndsAt(120),
    // Gifts of the shop character.
    Scene(373).ChatAt(5, 120).EndsAt(20).OpensShopAtEnd(),
    Scene(374)
        .WithActor(1039)
        .BalloonOverActor(15, 0)
        .ChatAt(80, 121)
        .GivesItemIfNotOwnedAt(110, 6)
        .ChatAt(130, 122)
        .EndsAt(150),
    Scene(378)
        .WithActor(1039)
        .BalloonOverActor(15, 0)
        .ChatAt(80, 125)
        .GivesItemIfNotOwnedAt(110, 29)
        .ChatAt(130, 126)
        .EndsAt(150)
        .HelpCardAfterEnd(10),
    // Two items: the second waits for the first one's fanfare.
    Scene(384)
        .ChatAt(50, 100)
        .GivesItemAt(55, 37)
        .ReleasesWorldAndGivesItemAt(60, 38)
        .EndsAt(70)
        .ReleasesWorldAfterEnd()
        .HelpCardAfterEnd(16),
};

// A second row for one id would never play (the first one found wins).
constexpr bool EachIdOnce() {
  for (const TalkScene& a : kTalkScenes) {
    int seen = 0;
    for (const TalkScene& b : kTalkScenes) seen += a.id == b.id ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(EachIdOnce(), "a talk scene id has two rows");

// The milestones of the growing town share one timeline; the conversation
// is the event's own (10..13 for 353..356).
constexpr TalkScene TownCountScene(int id) {
  return Scene(id)
      .BalloonOverCompanion(60, 0)
      .ChatAt(136, id - 343)
      .EndsFrom(156)
      .RemovesTodo(21)
      .RemovesTodo(22)
      .RemovesTodo(23)
      .RemovesTodo(24)
      .AddsTodo(5);
}

bool Runs(const StepRange& r, int t) { return t >= r.first && t <= r.last; }

// The slot a mark acts on; -1 (acted on by nothing) for a missing actor.
int SlotOf(SceneWho who, int actor) { return who == W::kActor ? actor : HEROINE_SLOT; }

void Face(const SceneMark& m, int slot) {
  switch (m.facing) {
    case SceneFacing::kTurn: Turn(slot); break;
    case SceneFacing::kLeft: FaceLeft(slot); break;
    case SceneFacing::kRight: FaceRight(slot); break;
  }
}

void RunEndAction(const SceneEnd& e) {
  switch (e.action) {
    case SceneEndAction::kFindWarp: saveRecord.warpsFound[e.value] = 1; break;
    case SceneEndAction::kAddTodo: AddTodo(e.value); break;
    case SceneEndAction::kRemoveTodo: RemoveTodo(e.value); break;
    case SceneEndAction::kTurnHeroine: Turn(HEROINE_SLOT); break;
    case SceneEndAction::kHeroineFacesLeft: FaceLeft(HEROINE_SLOT); break;
    case SceneEndAction::kRaiseChapter:
      if (saveRecord.chapter < e.value) saveRecord.chapter = e.value;
      break;
    case SceneEndAction::kFlagEvent: SetEventFlag(e.value); break;
  }
}

void Give(const SceneGift& g) {
  if (g.ifNotOwned && saveRecord.items[g.item] >= 1) return;
  if (g.releaseWorldFirst) worldHeld = 0;
  StartItemGet(g.item);
}

}  // namespace

void RunTalkScene(const TalkScene& scene, int t) {
  // A missing actor is -1, never the "none" slot 98: nothing is done to it.
  const int actor = scene.actorType > 0 ? FindPartner(scene.actorType) : -1;
  if (scene.holdsActorPose && actor > 3) {
    entityTable[actor].time = 101;
    entityTable[actor].atkF = 101;
  }
  if (Runs(scene.facesRightSteps, t)) FaceRight(HEROINE_SLOT);
  for (int i = 0; i < scene.walkCount; ++i) {
    const SceneWalk& w = scene.walks[i];
    if (!Runs(w.steps, t)) continue;
    if (w.move == SceneMove::kWalk) {
      Walk(SlotOf(w.who, actor), w.v);
    } else {
      BackStep(SlotOf(w.who, actor), w.v);
    }
  }
  for (int i = 0; i < scene.jumpCount; ++i) {
    if (At(t, scene.jumps[i].step)) Jump(HEROINE_SLOT, scene.jumps[i].v);
  }
  for (int i = 0; i < scene.markCount; ++i) {
    if (At(t, scene.marks[i].step)) Face(scene.marks[i], SlotOf(scene.marks[i].who, actor));
  }
  if (At(t, scene.clockJumpStep)) eventTime += scene.clockJumpBy;
  for (int i = 0; i < scene.chatCount; ++i) {
    const SceneChat& c = scene.chats[i];
    if (!At(t, c.step)) continue;
    const bool alt = c.altItem >= 0 && saveRecord.items[c.altItem] != 0;
    StartChat(alt ? c.altId : c.id);
  }
  for (int i = 0; i < scene.balloonCount; ++i) {
    const SceneBalloon& b = scene.balloons[i];
    if (!At(t, b.step)) continue;
    if (b.over == W::kCompanion) {
      EmoteCompanion(b.icon, b.dy, b.duration);
    } else {
      Emote(b.icon, SlotOf(b.over, actor), b.dy, b.duration);
    }
  }
  if (At(t, scene.beam.step)) {
    warpTarget = scene.beam.warpTarget;
    warpDoorCode = scene.beam.warpDoorCode;
    warpTargetArea = scene.beam.warpTargetArea;
    BeamOut(HEROINE_SLOT);
  }
  for (int i = 0; i < scene.giftCount; ++i) {
    if (At(t, scene.gifts[i].step)) Give(scene.gifts[i]);
  }
  const bool ends = scene.endStep >= 0 && (scene.endFrom ? t >= scene.endStep : t == scene.endStep);
  if (!ends) return;
  for (int i = 0; i < scene.endCount; ++i) RunEndAction(scene.ends[i]);
  if (scene.whiteFadeAtEnd) whiteEndFade = 1;
  if (scene.opensShopAtEnd) OpenShop();
  EndEvent();
  if (scene.releasesWorldAfterEnd) worldHeld = 0;
  if (scene.helpCardAfterEnd > 0) OpenHelpPopup(scene.helpCardAfterEnd);
}

const TalkScene* FindTalkScene(int id) {
  for (const TalkScene& scene : kTalkScenes) {
    if (scene.id == id) return &scene;
  }
  return nullptr;
}

void RunTalkSceneOf(int id, int t) {
  if (const TalkScene* scene = FindTalkScene(id)) {
    RunTalkScene(*scene, t);
  } else {
    EndEvent();  // an id without a row ends as the default case does
  }
}

void RunTownCountEvent() { RunTalkScene(TownCountScene(eventId), eventTime); }

void TownCountCase(int) { RunTownCountEvent(); }
