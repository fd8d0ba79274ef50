// The entity table, the world reset and the world queries every subsystem asks.
#pragma once

#include <cstdint>

// One slot of the entity table. The full record comes with the entity table;
// these are the fields the game core reads and writes so far.
struct EntityRecord {
  int defeat;
  double x;
  double y;
  int cutInCount;
  int chargeShotTimer;
  int hitStun;
  int castTimer;
  int hp;
  int maxHp;
  int typeCode;
  double aiValues[20];
  int atkF;
  int hammerCharge;
  int aFrame;
  int layer;
  int facing;
  double rankGauge;
  double rankMax;
  double noticeLevel;
  int spExhausted;
  int flashTimer;
  double ySpeed;
  double mp;
  double maxMp;
  int castGauge;
  int boostGauge;
  int magicType;
  int jump;
  double slowMo;
  std::uint8_t barReady;
  int boss;
};

constexpr int ENTITY_SLOTS = 99;
extern EntityRecord* entityTable;

// Allocates the tables on the first call with allocate 1, then clears the
// world for a new mode or game.
void ResetWorld(int allocate);
int SpawnEntity(int type, double x, double y, int firstSlot);
void UpdateEntities();
void ClearAiValues(int slot);
// Writes the heroine's defaults over the slot.
void InitPlayerEntity(int slot);
// Puts the heroine on the first tile, column by column, whose event code is
// 34; false (she stays where she is, and the debug log says so once per
// area) when the area has none.
bool PlacePlayerAtStartTile();
int GetPlayerMaxHp();
int GetPlayerMaxMp();
void ResetHueFades();
void ResetCameraZoom();
bool IsWorldFrozen();
bool IsSkippingCutscene();
bool HasStatusEffect(int slot, int status);
bool IsEntityUnderwater(int slot, int mode);
int GetEventFlag(int id);
void QueueNotification(int kind, int id);
extern int brTime;
int GetPlayerRoomCoord(int axis);
double GetExploredFraction(int area);
int GetPlayMode();
int GetEventTileAt(int x, int y);
void DrawGaugesBesidePlayer();
void UpdateQuickItemRing();
void DrawStatusNotices();

// Frames since the last room reset or teleport; frames of the room's map
// time; the hold on the rank gauge's decay.
extern int roomResetTime;
extern int pmap;
extern int rankDecayHold;

extern int skipRamp;
extern int playMode;

// The screen mode and resolution in force when the options menu read the
// settings (part of the running world state: cleared by every world reset
// after the first).
extern int screenModeInForce;
extern int resolutionInForce;
