// One displayed frame: the prologue, then one pass of the current game mode
// (up to 100 while a cutscene is skipped). In play a pass runs sub-steps,
// each with the room-change countdown, the world draw pass, the logic pass,
// the effect update and the overlay pass.
#include "core/frame_dispatcher.h"

#include "core/diagnostics.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "effect_behaviours/effect_behaviours.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

int gameMode = GAME_MODE_LANGUAGE;
int quitFlag = 0;

int passCounter = 0;
// In play this grows by one per logic pass, so it stands still while the world is frozen; in the
// other modes UpdateGameOver advances it once per frame.
int modeTimer = 0;
int frame = 0;
int sFrame = 0;
int drawCount = 0;
int gameSpeed = 1;
int speedFrozen = 0;
int worldHeld = 0;
// Above zero it counts down through the phases of RunRoomChangePhase; below zero it counts up to
// zero and only holds the world.
int roomChangeTimer = 0;
std::uint8_t drawSubStep = 0;
std::uint8_t applyZoom = 0;
int gameOverTimer = 0;
int continuePromptTimer = 0;
double savePointMapFade = 0.0;
int inputCooldown = 0;
int inputLockFrames = 0;
int drawingEntity = -1;
std::uint8_t showFps = 0;
int windowScaleIndex = 0;
int debugMessageTimer = 0;
int mouseX = 0, mouseY = 0, mouseWheel = 0;
int prevMouseX = 0, prevMouseY = 0, prevMouseWheel = 0;
PassTiming passTiming{};

