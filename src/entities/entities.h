// The entity table, the world reset and the world queries every subsystem asks.
#pragma once

#include <cstdint>

// One slot of the entity table: every actor of the world (the heroine,
// enemies, bosses, townsfolk, props, event actors). Never stored on disk.
struct EntityRecord {
  int defeat;
  int talkEventId;
  int actionDelay;
  double x;
  double y;
  double accs;
  int id;
  int id2;
  int altWallProbe;
  int hitHistory[30];
  int trailTarget;
  int trailLength;
  int trailRed;
  int trailGreen;
  int trailBlue;
  double scale;
  int trailX[40];
  int trailY[40];
  int trailCell[40];
  int trailFlip[40];
  int statusTimers[43];
  double xSpeed;
  double ySpeed;
  double xKnock;
  double yKnock;
  double gravity;
  double damageTextScale;
  double castX;
  double lightLevel;
  double levelFactor;
  int cutInCount;
  int freeCasts;
  int popupOffset;
  int comboBuffer;
  int chargeShotTimer;
  int hitStun;
  int glowAlpha;
  int castTimer;
  int castBoosted;
  int land;
  int sizeCells;
  int sheet;
  int shownDamage;
  int damageTotal;
  int hurtFlash;
  int teleportTimer;
  int hp;
  int healPending;
  int reactTimer;
  double barOffset;
  int maxHp;
  int pushX;
  int pushY;
  int typeCode;
  int bounceTimer;
  double spriteSize;
  int ang;
  int hitCount;
  int hitCountAll;
  int flashTimer;
  int idleFrames;
  int shotAmmo;
  int shotPower;
  int shotReload;
  int noMpLock;
  int mpRegenDelay;
  int airSkillUsed;
  int boostGauge;
  double damageScale;
  std::uint8_t solid;
  // [18] is the item a player slot is using, and on other entities their
  // behaviour level (auxLevel).
  double aiValues[20];
  int moveMode;
  double moveSpeed;
  double timeScale;
  double slowMo;
  double stepFactor;
  double hitDamageScale;
  double rankGauge;
  double rankDecay;
  double rankMax;
  double noticeLevel;
  int sp;
  int maxSp;
  int wallKickState;
  int spExhausted;
  int combo;
  int hurtInvincibility;
  int dotTimer;
  int noTerrain;
  int deathCounter;
  int super;
  int castGauge;
  int castGaugeDrain;
  int castGaugeMax;
  int ceilingHit;
  int grounded;
  int wallLeft;
  int wallRight;
  int bodyTop;
  int bodyBottom;
  int bodyLeft;
  int bodyRight;
  int shoot;
  int hitWidth;
  int hitOffsetY;
  int hitHeight;
  int attackPower;
  int layer;
  int wallKickLock;
  int wallKickTimer;
  int air;
  int facing;
  int hpTrail;
  int hpTrail2;
  int hpTrailDelay;
  int jump;
  int hitCooldownA;
  int hitCooldownB;
  int damagePending;
  int fallFrames;
  int status;
  int lastStatus;
  int aFrame;
  int atkF;
  int deathZone;
  int moveTimer;
  int slideTimer;
  int magicType;
  int active;
  int time;
  int aliveFrames;
  int godMode;
  int intangibleTimer;
  int staggerTimer;
  int boss;
  int scriptedDefeat;
  int hammerCharge;
  int hammerChargeExtra;
  int mode;
  int friendly;
  int orbitAlpha;
  int orbitAngle;
  int orbitTimer;
  std::uint8_t barReady;
  int attackFlag;
  double mp;
  double maxMp;
  int comboV;
  double speedScale;
  std::uint8_t cannotDie;
  std::uint8_t burstDone;
  double rankGainScale;
  int buildUp;
  std::uint8_t noIdle;
  double meleeK;
  int knockDir;
  double tempScale;
  int tempScaleTimer;
  int rageCounter;

  // The behaviour level of an entity other than a player slot: the same
  // storage as aiValues[18].
  double& auxLevel() { return aiValues[18]; }
  double auxLevel() const { return aiValues[18]; }
};

// Slot roles of the entity table.
constexpr int ENTITY_SLOTS = 99;
constexpr int HEROINE_SLOT = 0;
constexpr int PLAYER_SLOTS = 4;           // 0..3, the player side
constexpr int FIRST_SPAWN_SLOT = 4;       // ordinary spawns start here
constexpr int EVENT_SPAWN_SLOT = 66;      // the event director's spawns start here
constexpr int LAST_SPAWN_SLOT = 96;       // 97 and 98 are never spawned into
constexpr int NO_ENTITY = 98;             // what the lookups answer when nothing matches
constexpr int PROP_TYPE = 1017;

// The 99 slots, allocated once and never freed. A slot is free while its
// typeCode is 0 or less.
extern EntityRecord* entityTable;

