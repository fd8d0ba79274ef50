// Front end and game modes: the screens outside play, missions and boss rush.
#pragma once

extern int menuPage;
extern int bossRushActive;
extern int menuTimer;
extern int menuCursor;
extern int mainMenuPage;
extern int missionNumber;
extern int selectedMission;
extern int titleSeen;
extern int pendingTotalPlayTime;
extern int pendingTotalRunTime;
extern int missionActive;
// The running mission's overlay, drawn late in the play overlay pass.
void DrawMissionOverlay();
// [0] the time limit, [1..4] the medal times, in frames.
extern int missionTimes[5];
// Above 0 while the title menu is open: it never opens (the title leaves
// whenever its press state would let it), so it stays 0.
extern int titleMenuState;
// The magic type a mission forces (below 0: none).
extern int missionMagicType;
// Above 0 once a mission is cleared (its result then covers the pause backdrop).
extern int missionCleared;
// The heroine's maximum HP during a mission.
extern int missionMaxHp;
// The boss rush's variant (0, 1, 2) and the index of its current stage.
extern int bossRushKind;
extern int bossRushStage;
// Frames since the boss-rush stage began.
extern int bossRushStageFrame;
// The boss rush in play. The world rules start it at mode frame 3 of a boss
// rush (the blank saved game takes the story to its end: flags, chapter,
// experience, item 40, the music) and run the challenge driver on every
// logic step: the stage driver while the rush runs, the mission driver
// while a mission runs. The stage driver plays the variant's stage list
// (frames 1..15, 29, 30, 35 the heroine placed, 36 the boss, 46 its battle
// again) and, once the last boss falls (menuPage above 0: the finale's
// slow-down), deepens the slow-down up to 10 and item 42. A list it cannot
// play (missing, short, a value outside the map or an unknown boss) ends
// the rush at the logos with a line in the debug log.
void StartBossRush();
// Frames 30 and 35 of a boss-rush stage or a mission: the area loaded (only
// when it is another), the heroine at the tile of the room, her action
// cleared.
void PlaceChallengeHeroine(int area, int roomX, int roomY, int tileX, int tileY);
void UpdateChallengeMode();
void ReadBossRushStage();
// The mission driver, each logic step while a mission runs: the heroine
// placed (frames 30 and 35), the room emptied and the conditions set (36),
// the enemies spawned (59), then the time, the time-out and the clear. A
// mission list it cannot use (missing, short, a value outside the map)
// abandons the mission for the mission page with a line in the debug log.
void ReadMissionStart();
// Starts the chosen mission at mode frame 5 of a mission game (world rules);
// a mission outside 0..39 is abandoned as a bad list is.
void StartMission();

// ---- missions ----
// A mission is a short timed fight under forced conditions, ranked by its
// clear time against four medal times. It runs only in play mode 3, which
// no menu of the game sets (the mission pages of the main menu never show):
// the replay tool and the tests enter it with selectedMission.
//
// Frames since the running mission began.
extern int missionFrame;
extern int missionLimit;          // the time limit in frames
extern int missionBossAllowance;  // living bosses that may remain at the clear
extern int missionLockTile;       // the record's lock tile (above 0 the camera locks)
constexpr int MISSION_COUNT = 40;
// The heroine's medals, from the lowest: the limit ([0] of missionTimes),
// then SILVER, GOLD, PLATINUM and RAINBOW.
constexpr int MISSION_MEDALS = 5;
// A mission's table values: part 0 the first set-up (defaults, then the
// table with the maximum HP and the difficulty), 1 the room emptied and the
// mission's enemies spawned beside the heroine, 2 the table values without
// the maximum HP and the difficulty. A mission outside 0..39 does nothing.
void MissionTable(int mission, int part);
// Living bosses in slots 4..96: in use, active, in a boss state, not
// defeated, with HP left.
int CountLiveBosses();
// The best medal a clear time earns against the times (-1: none); a time
// of 0 or less (no time stored) earns none.
int EarnedMedal(int frames, const int (&times)[MISSION_MEDALS]);
// A time in frames as minutes, seconds and hundredths ("%02d:%02d.%02d");
// a best time of 0 or less is none ("99:59.99").
void FormatMissionTime(char* out, int size, int frames);
void FormatBestTime(char* out, int size, int best);
// The stored best time of the mission, or 0 for none (a damaged negative
// one counts as none).
int StoredBestTime(int mission);
// "BEST TIME" with the best time, then the medal icons with their times.
void DrawBestTimePanel(double x, double y, int alpha);
// The 80 x 80 medal icon (0..4; another draws nothing) centred at (x, y);
// dim darkens it (not earned).
void DrawMedal(double x, double y, double scale, int medal, int alpha, int dim);
// The medal names as the result shows them, padded to eight characters.
extern const char* const missionMedalNames[MISSION_MEDALS];
extern int missionNoSpawn;
extern double missionEnemyHpFactor;  // factor on enemy maximum HP during a mission
extern int remapAction;
// The remap capture reads pad buttons (1) or keys (0).
extern unsigned char remapPad;
// The main menu: the opening of its panel (the options rows take their
// spacing from it), the header's fade-in, and the pages' sideways slides,
// which no page moves today.
extern double mainMenuPanel;
extern int headerFade;
constexpr int MAIN_MENU_PAGES = 10;
extern double mainMenuPageSlide[MAIN_MENU_PAGES];
// 1 for the items of the options page in force that the cursor skips.
constexpr int OPTION_ITEMS = 10;
extern unsigned char optionDisabled[OPTION_ITEMS];
extern int loadSaveOnStart;
// The front end's frame clock: 0 at each mode start (the mode change runs the
// world reset), stepped by the title, the menus and the HUD's halo.
extern int frontEndClock;

