// Town offers and item talks: the trips the type-1011 townsperson offers
// (121..124), the paid services of the town's members (133) and the short
// words after an item (125, 131; 116 has the same shape but nothing starts
// it). None of them has a done flag: every offer can be taken again.
#include <iterator>

#include "core/call_trace.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

// ---- trips ----
struct TripOffer {
  int event;
  int variant;    // the type-1011 townsperson's variant that offers it
  int firstTalk;  // the offer's conversation
  int tripEvent;  // the story event YES leaves for
};
constexpr TripOffer kTripOffers[] = {
    {121, 348, 40000, 348},
    {122, 312, 40001, 312},
    {123, 347, 40002, 347},
    {124, 349, 40003, 349},
};

const TripOffer* FindTripOffer(int event) {
  for (const TripOffer& offer : kTripOffers) {
    if (offer.event == event) return &offer;
  }
  return nullptr;
}

// ---- paid services ----
enum class Grant {
  kNothing,
  kTimedStatus,  // status for seconds
  kOneMore,      // the item's count + 1
  kItemGet,      // the item-get popup of the item, when it is not owned yet
};
struct TownService {
  int type;          // the member's entity type (talkPartnerType)
  int firstTalk;     // c; YES goes on with c + 1, NO with c + 2
  int price;
  int notification;  // QueueNotification(0, id); 0 none
  Grant grant;
  int what;          // the status or the item
  int seconds;
};
constexpr TownService kTownServices[] = {
    {1012, 50031, 2250, 46, Grant::kTimedStatus, 15, 400},
    {1013, 50111, 2500, 53, Grant::kTimedStatus, 12, 250},
    {1015, 50001, 6000, 44, Grant::kOneMore, 40, 0},
    {1018, 50011, 3000, 45, Grant::kTimedStatus, 29, 300},
    {1020, 50041, 2000, 47, Grant::kTimedStatus, 16, 400},
    {1021, 50021, 15000, 0, Grant::kItemGet, 30, 0},
    {1023, 50121, 2750, 55, Grant::kTimedStatus, 36, 250},
    {1024, 50131, 2750, 56, Grant::kTimedStatus, 35, 250},
    {1025, 50081, 3000, 51, Grant::kTimedStatus, 33, 300},
    {1030, 50101, 3750, 54, Grant::kTimedStatus, 11, 250},
    {1031, 50091, 3000, 52, Grant::kTimedStatus, 34, 300},
    {1032, 50071, 3000, 50, Grant::kTimedStatus, 31, 300},
    {1033, 50061, 3000, 49, Grant::kTimedStatus, 30, 300},
    {1036, 50051, 3000, 48, Grant::kTimedStatus, 32, 300},
};
// Anyone else talks with the first seller's words, free, and gives nothing.
constexpr TownService kAnyOtherMember = {0, 50001, 0, 0, Grant::kNothing, 0, 0};

const TownService& FindTownService(int type) {
  for (const TownService& service : kTownServices) {
    if (service.type == type) return service;
  }
  return kAnyOtherMember;
}

void GiveService(const TownService& service) {
  switch (service.grant) {
    case Grant::kTimedStatus:
      GrantTimedStatus(service.what, service.seconds);
      break;
    case Grant::kOneMore:
      saveRecord.items[service.what] = WrapInt(static_cast<long long>(saveRecord.items[service.what]) + 1);
      break;
    case Grant::kItemGet:
      // Paid in full even when it is owned already: then no popup opens.
      if (!ItemOwned(service.what)) StartItemGet(service.what);
      break;
    case Grant::kNothing:
      break;
  }
}

bool Done(int id) { return GetEventFlag(id) > 0; }

// The words after an item: one conversation at 60, over after 125.
void TalkThenEnd(int t, int conversation) {
  if (At(t, 60)) StartChat(conversation);
  if (t > 125) EndEvent();
}

}  // namespace

void GrantTimedStatus(int status, int seconds) {
  TraceCall("GrantTimedStatus", {static_cast<double>(status), static_cast<double>(seconds)});
  if (status < 0 || status >= static_cast<int>(std::size(saveRecord.statusTimers))) return;
  saveRecord.statusTimers[status] = WrapInt(static_cast<long long>(seconds) * 60);
  PostStatusNotice(0, status);
}

void RunTripOfferEvent() {
  const TripOffer* offer = FindTripOffer(eventId);
  if (offer == nullptr) {  // only 121..124 call it; anything else just ends
    EndEvent();
    return;
  }
  const int t = eventTime;
  if (At(t, 20)) StartChat(offer->firstTalk);
  if (At(t, 22)) OpenQuestionBox(2);  // YES goes on from 10023
  if (At(t, 80)) EndEvent();          // NO, or a skip that refused the box
  if (At(t, 10120)) {
    if (offer->event == 121) StartChat(40499);
    eventTime += 95;
  }
  // The fade is started again on every step, so the music hardly fades
  // before the trip's own scene takes over.
  if (t >= 10230) {
    MusicFade(3);
    BlackUp(7);
  }
  if (At(t, 10320)) {
    ChainTo(offer->tripEvent, 0);
    // The return scenes read which trip was taken: the saved game's
    // chainedEvent is the trip's record (tripEvent) as well.
    saveRecord.chainedEvent = offer->tripEvent;
    RemoveTodo(5);
  }
}

void TripOfferCase(int) { RunTripOfferEvent(); }

// The price is taken without a look at the money: the offer is only made
// above a threshold that is never below the price.
void TownServiceCase(int t) {
  const TownService& service = FindTownService(talkPartnerType);
  if (At(t, 20)) StartChat(service.firstTalk);
  if (At(t, 22)) OpenQuestionBox(7);
  if (At(t, 10050)) StartChat(service.firstTalk + 1);
  if (At(t, 10060)) {
    saveRecord.en = WrapInt(static_cast<long long>(saveRecord.en) - service.price);
    if (service.notification > 0) QueueNotification(0, service.notification);
    GiveService(service);
  }
  if (At(t, 10080)) EndEvent();
  if (At(t, 80)) StartChat(service.firstTalk + 2);
  if (At(t, 100)) {
    eventId = 0;
    EndEvent();
  }
}

// After item 10: once the meeting of 265 is behind her there is nothing to
// add, so the word ends at once.
void WordAfterItem10(int t) {
  const bool met = Done(265);
  if (At(t, 60)) StartChat(7003);
  if (t <= 125 && !met) return;
  RemoveTodo(34);
  if (!met) AddTodo(6);
  EndEvent();
}

// After item 2; nothing to say once 358 is behind her.
void WordAfterItem2(int t) {
  if (Done(358)) {
    EndEvent();
    return;
  }
  TalkThenEnd(t, 7004);
}

void UnusedItemWord(int t) { TalkThenEnd(t, 7002); }
