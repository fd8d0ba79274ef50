// The companion's cast driven call by call on the real tables: the spells of
// each magic type on their beats, their costs and free casts, the cut after
// a refused payment, the duration, the blessing band, the light and glow,
// the ending and the magic type out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/sound_effects.h"
#include "effect_test_support.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entities/player.h"
#include "events/events.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

constexpr int kPlenty = 100000;
constexpr int kStatuses = 43;

// The heroine (slot 0) at (600, 300) with the companion at the same point,
// plenty of magic points, frame 10 (even: the clock goes up by one a call),
// and a cast of the magic type just started, boosted or not.
struct CastWorld {
  EntityRecord* o = nullptr;
  int companion = -1;
};

CastWorld StartCastWorld(int magicType, bool boosted, int hexp = 0) {
  StartEffectSteps();
  saveRecord.items[8] = 1;
  saveRecord.items[26] = boosted ? 1 : 0;
  saveRecord.hexp[1] = hexp;
  CastWorld w;
  w.o = &PlaceActor(0, 1, 0, 100);
  w.o->mp = w.o->maxMp = kPlenty;
  w.o->castGaugeMax = 7000;
  w.o->castGauge = boosted ? 7000 : 3500;
  w.o->magicType = magicType;
  w.companion = SpawnOwned(EFFECT_COMPANION, 0, 0, 600, 300);
  StartCast(0);
  return w;
}

// An effect made during the cast, with the clock of the call that made it.
struct Made {
  int t;
  int type;
  double strength;
  double angle;
  int pattern;
  int paramE;
};

// Her calls until the cast is over (at most maxCalls); every effect made
// on the way but her spark of a refused payment, in order.
std::vector<Made> RunCast(const CastWorld& w, int maxCalls = 3000) {
  std::vector<bool> seen(EFFECT_SLOTS, false);
  for (int i = 0; i < EFFECT_SLOTS; ++i) seen[i] = effectTable[i].type > 0;
  std::vector<Made> made;
  for (int call = 0; call < maxCalls && w.o->castTimer > 0; ++call) {
    UpdateCompanion(w.companion);
    for (int i = 0; i < NO_EFFECT; ++i) {
      const EffectRecord& e = effectTable[i];
      if (e.type <= 0 || seen[i]) continue;
      seen[i] = true;
      if (e.type != 41) made.push_back({w.o->castTimer, e.type, e.strength, e.angle, e.pattern, e.paramE});
    }
  }
  return made;
}

std::vector<Made> OfType(const std::vector<Made>& made, int type) {
  std::vector<Made> out;
  for (const Made& m : made) {
    if (m.type == type) out.push_back(m);
  }
  return out;
}

std::vector<int> Beats(const std::vector<Made>& made) {
  std::vector<int> beats;
  for (const Made& m : made) {
    if (beats.empty() || beats.back() != m.t) beats.push_back(m.t);
  }
  return beats;
}

// Calls until the clock reaches t (the call that reaches it included).
void CallUntil(const CastWorld& w, int t) {
  for (int call = 0; call < 3000 && w.o->castTimer < t && w.o->castTimer > 0; ++call) UpdateCompanion(w.companion);
}