// The title: 0 waiting, -1..-44 the frames after the press, from 1 the
// white fade to the start menu (+10 a frame).
extern int titlePressState;
// Horizontal slides: the menus' picture or entry column, and the title's
// logo and prompts.
extern double menuPanelSlide;
extern double titleSlide;
// The breathing x and y scales of the title's two character pictures.
extern double titleCharacterScale[2][2];
// The start menu: the countdown to play (0 choosing; from 1 +1 a frame), the
// submenu cursor (0 closed; 1..3 boss rush, 1..4 links), its open ramp
// 0..9, the alphas of the four background layers and of the four pictures
// of entries 0 and 1.
extern int startCountdown;
extern int subMenuCursor;
extern int subMenuRamp;
extern int menuLayerAlpha[4];
extern double entryArtAlpha[2][4];

// The six save slots' summaries (an HP of 0 marks an empty slot), gathered
// by ReadSlotSummaries for the title's file menu, which never opens.
struct SlotSummary {
  int hp;             // the heroine's maximum HP
  int mp;             // her maximum MP / 100
  double mapPercent;  // the mean explored percentage of areas 0..9
  int area;
  int difficulty;
};
constexpr int SUMMARY_SLOTS = 6;
extern SlotSummary slotSummaries[SUMMARY_SLOTS];
// Reads the summaries of save slots 0..5; a slot that is missing or not a
// playable saved game (CheckSavedGame) is empty. The live saved game is
// left as it was.
void ReadSlotSummaries();

// The start menu's web links: configuration values in
// src/frontend/web_links.cpp (placeholders until real addresses are set).
enum WebLink {
  WEB_LINK_SITE_CHINESE,   // the web site, its Chinese section
  WEB_LINK_SITE_JAPANESE,  // the web site, its Japanese section
  WEB_LINK_FACEBOOK,
  WEB_LINK_TWITTER,
  WEB_LINK_STEAM,          // the store's community hub
  WEB_LINK_COUNT
};
extern const char* const webLinkUrls[WEB_LINK_COUNT];

void DrawTitleBackdrop();

// A running boss rush or mission ends with the world reset: its running flag,
// the stage reached and the mission's spawn rule go back to 0. What the menu
// chose before entering play (the play mode, the rush's variant, the mission)
// and the reload carriers stay. Every value of the title and the start menu
// starts again from 0.
void ResetFrontendState();

// The boot modes. The cursor, the loading index and the movie's fade values
// start at 0 whenever their mode begins.
extern int languageCursor;     // 0 Chinese, 1 Japanese
extern int modeAfterLoading;   // the opening movie, never changed
extern int loadIndex;          // next graphic slot the loading screen considers
extern unsigned char realtimeFileLoad;  // always 0: when set, the loading screen loads no pictures
extern int movieHandle;
extern int moviePlays;         // showings of the opening movie since the program started
extern int movieAlpha;         // 0..255 fade-in of the movie picture
extern int movieEnd;           // 0 while the movie runs; then frames of its end sequence

void RunLogoScreen();
void RunTitleScreen();
void RunLoadingScreen();
void RunOpeningMovie();
void RunMainMenu();
void RunLanguageChoice();
void RunStartMenu();
void CaptureRemap();
// The main menu's panel eased toward the opening of its page.
void EaseMainMenuPanel();
// The options menu: one frame of input, the page drawn at x (y below 0: the
// main menu's layout), the selectable items of menuPage, and whether a pad
// has been seen.
void OptionsInput();
void DrawOptions(int x, int y);
void UpdateOptionMask();
int IsPadInUse();
void LoadTextAssets();
// Player 0's new press of the action, taken: its latch is cleared so no
// later reader sees the same press.
bool TakeActionPress(int action);

// Leaving the start menu for play. A new game: the difficulty 0..5 and the
// play mode (0 story, 2 boss rush), with the saved game blank. LOAD GAME:
// the in-game mode reads save slot 0 at its fifth mode frame.
void StartNewGame(int difficulty, int mode);
void StartLoadGame();
void LoadSoundEffects();
