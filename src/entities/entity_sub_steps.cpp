// How many sub-steps an entity gets in one frame: the haste divisors of the
// difficulty and of status 18, then the type rules before and after the
// rules that hold the count at exactly one.
#include <algorithm>
#include <iterator>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/save_files.h"

namespace {

// The count starts at 1, gains one on frames the haste divisor divides, and then runs through two
// ordered rule tables with a hold between them. Each rule receives the count left by the previous
// one, so a rule that returns a fixed number discards what was added before it, and moving a row
// can change the result. The second table has the last word and can go above the hold or down to
// 0. Timing comes from the global frame and room counters, so entities under the same rule speed
// up on the same frames.
int FrameMod(int d) { return ModInt(frame, d); }

// The extra sub-step of haste: every d-th frame, none while d is 0.
int HasteDivisor(int slot, const EntityRecord& e) {
  // Players leave here, so difficulty never speeds them up.
  if (IsPlayerSlot(slot)) {
    int d = 0;
    if (HasStatusEffect(slot, 18)) d = 4;
    // The boost replaces the divisor of status 18 instead of adding to it: an extra step every
    // third frame, not every fourth.
    if (e.atkF >= 15001 && e.atkF <= 15040) d = 3;  // the boost
    return d;
  }
  // Indexed by difficulty, which must be 0 to 5. The first two levels give no haste, and the last
  // gives an extra step every sixth frame.
  static constexpr int kByDifficulty[6] = {0, 0, 20, 12, 8, 6};
  int d = InBossRushVariant2() ? 0 : kByDifficulty[GetDifficulty()];
  if (e.typeCode == 1019) d = std::max(1, d == 0 ? 15 : d - 1);
  // A smaller divisor means more haste, so 12 becomes 10, and a level without haste still gets 14.
  // The lower bound of 1 keeps the subtraction from reaching 0, which would switch haste off.
  if (e.typeCode == 1137) d = std::max(1, d == 0 ? 14 : d - 2);
  if (HasStatusEffect(slot, 18)) {
    // A divisor of 12 becomes 4, 8 stops at 3, and no haste counts as 20 and becomes 6. The two
    // lines after this one can still replace the result with 2.
    d = std::max(3, (d == 0 ? 20 : d) / 3);
    if (e.typeCode == 1035) d = 2;
    if (InBossRushVariant2()) d = 2;
  }
  return d;
}

// One type rule: when it applies to the entity, the new count.
struct SubStepRule {
  // Both members are plain function pointers, so the lambdas in the tables cannot capture anything
  // and must work from their arguments and globals.
  bool (*applies)(int slot, const EntityRecord& e);
  int (*count)(int n, const EntityRecord& e);
};

// Applied before the count is held at one.
const SubStepRule kRulesBeforeHold[] = {
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 103 && e.time >= 300; },
     [](int n, const EntityRecord&) { return n + FrameMod(2); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 112 && e.time < 233; },
     [](int n, const EntityRecord&) { return n + FrameMod(3); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 107 && e.time >= 300; },
     [](int n, const EntityRecord&) { return n + 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 123 && e.time <= 312; },
     [](int n, const EntityRecord&) { return n + FrameMod(2); }},
    {[](int, const EntityRecord& e) {
       return e.typeCode == 1031 && e.mode >= 11 && e.mode <= 300 && e.air > 1 && e.noTerrain == 0;
     },
     [](int n, const EntityRecord&) { return n + FrameMod(2); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1 && e.atkF >= 12000 && e.atkF <= 12099; },
     [](int n, const EntityRecord&) { return n + FrameMod(2); }},
    // The ground combo speeds up with melee experience.
    {[](int, const EntityRecord& e) { return e.typeCode == 1 && e.atkF >= 1001 && e.atkF <= 1099; },
     [](int n, const EntityRecord&) {
       const int exp = saveRecord.hexp[0];
       // The tiers add up, but a frame matching several of them still gives one step. Out of 60
       // frames, 12 are faster from 2050 experience, 24 from 3750 and 36 from 6450.
       const bool extra = (exp >= 6450 && FrameDivisibleBy(3)) || (exp >= 3750 && FrameDivisibleBy(4)) ||
                          (exp >= 2050 && FrameDivisibleBy(5));
       return n + (extra ? 1 : 0);
     }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1035 && e.mode == 20 && eventId <= 0; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(5) ? 1 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1015 && e.mode == 21; },
     [](int, const EntityRecord&) { return FrameDivisibleBy(6) ? 2 : 1; }},
    // The boss-rush time has run out: enemies hurry.
    {[](int slot, const EntityRecord&) { return !IsPlayerSlot(slot) && brTime < 0; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(3) ? 1 : 0); }},
    {[](int, const EntityRecord& e) {
       return e.typeCode == 1043 && e.teleportTimer > 0 && e.teleportTimer <= 200 && bossBattle > 0;
     },
     [](int n, const EntityRecord& e) {
       // The remainder itself is added, so it brings 0, 1 or 2 steps in turn. At a timer of 80
       // both comparisons hold as well, and a count of 1 becomes 3 to 5.
       return n + FrameMod(3) + (e.teleportTimer > 55 ? 1 : 0) + (e.teleportTimer > 75 ? 1 : 0);
     }},
};

