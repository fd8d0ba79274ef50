// The maximum hit points of every enemy, boss, townsperson and prop: a base
// value per type, scaled by the difficulty, the heroine's progression and the
// zone. The frame driver asks for it on every step, so it follows the game.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/math_random.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using BaseRule = int (*)(const EntityRecord& e, int d);

// A row gives a fixed value, or a rule of the variant, the difficulty d
// and the scene.
struct MaxHpBase {
  // Compared with the entity's typeCode; BaseMaxHp takes the first row that matches.
  int type;
  // Used only when the row has no rule, so rows with a rule carry a 0 here that is never read.
  int value;
  // When set, it replaces value entirely. Rules are rerun on every call, so a base may change in
  // mid-fight as the mode, phase or scene changes.
  BaseRule rule = nullptr;
};

// The product goes through TruncToInt at each call, so chained calls drop a fraction at every link
// and their order can change the result.
int Times(int value, double factor) { return TruncToInt(value * factor); }

// Sums at the edge of the int range (a far variant's huge base) stay at the edge.
int HeldInIntRange(std::int64_t value) {
  // The sum arrives in 64 bits and is clamped before the cast; narrowing first would turn a huge
  // total into an unrelated, possibly negative, number.
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The value listed for the entity's variant, or otherwise.
int ByVariant(int variant, int otherwise, std::initializer_list<std::pair<int, int>> values) {
  // The first pair with a matching variant wins. The caller works out otherwise beforehand, even
  // when a listed value is then returned.
  for (const auto& row : values) {
    if (row.first == variant) return row.second;
  }
  return otherwise;
}

// Chooses only the base value; the separate factors for area 6 and boss rush in SetEntityMaxHp are
// still applied on top of it.
bool InZone6OrBossRush() { return atArea == 6 || bossRushActive > 0; }

// Types without a row have 20.
const MaxHpBase kMaxHpBases[] = {
    {1005, 2500},
    {1006, 2500},
    {1009, 0, [](const EntityRecord&, int d) { return 583 - 33 * d; }},
    {1010, 675},
    {1011, 0,
     [](const EntityRecord& e, int) {
       // Phase 0 has a base of 366 and any other phase starts from 1111. Phases 2 to 5 scale that
       // up: phase 3 gives 1666 (1666.5 cut) and phase 5 gives 2222.
       const double phase = e.aiValues[11];
       int b = phase == 0 ? 366 : 1111;
       if (phase == 2) b = Times(b, 1.25);
       if (phase == 3) b = Times(b, 1.5);
       if (phase == 4) b = Times(b, 1.75);
       if (phase == 5) b = Times(b, 2);
       return b;
     }},
    {1012, 0, [](const EntityRecord& e, int d) { return e.id == 1 ? 1625 : 1005 - 32 * d; }},
    {1013, 0, [](const EntityRecord& e, int) { return InZone6OrBossRush() ? 1950 : 1500 - 90 * e.id; }},
    {1014, 0,
     [](const EntityRecord& e, int d) {
       int b = 645 - 52 * d;
       // The two reductions are independent and stack when id2 is 1 and id is 5. At difficulty 0
       // the first alone turns 645 into 252, the second alone into 546.
       if (e.id2 == 1) b = TruncToInt(b * 20.0 / 51.0);
       if (e.id == 5) b = TruncToInt(b * 50.0 / 59.0);
       return b;
     }},
    {1015, 1450},
    {1016, 0, [](const EntityRecord& e, int d) { return e.mode < 100 ? 975 - 6 * d : 1320 - 88 * d; }},
    {1020, 0, [](const EntityRecord&, int d) { return 1630 - 45 * d; }},
    {1021, 0, [](const EntityRecord&, int d) { return 1111 - 22 * d; }},
    {1022, 0,
     [](const EntityRecord& e, int d) {
       // Returns before the difficulty and id2 adjustments, so this variant's base is the same at
       // every difficulty.
       if (e.id == 5) return 1111;
       int b = 1650 - 35 * d;
       if (e.id2 == 1) b -= 700;
       if (e.id2 == 2) b += 800;
       return b;
     }},
    {1023, 1650},
    {1024, 1775},
    {1025, 2250},
    {1030, 0, [](const EntityRecord& e, int) { return 2035 - 833 * e.id; }},
    {1031, 0, [](const EntityRecord&, int) { return stgTime > 0 ? Times(2015, 1.8) : 2015; }},
    {1032, 0, [](const EntityRecord&, int d) { return 1640 - 57 * d; }},
    {1033, 0, [](const EntityRecord&, int d) { return 1620 - 54 * d; }},
    {1035, 0,
     [](const EntityRecord& e, int d) {
       const int v = e.id;
       // Wraps like 32-bit arithmetic for the far variants a map can give.
       const std::uint32_t u = static_cast<std::uint32_t>(v);
       // Grows with the square of the variant: 350, 600, 1100 and 1850 for 0 to 3, before the
       // adjustments below. Variant 3 ends at 1850 * 0.85 = 1572. The unsigned arithmetic keeps an
       // overflow defined.
       int b = static_cast<int>(125u * u * (u + 1u) + 350u);
       if (v == 0) b += 100;
       if (v == 1) b -= 49 * d;
       if (v == 2) b = Times(b, 0.7);
       if (v == 3) b = Times(b, 0.85);
       return b;
     }},
    {1036, 0,
     [](const EntityRecord& e, int d) {
       if (atArea == 6) return 2590;
       return ByVariant(e.id, 990 - 69 * d, {{0, 1250}, {2, 1795}});
     }},
    {1037, 0, [](const EntityRecord& e, int) { return e.mode > 500 ? 1047 : 2800; }},
    {1038, 5000},
    {1039, 7777},
    {1043, 0, [](const EntityRecord&, int d) { return atArea == 6 ? 2250 : 2200 - 190 * d; }},
    {1045, 0, [](const EntityRecord&, int) { return InZone6OrBossRush() ? 1950 : 1915; }},
    {1047, 1325},
    {1048, 9999},
    {1053, 2000},
    {1096, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 15, {{5, 43}, {6, 188}, {7, 350}}); }},
    {1097, 0,
     [](const EntityRecord& e, int) {
       return ByVariant(e.id, 35, {{1, 200}, {2, 255}, {5, 73}, {6, 143}, {7, 360}});
     }},
    {1098, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 25 * e.id + 33, {{5, 123}, {6, 289}, {7, 475}}); }},
    {1099, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 10, {{1, 44}}); }},
    {1100, 88},
    {1101, 30},
    {1102, 6},
    {1103, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 27, {{5, 63}, {6, 228}, {7, 400}}); }},
    {1104, 39},
    {1105, 0,
     [](const EntityRecord& e, int) {
       // A listed variant takes precedence over the aiValues[4] test, which only chooses between 1
       // and 20 for the rest.
       const int b = ByVariant(e.id, e.aiValues[4] == 1 ? 1 : 20, {{5, 93}, {6, 259}, {7, 433}});
       return b < 1 ? 1 : b;
     }},
    {1107, 90},
    {1108, 5},
    {1109, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 43, {{1, 104}}); }},
    {1110, 0, [](const EntityRecord& e, int) { return e.boss > 0 ? (currentArea == 2 ? 97 : 390) : 75; }},
    {1111, 0, [](const EntityRecord& e, int) { return 5 * e.id + 36; }},
    {1112, 28},
    {1113, 90},
    {1114, 15},
    {1115, 46},
    {1116, 50},
    {1117, 0,
     [](const EntityRecord& e, int) {
       if (e.boss <= 0) return 40;
       // For variant 0 this is 61 * 2.6, cut to 158; in area 2 a quarter of that, cut to 39.
       int b = Times(61 - 2 * e.id, 2.6);
       if (currentArea == 2) b = Times(b, 0.25);
       return b;
     }},
    {1118, 0,
     [](const EntityRecord& e, int d) {
       int b = 50;
       // Outside area 2 a boss's base falls as difficulty rises: 315 below 2, 230 at 2, 155 from
       // 3. In areas 0 and 1 CountArenaDefeat asks for three defeats instead of two from
       // difficulty 2, so the two thresholds belong together.
       if (e.boss > 0) b = currentArea == 2 ? 78 : d >= 3 ? 155 : d == 2 ? 230 : 315;
       if (e.id == 1) b = Times(b, 0.95);
       if (e.id == 2) b = Times(b, 0.825);
       if (e.id == 3) b = Times(b, 0.9);
       return b;
     }},
    {1119, 0, [](const EntityRecord& e, int) { return 5 * e.id + 77; }},
    {1120, 0, [](const EntityRecord& e, int) { return 5 * e.id + 122; }},
    {1126, 0, [](const EntityRecord& e, int) { return Times(12 * e.id + 144, e.boss > 0 ? 1.1 : 0.33); }},
    {1127, 0, [](const EntityRecord& e, int) { return Times(30 * e.id + 235, e.boss > 0 ? 1.4 : 0.33); }},
    {1128, 0, [](const EntityRecord&, int) { return arenaState > 0 ? 399 : 9999; }},
    {1129, 0,
     [](const EntityRecord& e, int) {
       return ByVariant(e.id, 55, {{1, 74}, {4, 96}, {5, 170}, {7, 220}, {8, 106}});
     }},
    {1130, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 32, {{1, 67}}); }},
    {1131, 45},
    {1132, 8},
    {1133, 0, [](const EntityRecord& e, int) { return e.boss > 0 ? 656 : ByVariant(e.id, 82, {{1, 135}}); }},
    {1134, 50},
    {1135, 0, [](const EntityRecord& e, int) { return e.id <= 0 ? 36 : 23; }},
    {1136, 0,
     [](const EntityRecord& e, int d) {
       const int b = 2 * e.id + 79;
       // Tested before the boss flag, so a variant 4 counted as a boss keeps its large base: b is
       // 87, giving 696 at difficulty 0 and 635 at 5. Other bosses drop to 0.4 of b less 3 per
       // difficulty step.
       if (e.id == 4) return TruncToInt((8 - 0.14 * d) * b);
       if (e.boss > 0) return TruncToInt(0.4 * b) - 3 * d;
       return b;
     }},
    {1137, 10},
    {1138, 27},
    {1139, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 50, {{1, 13}, {2, 28}, {3, 60}}); }},
    {1140, 51},
    {1141, 139},
    {1143, 0, [](const EntityRecord& e, int) { return 15 * e.id + 305; }},
    {1144, 0, [](const EntityRecord& e, int) { return e.boss > 0 ? 485 : 194; }},
    {1145, 26},
    {1146, 0, [](const EntityRecord& e, int) { return ByVariant(e.id, 24, {{1, 69}, {2, 169}}); }},
    {1147, 155},
    // Odd variants, negative ones too (C's remainder of -1 is -1).
    {1148, 0, [](const EntityRecord& e, int) { return e.id % 2 != 0 ? 18 : 160; }},
    {1149, 0, [](const EntityRecord& e, int) { return 11 * e.id + 177; }},
    {1150, 55},
    {1153, 175},
};

