// HUD, overlays and in-game screens.
#pragma once

// The YES/NO question box: the question shown (0 closed), the choice (0 YES,
// 1 NO, kept after closing), frames since opening (1000 and up while
// closing) and the panel's scale (eased to 1.5 open and to 0 closing).
struct QuestionBox {
  int id;
  int choice;
  int time;
  double scale;  // the panel's scale: up to 1.5 while open, down to 0 while closing
};
extern QuestionBox questionBox;
// The side notifications waiting for the banner: kind (below 0 no icon) and
// text id (0 or less free) per entry, the entry shown, its frames left and
// the banner's eased vertical centre.
constexpr int POPUP_ENTRIES = 12;
struct PopupQueue {
  int kind[POPUP_ENTRIES];
  int id[POPUP_ENTRIES];
  int current;
  int time;
  int y;
};
extern PopupQueue popupQueue;
extern int pauseState;
extern int pauseS;  // the pause page shown
extern int helpCardId;
extern int helpCardTime;
extern double helpCardFade;
extern int helpPopupTimer;
extern int menuItem;
extern double beachO;
extern int hudBarStackY;
extern int enemyPanelTimer;
extern double enemyPanelAlpha;  // the enemy panel's fade, 0..1
extern int enemyPanelEntity;
extern int magicSelector;
// The save prompt (above 0 while open: 500 YES or 501 NO marked, 30..1
// closing; nothing opens it in play), its box height and the answer (0 YES,
// 1 NO); and the warp destination screen (above 0 while open).
extern int savePromptState;
extern int savePromptSize;
extern int savePromptChoice;
extern int warpMenuOpen;
// The warp point the heroine stands at and the cursor of the warp screen.
extern int warpPointIndex;
extern int warpMenuCursor;
// The message box: its text, the frames it has left, its current and target size.
struct MessageBox {
  char text[128];
  int timer;
  int size;
  int width;
  int height;
};
extern MessageBox messageBox;
// Opens the message box with text (at most 127 characters kept) for time + 40
// frames, width and height its inner width and target height.
void ShowMessageBox(const char* text, int width, int height, int time);
// One frame of the message box (the HUD pass runs it): grows, shrinks, draws.
void UpdateMessageBox();
extern int ambientOverlayAlpha[8];
// The glow of the battle-only layers of ambient overlay 5, 0..0.5 (the world
// rules raise it during a boss battle).
extern double battleGlow;
// The ground light's brightness per two-pixel screen column, kept across
// frames so it rises and fades smoothly.
constexpr int GROUND_GLOW_COLUMNS = 640;
extern int groundGlowMemory[GROUND_GLOW_COLUMNS];
// The alpha of the action prompt over the heroine (raised where an action is
// possible, drawn capped at 188) and the rank grade the combo meter last showed.
extern int interactPromptAlpha;
extern int comboRankShown;
extern double rainbowTable[700][3];
// Entry n of the rainbow, counted round the 700 colours (also for a negative n);
// every rainbow index goes through it, since sFrame times a step overflows 32 bits.
inline const double* RainbowEntry(long long n) {
  const long long k = n % 700;
  return rainbowTable[k < 0 ? k + 700 : k];
}
// The best combo of the running fight, and the frames its card stays on screen.
extern int bestCombo;
extern int comboHideTimer;
// The size factor of the grade letter (1 at rest, 2.6 right after the grade
// moved) and the best-combo card's eased x.
extern double rankLetterPop;
extern int comboCardX;
// The time left of a mission, in frames (kept by the missions).
extern int missionTimeLeft;

// Every running value of the HUD and the screens back to 0 (world reset);
// the rainbow table stays.
void ResetHudState();