// Status 37 alternates the speed over a 200-frame cycle of the room.
bool AlternatesSpeed(int slot, const EntityRecord& e) {
  // Other entities are affected only once their time passes 100, players at once.
  return HasStatusEffect(slot, 37) && (e.time > 100 || IsPlayerSlot(slot));
}

// Applied after the count is held at one; they may still raise it, or stop
// the entity for the frame.
const SubStepRule kRulesAfterHold[] = {
    {[](int, const EntityRecord& e) { return e.typeCode == 1013 && e.atkF > 1201 && e.atkF < 1900; },
     [](int n, const EntityRecord&) {
       // This gives an extra step on 22 of 30 frames. Below 1650 the later row for the same type
       // also applies, so at 1300 frame 6 adds two steps, and status 28 adds a third.
       return n + (FrameDivisibleBy(2) || FrameDivisibleBy(3) || FrameDivisibleBy(5) ? 1 : 0);
     }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1013 && e.status == 28; },
     [](int n, const EntityRecord&) { return n + 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1013 && e.atkF > 1201 && e.atkF < 1650; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(2) || FrameDivisibleBy(3) ? 1 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1142; }, [](int, const EntityRecord&) { return 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1014 && e.mode == 55; },
     [](int, const EntityRecord&) { return 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1038 && e.id2 == 2; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(9) ? 1 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1037 && e.time > 190 && e.mode == 500; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(2) ? 1 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1037 && e.time > 190 && e.mode == 601; },
     [](int n, const EntityRecord&) { return n + 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1037 && e.time > 200 && e.mode == 605; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(2) || FrameDivisibleBy(3) ? 2 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1153 && e.mode <= 3; },
     [](int n, const EntityRecord&) { return n + (FrameDivisibleBy(3) ? 1 : 0); }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 108 && e.time >= 110; },
     [](int, const EntityRecord&) { return 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1039 && e.mode == 126 && e.time >= 151; },
     [](int, const EntityRecord&) { return 2; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1144; }, [](int, const EntityRecord&) { return 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1012 && e.mode == 4; },
     [](int, const EntityRecord&) { return 1; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1020 && (e.mode == 8 || e.mode == 5); },
     [](int, const EntityRecord&) { return 1; }},
    {[](int slot, const EntityRecord& e) { return AlternatesSpeed(slot, e) && ModInt(roomTime, 200) <= 80; },
     [](int n, const EntityRecord&) { return n + FrameMod(2); }},
    {[](int slot, const EntityRecord& e) {
       // Room phases 0 to 80 add a step on odd frames and 81 to 100 leave the count alone. Phases
       // 101 to 199 return 0 on even frames, which drops anything the rows above added.
       return AlternatesSpeed(slot, e) && FrameDivisibleBy(2) && ModInt(roomTime, 200) > 100;
     },
     [](int, const EntityRecord&) { return 0; }},
    {[](int, const EntityRecord& e) { return e.typeCode == 1019; }, [](int, const EntityRecord&) { return 1; }},
};

int ApplyRules(const SubStepRule* first, const SubStepRule* last, int slot, const EntityRecord& e, int n) {
  for (const SubStepRule* rule = first; rule != last; ++rule) {
    // A match does not end the loop: later rows are still tested and work on the new count.
    if (rule->applies(slot, e)) n = rule->count(n, e);
  }
  return n;
}

}  // namespace

bool FrameDivisibleBy(int d) { return ModInt(frame, d) == 0; }
bool ItemOwned(int item) { return saveRecord.items[item] > 0; }
bool InBossRushVariant2() { return bossRushActive > 0 && bossRushKind == 2; }

int CountEntitySubSteps(int slot) {
  const EntityRecord& e = EntityView(slot);
  int n = 1;
  const int d = HasteDivisor(slot, e);
  // A divisor of 0 means no haste and is ruled out before it is used as a divisor.
  if (d > 0 && FrameDivisibleBy(d)) n += 1;
  n = ApplyRules(std::begin(kRulesBeforeHold), std::end(kRulesBeforeHold), slot, e, n);
  n = std::max(n, 1);
  // During an event a haste frame that gave 2 is cut back to 1 here, yet type 1037 in mode 601
  // past time 190 still leaves with 2. A rule that must work during events therefore belongs in
  // the second table.
  if (e.deathCounter > 0 || eventId > 0 || (stgTime > 0 && bossBattle > 0) || (e.friendly > 0 && e.boss <= 0)) n = 1;
  return ApplyRules(std::begin(kRulesAfterHold), std::end(kRulesAfterHold), slot, e, n);
}