// Gives the unscaled base; difficulty factors and progression are added by SetEntityMaxHp.
int BaseMaxHp(const EntityRecord& e, int d) {
  for (const MaxHpBase& row : kMaxHpBases) {
    if (row.type == e.typeCode) return row.rule != nullptr ? row.rule(e, d) : row.value;
  }
  return 20;
}

// Adds the step once for every owned item of firstId..lastId, one addition
// per item (a sum of steps is not always the count times the step in double).
double AddPerOwned(double m, double step, int firstId, int lastId, std::initializer_list<int> except = {}) {
  // Both ends of the range count. An item adds its step once, however many are held.
  for (int id = firstId; id <= lastId; ++id) {
    bool skipped = false;
    for (int other : except) skipped = skipped || other == id;
    if (!skipped && saveRecord.items[id] > 0) m += step;
  }
  return m;
}

// The heroine's progression as a level value; an ordinary entity takes a
// fiftieth of it.
double ProgressionLevel(int d, bool boss) {
  // Difficulty 1 is neutral: 0 starts at -0.5, which halves a boss's hit points if nothing else
  // adds to m, and 5 starts at 2.0.
  double m = 0.5 * (d - 1);
  m = AddPerOwned(m, 0.0425, 2, 31, {8, 14, 22, 25, 27, 30});
  m = AddPerOwned(m, 0.001, 64, 95);
  m += 0.02 * CountHpPots() + 0.0225 * CountAtkOrbs() + 0.015 * CountMpPots() + 0.0125 * CountGpPots() +
       0.005 * CountGoldenItems();
  const int badgeCosts = SumEquippedBadgeCosts();
  if (badgeCosts >= 1) m += 0.0075 * badgeCosts;
  const int townsfolk = CountNpcsInTown();
  // The first townsperson adds nothing; five add 0.7.
  if (townsfolk > 1) m += 0.175 * (townsfolk - 1);
  if (bossRushActive <= 0 && noDamageRun > 0) m += 0.5;
  return boss ? m : 0.02 * m;
}

}  // namespace

