// Process-wide values of the HUD and the in-game screens.
#include "hud/hud.h"

// Holds the shared values through which the HUD, pause, shop, warp and popup code keep their
// progress from frame to frame, and puts them back for a world reset. The definitions give the
// values at program start; ResetHudState assigns them again by hand, so a new value needs an entry
// in both places. The two agree except for pauseS, which starts at -1 but resets to 0, and
// rainbowTable, which a reset leaves as it is.
QuestionBox questionBox{};
PopupQueue popupQueue{};
int pauseState = 0;
int pauseS = -1;
int pauseSelected = 0;
// The seven-entry pause arrays share one index and are cleared by one loop in ResetHudState, whose
// bound must match their size.
int pauseSelectedM[7] = {};
int pauseTabMemory[7] = {};
int pausePageX[7][4] = {};
int pauseTabFrame[7] = {};
int pauseOpenFrame = 0;
int pauseHintFade = 0;
double pauseDim = 0.0;
int returnToTitleFade = 0;
int helpCardId = 0;
int helpCardTime = 0;
double helpCardFade = 0.0;
int helpPopupTimer = 0;
int menuItem = 0;
double beachO = 0.0;
int hudBarStackY = 0;
// FollowShownHp raises this to the real HP at once but lowers it by gap * 2 / 33, at least 1: a
// gap of 100 loses 6 in a frame, a gap of 10 loses 1.
int hudShownHp = 0;
int enemyPanelTimer = 0;
double enemyPanelAlpha = 0.0;
int enemyPanelEntity = 0;
int magicSelector = 0;
// Above 0 the save prompt runs in place of the message box. 500 and 501 are YES and NO under the
// cursor; 30 and below means closing.
int savePromptState = 0;
// Grows by 15 a frame and, from 0, stops at 165. Closing from there takes 12 frames, in which
// savePromptState falls from 30 only to 18, so the prompt is not dropped before CloseSavePrompt
// runs.
int savePromptSize = 0;
// 0 is YES, so CloseSavePrompt writes the save on the default value.
int savePromptChoice = 0;
// Above 0, DrawHud returns at once, which also halts the shown HP, the to-do compaction and the
// message box step.
int warpMenuOpen = 0;
MessageBox messageBox{};
int ambientOverlayAlpha[8] = {};
double battleGlow = 0.0;
int groundGlowMemory[GROUND_GLOW_COLUMNS] = {};
int interactPromptAlpha = 0;
int comboRankShown = 0;
double rainbowTable[700][3] = {};
int bestCombo = 0;
int comboHideTimer = 0;
// This and comboCardX rest at non-zero values, so they cannot join the chains of zeros in
// ResetHudState.
double rankLetterPop = 1.0;
int comboCardX = 2240;
int warpPointIndex = 0;
int warpMenuCursor = 0;
int itemJingleClass = 0;
int itemPopupTime = 0;
int itemPopupCloseTime = 0;
double itemPopupScaleX = 0.0;
double itemPopupScaleY = 0.0;
double popupCompanionScale = 0.0;
int popupCompanionLastX = 0;
unsigned char popupCompanionFlip = 0;
int shopOpen = 0;
int shopClosing = 0;
int floorWipeState = 0;
int talkPrompt = 0;
int talkPromptMode = 0;
int viewMap = 0;
double pauseSlide = 0.0;
int pauseExit = 0;
int pauseTab = 0;
int warpMenuTimer = 0;
double mapReveal = 0.0;
int mapShownArea = 0;
int roomMapColour[3] = {};
int lastRoomMusic = 0;
int warpMenuFade = 0;
int warpCursorX = 0;
int warpCursorY = 0;
double warpTileScale[20] = {};
double warpTileGlow[20] = {};
int shopCursor = 0;
int shopConfirm = 0;
int shopConfirmX = 0;
int shopTalkLine = 0;
int shopTalkOverride = 0;
int shopTalkOverrideTime = 0;
// The four shop arrays are parallel, one element per shop entry.
int shopStock[SHOP_ENTRIES] = {};
int shopEntryX[SHOP_ENTRIES] = {};
int shopEntryY[SHOP_ENTRIES] = {};
int shopEntryFlash[SHOP_ENTRIES] = {};
int menuSlot = 0;
int helpTickerOffset = 0;
int itemInfoFade = 0;
double badgeMascotScale[2] = {};
int badgeMascotLastX[2] = {};
unsigned char badgeMascotFlip[2] = {};

