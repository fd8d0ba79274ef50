// The three experience counters of the saved game with their notifications,
// money drops and the money counter.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {
// One mark of an experience counter. AddExp queues the ids from left to right when a gain carries
// the counter over the threshold, so the first melee mark announces 26 before 1.
struct Milestone {
  int threshold;
  std::initializer_list<int> ids;
};

// The melee counter starts at 0, so its first mark is the first gain of all.
const Milestone kMeleeMilestones[] = {{1, {26, 1}}, {1650, {2}},  {3100, {3}},  {600, {4}},
                                      {2050, {5}},  {3750, {7}},  {6450, {8}},  {5500, {9}},
                                      {2750, {24}}, {7500, {25}}, {2500, {6}},  {1000, {35}}};
// The rows need no sorting by threshold, because AddExp tests every one of them. Their order
// matters only when a single gain crosses several marks.
const Milestone kMagicMilestones[] = {{100, {13}},  {600, {14}},  {1650, {15}}, {3800, {16}}, {5800, {17}},
                                      {7000, {18}}, {3300, {19}}, {1100, {20}}, {2800, {21}}, {4500, {22}}};
const Milestone kBombMilestones[] = {{7, {28}},   {50, {29}},  {275, {30}}, {25, {31}},
                                     {175, {32}}, {500, {33}}, {100, {34}}};

// Adds trunc(amount x 1.5) to the counter and queues a notification for
// every mark crossed, in the order of the list.
template <std::size_t N>
void AddExp(int& counter, int amount, int kind, const Milestone (&milestones)[N]) {
  const int before = counter;
  // The fraction is lost on each gain: an amount of 5 gives 7.5 and adds 7. Adding as unsigned
  // makes an overflow wrap instead of being undefined for int.
  counter = static_cast<int>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(TruncToInt(amount * 1.5)));
  for (const Milestone& m : milestones) {
    // A mark fires only on the gain that passes it: 599 plus an amount of 3 becomes 603 and fires
    // the 600 mark, while the next gain starts from 603 and skips it.
    if (before >= m.threshold || counter < m.threshold) continue;
    for (int id : m.ids) QueueNotification(kind, id);
  }
}

// A quarter counts against the training target.
int AmountAgainst(int amount, int victim) {
  // Amounts below 4 truncate to 0 here, so such hits on type 1128 add nothing.
  return EntityView(victim).typeCode == 1128 ? TruncToInt(amount * 0.25) : amount;
}
}  // namespace

void AddMeleeExp(int amount, int victim) {
  AddExp(saveRecord.hexp[0], AmountAgainst(amount, victim), 0, kMeleeMilestones);
}

void AddMagicExp(int amount, int victim) {
  int a = AmountAgainst(amount, victim);
  // This cut follows the training cut and precedes the factor in AddExp, with a truncation each
  // time: 10 becomes 3, and the counter gains 4.
  if (stgTime > 0) a = TruncToInt(a * 0.33);
  AddExp(saveRecord.hexp[1], a, 1, kMagicMilestones);
}

void AddBombExp(int amount, int victim) {
  // Bomb marks share notification kind 0 with the melee marks, so the ids of the two tables must
  // stay distinct.
  AddExp(saveRecord.hexp[2], AmountAgainst(amount, victim), 0, kBombMilestones);
}

void CollectMoneyDrops(int x, int y) {
  for (int index = 0; index < NO_EFFECT; ++index) {
    EffectRecord& drop = effectTable[index];
    if (drop.type != 66 || drop.side != 0 || drop.age <= 55) continue;
    if (!BoxesOverlap(TruncToInt(drop.x + camX), TruncToInt(drop.y + camY), drop.hitWidth, drop.hitHeight,
                      x + camX, y + camY, 26, 26)) {
      continue;
    }
    drop.life = 0;
    PlaySoundEffect(106, 1.0);
    int n = 2 * CountNpcsInTown() + 10;
    // With five town members a drop is worth 20, or 25 with badge 24 in state 2.
    if (GetBadgeState(24) == 2) n = TruncToInt(n * 1.25);
    AddMoney(n);
    moneyPickupCount += 1;
    // Every fifth pickup also heals. With 700 maximum hit points that is 35 during an event or
    // boss battle and 10 otherwise, queued in healPending for HealPending to pay out.
    if (moneyPickupCount >= 5) {
      moneyPickupCount = 0;
      EntityRecord& heroine = entityTable[HEROINE_SLOT];
      int heal = TruncToInt(0.05 * heroine.maxHp);
      if (eventId <= 0 && bossBattle <= 0) heal = TruncToInt(heal * 2.0 / 7);
      heroine.healPending = TruncToInt(static_cast<double>(heroine.healPending) + heal);
    }
    // Eight sparkles, or two for the drops of a boss.
    const long long sparkles = 8 / (2LL * drop.paramC + 1);
    // The count is an integer division, so a paramC of 1 gives 8 / 3 = 2 and one of 4 or more
    // gives none.
    for (long long s = 0; s < sparkles; ++s) {
      EffectArgs sparkle;
      sparkle.x = drop.x;
      sparkle.y = drop.y;
      sparkle.angle = RandomInt(0, 359);
      sparkle.speed = 7 + 0.01 * RandomInt(0, 900);
      sparkle.size = drop.size / 11 + 0.001 * RandomInt(0, 500);
      sparkle.life = 192;
      sparkle.type = EFFECT_PATTERN;
      sparkle.visual = drop.visual;
      sparkle.layer = 2;
      sparkle.pattern = 139;
      sparkle.paramE = 1;
      Spawn(sparkle);
    }
  }
}

void AddMoney(int amount) {
  enShowTime = 10.0;
  if (saveRecord.en < 0) saveRecord.en = 0;
  // The sum is formed in 64 bits so that a huge amount meets the cap instead of overflowing.
  saveRecord.en = static_cast<int>(std::min(99999LL, static_cast<long long>(saveRecord.en) + amount));
}
