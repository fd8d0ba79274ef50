// The demo area (area 8) as tables: one row per room, one row per placed
// thing. make_demo_data turns them into the area map and the saved games.
//
// Geometry: a room is 20 columns by 11.25 rows of 64-pixel tiles. The rooms
// of room row 2 (world y 1440..2159) share a ceiling in tile rows 22..23 and
// a floor in tile rows 32..33; the heroine (192 pixels tall, her position the
// middle of her body, 54 pixels above her feet) stands with her middle in
// tile row 31. World column 0 is never solid, so the outer wall of the
// first room is column 1.
#pragma once

namespace demo {

constexpr int kArea = 8;
constexpr int kRoomColumns = 20;
constexpr int kFloorRow = 32;    // top solid row under the rooms of room row 2
constexpr int kStandRow = 31;    // the row the heroine's middle is in while she stands

// The same two rows for a room of another room row: the floor is the room's
// last two whole tile rows, and she stands on the row above them.
constexpr int FloorRowOf(int roomY) { return ((roomY + 1) * 720 - 1) / 64 - 1; }
constexpr int StandRowOf(int roomY) { return FloorRowOf(roomY) - 1; }
static_assert(StandRowOf(2) == kStandRow && FloorRowOf(2) == kFloorRow);

// Music tracks written into the data; the room tables and triggers use them.
constexpr int kTitleTrack = 88;
constexpr int kFieldTrack = 20;
constexpr int kTownTrack = 21;
constexpr int kArenaTrack = 6;       // the boss arena zone
constexpr int kWaveArenaTrack = 30;  // the zone whose arena opens once its enemies are down

struct Room {
  int x, y;        // room coordinates
  int type;        // scroll type: 1 held, 2 scrolls across, 3 scrolls up and down
  int music;       // music track, also the zone code of the room
  int background;  // background id
  const char* what;
};

const Room kRooms[] = {
    {0, 2, 1, kFieldTrack, 0, "start: the start tile, a step, a ledge, a save point"},
    {1, 2, 1, kFieldTrack, 4, "slopes, partial shapes, one-way ledges, a drop-through ledge"},
    {2, 2, 1, kFieldTrack, 9, "breakable blocks of every kind, a crumbling cluster"},
    {3, 2, 1, kFieldTrack, 12, "hazard floor, strong hazard floor"},
    {4, 2, 1, kFieldTrack, 6, "water: the water line and its clearing"},
    {5, 2, 2, kTownTrack, 0, "field, west half: music change, hopping and walking enemies"},
    {6, 2, 2, kTownTrack, 0, "field, east half: flying enemy and shooter"},
    {7, 2, 1, kTownTrack, 4, "village: townsfolk, a save point, a door"},
    {8, 1, 3, kTownTrack, 9, "shaft, upper half: the partner door, a dark stretch"},
    {8, 2, 3, kTownTrack, 9, "shaft, lower half: one-way ledges up"},
    {9, 2, 1, kTownTrack, 12, "antechamber: save point, a foreground pillar"},
    {10, 2, 1, kArenaTrack, 3, "arena of boss 1009"},
    {11, 2, 1, kArenaTrack, 3, "arena of boss 1012"},
    {12, 2, 1, kArenaTrack, 3, "arena of boss 1014"},
    {13, 2, 1, kArenaTrack, 3, "arena of boss 1016"},
    {14, 2, 1, kWaveArenaTrack, 3, "arena of the 1110 family"},

    // ---- In-game screens: HUD (room row 4, reached only from replays/hud.sav) ----
    {0, 4, 1, kFieldTrack, 0, "HUD: an HP up and a badge lying on the floor"},
    // ---- end of the HUD rows ----

    // ---- Lights: the glow of light tiles and the area exit's iris (room row 4,
    // away from the HUD room; the tests start in it from replays/hud.sav) ----
    {9, 4, 1, kFieldTrack, 12, "lights: a light tile glowing in the room's yellow, an area exit"},
    // ---- end of the lights rows ----

    // ---- In-game screens: warp screen (room row 6, reached only from replays/warp.sav) ----
    {0, 6, 1, kFieldTrack, 0, "warp screen: two warp points"},
    // ---- end of the warp screen rows ----

    // ---- In-game screens: shop (room row 4, reached only from replays/shop.sav) ----
    {3, 4, 1, kFieldTrack, 0, "shop: the shopkeeper"},
    // ---- end of the shop rows ----
};

// Tile picture codes (cells of the tile sheet).
constexpr int kWallPicture = 1;
constexpr int kFloorPicture = 2;
constexpr int kLedgePicture = 3;
constexpr int kShapePicture = 4;
constexpr int kBlockPicture = 5;
constexpr int kGatePicture = 6;
constexpr int kForegroundPicture = 8;
constexpr int kDoorPicture = 9;

// What a row puts into the tiles of its rectangle.
enum class Put {
  Shape,       // collision shape (value) with a terrain face picture; 0 clears both
  Event,       // event code (value)
  Block,       // breakable block: solid, block picture, event code = the block's kind (value)
  Foreground,  // front foreground picture (value)
  Back,        // background picture (value)
  Item,        // item id lying on the tile (value), picked up by walking over it
};

struct Thing {
  int roomX;         // columns count from the room's left edge
  int column, row;   // row: tile row of the area
  int width, height;
  Put put;
  int value;
  const char* what;
};

// Codes of the event plane used below.
constexpr int kStartTile = 34;
constexpr int kSavePoint = 224;  // also the rest tile
constexpr int kDoor = 208, kPartnerDoor = 240, kDoorPair0 = 209;
constexpr int kMusicTo = 128;    // plus the track
constexpr int kNoWater = 102, kWaterFromBelow = 103, kWaterLine = 104, kWaterFromAbove = 105;
constexpr int kHazard = 197, kStrongHazard = 77, kDropThrough = 73;
constexpr int kDarkRoomOn = 100, kDarkRoomOff = 101;
constexpr int kHideForeground = 193, kShowForeground = 194;
constexpr int kRestoreBlocks = 192;
constexpr int kArenaStart = 74, kArenaGate = 160;
constexpr int kFaceLeft = 196;   // in the cell above an entity code

const Thing kThings[] = {
    // Start room (the new game's start tile lies in the opening's rooms below).
    {0, 7, kStandRow, 1, 1, Put::Event, kSavePoint, "save point"},
    {0, 10, kStandRow, 2, 1, Put::Shape, 1, "a one-tile step"},
    {0, 13, 28, 4, 1, Put::Shape, 2, "one-way ledge"},

    // Slopes and ledges.
    {1, 3, 31, 1, 1, Put::Shape, 7, "steep rise"},
    {1, 4, 31, 2, 1, Put::Shape, 1, "hill"},
    {1, 4, 30, 1, 1, Put::Shape, 7, "steep rise, upper"},
    {1, 5, 30, 1, 1, Put::Shape, 8, "steep fall, upper"},
    {1, 6, 31, 1, 1, Put::Shape, 8, "steep fall"},
    {1, 8, 31, 1, 1, Put::Shape, 9, "gentle rise, lower part"},
    {1, 9, 31, 1, 1, Put::Shape, 10, "gentle rise, upper part"},
    {1, 10, 31, 1, 1, Put::Shape, 1, "plateau"},
    {1, 11, 31, 1, 1, Put::Shape, 12, "gentle fall, upper part"},
    {1, 12, 31, 1, 1, Put::Shape, 11, "gentle fall, lower part"},
    {1, 2, 25, 1, 1, Put::Shape, 3, "lower half"},
    {1, 3, 25, 1, 1, Put::Shape, 4, "upper half"},
    {1, 4, 25, 1, 1, Put::Shape, 5, "left half"},
    {1, 5, 25, 1, 1, Put::Shape, 6, "right half"},
    {1, 6, 24, 1, 1, Put::Shape, 13, "ceiling slope"},
    {1, 7, 24, 1, 1, Put::Shape, 14, "ceiling slope, mirrored"},
    {1, 8, 25, 1, 1, Put::Shape, 15, "lower left quarter"},
    {1, 9, 25, 1, 1, Put::Shape, 16, "lower right quarter"},
    {1, 10, 25, 1, 1, Put::Shape, 17, "upper left quarter"},
    {1, 11, 25, 1, 1, Put::Shape, 18, "upper right quarter"},
    {1, 14, 28, 4, 1, Put::Shape, 2, "one-way ledge"},
    {1, 14, 27, 4, 1, Put::Event, kDropThrough, "drop through the ledge with DOWN"},
    {1, 14, 25, 4, 1, Put::Shape, 19, "thin one-way ledge"},

    // Blocks: each kind yields to its own weapons; they come back on entry.
    {2, 0, 24, 2, 8, Put::Event, kRestoreBlocks, "broken blocks restored on entry"},
    {2, 5, 30, 1, 2, Put::Block, 1, "block kind 1"},
    {2, 8, 30, 1, 2, Put::Block, 2, "block kind 2"},
    {2, 11, 30, 1, 2, Put::Block, 4, "block kind 4"},
    {2, 14, 30, 1, 2, Put::Block, 6, "block kind 6"},
    {2, 17, 31, 1, 1, Put::Block, 7, "block kind 7, drawn without outline"},
    {2, 15, 24, 4, 2, Put::Block, 3, "crumbling cluster"},

    // Hazards, with ledges to cross them.
    {3, 5, kFloorRow, 3, 1, Put::Event, kHazard, "hazard floor"},
    {3, 11, kFloorRow, 3, 1, Put::Event, kHazard, "strong hazard floor"},
    {3, 11, kStandRow, 3, 1, Put::Event, kStrongHazard, "marks the floor below as strong"},
    {3, 4, 29, 5, 1, Put::Shape, 2, "ledge over the hazard floor"},
    {3, 10, 29, 5, 1, Put::Shape, 2, "ledge over the strong hazard floor"},

    // Water between columns 2 and 17; dry again on either edge.
    {4, 0, 24, 1, 8, Put::Event, kNoWater, "no water, west edge"},
    {4, 1, 24, 2, 3, Put::Event, kWaterFromBelow, "water line below"},
    {4, 0, 27, 20, 1, Put::Event, kWaterLine, "the water line"},
    {4, 1, 28, 2, 4, Put::Event, kWaterFromAbove, "water line above"},
    {4, 18, 24, 2, 8, Put::Event, kNoWater, "no water, east edge"},
    {4, 7, 29, 6, 1, Put::Shape, 2, "ledge under water"},

    // Field (two rooms scrolling as one): music change and one enemy of each family.
    {5, 1, 24, 1, 8, Put::Event, kMusicTo + kTownTrack, "music change"},
    {5, 12, kStandRow, 1, 1, Put::Event, 1096, "hopping enemy"},
    {5, 12, 30, 1, 1, Put::Event, kFaceLeft, "facing left"},
    {5, 17, kStandRow, 1, 1, Put::Event, 1104, "walking enemy"},
    {5, 17, 30, 1, 1, Put::Event, kFaceLeft, "facing left"},
    {6, 5, 27, 1, 1, Put::Event, 1106, "flying enemy"},
    {6, 14, kStandRow, 1, 1, Put::Event, 1097, "shooter"},
    {6, 14, 30, 1, 1, Put::Event, kFaceLeft, "facing left"},
    {6, 8, 28, 4, 1, Put::Shape, 2, "one-way ledge"},

    // Village (its door is in kDoors).
    {7, 5, kStandRow, 1, 1, Put::Event, 1028, "townsfolk"},
    {7, 13, kStandRow, 1, 1, Put::Event, 1028, "townsfolk"},
    {7, 10, kStandRow, 1, 1, Put::Event, kSavePoint, "save point"},
    {7, 2, kStandRow, 1, 1, Put::Event, 229, "arrival marker 2: where the guardian's way out sets her down"},

    // Shaft: ledges up the west side, a platform in the east for the partner door.
    {8, 3, 29, 6, 1, Put::Shape, 2, "ledge"},
    {8, 3, 26, 6, 1, Put::Shape, 2, "ledge"},
    {8, 3, 23, 6, 1, Put::Shape, 2, "ledge"},
    {8, 3, 20, 6, 1, Put::Shape, 2, "ledge"},
    {8, 11, 17, 7, 1, Put::Shape, 1, "platform of the partner door"},
    {8, 15, 16, 2, 1, Put::Event, kDarkRoomOn, "dark room"},
    {8, 1, kStandRow, 18, 1, Put::Event, kDarkRoomOff, "light again"},

    // Antechamber: save before the arenas, walk behind a foreground pillar.
    {9, 3, kStandRow, 1, 1, Put::Event, kSavePoint, "save point"},
    {9, 8, 24, 4, 8, Put::Foreground, kForegroundPicture, "foreground pillar"},
    {9, 8, 24, 4, 8, Put::Event, kHideForeground, "fade the foreground while behind it"},
    {9, 6, 24, 1, 8, Put::Event, kShowForeground, "foreground back"},
    {9, 13, 24, 1, 8, Put::Event, kShowForeground, "foreground back"},

    // Arenas (their gates and arena tiles are kArenaParts): the bosses and
    // the wave of the family.
    {10, 14, 29, 1, 1, Put::Event, 1009, "boss 1009"},
    {11, 14, 28, 1, 1, Put::Event, 1012, "boss 1012"},
    {12, 14, 27, 1, 1, Put::Event, 1014, "boss 1014"},
    {13, 14, 29, 1, 1, Put::Event, 1016, "boss 1016"},
    {14, 8, kStandRow, 1, 1, Put::Event, 1110, "family 1110"},
    {14, 10, kStandRow, 1, 1, Put::Event, 1117, "family 1110: 1117"},
    {14, 12, kStandRow, 1, 1, Put::Event, 1118, "family 1110: 1118"},
    {14, 14, kStandRow, 1, 1, Put::Event, 1119, "family 1110: 1119"},
    {14, 16, kStandRow, 1, 1, Put::Event, 1120, "family 1110: 1120"},
    {14, 18, kStandRow, 1, 1, Put::Event, 1147, "family 1110: 1147"},

    // ---- In-game screens: HUD (room row 4) ----
    {0, 6, StandRowOf(4), 1, 1, Put::Item, 96, "HUD: the first HP up"},
    {0, 12, StandRowOf(4), 1, 1, Put::Item, 70, "HUD: a badge not owned yet"},
    {0, 16, StandRowOf(4) - 2, 1, 1, Put::Event, 32, "HUD: warp point 3, past the badge"},
    {0, 16, StandRowOf(4) - 3, 1, 1, Put::Event, 5003, "HUD: its number"},
    // ---- end of the HUD rows ----

    // ---- Passage (room rows 4 and 6): a vertical passage pair, west of where
    // replays/hud.sav sets her down; DOWN on the upper one takes her two rooms
    // down onto the lower one, DOWN there takes her back up ----
    {0, 2, StandRowOf(4), 1, 1, Put::Event, 81, "passage: down to room row 6"},
    {0, 2, StandRowOf(6), 1, 1, Put::Event, 80, "passage: up to room row 4"},
    // ---- end of the passage rows ----

    // ---- Lights (room row 4) ----
    {9, 12, StandRowOf(4) - 3, 1, 1, Put::Event, 40, "lights: a light tile"},
    {9, 8, StandRowOf(4), 1, 1, Put::Event, 169, "lights: an area exit into this same area"},
    {9, 3, StandRowOf(4), 1, 1, Put::Event, 227, "lights: where the area exit sets her down"},
    // ---- end of the lights rows ----

    // ---- In-game screens: warp screen (room row 6) ----
    // A warp point's code lies two rows above the heroine's middle; its
    // number (5000 + n) in the cell above that.
    {0, 4, StandRowOf(6) - 2, 1, 1, Put::Event, 32, "warp screen: warp point 3"},
    {0, 4, StandRowOf(6) - 3, 1, 1, Put::Event, 5003, "warp screen: its number"},
    {0, 12, StandRowOf(6) - 2, 1, 1, Put::Event, 32, "warp screen: warp point 7"},
    {0, 12, StandRowOf(6) - 3, 1, 1, Put::Event, 5007, "warp screen: its number"},
    // ---- end of the warp screen rows ----

    // ---- In-game screens: shop (room row 4) ----
    {3, 9, StandRowOf(4), 1, 1, Put::Event, 1039, "shop: the shopkeeper"},
    {3, 9, StandRowOf(4) - 1, 1, 1, Put::Event, kFaceLeft, "shop: facing the heroine"},
    // ---- end of the shop rows ----
};

// The two doors of pair 0, each with its frame, the pair code above it and
// on the tile west of it (walking up to the door chooses the pair).
struct Door {
  int roomX, column, row;
  int code;
  const char* what;
};
const Door kDoors[] = {
    {7, 16, kStandRow, kDoor, "door to the top of the shaft"},
    {8, 14, 16, kPartnerDoor, "door back to the village"},
};

// Every arena room has a gate to the west with a wall above it and the
// arena tile just inside; all but the last have the same to the east.
// roomX of these rows is the arena's.
struct Arena {
  int roomX;
  bool eastGate;
};
const Arena kArenas[] = {{10, true}, {11, true}, {12, true}, {13, true}, {14, false}};

const Thing kArenaParts[] = {
    {0, 0, 24, 1, 5, Put::Shape, 1, "wall over the west gate"},
    {0, 0, 29, 1, 3, Put::Block, kArenaGate, "west gate"},
    {0, 3, kStandRow, 1, 1, Put::Event, kArenaStart, "arena tile"},
};
const Thing kArenaEastParts[] = {
    {0, 19, 24, 1, 5, Put::Shape, 1, "wall over the east gate"},
    {0, 19, 29, 1, 3, Put::Block, kArenaGate, "east gate"},
};

// The saved games of the demo: a new game on the start tile, one a few
// tiles before the hopping enemy, one at the west gate of the first arena.
// The heroine's position is a tile's top-left corner, as the start tile
// places her; she settles onto the floor below.
struct Owned {
  int id, value;  // item id and its count or state (badges: 1 owned, 2 equipped)
};
struct SavedGame {
  const char* file;
  int roomX, column, row;
  int chapter;      // 0: the story has not begun
  bool fieldOpen;   // the story flags that let the area's enemies appear
  // What the saves of the in-game screens hold besides (the first rows keep 0).
  int money = 0;
  Owned items[12] = {};   // a row of id 0 ends the list
  int doneEvents[8] = {}; // story events marked done; 0 ends the list
  int warpsFound[4] = {};  // warp points found, each as its number + 1; 0 ends the list
  bool inTown = false;     // the saved game stands in town (its people are friendly)
};

const SavedGame kSavedGames[] = {
    {"replays/new_game.sav", 0, 4, kStandRow, 0, false},
    {"replays/before_enemy.sav", 5, 3, kStandRow, 3, true},
    {"replays/arena_door.sav", 9, 17, kStandRow, 3, true},

    // ---- In-game screens: HUD (room row 4) ----
    // Chapter 5 (the whole HUD shows), the companion (item 8) with two more
    // magic types (items 14 and 22), money, two badges, event 368 done;
    // warp points 3 (in the room) and 4 (the arrival area's) found, event
    // 298 done so that warp points work.
    {"replays/hud.sav", 0, 3, StandRowOf(4), 5, false, 1500,
     {{8, 1}, {14, 1}, {22, 1}, {64, 1}, {65, 1}}, {368, 298}, {4, 5}},
    // ---- end of the HUD rows ----

    // ---- In-game screens: warp screen (room row 6) ----
    // On warp point 3 with point 7 found too; event 298 lets warp points work.
    {"replays/warp.sav", 0, 4, StandRowOf(6), 5, false, 0, {{8, 1}}, {368, 298}, {4, 8}},
    // ---- end of the warp screen rows ----

    // ---- In-game screens: shop (room row 4) ----
    // In town (where he can be talked to; the field's flags let him appear),
    // a few steps west of the shopkeeper, with the HUD save's gear, 7000 en,
    // his first talk (event 373) done so talking opens the shop, one level
    // of the level-up id 6 and one quick item 37.
    {"replays/shop.sav", 3, 3, StandRowOf(4), 5, true, 7000,
     {{8, 1}, {14, 1}, {22, 1}, {64, 1}, {65, 1}, {6, 1}, {37, 1}}, {368, 373}, {}, true},
    // ---- end of the shop rows ----

    // ---- The story: the village's save point, as the story's save leaves it:
    // chapter 5, the gear of area 0 (hammer, companion, a magic type, an HP
    // up), the opening, the first guardian and the companion's arrival done ----
    {"replays/village_save.sav", 7, 10, kStandRow, 5, false, 0, {{1, 1}, {8, 1}, {22, 1}, {96, 1}}, {256, 257, 311}},
    // ---- Conversations: the village (room 7), beside its first townsperson ----
    {"replays/village_talk.sav", 7, 4, kStandRow, 3, true},
    // ---- end of the conversation rows ----
};

// ---- The warp screen's arrival area (begin) ----
// Warp point 4 lies in area 7: the demo writes that area as one held room
// (room (0, 0)) with a floor, two side walls and the warp point, so that a
// warp chosen on the warp screen lands somewhere.
constexpr int kArrivalArea = 7;
constexpr int kArrivalTrack = kFieldTrack;
constexpr int kArrivalPointColumn = 14;  // the heroine lands on this column
constexpr int kArrivalPoint = 4;
// ---- The warp screen's arrival area (end) ----

// The story events whose done flags let entities appear in this area.
constexpr int kFieldEvents[] = {257, 313};

// ---- Saves that fight (begin) ----
// The saves meant for play in the field or an arena carry the gear a fight
// asks for: the hammer and its combos (item 1), the companion with her shots
// (item 8), two magic types beside the one every heroine has (items 22 and
// 14: three types, so the magic selector opens), full magic points for the
// charged shot, a full cast gauge for BOOST's cast, and experience enough
// for the rising attack (UP with HAMMER) and a quicker charge.
struct FightGear {
  int items[4];  // the ids of the items owned
  double mp;
  int castGauge;
  int experience[3];  // melee, magic, bombs
};
constexpr FightGear kFightGear = {{1, 8, 22, 14}, 4000, 7000, {1000, 600, 0}};

// Saves of their own: slot 0 of the demo, which the title's LOAD GAME reads
// on a fresh clone (the field's start, chapter 3, where the before_enemy save
// stands too).
const SavedGame kSavesOfTheirOwn[] = {
    {"save/save0.sav", 5, 3, kStandRow, 3, true},
};

// The saves that get the gear.
constexpr const char* kArmedSaves[] = {"replays/before_enemy.sav", "replays/arena_door.sav", "save/save0.sav"};
// ---- Saves that fight (end) ----

// ==== Event rooms: begin (the events' table; rows are appended here) ====
// The rooms of the events lie in room row 4 of the area, apart from the
// rooms above (so rooms 0..14, their walls and their saved games stay as
// the replays and tests use them). A room of row 4 has its ceiling in tile
// rows 45..46 and its floor in rows 55..56; the heroine stands with her
// middle in row 54. Each room has its trigger tiles and markers (kEventThings,
// roomX the room's) and a saved game standing in it (kEventSaves).
constexpr int kEventRoomY = 4;
constexpr int kEventStandRow = 54;
constexpr int kPartyWarpRoomY = 12;
constexpr int kBossIntroRoomY = 8;
constexpr int kRushArenaRoomY = 10;
constexpr int kOpeningStartRoomX = 19, kOpeningStartRoomY = 15;
constexpr int kOpeningStartColumn = 14;

const Room kEventRooms[] = {
    {15, kEventRoomY, 1, kFieldTrack, 0, "event tile: a story event without a timeline"},
    // ---- Arrival in town (begin) ----
    {21, kEventRoomY, 1, kFieldTrack, 0, "arrival in town: the road where the three meet her"},
    // ---- Arrival in town (end) ----
    // ---- Party warp (begin) ----
    // The warp scene sets the heroine down at (18742, 9112) of the area it
    // runs in: in the demo that is room (14, 12). She arrives on markers 4..8
    // further east (room row 12 lies apart from every other room).
    {14, kPartyWarpRoomY, 2, kFieldTrack, 0, "party warp: where the party gathers"},
    {15, kPartyWarpRoomY, 2, kFieldTrack, 0, "party warp: arrival markers 5, 6 and 7"},
    {16, kPartyWarpRoomY, 2, kFieldTrack, 0, "party warp: arrival markers 4 and 8"},
    // ---- Party warp (end) ----
    // ---- Return from a town trip (begin) ----
    {23, kEventRoomY, 1, kFieldTrack, 0, "return from a trip: a trip's boss falls before the gate stone"},
    // ---- Return from a town trip (end) ----
    // ---- Boss introductions (begin) ----
    // A held room of its own in room row 8: 1038 appears ahead of her and
    // the fight starts in the room.
    {0, 8, 1, kFieldTrack, 0, "boss introduction: 1038 stands with its back to her"},
    // ---- Boss introductions (end) ----
    // ---- Early boss introductions (begin) ----
    // Three rooms that scroll across (room row 8, apart from the rest): the
    // first guardian stands 1408 pixels ahead of its tile, in the next room,
    // and only wakes on a scrolling view.
    {1, kBossIntroRoomY, 2, kFieldTrack, 0, "boss introductions: the tile of 256"},
    {2, kBossIntroRoomY, 2, kFieldTrack, 0, "boss introductions: where the first guardian stands"},
    {3, kBossIntroRoomY, 2, kFieldTrack, 0, "boss introductions: the tile of 260"},
    // ---- Early boss introductions (end) ----
    // ---- The opening's rooms in area 8 (begin) ----
    // A new story starts on the start tile in room (19, 15). The prologue and
    // the first walk then move her by fixed steps: 1120 pixels west and one
    // room up (room (18, 14), where she walks west to its wall), then 640
    // east and 1296 up, which sets her down at the top of room (18, 13) with
    // room (18, 12) above her head; she lands on the floor of room 13, which
    // keeps room 14 apart.
    {19, 15, 1, kFieldTrack, 0, "opening: the start tile, where the prologue stands her"},
    {18, 14, 1, kFieldTrack, 4, "opening: the first walk, west to the wall"},
    {18, 13, 1, kFieldTrack, 9, "opening: the meeting, on this room's floor"},
    {18, 12, 1, kFieldTrack, 9, "opening: open above the meeting room"},
    // ---- The opening's rooms in area 8 (end) ----
    // ---- Boss rush arenas (begin) ----
    // The boss rush's stages fight in room row 10, in a zone of their own:
    // in the arena zone of room row 2 a defeated boss loses its boss mark,
    // so a rush stage there would never end.
    {10, kRushArenaRoomY, 1, kFieldTrack, 3, "boss rush: arena of the first stage of variant 0"},
    {11, kRushArenaRoomY, 1, kFieldTrack, 3, "boss rush: arena of the last boss"},
    {12, kRushArenaRoomY, 1, kFieldTrack, 3, "boss rush: arena of 1014"},
    {13, kRushArenaRoomY, 1, kFieldTrack, 3, "boss rush: arena of 1016"},
    // ---- Boss rush arenas (end) ----
};

const Thing kEventThings[] = {
    {15, 7, kEventStandRow, 1, 1, Put::Event, 292, "event 292: it ends on its first step, marked done"},
    // ---- Arrival in town (begin) ----
    {21, 9, kEventStandRow, 1, 1, Put::Event, 261, "arrival in town: the meeting, the gate and the welcome"},
    // ---- Arrival in town (end) ----
    // ---- Party warp (begin) ----
    // The arrival markers in the event plane: 227 + n, and 176..178 for 6..8.
    {15, 4, StandRowOf(kPartyWarpRoomY), 1, 1, Put::Event, 232, "party warp: marker 5 (x 19456..19519)"},
    {15, 10, StandRowOf(kPartyWarpRoomY), 1, 1, Put::Event, 176, "party warp: marker 6 (x 19840..19903)"},
    {15, 16, StandRowOf(kPartyWarpRoomY), 1, 1, Put::Event, 177, "party warp: marker 7 (x 20224..20287)"},
    {16, 6, StandRowOf(kPartyWarpRoomY), 1, 1, Put::Event, 231, "party warp: marker 4 (x 20864..20927)"},
    {16, 12, StandRowOf(kPartyWarpRoomY), 1, 1, Put::Event, 178, "party warp: marker 8 (x 21248..21311)"},
    // ---- Party warp (end) ----
    // ---- Return from a town trip (begin) ----
    // The floating gate stone (a prop of kind 13): drawn, it sets the point
    // the gate's sparks and glows gather at.
    {23, 12, kEventStandRow - 1, 1, 1, Put::Event, 5013, "return from a trip: the gate stone's kind"},
    {23, 12, kEventStandRow, 1, 1, Put::Event, 1017, "return from a trip: the gate stone"},
    // ---- Return from a town trip (end) ----
    // ---- Boss introductions (begin) ----
    {0, 4, StandRowOf(8), 1, 1, Put::Event, 344, "event 344: the introduction of boss 1038"},
    // ---- Boss introductions (end) ----
    // ---- Early boss introductions (begin) ----
    {1, 8, StandRowOf(kBossIntroRoomY), 1, 1, Put::Event, 256, "boss introductions: the first guardian (x 1792..1855)"},
    {3, 10, StandRowOf(kBossIntroRoomY), 1, 1, Put::Event, 260, "boss introductions: the one that drops in (x 4480..4543)"},
    // The story's way through these rooms: area 0's exit sets her down west
    // of the tile of 256; the guardian's fight shuts the gate in the room
    // east of its own, which opens once it has fallen; past the gate an area
    // exit takes her on to the village (marker 2), short of the tile of 260.
    {1, 2, StandRowOf(kBossIntroRoomY), 1, 1, Put::Event, 228, "arrival marker 1: where area 0's exit sets her down"},
    {1, 11, StandRowOf(kBossIntroRoomY) - 3, 2, 4, Put::Event, 256,
     "boss introductions: the tile of 256 again, past where she walks in after the exit"},
    {3, 6, StandRowOf(kBossIntroRoomY) - 7, 1, 5, Put::Shape, 1, "wall over the guardian's gate"},
    {3, 6, StandRowOf(kBossIntroRoomY) - 2, 1, 3, Put::Block, kArenaGate, "the guardian's gate"},
    {3, 7, StandRowOf(kBossIntroRoomY) - 3, 1, 4, Put::Event, 202, "on to the village: arrive on marker 2"},
    {3, 8, StandRowOf(kBossIntroRoomY) - 3, 2, 4, Put::Event, 169, "on to the village: the area exit"},
    {3, 8, StandRowOf(kBossIntroRoomY) - 2, 1, 3, Put::Back, kDoorPicture, "the exit's frame"},
    // ---- Early boss introductions (end) ----
    // ---- The opening's rooms in area 8 (begin) ----
    {kOpeningStartRoomX, kOpeningStartColumn, StandRowOf(kOpeningStartRoomY), 1, 1, Put::Event, kStartTile,
     "start tile of a new game"},
    {18, 0, FloorRowOf(13), 20, 2, Put::Shape, 1, "opening: the meeting room's floor, over room 14"},
    // ---- The opening's rooms in area 8 (end) ----
    // ---- Boss rush arenas (begin): a wall on either side keeps each stage in its room ----
    {10, 0, 112, 1, 12, Put::Shape, 1, "boss rush: west wall"},
    {13, 19, 112, 1, 12, Put::Shape, 1, "boss rush: east wall"},
    {11, 0, 112, 1, 12, Put::Shape, 1, "boss rush: wall between 10 and 11"},
    {12, 0, 112, 1, 12, Put::Shape, 1, "boss rush: wall between 11 and 12"},
    {13, 0, 112, 1, 12, Put::Shape, 1, "boss rush: wall between 12 and 13"},
    // ---- Boss rush arenas (end) ----
};

const SavedGame kEventSaves[] = {
    {"replays/event_tile.sav", 15, 4, kEventStandRow, 3, false},
    // ---- Arrival in town (begin) ----
    // A few tiles west of the meeting's tile.
    {"replays/arrival_in_town.sav", 21, 4, kEventStandRow, 3, false},
    // ---- Arrival in town (end) ----
    // ---- Party warp (begin) ----
    // Where the scene sets her down, before it starts.
    {"replays/party_warp.sav", 14, 12, StandRowOf(kPartyWarpRoomY), 3, false},
    // ---- Party warp (end) ----
    // ---- Return from a town trip (begin) ----
    // West of the gate stone, with room for a boss between her and it.
    {"replays/trip_return.sav", 23, 4, kEventStandRow, 3, false},
    // ---- Return from a town trip (end) ----
    // ---- Boss introductions (begin) ----
    // Two tiles west of the introduction's tile, by the room's west wall.
    {"replays/boss_introduction.sav", 0, 2, StandRowOf(8), 3, false},
    // ---- Boss introductions (end) ----
    // ---- Early boss introductions (begin) ----
    // A few tiles west of the tile of 256 (neither event has a start rule).
    {"replays/boss_intros.sav", 1, 3, StandRowOf(kBossIntroRoomY), 3, false},
    // ---- Early boss introductions (end) ----
};
// ---- The opening of a new story (begin) ----
// Area 0, where the opening's hub sets the heroine down: one held room at
// room (0, 0) with a floor, two side walls, a start tile and marker 0. Its
// background id is one the area-8 rooms use, so that the hub's refresh of
// the background shows.
constexpr int kOpeningArea = 0;
constexpr int kOpeningBackground = 4;
constexpr int kMarker0 = 227;
const Room kOpeningRooms[] = {
    {0, 0, 1, kFieldTrack, kOpeningBackground, "opening: the room the hub moves her to"},
    {1, 0, 1, kFieldTrack, 9, "area 0: the gear of the journey and the first enemies"},
    {2, 0, 1, kFieldTrack, 12, "area 0: a flying enemy, the way on to area 8"},
};
// The area exit to area 8 sets her down on arrival marker 1 there (the
// marker tile 201 on the way to the exit chooses it): west of the tile of the
// first guardian's introduction.
constexpr int kExitToArea8 = 169;
constexpr int kChooseMarker1 = 201, kMarker1 = 228;
const Thing kOpeningThings[] = {
    {0, 6, StandRowOf(0), 1, 1, Put::Event, kStartTile, "opening: start tile"},
    {0, 12, StandRowOf(0), 1, 1, Put::Event, kMarker0, "opening: marker 0"},
    {0, 16, StandRowOf(0), 1, 1, Put::Event, kSavePoint, "opening: a save point, the rest tile of the visits"},
    // What the first boss asks for, lying on the way: the hammer, the
    // companion (whose arrival also marks event 257 done), a magic type and
    // an HP up.
    {1, 3, StandRowOf(0), 1, 1, Put::Item, 1, "area 0: the hammer"},
    {1, 6, StandRowOf(0), 1, 1, Put::Item, 8, "area 0: the companion"},
    {1, 9, StandRowOf(0), 1, 1, Put::Item, 22, "area 0: a magic type"},
    {1, 12, StandRowOf(0), 1, 1, Put::Item, 96, "area 0: an HP up"},
    {1, 17, StandRowOf(0), 1, 1, Put::Event, 1096, "area 0: hopping enemy"},
    {1, 17, StandRowOf(0) - 1, 1, 1, Put::Event, kFaceLeft, "facing left"},
    {2, 6, StandRowOf(0), 1, 1, Put::Event, 1104, "area 0: walking enemy"},
    {2, 6, StandRowOf(0) - 1, 1, 1, Put::Event, kFaceLeft, "facing left"},
    {2, 11, StandRowOf(0) - 4, 1, 1, Put::Event, 1106, "area 0: flying enemy"},
    // Both a few tiles high, so that a jump does not pass over them.
    {2, 13, StandRowOf(0) - 3, 4, 4, Put::Event, kChooseMarker1, "area 0: arrive on marker 1"},
    {2, 17, StandRowOf(0) - 3, 2, 4, Put::Event, kExitToArea8, "area 0: the exit to area 8"},
    {2, 17, StandRowOf(0) - 3, 1, 3, Put::Back, kDoorPicture, "area 0: the exit's frame"},
};
// Every new story game plays the opening: the replays and the in-play tests
// that want the start room as it is begin from this save instead, the new
// game's place on area 8's start tile at chapter 3 (past the opening).
const SavedGame kOpeningSaves[] = {
    {"replays/start.sav", 0, 4, kStandRow, 3, false},
};
// ---- The opening of a new story (end) ----

// ---- First journey (begin): area 1, where the flight from the pack ends ----
// The flight writes itself into area 1 and sets the heroine down on its
// start tile: the demo writes that area as one held room (room (0, 0)) with
// a floor, two side walls and the start tile, far enough from the east wall
// for the step the scene gives her after landing.
constexpr int kFirstJourneyArea = 1;
constexpr int kFirstJourneyTrack = kFieldTrack;
constexpr int kFirstJourneyStartColumn = 4;
// ---- First journey (end) ----
// ==== Event rooms: end ====

// ==== The town (area 5): begin ====
// The town the story reaches through the gate, written as its own area map.
// The passage sets her down on arrival marker 7 in the gate room (x 19426);
// the welcome then stands her at x 14700, 1504 pixels higher, in the town
// square, where marker 6 lies. The town's scenes share these rooms.
constexpr int kTownArea = 5;

const Room kTownRooms[] = {
    {11, 3, 1, kTownTrack, 4, "town square: the welcome, arrival marker 6"},
    {15, 5, 1, kTownTrack, 4, "the gate: where the passage sets her down, arrival marker 7"},
};

const Thing kTownThings[] = {
    {11, 9, StandRowOf(3), 1, 1, Put::Event, 176, "arrival marker 6 (x 14656..14719)"},
    {15, 3, StandRowOf(5), 1, 1, Put::Event, 177, "arrival marker 7 (x 19392..19455)"},
    // Where the scenes that beam her to the town by door code 109 set her down.
    {11, 15, StandRowOf(3), 1, 1, Put::Event, 109, "door code 109 (x 15040..15103)"},
};
// ==== The town (area 5): end ====

// ==== Conversations: the dialogue scripts ====
// The conversation the tests open from a timeline (pack/stat/event/<lang>/
// ev<id>.txt, in English, Big5 and Shift-JIS) and the first talk of the
// village's townsfolk (pack/stat/talk/en/ta<id>.txt): a townsperson's talk
// is 10000 + its look, and the demo's take a random look 10000..10100.
constexpr int kFixtureConversation = 9990;
constexpr int kVillageTalk = 20000;
// ==== Conversations: end ====

}  // namespace demo
