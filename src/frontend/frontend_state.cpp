// Process-wide values of the front end.
#include "frontend/frontend.h"
#include "hud/hud.h"

#include <cstring>

int menuPage = 0;
int bossRushActive = 0;
int menuTimer = 0;
int menuCursor = 0;
int mainMenuPage = 0;
int missionNumber = 0;
int selectedMission = 0;
int titleSeen = 0;
int pendingTotalPlayTime = 0;
int pendingTotalRunTime = 0;
int missionActive = 0;
int missionMaxHp = 0;
int bossRushKind = 0;
int bossRushStage = 0;
int bossRushStageFrame = 0;
int missionNoSpawn = 0;
double missionEnemyHpFactor = 1.0;
int missionFrame = 0;
int missionCleared = 0;
int missionTimeLeft = 0;
int missionLimit = 0;
int missionTimes[MISSION_MEDALS] = {};
int missionBossAllowance = 0;
int missionMagicType = -1;
int missionLockTile = 0;
int remapAction = 0;
unsigned char remapPad = 0;
double mainMenuPanel = 0.0;
int headerFade = 0;
double mainMenuPageSlide[MAIN_MENU_PAGES] = {};
unsigned char optionDisabled[OPTION_ITEMS] = {};
int loadSaveOnStart = 0;
int frontEndClock = 0;
int titleMenuState = 0;
int titlePressState = 0;
double menuPanelSlide = 0.0;
double titleSlide = 0.0;
double titleCharacterScale[2][2] = {};
int startCountdown = 0;
int subMenuCursor = 0;
int subMenuRamp = 0;
int menuLayerAlpha[4] = {};
double entryArtAlpha[2][4] = {};
SlotSummary slotSummaries[SUMMARY_SLOTS] = {};

void ResetFrontendState() {
  bossRushActive = 0;
  bossRushStage = 0;
  bossRushStageFrame = 0;
  // A mission ends with the world reset; the mission chosen and the play
  // mode stay, so a YES at its result starts the same one again.
  missionActive = 0;
  missionNoSpawn = 0;
  missionNumber = 0;
  missionFrame = missionCleared = missionTimeLeft = missionLimit = 0;
  std::memset(missionTimes, 0, sizeof missionTimes);
  missionBossAllowance = 0;
  missionMaxHp = 0;
  missionMagicType = -1;
  missionEnemyHpFactor = 1.0;
  missionLockTile = 0;
  frontEndClock = 0;
  menuTimer = 0;
  titlePressState = 0;
  menuPanelSlide = titleSlide = 0.0;
  std::memset(titleCharacterScale, 0, sizeof titleCharacterScale);
  startCountdown = subMenuCursor = subMenuRamp = 0;
  std::memset(menuLayerAlpha, 0, sizeof menuLayerAlpha);
  std::memset(entryArtAlpha, 0, sizeof entryArtAlpha);
  // The main and options menus start over on their top page. A page left by
  // a boss rush's finale would otherwise open the next options visit on it,
  // and a capture left by F10 would go on at the title.
  menuPage = 0;
  mainMenuPage = menuCursor = 0;
  remapAction = 0;
  remapPad = 0;
  mainMenuPanel = 0.0;
  headerFade = 0;
  std::memset(mainMenuPageSlide, 0, sizeof mainMenuPageSlide);
  std::memset(optionDisabled, 0, sizeof optionDisabled);
}