TEST(CompanionCast, MissileVolleysTheirCostsAndTheFreeCasts) {
  struct Case {
    const char* name;
    bool boosted;
    std::vector<int> beats;
    std::vector<double> strengths;
    double paid;
  };
  const Case cases[] = {
      {"plain: three shots", false, {96, 104, 112}, {12, 13, 14}, 800},
      {"boosted: four shots at a fifth more", true, {96, 104, 112, 120}, {11, 12, 13, 14}, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CastWorld w = StartCastWorld(0, c.boosted);
    CallUntil(w, 89);
    EXPECT_EQ(effectTable[w.companion].fvals[9], 0);
    CallUntil(w, 90);
    EXPECT_EQ(effectTable[w.companion].fvals[9], c.boosted ? 4 : 3) << "loaded at 90";
    EXPECT_EQ(w.o->mpRegenDelay, 200);
    // A free cast spares the refusal, not the points.
    EXPECT_EQ(w.o->mp, kPlenty - c.paid);
    EXPECT_EQ(w.o->freeCasts, 1);
    std::vector<Made> missiles = OfType(RunCast(w, 179 - 90), 39);
    ASSERT_EQ(missiles.size(), c.beats.size());
    for (std::size_t k = 0; k < missiles.size(); ++k) {
      EXPECT_EQ(missiles[k].t, c.beats[k]);
      EXPECT_EQ(missiles[k].strength, c.strengths[k]);
      EXPECT_GE(missiles[k].angle, 192);
      EXPECT_LE(missiles[k].angle, 348);
      EXPECT_EQ(missiles[k].paramE, 1);
    }
  }
  {
    SCOPED_TRACE("boosted: the reload at 360 is followed by a shot in the same call");
    CastWorld w = StartCastWorld(0, true);
    CallUntil(w, 359);
    const std::vector<Made> missiles = OfType(RunCast(w, 1), 39);
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0].t, 360);
    EXPECT_EQ(missiles[0].strength, 11);
  }
  {
    SCOPED_TRACE("no points but two free casts: both reloads happen");
    CastWorld w = StartCastWorld(0, false);
    w.o->mp = 0;
    const std::vector<Made> missiles = OfType(RunCast(w), 39);
    EXPECT_EQ(Beats(missiles), (std::vector<int>{96, 104, 112, 184, 192, 200}));
    EXPECT_EQ(w.o->mp, 0);
    EXPECT_EQ(w.o->noMpLock, 0);
  }
  {
    SCOPED_TRACE("no points and no free cast: refused at 90, cut short at the next call");
    CastWorld w = StartCastWorld(0, false);
    w.o->mp = 0;
    w.o->freeCasts = 0;
    CallUntil(w, 89);
    for (int& cooldown : soundCooldowns) cooldown = 0;
    UpdateCompanion(w.companion);
    EXPECT_EQ(w.o->castTimer, 90);
    EXPECT_EQ(effectTable[w.companion].fvals[9], 0);
    EXPECT_EQ(w.o->noMpLock, 120);
    EXPECT_GT(soundCooldowns[45], 0) << "the refusal's sound";
    EXPECT_EQ(CountLive(41), 1) << "the refusal's spark";
    UpdateCompanion(w.companion);
    EXPECT_EQ(w.o->castTimer, 232 + 1);
    EXPECT_TRUE(OfType(RunCast(w), 39).empty());
  }
}