namespace {

constexpr int KEY_LEFT_CONTROL = 29;
constexpr int KEY_LEFT_SHIFT = 42;
constexpr int KEY_SPACE = 57;
constexpr int KEY_F1 = 59;
constexpr int KEY_F5 = 63;
constexpr int KEY_F10 = 68;

// Wrapping counters: the play and run times count every frame of a session.
void CountUp(std::int32_t& counter) {
  // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 is followed by
  // -2147483648.
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

void RunModePass() {
  switch (gameMode) {
    case GAME_MODE_LOGOS:
      SetClearColour(0, 0, 0);
      RunLogoScreen();
      break;
    case GAME_MODE_TITLE:
      titleSeen = 1;
      RunTitleScreen();
      RunMapEditor();  // switched off: returns at once
      if (remapAction > 0) CaptureRemap();
      break;
    case GAME_MODE_PLAY:
      RunPlayPass();
      break;
    case GAME_MODE_LOADING:
      RunLoadingScreen();
      break;
    case GAME_MODE_MOVIE:
      currentBgm = 99;
      RunOpeningMovie();
      break;
    case GAME_MODE_QUIT:
      RunOpeningMovie();
      quitFlag = 1;
      break;
    case GAME_MODE_MAIN_MENU:
      pendingTotalPlayTime = 0;
      RunMainMenu();
      if (remapAction > 0) CaptureRemap();
      break;
    case GAME_MODE_LANGUAGE:
      RunLanguageChoice();
      break;
    case GAME_MODE_START_MENU:
      RunStartMenu();
      break;
    default:
      break;
  }
}

// The defeat animation slows down: the later the timer, the fewer divisors of
// the pass counter advance it.
void AdvanceDefeatAnimation(EntityRecord& heroine) {
  // The first row whose limit is not yet passed decides, and a pass advances the picture at most
  // once. At timer 100 the multiples of 6, 7, 8 and 9 count, so pass 18 gives one step; at 200
  // only multiples of 9 do, and after 250 none.
  static const struct { int until; int firstDivisor; } kSlowdown[] = {
      {110, 6}, {150, 7}, {190, 8}, {250, 9}};
  for (const auto& step : kSlowdown) {
    if (gameOverTimer > step.until) continue;
    for (int d = step.firstDivisor; d <= 9; ++d) {
      if (passCounter % d == 0) {
        heroine.aFrame += 1;
        break;
      }
    }
    break;
  }
  if (heroine.aFrame > 43) heroine.aFrame = 43;
  // From 278 on the timer alone sets the picture, past the limit of 43. The search runs from the
  // latest time down and uses >= because the timer can jump: 301 gives 63, and 68 stays from 330
  // until 565.
  static const int kPoseTimes[] = {278, 286, 294, 300, 306, 312, 318, 324, 330, 565, 571, 577, 583, 589};
  for (int i = 13; i >= 0; --i) {
    if (gameOverTimer >= kPoseTimes[i]) {
      heroine.aFrame = 60 + i;
      break;
    }
  }
}

// Runs once per frame, whatever the game speed. gameOverTimer leads through the fall to the prompt
// limit, continuePromptTimer then opens the question, and eventTime carries the answer to its end.
void AdvanceGameOver(EntityRecord& heroine) {
  const bool inMission = missionActive > 0;
  gameOverTimer += 1;
  if (gameOverTimer == 2) SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -90, 1, 80);
  if (gameOverTimer == 3) frame += 1;
  if (gameOverTimer > 40) {
    // Up to 40 the timer takes every value, so the tests for exactly 2, 3 and 39 are met. After
    // that it gains 2 a frame, or 9 in a mission, until the prompt has begun.
    if (continuePromptTimer <= 0) gameOverTimer += inMission ? 8 : 1;
    if (!inMission) {
      heroine.layer = 11;
      pauseState = 1;
    }
  }
  if (gameOverTimer == 39 && !inMission) {
    StopSoundEffect(156);
    PlaySoundEffect(139, 1.0);
  }
  if (gameOverTimer <= 3) {
    heroine.aFrame = 0;
    passCounter = 0;
  }
  // The animation steps right after that reset too: pass 0 is a multiple of
  // every divisor, so the fall starts on its second picture.
  AdvanceDefeatAnimation(heroine);

  const int promptLimit = inMission ? 400 : 720;
  if (IsActionDown(0, 12, 0) && gameOverTimer < promptLimit && continuePromptTimer <= 0) continuePromptTimer = 1;
  if (gameOverTimer > promptLimit || continuePromptTimer > 0) {
    continuePromptTimer += 1;
    // 3001 becomes 1001, which is still past 50, so the question is not opened a second time
    // however long it waits.
    if (continuePromptTimer > 3000) continuePromptTimer -= 2000;
    if (continuePromptTimer == 50) {
      eventTime = 0;
      OpenQuestionBox(1);
    }
    // With the box gone, eventTime counts out the fade: a count from 0 ends at 45 and leaves play,
    // one from 10000 ends at 10045 and loads the save.
    if (continuePromptTimer > 52 && questionBox.id == 0) {
      eventTime += 1;
      fadeOn = 5;
      fadeSpeed = 6;
    }
  }

  // The continue question answers through eventTime.
  if (eventTime == 10045) {
    loadSaveOnStart = 1;
    pendingTotalPlayTime = saveRecord.totalPlayTime;
    pendingTotalRunTime = saveRecord.totalRunTime;
    ReadSaveSlot(1, saveSlot);
    ResetWorld(0);
  } else if (eventTime == 45) {
    if (GetPlayMode() == 3) {
      SetGameMode(GAME_MODE_MAIN_MENU);
      ResetWorld(0);
      bfade = 455;
      menuCursor = 4;
      mainMenuPage = 4;
      missionNumber = selectedMission;
    } else {
      SetGameMode(GAME_MODE_LOGOS);
    }
  }
}

// The phases run downward, one per sub-step, since RunRoomChangeCountdown passes the timer it has
// just lowered: a timer of 5 gives 4, 3, 2, 1 and then 0, which does nothing. Starting below 5
// would leave out the clearing phase.
void RunRoomChangePhase(int phase) {
  EntityRecord& heroine = entityTable[0];
  switch (phase) {
    case 4:  // clear
      sFrame = 0;
      enemyPanelTimer = 0;
      enemyPanelAlpha = 0;
      enemyPanelEntity = 0;
      heroine.chargeShotTimer = 0;
      ResetHueFades();
      ClearRoomEffects();
      high = 0;
      for (int& count : tCount) count = 0;
      break;
    case 3:  // start
      if (eventId <= 0) {
        whiteF = 0;
        bfade = 0;
        ClearAiValues(0);
      }
      fightDamageTaken = 0;
      saveRecord.achievementCounters[7] = 0;
      beamDamageScale = 1.0;
      tileDarkness = 0.0;
      hueTint.alpha = 0;
      bossBattle = 0;
      cameraLockX = 0;
      // Must come before the load phase, which fills the room again; a mission keeps its entities
      // and gets no room spawns there.
      if (missionActive <= 0) ClearRoomEntities();
      break;
    case 2: {  // load
      hueTint.targetAlpha = 0;
      hueTint.alpha = 0;
      hueTint.targetR = hueTint.targetG = hueTint.targetB = 0;
      hueTint.blendMode = 0;
      magicSelector = 0;
      ambientOverlay = 0;
      for (int& alpha : ambientOverlayAlpha) alpha = 0;
      cameraLockY = -1;
      arenaState = 0;
      waveBackdropAlpha = 1.0;
      if (eventId == 370) {
        double x = heroine.x + (heroine.facing == 1 ? 1120 : -1120);
        SpawnEntity(1043, TruncToInt(x), 640 - camY, 4);
        roomTint.r = 255;
        roomTint.g = 0;
        roomTint.b = 0;
        tileDarkness = 1.0;
        StopMusic();
      }
      if (eventId == 346) ambientShade = 255;
      ResetCameraZoom();
      saveRecord.eventFlags[319 - 256] = 0;
      heroine.castTimer = 0;
      for (int c = 0; c < 3; ++c) talkBoxTargetColour[c] = GetTypeColour(heroine.typeCode, c);
      hueTintUnderEntities = 0;
      roomEntryScrollX = TruncToInt(-static_cast<double>(camX));
      if (missionActive <= 0 && missionNoSpawn == 0 && atArea != 6) {
        RoomSpawnMargins margins = GetRoomSpawnMargins();
        SpawnRoomEntities(margins.x, margins.y, false);
      }
      if (currentArea >= 0 && currentArea < 16) {
        saveRecord.mapPercent[currentArea] = TruncToInt(GetExploredFraction(currentArea) * 100);
      }
      if (saveRecord.town == 1) ScatterTownEntities();
      break;
    }
    case 1:  // settle
      fhueTintUnderEntities = 0;
      roomTime = 0;
      frame = 0;
      // The effects kept over the change (the companion, background
      // particles) would otherwise sleep until frame passed their old
      // spawn frame again.
      RewindEffectSpawnFrames();
      break;
    default:
      break;
  }
}

// Below zero the fade is a delay: from -0.4 it takes six steps of 0.07 to reach 0.02, where
// RunOverlayPass begins to draw the map. It leaves twice as fast, and a frozen world sends it
// straight back to -0.4.
void UpdateSavePointMapFade() {
  const EntityRecord& heroine = entityTable[0];
  int tile = GetEventTileAt(TruncToInt(heroine.x), TruncToInt(heroine.y));
  if (tile == 224 && roomTime >= 79.8 && eventId <= 0) {
    savePointMapFade += 0.07;
  } else {
    savePointMapFade -= 0.14;
  }
  if (savePointMapFade > 0.665) savePointMapFade = 0.665;
  if (savePointMapFade < -0.4 || IsWorldFrozen()) savePointMapFade = -0.4;
}

void TimeDrawPass(void (*pass)()) {
  if (!passTiming.on) {
    pass();
    return;
  }
  const std::int64_t start = GetMonotonicNanoseconds();
  pass();
  passTiming.drawNs += GetMonotonicNanoseconds() - start;
}

}  // namespace

