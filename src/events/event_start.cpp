// Event start with its story preconditions, the done flags of the story
// events, the two ways an event ends, and the two world actions of event
// starts and ends: clearing the stage of enemies and starting a boss battle.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/call_trace.h"
#include "core/diagnostics.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int FIRST_STORY_EVENT = 256;
constexpr int LAST_STORY_EVENT = 767;

// Story ids that are never marked done: they run again whenever their start
// conditions hold.
constexpr int kRepeatableIds[] = {276, 300, 301, 309, 317, 363, 389, 401, 424};

bool IsRepeatable(int id) {
  return std::find(std::begin(kRepeatableIds), std::end(kRepeatableIds), id) != std::end(kRepeatableIds);
}

// The words of the preconditions.
bool Done(int id) { return GetEventFlag(id) > 0; }
bool Owned(int item) { return saveRecord.items[item] > 0; }
bool FacesRight() { return entityTable[HEROINE_SLOT].facing == 1; }
bool FacesLeft() { return entityTable[HEROINE_SLOT].facing == 0; }

// The rule several talks of the town's later days share.
bool RuleOf326() { return !Done(280) || !Done(357) || Done(330); }
// The scenes before the companion joins.
bool CompanionJoinedOr257() { return Owned(8) || Done(257); }

// One row per event that has a precondition: true when the start is refused.
struct Precondition {
  int id;
  bool (*refused)();
};

// Sorted by id.
const Precondition kPreconditions[] = {
    {257, [] { return Owned(8); }},
    {258, [] { return CountMpPots() > 99; }},
    {259, [] { return !Done(258) && CountMpPots() <= 0; }},
    {263, [] { return !Done(262) || Done(265); }},
    {264, [] { return FacesRight() || !Done(364) || !Done(360) || !Done(261) || !Done(256); }},
    {266, [] { return !Done(280); }},
    {267, [] { return roomTime > 10 && !Done(348); }},
    {269, [] { return !Done(376); }},
    {272, [] { return !Done(390); }},
    {276, [] { return Done(261); }},
    {279, [] { return !Done(266); }},
    {280, [] { return !Done(265) || FacesRight(); }},
    {281, [] { return Owned(10) || Owned(2); }},
    {283, [] { return !Owned(8); }},
    {291, [] { return !Done(290); }},
    {294, [] { return !Done(291); }},
    {295, [] { return !Done(379); }},
    {297, [] { return Done(257) || Owned(8) || !Done(256); }},
    {298, [] { return !Done(281) || !Done(257); }},
    {299, [] { return !Done(257); }},
    {300, [] { return Done(261); }},
    {301, [] { return Done(257); }},
    {307, [] { return FacesRight() || !Done(257); }},
    {308, CompanionJoinedOr257},
    {309, CompanionJoinedOr257},
    {310, CompanionJoinedOr257},
    {311, CompanionJoinedOr257},
    {315, [] { return roomTime > 10 && !Done(348); }},
    {316, [] { return !Owned(1) || !Done(265); }},
    {321, [] { return !Done(257); }},
    {324, [] { return !Done(261); }},
    {325, [] { return !Done(324); }},
    {326, RuleOf326},
    {327, RuleOf326},
    {328, RuleOf326},
    {329, RuleOf326},
    {330, RuleOf326},
    {331, [] { return !Done(326); }},
    {332, RuleOf326},
    {334, RuleOf326},
    {335, [] { return Done(326) || RuleOf326(); }},
    {336, RuleOf326},
    {337, [] { return !Done(322) || RuleOf326(); }},
    {341, [] { return !Done(376); }},
    {342, [] { return Owned(18); }},
    {343, [] { return !Done(260); }},
    {345, [] { return !Done(365); }},
    {352, [] { return Owned(8) || !Done(256); }},
    {357, [] { return !Done(348) || !Done(280); }},
    {358, [] { return !Done(269); }},
    {360, [] { return FacesLeft() || !Done(261) || !Done(256); }},
    {361, [] { return Done(339); }},
    {363, [] { return Done(411); }},
    {365, [] { return !Done(343); }},
    {366, [] { return !Done(345); }},
    {370, [] { return !Done(369); }},
    {372, [] { return true; }},
    {376, [] { return !Done(312) || !Done(330); }},
    {377, [] { return !Done(326); }},
    {379, [] { return FacesLeft(); }},
    {388, [] { return FacesLeft() || !Done(261); }},
    {389, [] { return !Done(298) || GetEventFlag(261) == 1; }},
    {395, [] { return !Done(621); }},  // 621 has no timeline: a flag only
    {398, [] { return !Done(268); }},
    {405, [] { return !Done(370); }},
    {424, [] { return Done(357); }},
};

