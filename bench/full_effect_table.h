// The full effect table of the effect-update benchmark: half scripted
// bullets flying level above a floor (probing the walls), half debris
// dropped onto it. The instruction-count driver (bench/count) lays the same
// table, also in trees older than the slot index, so this needs nothing of
// the other benchmark headers: the caller starts the world and clears the
// table first.
#pragma once

#include "core/frame_dispatcher.h"
#include "effect_behaviours/bullet_scripts.h"
#include "effects/effects.h"
#include "resources/area_map.h"
#include "resources/collision_masks.h"

constexpr int kProbingBullet = 919391;  // a pattern of the benchmark's own
constexpr int kBouncingDebris = 15;     // a type never made in play

// A solid floor on row 10, and the two kinds of the table registered.
inline void LayFloorForFullEffectTable() {
  for (auto& column : collisionMasks[1]) {
    for (auto& cell : column) cell = 1;
  }
  for (int column = 0; column < 25; ++column) areaMap.collisionPlane[column][10] = 1;
  static const bool registered = [] {
    RegisterEffectBehaviours();
    RegisterPattern(2, kProbingBullet, [](BulletStep& s) { s.wallKillRadius = 1.0; });
    return RegisterEffectType(kBouncingDebris, [](int, EffectStep& step) { step.motionMode = MOTION_BALLISTIC; });
  }();
  (void)registered;
}

// Fills slots 0..2997 of a cleared table; frame is 11 after.
inline void SpawnFullEffectTable() {
  frame = 10;
  for (int k = 0; k < NO_EFFECT - 1; ++k) {
    EffectArgs a;
    a.x = 100 + (k * 7) % 1100;
    if (k % 2 == 0) {
      a.type = EFFECT_PATTERN;
      a.pattern = kProbingBullet;
      a.y = 100 + (k * 13) % 400;
      a.speed = 2;
      a.angle = (k % 4) * 90 % 180;
      a.side = 2;
    } else {
      a.type = kBouncingDebris;
      a.y = 560 + k % 60;
    }
    Spawn(a);
  }
  frame = 11;
}