RoomSpawnMargins GetRoomSpawnMargins() {
  // The scroll type as the map holds it: a type-5 room takes the default
  // margins, not those of type 2.
  switch (GetRawRoomType(GetPlayerRoomCoord(1), GetPlayerRoomCoord(0))) {
    case 1: return {2, 1};
    case 2: return {22, 1};
    case 3: return {1, 22};
    default: return {8, 6};
  }
}

void ResetDispatcherState() {
  passCounter = modeTimer = frame = drawCount = 0;
  speedFrozen = worldHeld = roomChangeTimer = 0;
  drawSubStep = applyZoom = 0;
  gameOverTimer = continuePromptTimer = 0;
  savePointMapFade = 0.0;
  inputLockFrames = 0;
  debugMessageTimer = 0;
}

// gameMode changes before ResetWorld runs, so the reset already finds the new mode. Values meant
// for the new mode are best set after this call, where the reset cannot undo them.
void SetGameMode(int mode) {
  StopMusic();
  gameMode = mode;
  ResetWorld(0);
}

void RunFrame() {
  UpdateGameOver();
  HandleFunctionKeys();
  UpdateInputLatches();
  ReadMouseState();
  // Asked once per frame, after the prologue: the timers, key latches and mouse are handled once
  // even when 100 passes follow.
  const bool skipping = IsSkippingCutscene();
  const int passes = skipping ? 100 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    drawCount = 0;
    passCounter += 1;
    RunModePass();
    UpdateMusic();
    // Stored inside the loop, so a mouse move counts in the first pass only and the later passes
    // of a skip find no change.
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    prevMouseWheel = mouseWheel;
    if (skipping && eventId <= 0) break;  // the cutscene ended in this pass
  }
}

