// World: area planes, rooms, room drawing, the camera and trigger tiles.
#pragma once

extern int camX;
extern int camY;
// The camera zoom and the zoomed view's left and top edge in logical pixels.
extern double zoom;
extern double zoomViewLeft;
extern double zoomViewTop;
extern double zoomTarget;
extern double zoomCentreX;
extern double zoomCentreY;
extern double zoomCentreTargetX;
extern double zoomCentreTargetY;
extern double zoomViewLeftTarget;
extern double zoomViewTopTarget;
// World-to-screen scale of the main sprite and the tiles (1.0 in play).
extern double viewScale;

// The colour laid over every tile while on is above 0, at a brightness
// from level.
struct RoomTint {
  int r, g, b;
  int on;
  int level;
};
extern RoomTint roomTint;
// The tile overlay: every tile drawn a second time in this colour at this
// alpha; alpha and colour ease toward their targets by speed steps a frame.
struct ScreenTint {
  int alpha;
  int targetAlpha;
  int r, g, b;
  int targetR, targetG, targetB;
  int speed;
};
extern ScreenTint screenTint;
// The colour every entity is drawn with (r, g, b).
extern int entityTint[3];
extern double tileDarkness;
extern int ambientShade;
extern int roomEntryScrollX;
extern int cameraLockX;
extern int cameraLockY;
extern int arenaState;
extern int high;
extern int tCount[9];
extern int fightDamageTaken;
extern double beamDamageScale;
extern int atArea;
// Kept in the saved game: the switch of trigger codes 225 and 226, and the
// foreground planes fading out (1) with their alpha.
extern int tileSwitch;
extern int foregroundHidden;
extern int foregroundAlpha;
// A running area exit: the target area + 1 (0 none) and the heroine's
// position when it started.
extern int areaWarpTarget;
extern int areaWarpFromX;
extern int areaWarpFromY;
// The arrival marker the next warp placement looks for.
extern int startPointIndex;
extern int countdownTimer;  // a running countdown (above 0) and its start value
extern int countdownStart;

// ---- single tiles of the loaded area ----
// Cell reads of the area planes, one per plane: 0 for a column or row outside
// the 500 x 200 grid. Every probe and neighbour lookup goes through them.
int GetCollisionShapeCell(int column, int row);
int GetEventCell(int column, int row);
int GetItemCell(int column, int row);
int GetTileCell(int plane, int column, int row);  // tile plane 0..9; 0 for any other plane
int GetBrokenBlockCell(int column, int row);
// The matching writes; a cell outside the grid (or a plane outside 0..9) is left alone.
void SetCollisionShapeCell(int column, int row, int value);
void SetEventCell(int column, int row, int value);
void SetTileCell(int plane, int column, int row, int value);
void SetBrokenBlockCell(int column, int row, int value);

// Tile collision modes.
constexpr int TILE_SOLID = 0;         // mask value 1
constexpr int TILE_ENTITY_PROBE = 1;  // value 1, and value 2 while entity `index` is not rising
constexpr int TILE_WEAPON_HIT = 2;    // a weapon of kind `index` strikes the tile's block
constexpr int TILE_HAZARD = 3;        // the hazard tile code 197
// Whether the world pixel (x, y) is solid (or hit) for the mode. probeKind is
// 0 from entity probes and 1 from projectiles; it does not change the answer.
bool TestTileCollision(int x, int y, int probeKind, int index, int mode);
// Removes the block of a tile: debris, smoke and (withSound) the break sound
// when the block is on screen.
void BreakBlock(int column, int row, bool withSound);
// A tile picture code: 0 empty; negative codes are mirrored left to right,
// codes beyond +-5000 drawn upside down; the picture index is the magnitude,
// less 5000 above 5000 (picture p is cell p mod 32, p div 32 of the tile sheet).
struct TilePicture {
  int index;
  bool mirrored;
  bool flipped;
};
TilePicture DecodeTileCode(int code);
// Draws one tile picture with its top-left at logical screen (screenX, screenY).
void DrawTile(int screenX, int screenY, double size, int code, int blendMode, int kind);
// Editor cell views.
void DrawEventCodeCell(double x, double y, double size, int code);
void DrawCollisionShape(double x, double y, double cellSize, int shape, int highlight);

void DrawRoomBackground();
void DrawDecorations(int pass);
void DrawRoomTiles();
void DrawLightSources(int pass);
void DrawForegroundTiles();
void DrawWaterSurface();
void DrawRoomForeground();
void DrawRoomColourWash();
void ClearRoomEffects();
void ClearRoomEntities();
void SpawnRoomEntities(int marginX, int marginY);
void ScatterTownEntities();
void CheckTriggerTile(int mode);
void UpdateScroll();
void UpdateZoom();
void OpenQuestionBox(int id);