void ResetHudState() {
  questionBox = QuestionBox{};
  popupQueue = PopupQueue{};
  pauseState = 0;
  pauseS = 0;  // the running state a world reset clears; opening the screen sets -1
  helpCardId = helpCardTime = 0;
  helpCardFade = 0.0;
  helpPopupTimer = 0;
  menuItem = 0;
  beachO = 0.0;
  hudBarStackY = 0;
  // From 0 the next DrawHud jumps straight to the heroine's HP, with no run down from the old
  // figure.
  hudShownHp = 0;
  enemyPanelTimer = enemyPanelEntity = 0;
  enemyPanelAlpha = 0.0;
  magicSelector = 0;
  // Clearing the state directly bypasses CloseSavePrompt, so an open prompt vanishes without
  // writing a save, although the choice becomes 0.
  savePromptState = savePromptSize = savePromptChoice = warpMenuOpen = 0;
  messageBox = MessageBox{};
  for (int& alpha : ambientOverlayAlpha) alpha = 0;
  battleGlow = 0.0;
  for (int& value : groundGlowMemory) value = 0;
  interactPromptAlpha = comboRankShown = 0;
  bestCombo = comboHideTimer = 0;
  // The letter at its rest size and the card off screen.
  rankLetterPop = 1.0;
  comboCardX = 2240;
  warpPointIndex = warpMenuCursor = 0;
  itemJingleClass = itemPopupTime = itemPopupCloseTime = 0;
  itemPopupScaleX = itemPopupScaleY = popupCompanionScale = 0.0;
  popupCompanionLastX = 0;
  popupCompanionFlip = 0;
  // A shop, passage wipe or warp screen open at a game over must not
  // survive the reload, nor a pause page.
  shopOpen = shopClosing = floorWipeState = 0;
  talkPrompt = talkPromptMode = 0;
  viewMap = pauseExit = pauseTab = 0;
  pauseSlide = 0.0;
  pauseSelected = pauseOpenFrame = pauseHintFade = returnToTitleFade = 0;
  for (int t = 0; t < 7; ++t) {
    pauseSelectedM[t] = pauseTabMemory[t] = pauseTabFrame[t] = 0;
    for (int& x : pausePageX[t]) x = 0;
  }
  pauseDim = 0.0;
  warpMenuTimer = 0;
  mapReveal = 0.0;
  mapShownArea = lastRoomMusic = 0;
  for (int& c : roomMapColour) c = 0;
  warpMenuFade = warpCursorX = warpCursorY = 0;
  for (double& s : warpTileScale) s = 0.0;
  for (double& g : warpTileGlow) g = 0.0;
  shopCursor = shopConfirm = shopConfirmX = 0;
  shopTalkLine = shopTalkOverride = shopTalkOverrideTime = 0;
  // One loop clears all four arrays, so they must keep the common size SHOP_ENTRIES.
  for (int e = 0; e < SHOP_ENTRIES; ++e) shopStock[e] = shopEntryX[e] = shopEntryY[e] = shopEntryFlash[e] = 0;
  menuSlot = helpTickerOffset = 0;
  itemInfoFade = 0;
  for (int m = 0; m < 2; ++m) {
    badgeMascotScale[m] = 0.0;
    badgeMascotLastX[m] = 0;
    badgeMascotFlip[m] = 0;
  }
}