// The one checked way to index the table with a slot that comes from data,
// a spawn result or an owner field: EntityView reads a blank record outside
// 0..98, EntityPtr gives null there.
const EntityRecord& EntityView(int slot);
EntityRecord* EntityPtr(int slot);

// The body-extent multiplier of the heroine and of SetBodyExtents (3.0).
extern double sizeUnit;
// Divides every per-step motion and the drawn sizes (1.0 in play).
extern double motionDivisor;
// Frames since the last room reset; and the frame count the world rules
// advance while no event runs, which the room reset also zeroes.
extern int roomResetTime;
extern int pmap;

// Every running value of the entity layer back to 0 (world reset); the play
// mode chosen by the front end stays.
void ResetEntityState();

// Allocates the tables on the first call with allocate 1, then clears the
// world for a new mode or game.
void ResetWorld(int allocate);
// Zeroes every slot of the entity, portrait and effect tables, the saved
// game, the area map and every running value of play.
void ClearRecordTables();
// Zeroes the planes of the loaded map, its room tables and the shape masks.
void ClearAreaPlanes();
// The first free slot from firstSlot up to 96, filled with the spawn
// defaults; -1 (nothing changed) when they are all in use.
int SpawnEntity(int type, int x, int y, int firstSlot);
int SpawnEntityVariant(int type, int x, int y, int firstSlot, int variant, int active);
void DespawnEntitiesExceptProps();
// The lowest matching slot, or NO_ENTITY.
int FindEntityByType(int type);
int FindEntityByTypeVariant(int type, int variant);
int FindActiveEntityByTypeVariant(int type, int variant);
void UpdateEntities();
void ClearAiValues(int slot);
// Writes the heroine's defaults over the slot.
void InitPlayerEntity(int slot);
// Puts the heroine at the top-left of the first tile holding the event code,
// scanning column by column; false (she stays) when there is none.
bool PlacePlayerOnEventCode(int code);
// The same with the last such tile of that scan winning.
bool PlacePlayerOnLastEventCode(int code);
// Puts the heroine on the first tile, column by column, whose event code is
// 34; false (she stays where she is, and the debug log says so once per
// area) when the area has none.
bool PlacePlayerAtStartTile();
void ResetCameraZoom();
// The boss-rush time allowance in seconds; below 0 the time has run out.
extern double brTime;
// Live entities (active, not defeated) counted by the last frame of the driver.
extern int objectCount;
// Frames of a halved rank decay, set when a hit lands.
extern int rankDecaySlowTimer;
// A temporary upper bound of the zoom target while frames are left, and the
// stamp of whoever asked it.
struct ZoomCap {
  double zoom;
  int stamp;
  int frames;
};
extern ZoomCap zoomCap;
// Opens the warp destination screen unless the world is frozen; answers
// whether it was frozen.
bool OpenWarpMenu();

// ---- room resets ----
// The reset of a teleport, a warp tile, a stage start or an event script:
// frees slots 1..98 and every effect but the heroine's companion, and outside
// events starts the room-change countdown.
void ResetRoomState();
void ResetHueFades();
void ResetHueFadeRates();
void ClearConversationHold();
// Puts the heroine on the arrival marker of startPointIndex: 1 when one was
// found, 0 (she stays) otherwise.
int PlacePlayerAtWarpMarker();

// ---- world queries ----
// The quick item ring: 0 closed, above 0 opening, below 0 closing.
extern int itemRingOpen;
bool IsWorldFrozen();
bool IsSkippingCutscene();
// The heroine's room column (axis non-zero) or row (axis 0); it may lie
// outside the 25 x 18 room grid.
int GetPlayerRoomCoord(int axis);
// The share of the loaded map's rooms marked in the area's room marks.
double GetExploredFraction(int area);
int GetPlayMode();
// The event code of the tile under a world pixel; 0 outside the grid.
int GetEventTileAt(int x, int y);

// ---- single entities ----
// The level 1..99 shown on the entity's health bar.
int GetEntityLevel(int slot);
// The after-image history: shift every entry one older, then record the newest.
void ShiftEntityTrail(int slot);
void RecordEntityTrail(int slot, int cell);
// ignoreGear 0: the heroine's diving gear keeps a player slot out of the water.
bool IsEntityUnderwater(int slot, int ignoreGear);

// ---- progress predicates ----
bool HasMeleeExp(int n);
bool HasMagicExp(int n);
bool HasBombExp(int n);
// The done value of the event, 0 for the running boss battle's own event.
int GetSettledEventFlag(int id);
// Type -1: how many of the six magic types are owned; 0..5: 1 when that one is.
int CountMagicTypes(int type);
bool IsEventPhase411();
// The heroine's small gauges, the companion's and the magic selector (world
// draw pass); the quick item ring while it is open.
void DrawGaugesBesidePlayer();
void UpdateQuickItemRing();
void DrawStatusNotices();