bool IsStartRefused(int id) {
  const Precondition* end = std::end(kPreconditions);
  const Precondition* row =
      std::lower_bound(std::begin(kPreconditions), end, id, [](const Precondition& p, int v) { return p.id < v; });
  return row != end && row->id == id && row->refused();
}

// The heroine turns the way she moves, and her knock-back wins when it moves her.
void FaceTheWayShe(double velocity) {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (velocity < 0) heroine.facing = 0;
  if (velocity > 0) heroine.facing = 1;
}

// Slots 4..98 that hold an entity: a free slot (and the "none" slot 98,
// which nothing spawns into) keeps its blank record.
template <typename Act>
void ForEachEnemySlot(Act act) {
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
    EntityRecord& e = entityTable[slot];
    if (e.typeCode > 0) act(e);
  }
}

}  // namespace

void StartEvent(int id) {
  TraceCall("StartEvent", {static_cast<double>(id)});
  if (eventId > 0) return;
  if ((bossRushActive > 0 || missionActive > 0) && id != 134) return;
  // These happen even when the start is refused below.
  noDamageRun = saveRecord.damageTaken <= 0 ? 1 : 0;
  interactPromptAlpha = 0;
  eventDrawDuringSkip = 0;
  fightDamageTaken = 0;
  if (id >= FIRST_STORY_EVENT && GetEventFlag(id) > 0) return;
  if (IsStartRefused(id)) return;
  if (currentArea != 5 && id != 102) DismissEnemies(0);
  PostDebugMessage("Started Event %d!!", id);
  eventId = id;
  eventTime = 0;
  noLetterbox = 0;
  battleEventId = id;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hammerCharge = 0;
  heroine.cutInCount = 0;
  heroine.atkF = 0;
  if (id >= FIRST_STORY_EVENT) {
    FaceTheWayShe(heroine.xSpeed);
    FaceTheWayShe(heroine.xKnock);
  }
}

void SetEventFlag(int id) {
  if (id < FIRST_STORY_EVENT || id > LAST_STORY_EVENT || IsRepeatable(id)) return;
  saveRecord.eventFlags[id - FIRST_STORY_EVENT] = 1;
  PostDebugMessage("Event %d Flagged", id);
}

void ClearEventFlag(int id) {
  if (id < FIRST_STORY_EVENT || id > LAST_STORY_EVENT) return;
  saveRecord.eventFlags[id - FIRST_STORY_EVENT] = 0;
  PostDebugMessage("Event %d UnFlagged", id);
}

void ClearAllEventFlags() { std::memset(saveRecord.eventFlags, 0, sizeof saveRecord.eventFlags); }

void EndEvent() {
  TraceCall("EndEvent", {});
  zoomFocus.on = 0;
  cameraLockX = 0;
  noContactDamage = 0;
  if (eventId == 5) {  // the boss-defeat sequence
    entityTable[HEROINE_SLOT].rankGauge = 0.0;
    bestCombo = 0;
    comboRankShown = 0;
  }
  if (eventId >= FIRST_STORY_EVENT) SetEventFlag(eventId);
  conversationId = 0;
  ClearConversationHold();
  ResetHueFadeRates();
  eventId = 0;
  roomChangeEnabled = 1;
}

void EndEventKeepCamera() {
  TraceCall("EndEventKeepCamera", {});
  noContactDamage = 0;
  conversationId = 0;
  ClearConversationHold();
  eventId = 0;
}

void DismissEnemies(int mode) {
  TraceCall("DismissEnemies", {static_cast<double>(mode)});
  ForEachEnemySlot([mode](EntityRecord& e) {
    const bool taken = mode == 4 || ((e.boss == 0 || mode == 3) && e.friendly == 0 && (e.active > 0 || mode == 2) &&
                                     (e.defeat == 0 || mode == 1));
    if (!taken) return;
    e.defeat = 2;  // the fly-off of a defeated entity
    e.active = 1;
    if (mode >= 1 && mode <= 4) e.typeCode = 0;
  });
}

void StartBossBattle(int forced) {
  TraceCall("StartBossBattle", {static_cast<double>(forced)});
  const bool bossRush = bossRushActive > 0;
  const bool force = static_cast<std::uint8_t>(forced) != 0;  // a byte flag
  ForEachEnemySlot([bossRush, force](EntityRecord& e) {
    if (!((e.boss > 0 || force) && e.friendly <= 0 && (e.time < 60 || bossRush))) return;
    // The boss's bar fills up again during its introduction.
    if (e.boss == 2 || !bossRush) e.hp = 1;
    e.active = 1;
    e.time = 60;
  });
  bossBattle = 1;
}
