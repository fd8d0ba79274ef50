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
// The trigger tiles' state: the dark room (on/off) and the alpha of its light
// circle; a running area exit's fade 0..420 and running flag; the heroine's
// vertical shift at the next room change.
extern int darkRoom;
extern int darkRoomAlpha;
extern int areaWarpFade;
extern int areaWarpActive;
extern int roomEntryShiftY;
// Where the next placement of the heroine goes: the door pair (0..4999), warp
// point 5000 + n or a marker code given by its negative; the area + 1 to load;
// the door code used (208 and 240 pair up).
extern int warpTarget;
extern int warpTargetArea;
extern int warpDoorCode;
// The kind of action spot under the heroine in this sub-step: 1, 2 and 6 the
// passage zones, 3 warp point, 4 save point, 5 door.
extern int enterable;
// The camera held while the heroine falls through a death zone.
extern int deathZoneCameraX;
extern int deathZoneCameraY;
// A second world point the zoom keeps in view (a boss) while on is above 0.
struct ZoomFocus {
  int on;
  double x;
  double y;
};
extern ZoomFocus zoomFocus;

// ---- the camera ----
// The scroll targets of the last evaluation (before easing) and the scroll
// type of the room last evaluated (types 0 and above only).
extern int scrollTargetX;
extern int scrollTargetY;
extern int roomType;
// World x the camera centres on during scripted scenes, when above 0.
extern int eventCameraX;
// Frames left of a camera shake, which is also its amplitude in pixels.
extern int screenShake;
// Alpha 0..1 of the focus aura the HUD draws.
extern double zoomAuraAlpha;
// The camera of one displayed frame: scroll rules, room crossings and shake.
void UpdateScroll();
// Starts the room-change countdown (the argument is not used).
void TriggerRoomChange(int ignored);
// Eases the zoom and the zoomed view toward the heroine (and the focus).
void UpdateZoom();

// ---- room drawing ----
// The full-screen wash of the room's look (off while blendMode or alpha is 0).
struct RoomWash {
  int r, g, b;
  int alpha;
  int blendMode;
};
extern RoomWash roomWash;
// The water look: blend mode (0 off), alpha and the factor on both layers.
extern int waterBlendMode;
extern int waterAlpha;
extern double waterAlphaScale;
// The colour of the glitch rows, which some decorations take up.
extern int backgroundTint[3];
// The glitch cycle of the glitch screens (backgrounds 101 and 79):
// wobble speed and brightness of the rows (the title logo takes them as its
// two scales), row pattern 0..2, the 720-row band shown, the wobble in
// pixels, the position in the cycle and the flashes still to show.
extern double pulseScaleX;
extern double pulseScaleY;
extern double glitchMode;
extern int glitchBand;
extern int glitchAmplitude;
extern int glitchTimer;
extern int glitchFlashes;
// The fade-in counter of the rush town's wave rows.
extern int rushWaveAlpha;
// The swinging position the swaying backdrops and the title backdrop share
// (between about -1220 and -60), its direction (0 left, 1 right), its speed
// (-0.3..0.3) and the cross-fade of the title's second picture (0..255).
extern double backdropSway;
extern int backdropSwayDir;
extern double backdropSwaySpeed;
extern int backdropAlpha;
// One step of the swing.
void StepBackdropSway();
// 1 once the town square's two props were spawned for this room entry; a
// drawn frame before roomTime 2 clears it.
extern int townPropsSpawned;
// Set when the map's planes were changed in play (a gate closed).
extern int mapModified;
// Tiles drawn on the screen's rectangle of columns and rows.
struct TileWindow {
  int firstColumn, lastColumn;
  int firstRow, lastRow;
};
// The columns and rows around the view, widened by the given columns and
// rows on every side and held to the grid.
TileWindow GetTileWindow(int extraColumns, int extraRows);
// Every running value of the world back to 0 (world reset).
void ResetWorldState();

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
// Decoration pass 0..4.
void DrawDecorations(int pass);
// The tile planes behind the entities, with light pass 0, decoration passes
// 1 and 0, the items lying on the map and effect layers 0, 8, 1 and 12.
void DrawRoomTiles();
// Light pass 0, 1 or 2 (pass 1 lays the room wash first).
void DrawLightSources(int pass);
void DrawLightWash();
// The planes in front of the entities, the save points and portals (drawn
// and used) and the block triggers.
void DrawForegroundTiles();
// The marker animations at a screen position.
void DrawSavePointMarker(int x, int y);
void DrawWarpPortal(int x, int y, bool big);
// Opens and closes the story, countdown and arena blocks and runs the
// crumbling chains; part of the foreground pass.
void RunBlockTriggers();
void DrawWaterSurface();
void DrawRoomForeground();
void DrawRoomColourWash();
// Room entry. The spawn margins widen the screen box by factors of its half
// sizes; farOnly holds back every code closer than 1408 pixels across.
// Saves the screen as "save/bg.bmp" and takes it, darkened, as graphic slot 156.
void CaptureBackground();
void ClearRoomEffects();
void ClearRoomEntities();
void FadeAttackEffects();
void SpawnRoomEntities(int marginX, int marginY, bool farOnly);
void ScatterTownEntities();
// Acts on the trigger code under the entity of the slot (the heroine).
void CheckTriggerTile(int slot);
void StartHintEvents();
void UpdateScroll();
void UpdateZoom();
// Opens the YES/NO question box with question id.
void OpenQuestionBox(int id);