void BuildRainbowTable();
void ClearEnterable();
void DrawRushScreenEffects();
void DrawLightStreaks();
void DrawHue1Layer(int layer);
void DrawHueOverlay();
void DrawFhueLayer();
void DrawBeachoTint();
void DrawCompanionLight();
void DrawUpperGradient();
void DrawFocusAura();
void DrawViewEdgeBars();
void DrawHud();
void DrawPlayerGauge();
// The explored-room map of an area with cells of cellSize pixels from (x, y):
// a window of (2 halfWidth + 1) x (2 halfHeight + 1) rooms round the heroine,
// or the whole area when halfWidth is below 1; select 0 plain, 1 the save
// point's overview with its caption, 100 + n area n for the warp screen;
// spare is not read. Also marks the heroine's room visited and applies its
// backdrop (see area_map_drawing.cpp).
void DrawAreaMap(int x, int y, int halfWidth, int halfHeight, double cellSize, int spare, int select);
// The map cell (0..23) of room (roomX, roomY) of the loaded area by its scroll
// type and its neighbours' (before the marks are looked at).
int RoomShape(int roomX, int roomY);
// The area map's state: the big maps' fade-in 0..1, the area drawn last, the
// heroine's room colour (the panels' tint) and her room's last music code.
extern double mapReveal;
extern int mapShownArea;
extern int roomMapColour[3];
extern int lastRoomMusic;
// The warp screen: fade 0..244, the grid's scroll, and per destination its
// picture's scale and glow.
extern int warpMenuFade;
extern int warpCursorX;
extern int warpCursorY;
extern double warpTileScale[20];
extern double warpTileGlow[20];
// The shown HP of the heroine's gauge (kept by the in-game HUD pass).
extern int hudShownHp;
// One cell per owned boost cell from (x, y): horizontal 1 to the right,
// otherwise upward, 41 x scale pixels apart.
void DrawBoostCells(int x, int y, double scale, int horizontal);
// The health bars of the frame (the talk scene layer calls it) and one bar.
void DrawHealthBars();
void DrawHealthBar(int slot);
// The heroine's HP line of the third boss-rush variant.
void DrawRushGirlHp(int slot);
// Selects the type's 250-pixel-wide portrait cell of a graphic slot (height 0:
// 250) and returns the cell; -1 selects nothing for a type without a portrait.
int SelectPortraitCell(int type, int variant, int height, int slot);
// A type's style emblem in its ring with its top-left corner at (x, y).
void DrawTypeEmblem(int type, int x, int y, double scale);
void DrawHelpPopup();
void DrawFreezeOverlay();
void DrawPauseScreen();
void UpdateWarpMenu();
// The letterbox (mode 0 top bar and side borders, 1 bottom bar).
void DrawLetterbox(int mode);
void DrawRoomChangeBlackout();
void DrawWipesAndFlashes();
void UpdateQuestionBox();
// The combo and rank meter of the heroine's slot: mode 1 the meter and the
// enemy panel (from the HUD pass), mode 0 the best-combo card.
void DrawComboMeter(int slot, int mode);
void DrawNotificationBanner();
void UpdateHelpOverlay();
void UpdatePauseMenu();
// The heroine's style rank grade 0..8.
int GetRankGrade();
// Item get: the fanfare of a permanent item (a story item, a badge or an
// upgrade). StartItemGet holds the world, silences the music and plays the
// jingle; the music update grants the item when the jingle timer `noBgm`
// reaches 1; the HUD draws the popup every frame while `noBgm` is 1 or more.
// An id outside 0..415 starts nothing.
void StartItemGet(int itemId);
// Stops the three jingles, then plays 85 (class 0), 86 (1) or 87 (2).
void PlayItemJingle(int jingleClass);
// One frame of the popup: figure panel, rings, light band, icon, name and
// description; JUMP after its frame 90 skips to its close.
void DrawItemGetPopup();
extern int itemJingleClass;
extern int itemPopupTime;       // frames drawn, from 1
extern int itemPopupCloseTime;  // frames drawn while closing
// The figure panel's squash and stretch (the game-over figure uses them too).
extern double itemPopupScaleX;
extern double itemPopupScaleY;
// The companion figure: its width (0..1 while it turns), last swing offset
// and whether it faces the other way.
extern double popupCompanionScale;
extern int popupCompanionLastX;
extern unsigned char popupCompanionFlip;

