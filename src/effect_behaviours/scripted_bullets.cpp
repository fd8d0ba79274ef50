// Scripted bullets (effect type 21): the frame around the pattern scripts
// (the head, the six chains with the trail range and the two stand-alone
// scripts, the wall kill), the words the scripts use, and the trail images.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/frame_dispatcher.h"
#include "effect_behaviours/bullet_scripts.h"
#include "entities/entities.h"
#include "events/events.h"
#include "world/world.h"

namespace {

struct ChainRow {
  int id;
  PatternScript fn;
};

// Chains 1..6 sorted by id; then the two stand-alone scripts in their order.
std::vector<ChainRow> chains[BULLET_CHAINS];
constexpr int kStandAloneIds[2] = {22223422, 22243422};
PatternScript standAlone[2] = {nullptr, nullptr};

// Patterns 737372..737378 leave trail images in chain 4 before any script of
// their own there.
constexpr int kTrailRangeFirst = 737372;
constexpr int kTrailRangeLast = 737378;

void RunScript(PatternScript fn, BulletStep& s) {
  if (fn != nullptr) fn(s);
}

// Leaves a trail image where the bullet is; while strike columns (type 74)
// stand, only on every third frame.
void LeaveTrailImage(BulletStep& s) {
  if (CountEffectsOfType(74) > 0 && !Every(frame, 3)) return;
  const EffectRecord& b = s.b;
  EffectArgs a = BulletFrom(b);
  a.strength = 0;
  a.size = b.size;
  a.angle = b.angle;
  a.visual = b.visual;
  a.layer = 5;
  a.pattern = 737370;
  a.paramC = 10;
  Spawn(a);
}

void RunChain(int chain, BulletStep& s) {
  const int id = s.b.pattern;
  if (chain == 4 && In(id, kTrailRangeFirst, kTrailRangeLast)) {
    LeaveTrailImage(s);
    return;
  }
  RunScript(FindPatternScript(chain, id), s);
}

// Off screen in the shooting stage (but for two visuals) or past the age
// limit: the bullet ends at the end of this step, its script still runs.
void RunHead(BulletStep& s) {
  EffectRecord& b = s.b;
  if (stgTime > 0 && b.visual != 179 && b.visual != 169 && !IsEffectOnScreen(b, 1, 1)) b.life = 0;
  s.wallKillRadius = 0;
  if (b.age > 450 && b.pattern != -15550) b.life = 0;
}

struct Direction {
  double cosine, sine;
};

Direction DirectionOf(double heading) {
  const double a = DegToRad(heading);
  return {std::cos(a), std::sin(a)};
}

bool IsTerrainAlong(int slot, const EffectRecord& b, Direction d, double length) {
  const double dx = d.cosine * length;
  const double dy = d.sine * length;
  int x = TruncToInt(b.x);
  int y = TruncToInt(b.y);
  for (int k = 0; k < 2; ++k) {
    x = TruncToInt(x + dx);
    y = TruncToInt(y + dy);
    if (TestTileCollision(x, y, 1, slot, 0)) return true;
  }
  return false;
}

// The wall kill probes the three diagonals down-right, down-left and
// up-left; up-right is never probed. (Their directions are worked out once:
// most bullets probe every step.)
void RunWallKill(BulletStep& s) {
  if (stgTime > 0 || s.wallKillRadius <= 0) return;
  static const Direction kDiagonals[3] = {DirectionOf(45), DirectionOf(135), DirectionOf(225)};
  const double length = 11.52 * s.wallKillRadius;
  for (const Direction& d : kDiagonals) {
    if (IsTerrainAlong(s.slot, s.b, d, length)) {
      Destroy(s.b);
      return;
    }
  }
}

// The trail image: shrinks and fades where it was left, harmless.
void Pattern737370(BulletStep& s) {
  s.b.size -= 0.1;
  s.b.life -= 20;
  if (s.b.size <= 0.2) s.b.life = 0;
}

}  // namespace

bool RegisterPattern(int chain, int id, PatternScript fn) {
  if (chain < 1 || chain > BULLET_CHAINS || fn == nullptr) return RefuseBehaviourRow("pattern", id, chain);
  std::vector<ChainRow>& rows = chains[chain - 1];
  auto at = std::lower_bound(rows.begin(), rows.end(), id, [](const ChainRow& r, int v) { return r.id < v; });
  if (at != rows.end() && at->id == id) return RefuseBehaviourRow("pattern twice in a chain", id, chain);
  rows.insert(at, ChainRow{id, fn});
  return true;
}

bool RegisterStandAlonePattern(int id, PatternScript fn) {
  for (int k = 0; k < 2; ++k) {
    if (kStandAloneIds[k] != id) continue;
    if (standAlone[k] != nullptr || fn == nullptr) break;
    standAlone[k] = fn;
    return true;
  }
  return RefuseBehaviourRow("stand-alone pattern", id, 0);
}

PatternScript FindPatternScript(int chain, int id) {
  if (chain < 1 || chain > BULLET_CHAINS) return nullptr;
  const std::vector<ChainRow>& rows = chains[chain - 1];
  auto at = std::lower_bound(rows.begin(), rows.end(), id, [](const ChainRow& r, int v) { return r.id < v; });
  return at != rows.end() && at->id == id ? at->fn : nullptr;
}

void UpdateScriptedBullet(int slot, EffectStep& step) {
  EffectRecord* bullet = EffectPtr(slot);
  if (bullet == nullptr) return;
  BulletStep s{slot, *bullet, step, 0.0};
  RunHead(s);
  for (int chain = 1; chain <= 4; ++chain) RunChain(chain, s);
  for (int k = 0; k < 2; ++k) {
    if (s.b.pattern == kStandAloneIds[k]) RunScript(standAlone[k], s);
  }
  for (int chain = 5; chain <= BULLET_CHAINS; ++chain) RunChain(chain, s);
  RunWallKill(s);
}

EffectArgs BulletFrom(const EffectRecord& b) {
  EffectArgs a;
  a.owner = b.owner;
  a.x = b.x;
  a.y = b.y;
  a.type = EFFECT_PATTERN;
  return a;
}

int SpawnRing(EffectArgs args, int n, double first, double step) {
  int made = 0;
  for (int k = 0; k < n; ++k) {
    args.angle = first + k * step;
    if (Spawn(args) >= 0) ++made;
  }
  return made;
}

void RemoveWhenOffScreen(EffectRecord& b, int k) {
  if (!IsEffectOnScreen(b, k, k)) b.life = 0;
}

bool IsTerrainAlong(int slot, const EffectRecord& b, double heading, double length) {
  return IsTerrainAlong(slot, b, DirectionOf(heading), length);
}

void PlaceAboutOwner(EffectRecord& b, const EntityRecord& owner, double radius) {
  const double a = DegToRad(b.angle);
  const int r = TruncToInt(radius);
  b.x = TruncToInt(TruncToInt(owner.x) + std::cos(a) * r);
  b.y = TruncToInt(TruncToInt(owner.y) + std::sin(a) * r);
}

void RegisterScriptedBullets() {
  RegisterEffectType(EFFECT_PATTERN, UpdateScriptedBullet);
  RegisterPattern(4, 737370, Pattern737370);
}