// The hold on the rank gauge's decay (frames).
extern int rankDecayHold;

extern int skipRamp;
extern int playMode;

// The screen mode and resolution in force when the options menu read the
// settings (part of the running world state: cleared by every world reset
// after the first).
extern int screenModeInForce;
extern int resolutionInForce;

// Progression: what the heroine owns and what it gives her, read from the
// saved game. Counters count the owned ids of their range.
int CountHpPots();
int CountAtkOrbs();
int CountMpPots();
int CountGpPots();
int CountGoldenItems();
int CountShopHpPots();
int CountShopAtkOrbs();
int CountShopMpPots();
int CountShopGpPots();
int CountShopGoldenItems();
int CountNpcsInTown();
// Badge 0..30: 0 not owned, 1 owned, 2 equipped (0 for any other badge).
int GetBadgeState(int badge);
int SumEquippedBadgeCosts();
int GetBadgeCapacity();
int GetFreeBadgePoints();
int GetPlayerMaxHp();
int GetPlayerMaxMp();
// The stored difficulty held within 0..5.
int GetDifficulty();
bool IsBackgroundId(int id);
bool IsSilhouetteBackground();
// The stored done value of story event 256..767 (above 0 = done); 0 outside.
int GetEventFlag(int id);
bool HasStatusEffect(int slot, int status);
// Sets the status timer to |frames| (announce: the player side hears it).
void SetStatusEffect(int announce, int slot, int status, int frames);
// The fill of an entity's health bar.
double GetHpRatio(int slot);
void AddTodo(int id);
bool RemoveTodo(int id);
void AddMapMarker(int area, int roomX, int roomY);
// The queue index holding the id, or 12 when the queue is full.
int QueueNotification(int kind, int id);

// Every hit: source is an effect slot (fromEffect 1), the touching entity's
// slot (fromEffect 0, source >= 0) or minus a hazard tile's damage
// (fromEffect 0, source < 0).
void ResolveHit(int victim, int source, int fromEffect);
// Fixes the maximum hit points and the level factor of an entity of slots
// 4..98 from its type, the difficulty, the progression and the scene.
void SetEntityMaxHp(int slot);
// True for a type with a row of its own among the maximum HP bases: every
// enemy, boss, townsperson and prop the game has.
bool HasMaxHpRow(int type);
// Gives the townsperson of the slot a look of random parts.
void RandomizeNpcLook(int slot);

// ---- called by the frame driver and the generic step ----
// Defeat: the ordinary defeat, one step of its fly-off, the boss defeat flash
// and the grade record against the boss type.
void DefeatEntity(int slot);
void UpdateDefeatFlyOff(int slot);
void StartBossDefeatBurst(int slot);
void RecordBossGrade(int slot);
// The boss defeat sequence of a boss whose lead-in has run out: one frame
// of its epilogue.
void BossDefeatSequence(int slot);
// Hits and contacts.
void HitEntityWithAttacks(int slot);
void HitPlayerWithBullets(int slot);
void HitPlayerByContact(int slot);
void PushEntitiesApart(int slot);
void UpdateTownsfolkIdle(int slot);
void EndBossBattle();
// kind 1 hit, 2, 3 recoil, 4; soundVariant 0 or 1.
void ApplyDamage(int slot, double damage, bool show, int kind, int soundVariant);
void AddCastGauge(int slot, int amount);
// Keeps the zoom target at most zoom for frames; the newest stamp wins.
void RequestZoomCap(int stamp, double zoom, int frames);
// Takes a zoom request and does nothing with it.
void DiscardZoomRequest(int stamp, double zoom, int frames);
// Names a status that begins in a notice column: side 0 the heroine's on the
// left, 1 the boss's on the right. A side or status out of range is ignored.
void PostStatusNotice(int side, int status);
// The notice columns: two sides of 16 rows, each row the status id + 1 it
// shows (0 never used), its frames left in view and its place on the screen.
constexpr int NOTICE_SIDES = 2;
constexpr int NOTICE_ROWS = 16;
extern int statusNoticeValues[NOTICE_SIDES][NOTICE_ROWS];
extern int statusNoticeTimers[NOTICE_SIDES][NOTICE_ROWS];
extern int statusNoticeX[NOTICE_SIDES][NOTICE_ROWS];
extern int statusNoticeY[NOTICE_SIDES][NOTICE_ROWS];
// Puts the heroine on the next save point more than 64 pixels to her right
// (left); false when there is none.
bool MovePlayerToSavePointRight();
bool MovePlayerToSavePointLeft();
// True while the entity's godMode is not 0.
bool IsInvincible(int slot);
// Ends the slot's melee knock-back.
void ClearMeleeKnockback(int slot);
void UpdatePlayerControl(int slot);
