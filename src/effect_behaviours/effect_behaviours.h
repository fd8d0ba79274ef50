// Effect behaviours: the per-frame effect update, the step settings each
// type's step hands to the shared motion and death, and the dispatch tables
// the behaviour families register into.
#pragma once

struct EffectRecord;

constexpr int MOTION_POLAR = 0;
constexpr int MOTION_BALLISTIC = 1;
constexpr int MOTION_FREE_FALL = 2;
constexpr int MOTION_EASE_TO_POINT = 3;
constexpr int MOTION_POLAR_BALLISTIC = 4;
constexpr int MOTION_SCREEN_ANCHORED = 5;
constexpr int MOTION_POLAR_PIXEL = 6;

// The settings of one update step: fresh with these defaults at the start of
// every step, changed by the type's step, read by the motion and death.
struct EffectStep {
  int motionMode = MOTION_POLAR;
  int probeDistance = 5;       // terrain probes of the ballistic modes, pixels from the centre
  double speedScaleX = 1.0;    // factors on the polar step
  double speedScaleY = 1.0;
  bool killFlash = false;      // a destroyed bullet's burst also flashes
  bool bounceSound = false;    // sound 30 at a vertical bounce
  bool landOnContact = false;  // a vertical contact sets the landed flag instead of bouncing
  int gravity = 400;           // added to the y velocity every ballistic step
  double bounceDivisorX = 2.0;
  double bounceDivisorY = 2.0;
  double friction = 0.99;      // factor on the x velocity every ballistic step
};

// One pass over the effect table, once per logic sub-step, frozen or not.
void UpdateEffects();
// The update steps the last pass ran, all effects together (the developer
// line "EFF COUNT" shows it).
extern int effectStepsRun;
// Counts the passes of the effect update (raised at the start of each), for
// the scripts that carry a value from one effect to the next within a pass.
extern unsigned int effectPassNumber;  // wraps

// The end of every update step: moves the effect by the step's motion mode
// and, when its life has fallen below 1, plays its death and frees the slot.
void MoveEffect(int slot, const EffectStep& step);
void RetireEffectIfDead(int slot, const EffectStep& step);

// The terrain probes of the heroine's side's shots: three points 11.52 px
// apart along each diagonal (solid terrain counts at the first two), then
// the centre three times; every point also strikes the blocks that the
// weapon kind breaks. True when any point stops the shot.
bool ProbeShotTerrain(int slot, const EffectRecord& e, int weaponKind);

// ---- dispatch by type ----
// A type's step: reads and writes its record, may spawn, and leaves the
// motion mode and other settings in step. It never frees its own slot: it
// ends the effect by setting life below 1.
using EffectTypeStep = void (*)(int slot, EffectStep& step);
constexpr int EFFECT_TYPES = 106;  // types 1..105; 0 is a free slot

// Each family of behaviours fills its rows through these, called from the
// one list in RegisterEffectBehaviours. A second row for one type (or one id
// in one chain) is refused (false, and a line on the standard error) and the
// first kept; so are types outside 1..105.
bool RegisterEffectType(int type, EffectTypeStep fn);
// The step of a type, or null for the defaults (types without a step of
// their own, and types outside 1..105).
EffectTypeStep FindEffectTypeStep(int type);
// Counts and reports a refused row; false.
bool RefuseBehaviourRow(const char* what, int id, int where);
// Runs the one list once; returns the number of refused rows (0 when the
// list is sound). Later calls do nothing and return 0.
int RegisterEffectBehaviours();

// Sixteen bouncing debris pieces (type 2) of the effect's owner thrown out
// of its position at random headings: the sparks of a blast or a burst.
void SpawnBouncingPieces(const EffectRecord& from, int visual);

// The trail puff (a scripted bullet of pattern 128) a homing shot or a
// spell missile leaves at its place: its owner's, its size and visual.
void LeaveTrailPuff(const EffectRecord& e, int paramE);

// How many steps the effect gets this frame (decided once per frame).
int CountEffectStepsThisFrame(const EffectRecord& e);

// The one list of families (behaviour_list.cpp) and its members, one
// Register function per family file.
void RegisterEffectFamilies();
void RegisterScriptedBullets();
void RegisterAttackObjects();
void RegisterShotsAndFields();
void RegisterCommonEnemyBullets();
void RegisterDamageNumbers();
void RegisterDebrisAndFlashes();
void RegisterArenaEnemyBullets();
void RegisterBossEffectBullets();
void RegisterBombAndStrikeColumn();
void RegisterBoss1012Bullets();
void RegisterBoss1012Carriers();
void RegisterAmbientParticles();
void RegisterSceneryPatterns();
void RegisterCompanionShots();
void RegisterPickupsAndIcons();
void RegisterBoss1009Objects();
void RegisterBoss1012OrbsAndStars();
void RegisterBoss1012Turrets();
void RegisterCompanionSpellEffects();
void RegisterBoss1014Bullets();
void RegisterBoss1016Bullets();