// The action prompt above the heroine (talk, passage, warp, save, door).
void DrawInteractPrompt();
// The play and run time lines of the status page, top line at y - 22.
void DrawPlayTimeLines(int x, int y);
// The difficulty name and the town progress cell in the top-left corner.
void DrawDifficultyLabel(int x, int y);
// The light picture tinted (r, g, b) at world pixels (x, y), additive at
// alpha, at scale plus a random 0..jitter thousandths (drawn from the logic
// pass by the bosses, so the draw is made even when nothing is shown).
void DrawGlowSprite(int x, int y, double scale, int jitter, int r, int g, int b, int alpha);
// The 256 x 256 light picture tinted (r, g, b) centred on screen (x, y),
// smooth and additive at scale and alpha.
void DrawLightPicture(double x, double y, int r, int g, int b, double scale, int alpha);
// The flickering glow of a light-source tile at world pixels (x, y).
void DrawLightGlow(int x, int y);
// An item's icon at screen (x, y) in a style: 2 glowing square (side size),
// 22 glow and plain square, 5 centred at scale size, 6 centred with a
// shimmer of ten random copies, any other the plain square. An id whose cell
// lies outside the icon sheet (0..511) draws nothing.
// Style 5 takes an alpha below 255 to fade in (alpha-blended, not opaque).
void DrawItemIcon(int x, int y, double size, int itemId, int style, int alpha = 255);
// Ambient overlay index 0..7 at its alpha in ambientOverlayAlpha (drawn by
// the tile pass); any other index draws nothing.
void DrawAmbientOverlay(int index);
// A small bar beside a character at world (x, y): kind 0 the heroine's HP,
// 1 her SP, 2 and 3 the companion's two gauges; opacity 0..1. Positions,
// value and max count as truncated integers; a max of 0 or less shows the
// empty gauge.
void DrawMiniGauge(double x, double y, int kind, double value, double max, double opacity);
// Screen values the player control sets: the shop (open above 0, and its
// closing flag), the vertical-passage wipe (1 up, 2 down), the talk prompt
// and its mode (2 barred), the pause screen's map, slide, exit and tab, and
// the warp destination screen's timer.
extern int shopOpen;
extern int shopClosing;
extern int floorWipeState;
// The passage wipe's progress: 3.25 a frame while it runs, 0 after it.
extern double floorWipeProgress;
extern int talkPrompt;
extern int talkPromptMode;
extern int viewMap;
extern double pauseSlide;  // the pause screen's opening progress, 0 up to 92
extern int pauseExit;
extern int pauseTab;
extern int shiftHud;
extern int pauseSelected;
extern int pauseSelectedM[7];
// The pause screen's running values: the tab list's remembered sub-choices,
// the page panels' positions (tab x panel), the tab icons' frames, the
// opening icon's frame, the footer hint's fade, the panels' brightness
// (0.25..1.0) and the fade back to the title (0 none).
extern int pauseTabMemory[7];
extern int pausePageX[7][4];
extern int pauseTabFrame[7];
extern int pauseOpenFrame;
extern int pauseHintFade;
extern double pauseDim;
extern int returnToTitleFade;
// Turns a confirmed sub-choice of tab t into its entered page (run for each
// tab while the pause screen is drawn).
void UpdatePauseTab(int tab);
// Panel w of tab t: the footer hint, then the tab's page at the panel's
// position when that is not beyond the screen's right edge.
void DrawPausePage(int tab, int panel);
// The pause pages, each at the page position its tab gives.
void DrawStatusPage(double x, double y);
void DrawItemsPage(double x, double y);
void DrawBadgesPage(double x, double y);
void DrawRosterPage(double x, double y);
void DrawTodoPage(double x, double y);
void DrawSystemPage(double x, double y);
// The map page of panel position a (drawn by DrawPausePage itself).
void DrawMapPage(int a);
// JUMP on the entered badge page outside a boss battle: equips or takes off
// the badge under the cursor.
void ToggleBadgeUnderCursor();
// ---- The items, badges and status pages ----
// The fade 0..255 of the items page's description box.
extern int itemInfoFade;
// The badges page's two mascots: width 0..1 while turning, last swing offset,
// facing the other way.
extern double badgeMascotScale[2];
extern int badgeMascotLastX[2];
extern unsigned char badgeMascotFlip[2];
// A figure swinging to and fro turns round at each end: moving toward its
// back it narrows by step a call until it flips, otherwise it widens back to 1.
void StepFigureTurn(double& scale, int& lastX, unsigned char& flip, int swing, double step);
// Row 0..1 of the pause screen's column header panels, centred at (x, y).
void DrawMenuPanel(int x, int y, int row, double scale, int blendMode, int alpha);
// ---- end of the items, badges and status pages ----
extern int warpMenuTimer;
// 1 from the warp screen's opening until the DOWN that opened it is let go:
// only a press begun on the screen moves its cursor down.
extern int warpMenuOpeningPress;
// The black shade over the screen at ambientShade.
void DrawAmbientShade();
// Blacks out the back buffer except a circle of radius r about (cx, cy), in
// back-buffer pixels, with the kit colour value `colour` (0xRRGGBB); at
// radius 0 or below nothing is left open.
void DrawIrisWipe(int cx, int cy, int radius, int colour);
// The townsfolk look palette: channel 0 red, 1 green, any other blue; an
// index outside 0..9 is black.
int GetLookColour(int colourIndex, int channel);

// ---- The shop and the help popup ----
// The shop (opened by OpenShop): the highlighted entry, the buy box (0
// browsing, 1 YES, 2 NO) and its x, the conversation line shown, a line said
// instead for shopTalkOverrideTime frames, and per entry its item id, eased
// position and appear value.
constexpr int SHOP_ENTRIES = 20;
extern int shopCursor;
extern int shopConfirm;
extern int shopConfirmX;
extern int shopTalkLine;
extern int shopTalkOverride;
extern int shopTalkOverrideTime;
extern int shopStock[SHOP_ENTRIES];
extern int shopEntryX[SHOP_ENTRIES];
extern int shopEntryY[SHOP_ENTRIES];
extern int shopEntryFlash[SHOP_ENTRIES];
// Opens the shop, whoever asks (the shopkeeper's talk, an event): the buy
// box starts out of view at x -500.
void OpenShop();
// One frame of the shop, drawing and input; nothing while shopOpen < 1.
void UpdateShopScreen();
// The price of stock entry 0..19 after n purchases or levels: a multiple of
// 50, at most 9999 (0 for another entry).
int ShopPrice(int entry, long long n);
// Why stock entry 0..19 cannot be bought now: 0 it can, 1 level 3 reached,
// 2 not owned at all, 3 all five upgrades bought, 4 a one-off owned, 5 too
// dear, 6 as many quick items held as the difficulty allows.
int ShopRefusal(int entry);
// How many of a quick item may be held at the running difficulty.
int QuickItemMaximum();
// The help overlay's PAUSE skip of the boss-rush briefing (1: the next page
// turn ends it) and the start-of-game ticker's scroll.
extern int menuSlot;
extern int helpTickerOffset;
// ---- end of the shop and the help popup ----