// Gives the number of sub-steps of this pass and sets speedFrozen for all of them. Speed 3 gives
// three sub-steps; -1 gives one, with the world moving in every second pass, and -3 in every
// fourth.
int CountPlaySubSteps() {
  int n = gameSpeed;
  speedFrozen = 0;
  if (gameSpeed == 0) {  // "FREEZE": one drawn sub-step, no world logic
    n = 1;
    speedFrozen = 1;
  } else if (gameSpeed < 0) {  // slow motion
    n = 1;
    if (ModInt(passCounter, 1 - gameSpeed) != 0) speedFrozen = 1;
  }
  if (menuPage > 0 && bossRushActive > 0) {  // the boss-rush finale slows down
    if (ModInt(passCounter, menuPage) != 0 || menuPage >= 10) speedFrozen = 1;
  }
  // One extra sub-step in every sixth pass: at speed 1 these scenes run 7 steps in 6 passes, and
  // IsDrawingSubStep leaves the extra one undrawn.
  if (((eventId == 311 && eventTime > 500) || eventId == 118) && ModInt(passCounter, 6) == 0) n += 1;
  return n;
}

// At speed 3 only j = 2 is drawn. At zero or below, gameSpeed - 1 is negative and could not match,
// hence the second test.
bool IsDrawingSubStep(int j) { return j == gameSpeed - 1 || gameSpeed <= 0; }

void RunPlayPass() {
  const int n = CountPlaySubSteps();
  for (int j = 0; j < n; ++j) RunPlaySubStep(j);
}

// The countdown comes first, so a room loaded in this sub-step is the one drawn. The world is
// drawn before the logic moves it, the overlay after. Effects, town members and the pause menu are
// updated even when the world is frozen.
void RunPlaySubStep(int j) {
  drawSubStep = IsDrawingSubStep(j) ? 1 : 0;
  RunRoomChangeCountdown();
  ClearEnterable();
  if (drawSubStep) TimeDrawPass(RunWorldDrawPass);
  if (!IsWorldFrozen()) RunLogicPass();
  UpdateEffects();
  UpdateTownMembers();
  UpdatePauseMenu();
  if (drawSubStep) TimeDrawPass(RunOverlayPass);
}

// frame rises first, so the first logic pass after a room change works with 1. The trigger tile is
// checked before the event script, so an event it sets off can begin at once.
void RunLogicPass() {
  frame += 1;
  if (modeTimer > 20) menuTimer += 1;
  modeTimer += 1;
  CheckTriggerTile(0);
  RunEventScript();
  UpdateStageRules();
  UpdateEntities();
}

void RunRoomChangeCountdown() {
  if (roomChangeTimer > 0) {
    roomChangeTimer -= 1;
    worldHeld = roomChangeTimer != 0 ? 1 : 0;
    RunRoomChangePhase(roomChangeTimer);
  } else if (roomChangeTimer < 0) {
    roomChangeTimer += 1;
    // A timer of -3 holds the world for two sub-steps and frees it in the third, with no phase
    // run.
    worldHeld = roomChangeTimer != 0 ? 1 : 0;
  }
}

void RunWorldDrawPass() {
  applyZoom = 1;
  DrawRoomBackground();
  DrawDecorations(4);
  DrawEntityLayer(5);
  DrawEntityLayer(4);
  DrawEffectLayer(-1);
  DrawRoomTiles();
  DrawDecorations(2);
  DrawRushScreenEffects();
  DrawLightStreaks();
  DrawHue1Layer(0);
  // Entity layers 5 and 4 are already drawn and take the tint; the later ones stay clear of it.
  // With the flag at 0 RunOverlayPass draws it over them all instead.
  if (hueTintUnderEntities == 1) DrawHueOverlay();
  if (fhueTintUnderEntities == 1) DrawFhueLayer();
  if (beachO > 0) DrawBeachoTint();
  DrawEffectLayer(2);
  for (int layer : {3, 1, 0, 9, 2, 6, 7}) DrawEntityLayer(layer);
  DrawEffectLayer(5);
  DrawLightSources(2);
  DrawForegroundTiles();
  DrawGaugesBesidePlayer();
  DrawEntityLayer(8);
  DrawCompanionLight();
  DrawEffectLayer(4);
  DrawWaterSurface();
  DrawEffectLayer(10);
  DrawEntityLayer(12);
  DrawUpperGradient();
  DrawRoomForeground();
  DrawEffectLayer(7);
  UpdateQuickItemRing();
  DrawHue1Layer(1);
}

