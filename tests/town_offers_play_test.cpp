// Town offers in real play: in a grown town with money, the heroine buys a
// member's service (UP to talk, JUMP through the offer and YES), and one
// whose item-get jingle holds the world before the service ends; then she
// talks to the type-1011 townsperson of variant 348, answers its offer YES
// and leaves for event 348 with the trip recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/frame_dispatcher.h"
#include "core/music.h"
#include "demo_play.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/save_files.h"

namespace {

// The story flags whose members make the town seven strong (members 0..6),
// and the one after which the growing town starts no scenes of its own.
constexpr int kSevenMembers[] = {412, 262, 272, 284, 371, 344};
constexpr int kTownScenesOver = 415;

// Puts the heroine in front of the townsperson, looking at it, and holds
// UP until the event it offers runs (the townsfolk walk about).
void TalkTo(ReplaySession& session, int slot, int event) {
  for (int f = 0; f < 30 && eventId != event; ++f) {
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    const EntityRecord& t = entityTable[slot];
    heroine.x = t.x + (t.facing == 1 ? 80 : -80);
    heroine.y = t.y;
    heroine.facing = t.facing == 1 ? 0 : 1;
    heroine.xSpeed = 0;
    HoldKeys(session, "UP");
    session.Step(1);
  }
  HoldKeys(session, "");
}

// Plays on while the event runs: a conversation is read with JUMP once its
// line is typed, the question box is answered with JUMP (YES stands
// preselected). Stops when `done` holds or after `most` frames.
template <typename Done>
void PlayOn(ReplaySession& session, int most, Done done) {
  for (int f = 0; f < most && !done(); ++f) {
    if ((conversationId > 0 && endChat > 0) || (questionBox.id > 0 && questionBox.time >= 80)) {
      PressKey(session, "JUMP");
    } else {
      session.Step(1);
    }
  }
}

// A friendly townsperson dx from the heroine, facing her; once the entity
// step has given it its talk event (which must be `event`), she talks to it.
// Its slot, or -1 (the failure reported) when it was not so.
int MeetTownsperson(ReplaySession& session, int type, int variant, double dx, int event) {
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntityVariant(type, static_cast<int>(heroine.x + dx), static_cast<int>(heroine.y), 4,
                                      variant, 1);
  EntityRecord* e = EntityPtr(slot);
  if (e == nullptr) {
    ADD_FAILURE() << "no slot for type " << type;
    return -1;
  }
  e->friendly = 1;
  e->facing = dx > 0 ? 0 : 1;
  session.Step(2);
  EXPECT_EQ(e->talkEventId, event) << "the talk event the entity step gives type " << type;
  TalkTo(session, slot, event);
  EXPECT_EQ(eventId, event);
  EXPECT_EQ(talkPartnerType, type);
  return eventId == event ? slot : -1;
}

TEST(TownOffersInPlay, YesToTheTripLeavesForItAndAMemberSellsItsService) {
  SaveRecord record{};
  std::ifstream file(std::string(GAME_DEMO_DIR) + "/replays/village_talk.sav", std::ios::binary);
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(&record), sizeof record)) << "the demo's village save";
  for (int event : kSevenMembers) record.eventFlags[event - 256] = 1;
  record.eventFlags[kTownScenesOver - 256] = 1;
  record.en = 20000;
  record.items[40] = 1;

  ReplaySession session;
  ASSERT_TRUE(StartDemoSession(session, record, 12));
  ASSERT_GE(modeTimer, 12);
  session.Step(20);  // the roster fills one member a step
  ASSERT_GE(CountNpcsInTown(), 7);
  // The offers are made in the town only (area 5). The demo's village
  // stands in for it: the area the rules read is set to the town's.
  currentArea = 5;

  // A member who sells one more of item 40, offered in a town of seven
  // with the money.
  const int chainedBefore = saveRecord.chainedEvent;
  const int seller = MeetTownsperson(session, 1015, 0, -300, 133);
  ASSERT_GE(seller, 4);
  PlayOn(session, 3000, [] { return eventId != 133; });
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(saveRecord.en, 20000 - 6000);
  EXPECT_EQ(saveRecord.items[40], 2);
  EXPECT_EQ(saveRecord.chainedEvent, chainedBefore) << "a service takes no trip";
  if (EntityRecord* e = EntityPtr(seller)) e->typeCode = 0;

  // The member who sells item 30 while it is not owned: its jingle holds
  // the world, so the service ends only once the jingle is over.
  saveRecord.en = 20000;
  saveRecord.items[30] = 0;
  const int jingleSeller = MeetTownsperson(session, 1021, 0, -300, 133);
  ASSERT_GE(jingleSeller, 4);
  int heldSteps = 0;
  int releasedAt = -1;  // the service's eventTime when the hold ended; -1 not yet
  PlayOn(session, 3000, [&] {
    if (roomChangeTimer < 0) heldSteps += 1;
    if (roomChangeTimer == 0 && heldSteps > 0 && releasedAt < 0) releasedAt = eventId == 133 ? eventTime : 0;
    return eventId != 133;
  });
  EXPECT_EQ(eventId, 0);
  EXPECT_EQ(saveRecord.en, 20000 - 15000);
  EXPECT_EQ(gotItemId, 30);
  EXPECT_GE(heldSteps, 600) << "the jingle held the world";
  EXPECT_GT(releasedAt, 10060) << "the service was still running when the jingle let go";
  EXPECT_LT(releasedAt, 10080) << "and ends only after it";
  if (EntityRecord* e = EntityPtr(jingleSeller)) e->typeCode = 0;

  // The guide whose variant offers the trip of event 348: YES leaves in
  // black for the trip's own scene, which runs on (it is played to its end
  // in its own suite).
  const int guide = MeetTownsperson(session, 1011, 348, 300, 121);
  ASSERT_GE(guide, 4);
  bool asked = false;
  PlayOn(session, 3000, [&] {
    asked = asked || questionBox.id == 2;
    return eventId != 121;
  });
  EXPECT_TRUE(asked) << "the question box asked";
  EXPECT_EQ(saveRecord.chainedEvent, 348) << "YES: the trip taken is recorded";
  EXPECT_EQ(bfade, 255) << "left in black";
  ASSERT_EQ(eventId, 348) << "the trip's scene follows the offer";
  const int tripStep = eventTime;
  session.Step(30);
  EXPECT_EQ(eventId, 348) << "its own timeline, not one that ends at once";
  EXPECT_GT(eventTime, tripStep);
}

}  // namespace
