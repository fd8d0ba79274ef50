// A fight that fills the effect table to the brim in the real game loop on
// the demo area: boss 1014 fires its laser fan at difficulty 5 (twelve rays
// of up to 63 segments a step) into a table already crowded with resting
// effects, some of them the heroine's attacks far away. Frame after frame the
// slot index must answer what a walk of the table answers: the lowest free
// slot, and every live player-side attack among the candidates. (The
// sanitizer build also checks the index at every effect update.)
#include <gtest/gtest.h>

#include <set>

#include "boss_fire_phases.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "demo_play.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "replay_session.h"
#include "resources/save_files.h"

namespace {

constexpr int kRestingEffects = 2800;

int LowestFreeSlotByWalk() {
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    if (effectTable[slot].type <= 0) return slot;
  }
  return NO_EFFECT;
}

// Live side-1 effects the candidates miss.
int MissedPlayerSideEffects() {
  std::set<int> candidates;
  for (int s = NextPlayerSideCandidate(-1); s < NO_EFFECT; s = NextPlayerSideCandidate(s)) candidates.insert(s);
  int missed = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    missed += e.type > 0 && e.side == 1 && candidates.count(slot) == 0 ? 1 : 0;
  }
  return missed;
}

TEST(FullEffectTableFight, TheSlotIndexAnswersAsAWalkWhileTheLaserFanFillsTheTable) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  // Until the room has settled: a spawn while the world is held is refused.
  for (int f = 0; f < 60 && (modeTimer < 12 || IsWorldFrozen()); ++f) session.Step(1);
  saveRecord.difficulty = 5;
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // Resting effects: never stepped (a long delay), never drawn (visual 0);
  // every tenth one the heroine's attack, far from everyone.
  for (int k = 0; k < kRestingEffects; ++k) {
    EffectArgs a;
    a.type = 102;
    a.owner = k % 10 == 0 ? HEROINE_SLOT : -1;
    a.side = k % 10 == 0 ? 1 : 0;
    a.x = heroine.x + 100000 + k;
    a.y = heroine.y;
    ASSERT_GE(AfterSpawn(Spawn(a), [](EffectRecord& e) { e.delay = 100000; }), 0);
  }
  const int slot = SpawnEntity(1014, TruncToInt(heroine.x + 300), TruncToInt(heroine.y - 200), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EnterLaserFanFireStep(entityTable[slot]);
  int fullFrames = 0;
  for (int f = 0; f < 10; ++f) {
    entityTable[HEROINE_SLOT].hp = entityTable[HEROINE_SLOT].maxHp;  // she stands and takes it
    session.Step(1);
    const int walk = LowestFreeSlotByWalk();
    ASSERT_EQ(FindFreeEffectSlot(), walk) << "frame " << f;
    ASSERT_EQ(MissedPlayerSideEffects(), 0) << "frame " << f;
    fullFrames += walk == NO_EFFECT ? 1 : 0;
  }
  EXPECT_GT(fullFrames, 0) << "the fan filled the table";
  EXPECT_GT(CountEffectsOfType(EFFECT_PATTERN), 0) << "its segments were in the table";
}

}  // namespace