void RunOverlayPass() {
  DrawEffectLayer(6);
  if (hueTintUnderEntities == 0) DrawHueOverlay();
  DrawLightSources(1);
  DrawDecorations(3);
  if (saveRecord.chapter == -99 || saveRecord.backgroundId == 110) DrawRoomColourWash();
  DrawFocusAura();
  DrawViewEdgeBars();
  applyZoom = 0;  // everything below is drawn without the camera zoom
  DrawTalkScene();
  if (fhueTintUnderEntities == 0) DrawFhueLayer();
  UpdateSavePointMapFade();
  DrawHud();
  DrawPlayerGauge();
  DrawStatusNotices();
  if (savePointMapFade > 0 && !IsWorldFrozen()) DrawAreaMap(305, 35, 0, 0, 26.0, 0, 1);
  DrawHelpPopup();
  DrawFreezeOverlay();
  if (pauseState < 0) DrawPauseScreen();
  UpdateWarpMenu();
  DrawLetterbox(1);
  DrawEventCg();
  DrawRoomChangeBlackout();
  if (remapAction > 0) CaptureRemap();
  if (helpCardId <= 0) DrawWipesAndFlashes();
  UpdateQuestionBox();
  if (roomChangeTimer <= 0) DrawComboMeter(0, 0);
  DrawNotificationBanner();
  UpdateHelpOverlay();
  UpdateTalk();
  DrawFadeOverlays();
  // Moved after the drawing above, so world and overlay share one camera position.
  UpdateScroll();  // the camera moves only on drawn sub-steps
  UpdateZoom();
  // The developer console and cheat keys, switched off: they return at once.
  RunMapEditor();
  HandleDebugCheatKeys();
  DrawSpeedLabel();
  DrawDebugPanel();
}

void UpdateGameOver() {
  if (gameOverTimer <= 0) sFrame += 1;
  EntityRecord& heroine = entityTable[0];
  if (gameMode == GAME_MODE_PLAY && heroine.hp <= 0) {
    AdvanceGameOver(heroine);
  } else {
    gameOverTimer = 0;
    continuePromptTimer = 0;
  }
  if (inputLockFrames > 0) inputLockFrames -= 1;
  if (gameMode != GAME_MODE_PLAY) modeTimer += 1;
  drawingEntity = -1;
  CountUp(saveRecord.runTime);
  CountUp(saveRecord.totalRunTime);
}

void HandleFunctionKeys() {
  if (inputCooldown <= 0) {
    if (IsKeyboardKeyDown(KEY_F10) && (gameMode == GAME_MODE_PLAY || gameMode == GAME_MODE_MAIN_MENU)) {
      SetGameMode(GAME_MODE_TITLE);
    }
    if (IsKeyboardKeyDown(KEY_F5)) {
      showFps = showFps ? 0 : 1;
      inputCooldown = 14;
    }
  }
  if (IsKeyboardKeyDown(KEY_F1) && inputCooldown <= 0) {
    static const double kF1Scales[6] = {1.0, 1.25, 1.5, 0.25, 0.5, 0.75};
    SelectWindowFrameStyle(0);
    // Steps to the next index and comes round: 5 + 7 = 12 gives 0. The inner remainder takes in
    // the 6 and 7 that ApplyWindowScale can set, so 7 gives 2. The list is this key's own: index 3
    // is 0.25 here but 1.75 there.
    windowScaleIndex = ModInt(ModInt(windowScaleIndex, 6) + 7, 6);
    SetWindowScale(kF1Scales[windowScaleIndex], -1);
    if (IsKeyboardKeyDown(KEY_LEFT_CONTROL)) SelectWindowFrameStyle(2);
    if (IsKeyboardKeyDown(KEY_LEFT_SHIFT)) SelectWindowFrameStyle(1);
    if (IsKeyboardKeyDown(KEY_SPACE)) SelectWindowFrameStyle(3);
    inputCooldown = 9;
  }
  if (debugMessageTimer > 0) {
    debugMessageTimer -= 1;
    if (debugMessageTimer == 0) ClearDebugMessages();
  }
}

void UpdateInputLatches() {
  hudBarStackY = 0;
  for (int device = 0; device < INPUT_DEVICES; ++device) {
    for (int action = 0; action < INPUT_ACTIONS; ++action) {
      // A held action leaves its latch untouched, so a 0 written during a press lasts until the
      // action is released.
      if (!IsActionDown(device, action, 0)) inputLatches[device][action] = 1;
    }
  }
}

void ReadMouseState() {
  // Lowered after HandleFunctionKeys has tested it, so the 14 set by F5 is 13 by the end of that
  // frame and a held key toggles every 14 frames.
  if (inputCooldown > 0) inputCooldown -= 1;
  GetMousePosition(&mouseX, &mouseY);
  mouseWheel = GetMouseWheelNotches(1);
}