// Tells a listed type from one that merely falls back to 20 in BaseMaxHp, which the returned
// number alone cannot show.
bool HasMaxHpRow(int type) {
  for (const MaxHpBase& row : kMaxHpBases) {
    if (row.type == type) return true;
  }
  return false;
}

// RunSteppingSubStep calls this for non-player slots before the behaviour step, so behaviours see
// the current maximum. It writes maxHp and levelFactor but leaves hp alone.
void SetEntityMaxHp(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (entity == nullptr) return;
  const int d = GetDifficulty();
  const bool boss = entity->boss > 0;
  // Both factor tables and kStageHp are indexed by d unchecked, so the difficulty must stay within
  // 0 to 5.
  static const double kBossFactors[6] = {1.0, 1.05, 1.1, 1.2, 1.325, 1.45};
  static const double kOtherFactors[6] = {0.9, 1.0, 1.05, 1.15, 1.25, 1.35};

  const int base = Times(BaseMaxHp(*entity, d), boss ? kBossFactors[d] : kOtherFactors[d]);
  const double m = ProgressionLevel(d, boss);
  // Example: an ordinary entity of base 88 at difficulty 5 gets 88 * 1.35 = 118, then with m at
  // 0.04 from difficulty alone 122.
  int h = Times(base, 1 + m);
  // Ordinary entities also gain a flat 2 per townsperson, which the scene factors below then scale
  // too.
  if (!boss) h = HeldInIntRange(std::int64_t{h} + 2 * CountNpcsInTown());
  // Stores m itself, already cut to a fiftieth for an ordinary entity; the scene factors below do
  // not affect it.
  entity->levelFactor = m;

  if (entity->typeCode == 1031 && stgTime > 0) {
    static const int kStageHp[6] = {4500, 5000, 5500, 6000, 7000, 8000};
    // Replaces everything computed so far with a per-difficulty total, and progression counts for
    // only a thirtieth: 8000 with m at 2 gives 8533. The factors below still apply.
    h = Times(kStageHp[d], 1 + m / 30);
  }
  // These factors are cumulative when several conditions hold, and each one truncates, so
  // reordering them can shift the result slightly.
  if (GetEventFlag(415) == 1) h = Times(h, 0.195);
  if (bossRushActive > 0) h = Times(h, 0.75);
  if (atArea == 6) h = Times(h, 0.3355);
  if (missionActive > 0) h = Times(h, missionEnemyHpFactor);
  if (atArea == 30 && entity->typeCode >= 1096) h = Times(h, 3.5);
  // The double remainder is never negative, so a negative h also rounds downward. A base of 2500
  // at difficulty 2 with m at 0.5 gives 2750, then 4125, and ends at 4120.
  if (boss) h = HeldInIntRange(std::int64_t{h} - ModInt(ModInt(h, 10) + 10, 10));  // down to a multiple of 10
  // Has to follow the rounding, which would turn a boss's 5 into 0; it overrides every factor
  // above.
  if ((entity->typeCode == 1011 || entity->typeCode == 1038) && entity->id2 == 1) h = 5;
  entity->maxHp = h;
}