TEST(CompanionCast, BeatsOfTheOtherMagicTypes) {
  struct Case {
    const char* name;
    int magicType;
    bool boosted;
    double herX;
    int type;
    std::vector<int> beats;  // the first beats (all of them when exact)
    bool exact;
    int count;  // effects of the type in the whole cast
  };
  const Case cases[] = {
      {"type 1: one strike at 70", 1, false, 600, 43, {70}, true, 1},
      {"type 1 boosted: 65, 305, 545", 1, true, 600, 43, {65, 305, 545}, true, 3},
      {"type 5: one volley of two", 5, false, 600, 3, {150}, true, 2},
      {"type 5 boosted: 2, 3, 2, 3, 2 bombs", 5, true, 600, 3, {150, 250, 350, 450, 550}, true, 12},
      {"type 4: six shots on each beat", 4, false, 600, 13, {57, 60, 63, 66, 69, 82}, false, 43 * 6},
      {"type 4 right of the centre", 4, false, 700, 13, {57}, false, 43 * 6},
      {"type 3: every 39", 3, false, 600, 44, {78, 117, 156, 195, 234}, true, 5},
      {"type 3 boosted: every 35", 3, true, 600, 44, {70, 105, 140}, false, 17},
      {"type 2: the stun circle at 88", 2, false, 600, 45, {88}, true, 1},
      {"type 2: needles after the reloads at 148 and 222", 2, false, 600, 46,
       {152, 156, 160, 164, 168, 224, 228, 232, 236, 240}, true, 10},
      {"type 2 boosted: six needles a reload", 2, true, 600, 46, {152, 156, 160, 164, 168, 172, 224}, false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CastWorld w = StartCastWorld(c.magicType, c.boosted);
    effectTable[w.companion].x = c.herX;
    const std::vector<Made> all = RunCast(w);
    EXPECT_EQ(w.o->castTimer, 0) << "the cast is over";
    const std::vector<Made> made = OfType(all, c.type);
    EXPECT_EQ(static_cast<int>(made.size()), c.count);
    std::vector<int> beats = Beats(made);
    if (!c.exact && beats.size() > c.beats.size()) beats.resize(c.beats.size());
    EXPECT_EQ(beats, c.beats);
    if (made.empty()) continue;
    const Made& first = made[0];
    switch (c.magicType) {
      case 5: {
        // Odd volleys two bombs of 22 pushed ±1000, even ones three of 24.
        std::vector<int> pushes;
        for (const Made& m : made) {
          pushes.push_back(m.paramE);
          EXPECT_EQ(m.strength, m.paramE == 1000 || m.paramE == -1000 ? 22 : 24);
          EXPECT_EQ(m.pattern, 6665);
        }
        const std::vector<int> firstTwo = {1000, -1000, 2000, 0, -2000};
        pushes.resize(std::min(pushes.size(), firstTwo.size()));
        EXPECT_EQ(pushes, std::vector<int>(firstTwo.begin(), firstTwo.begin() + pushes.size()));
        break;
      }
      case 4: {
        // frame 10: base heading 5, negated right of the screen centre.
        const double b = c.herX > 640 ? -5 : 5;
        for (int k = 0; k < 6; ++k) {
          EXPECT_EQ(made[k].angle, b + 60 * k);
          EXPECT_EQ(made[k].pattern, 180 + 60 * k);
        }
        EXPECT_EQ(first.strength, 15);
        break;
      }
      case 2:
        if (c.type == 46) {
          // 3 + the stock (5, boosted 6) mod 2.
          EXPECT_EQ(first.strength, c.boosted ? 3 : 4);
          EXPECT_EQ(made[1].strength, c.boosted ? 4 : 3);
        }
        break;
      case 1:
        EXPECT_EQ(first.strength, 96);
        EXPECT_EQ(first.paramE, 2);
        break;
      case 3:
        EXPECT_EQ(first.strength, 11);
        break;
    }
  }
  {
    SCOPED_TRACE("a full table: the blast is lost, its cost is paid");
    CastWorld w = StartCastWorld(3, false);
    w.o->freeCasts = 0;
    CallUntil(w, 77);
    FillEffectTable();
    effectTable[w.companion].type = EFFECT_COMPANION;
    UpdateCompanion(w.companion);
    EXPECT_EQ(w.o->castTimer, 78);
    EXPECT_EQ(w.o->mp, kPlenty - 245);
    EXPECT_EQ(w.o->mpRegenDelay, 60);
  }
}

// The call at which the glow first falls is the first past the duration.
int MeasuredDuration(const CastWorld& w) {
  int glow = w.o->glowAlpha;
  for (int call = 0; call < 3000 && w.o->castTimer > 0; ++call) {
    UpdateCompanion(w.companion);
    if (w.o->glowAlpha < glow || w.o->castTimer == 0) return w.o->castTimer == 0 ? 0 : w.o->castTimer - 1;
    glow = w.o->glowAlpha;
  }
  return -1;
}

TEST(CompanionCast, DurationAndTheMagicTypeOutOfRange) {
  struct Case {
    const char* name;
    int magicType;
    bool boosted;
    int hexp;
    int duration;
  };
  const Case cases[] = {
      {"type 0: 640 x 4/11", 0, false, 0, 232},
      {"type 0 boosted", 0, true, 0, 640},
      {"type 0 with 1100 experience", 0, false, 1100, 255},
      {"type 0 with all three steps", 0, false, 4500, 308},
      {"type 1", 1, false, 0, 193},
      {"type 2", 2, false, 0, 261},
      {"type 4: 666 x 0.4", 4, false, 0, 266},
      {"type 7: no duration", 7, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CastWorld w = StartCastWorld(c.magicType, c.boosted, c.hexp);
    EXPECT_EQ(MeasuredDuration(w), c.duration);
  }
  // A magic type out of range (from a saved game) starts a cast that ends
  // at once: no spell, no blessing, no light.
  CastWorld w = StartCastWorld(7, true);
  const std::vector<Made> made = RunCast(w);
  EXPECT_EQ(w.o->castTimer, 0);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(w.o->lightLevel, 0);
  for (int status = 0; status < kStatuses; ++status) EXPECT_EQ(w.o->statusTimers[status], 0) << status;
}

TEST(CompanionCast, LightGlowHoverFlashesAndTheEnding) {
  CastWorld w = StartCastWorld(0, false);
  camY = -100;
  w.o->castX = 432;
  w.o->castGauge = -50;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 2);
  EXPECT_EQ(w.o->castGauge, 0) << "raised to 0 during a cast";
  EXPECT_EQ(w.o->glowAlpha, 9);
  EXPECT_DOUBLE_EQ(w.o->lightLevel, 60.0 / 14);
  EXPECT_EQ(effectTable[w.companion].fvals[3], 432) << "she hovers where the cast began";
  EXPECT_EQ(effectTable[w.companion].fvals[4], 340) << "at screen height 240";
  // Odd frames count the clock twice up to 45.
  frame = 11;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 4);
  w.o->castTimer = 44;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 46);
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 47);
  // The extra tick looks at the clock after its first step: 45 gets none.
  w.o->castTimer = 45;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 46);
  frame = 10;

  // Flashes every 30 beats after 80, also while the cast ends.
  std::vector<int> flashes = Beats(OfType(RunCast(w, 300), 22));
  EXPECT_EQ(flashes, (std::vector<int>{90, 120, 150, 180, 210, 240, 270, 300}));
  EXPECT_EQ(w.o->castTimer, 0) << "over";
  EXPECT_EQ(effectTable[w.companion].fvals[9], 0);
  EXPECT_LE(w.o->glowAlpha, 5);

  // The ending call by call: the glow falls 3 a call, the light eases by a
  // seventh; the cast closes once the glow is 5 or less.
  w = StartCastWorld(0, false);
  w.o->castTimer = 300;
  w.o->glowAlpha = 14;
  w.o->lightLevel = 60 - 7;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->glowAlpha, 11);
  EXPECT_DOUBLE_EQ(w.o->lightLevel, 54);
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->glowAlpha, 8);
  EXPECT_EQ(w.o->castTimer, 302);
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->glowAlpha, 5);
  EXPECT_EQ(w.o->castTimer, 0);
  // Idle: the glow falls 42 a call (never below 0), the light eases to 0.
  const double light = w.o->lightLevel;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->glowAlpha, 0);
  EXPECT_DOUBLE_EQ(w.o->lightLevel, light - light / 14);

  // An event cancels a running cast at once.
  w = StartCastWorld(2, false);
  CallUntil(w, 50);
  eventId = 300;
  UpdateCompanion(w.companion);
  EXPECT_EQ(w.o->castTimer, 0);
  EXPECT_EQ(w.o->glowAlpha, 255 - 42);
}

TEST(CompanionCast, BlessingBandUnderHer) {
  // Her x truncated, half width trunc(4 x the light), while the clock is
  // below the duration; slot 1 stands at the edge of the band.
  struct Case {
    const char* name;
    int magicType;
    double slot1X;
    int castTimer;
    int status, frames;  // status 0: none given
  };
  const Case cases[] = {
      {"type 0 inside, from her truncated x", 0, 559.5, 10, 12, 5},
      {"type 0 at the truncated half width", 0, 641, 10, 0, 0},
      {"type 3", 3, 620, 10, 13, 11},
      {"type 4", 4, 620, 10, 11, 11},
      {"type 5", 5, 620, 10, 14, 5},
      {"type 1", 1, 620, 10, 11, 5},
      {"type 2 blesses nobody", 2, 620, 10, 0, 0},
      {"no blessing once the cast ends", 0, 620, 231, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CastWorld w = StartCastWorld(c.magicType, false);
    effectTable[w.companion].x = 600.9;
    w.o->x = 5000;
    w.o->lightLevel = 10.3;  // half width 41
    w.o->castTimer = c.castTimer;
    EntityRecord& ally = PlaceActor(1, 1, 0, 100);
    ally.x = c.slot1X;
    UpdateCompanion(w.companion);
    for (int status = 0; status < kStatuses; ++status) {
      EXPECT_EQ(ally.statusTimers[status], status == c.status && c.status > 0 ? c.frames : 0) << status;
    }
  }
}

}  // namespace
