// The world rules: the small standing rules of play that belong to no one
// entity or screen, run once per unfrozen logic step right after the event
// director. They keep the settings copies fresh, age the long statuses,
// start story events and help cards when their conditions come true, kit the
// heroine out for missions and boss rush, run the weather, the ambient
// overlays and the tint fades, advance the stage clocks, count play time, and
// on the fifth frame of play read the saved game or place the heroine.
#include <algorithm>
#include <cmath>

#include "behaviours/behaviours.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

int holdPlayerAtCentre = 0;
int tileFade = 0;
int tileFadeTarget = 0;
int radarShown = 0;

namespace {

// ---- equipment kits ----

// Item ids first..last set to value; a kit is a list of them applied in order.
struct ItemSetting {
  int first;
  int last;
  int value;
};

template <std::size_t N>
void ApplyKit(const ItemSetting (&kit)[N]) {
  for (const ItemSetting& row : kit) {
    for (int id = row.first; id <= row.last; ++id) saveRecord.items[id] = row.value;
  }
}

// A mission's lead-in: every item, every badge owned and a fixed set worn.
const ItemSetting kMissionKit[] = {
    {0, 36, 3},  {64, 94, 1}, {64, 64, 2}, {65, 65, 2}, {66, 66, 2}, {67, 67, 2},
    {73, 73, 2}, {74, 74, 2}, {84, 84, 2}, {90, 90, 2}, {91, 91, 2}, {92, 92, 2}, {93, 93, 2},
};

// Boss rush: the items of the rush's ruleset, the early badges and a worn set.
const ItemSetting kBossRushKit[] = {
    {0, 36, 3},  {19, 19, 0}, {14, 14, 0}, {35, 35, 0}, {7, 7, 0},   {27, 27, 0}, {34, 34, 0},
    {64, 74, 1}, {64, 64, 2}, {65, 65, 2}, {66, 66, 2}, {67, 67, 2}, {68, 68, 2}, {73, 73, 2},
    {74, 74, 2}, {84, 84, 2},
};

// The third boss-rush variant: almost nothing but what that heroine uses.
const ItemSetting kBossRushThirdKit[] = {
    {0, 75, 0},
    {33, 33, 9},
    {6, 6, 3},
    {10, 10, 1},
};

// ---- small helpers ----

void MoveToward(int& value, int target, int by) {
  if (value < target) value = std::min(value + by, target);
  else if (value > target) value = std::max(value - by, target);
}

void RefillHeroine() {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hp = GetPlayerMaxHp();
  heroine.mp = GetPlayerMaxMp();
}

void SetEntityTint(int r, int g, int b) {
  entityTint[0] = r;
  entityTint[1] = g;
  entityTint[2] = b;
}

bool IsDone(int id) { return GetEventFlag(id) > 0; }

// ---- the rules, in the order of a step ----

void StepUpperGradient() {
  if (bossBattle > 0 && upperGradientAlpha > 0) upperGradientAlpha -= 1;
  if (upperGradientAlpha < 0) upperGradientAlpha = 0;
}

void StepRoomStart() {
  if (roomTime < 10) talkBackdropZoom = 150;
  if (IsDone(284)) RemoveTodo(29);
  if (IsDone(278)) RemoveTodo(15);
}

// A long status keeps the heroine under it while its timer runs; the town is
// a safe haven where the timers stand still.
void StepStatusTimers() {
  for (int i = 0; i <= 42; ++i) {
    std::int32_t& timer = saveRecord.statusTimers[i];
    if (timer < 1) continue;
    if (currentArea != 5) timer -= 1;
    if (!HasStatusEffect(HEROINE_SLOT, i)) SetStatusEffect(0, HEROINE_SLOT, i, -120);
  }
}

void StepHeldHeroine() {
  if (companionMode >= 1 && magicSelector < 0) {
    magicSelector = 0;
    worldHeld = 0;
  }
  if (holdPlayerAtCentre == 1) {
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.x = 640 - camX;
    heroine.y = 360 - camY;
    heroine.gravity = 0;
  }
}

// After two hours of play the hint toward the hidden item comes once.
void StepLongPlayHint() {
  if (saveRecord.playTime < 432000) return;
  if (IsDone(348) && currentArea != 8 && saveRecord.items[35] <= 0 && !IsDone(406)) {
    SetEventFlag(406);
    QueueNotification(2, 38);
  }
}

void StepScheduledHelpCard() {
  if (helpCardDelay < 1) return;
  helpCardDelay -= 1;
  if (ModInt(helpCardDelay, 1000) == 0) {
    // While an event runs the popup refuses the card: it is lost.
    OpenHelpPopup(helpCardDelayed);
    helpCardDelay = 0;
  }
}

// One falling flake of the upper gradient's weather; the view's screen
// position less the camera is its world position.
void SpawnFlake(double x, double y, int sizeDraw, double speed, int heading) {
  EffectArgs flake;
  flake.strength = 0;
  flake.owner = -1;
  flake.side = 0;
  flake.x = x - camX;
  flake.y = y - camY;
  flake.size = 0.4 - sizeDraw * 0.0001;
  flake.speed = speed;
  flake.angle = heading;
  flake.life = 1;
  flake.type = 95;
  flake.visual = 166;
  flake.layer = 5;
  Spawn(flake);
}

void StepWeather() {
  if (upperGradientAlpha < 1) return;
  if (ModInt(frame, 2) == 0) {
    const int x = RandomInt(0, 1280);
    const int size = RandomInt(0, 2100);
    const int speed = RandomInt(0, 500);
    const int heading = RandomInt(83, 97);
    SpawnFlake(x, -2, size, 1.75 - speed * 0.001, heading);
  }
  if (ModInt(frame, 4) == 0) {
    const int x = RandomInt(0, 1280);
    const int height = RandomInt(0, 44);
    const int size = RandomInt(0, 2100);
    const int speed = RandomInt(-100, 500);
    const int heading = RandomInt(83, 97);
    SpawnFlake(x, -height, size, 2.25 - speed * 0.001, heading);
  }
}

void StepHeroineSafety() {
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (heroine.deathZone >= 900) roomChangeTimer = 0;
  if (modeTimer < 31) heroine.tempScale = 1.0;
}

// The mission clock: the last ten seconds beep once a second; run out, it
// rests at -3.
void StepMission() {
  if (missionActive <= 0) return;
  if (missionFrame > 60 && missionTimeLeft >= 0) {
    const int secondsBefore = missionTimeLeft / 60;
    missionTimeLeft -= 1;
    const int secondsAfter = missionTimeLeft / 60;
    if (secondsBefore != secondsAfter && secondsBefore < 11 && saveRecord.playTime >= 61) PlaySoundEffect(164, 1.0);
    if (missionTimeLeft < 0) missionTimeLeft -= 2;
  }
  if (missionFrame < 95) {
    ApplyKit(kMissionKit);
    if (missionMagicType < -1) saveRecord.items[8] = 0;
    RefillHeroine();
  }
}

void StepBossRush() {
  if (bossRushActive <= 0) return;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (bossRushKind == 2 && heroine.typeCode == 1) {
    heroine.typeCode = 1117;
    heroine.id = RandomInt(0, 3);
  }
  if (modeTimer == 99 && bossRushKind != 2) {
    helpPopupTimer = 1;
    heroine.boostGauge = 4500;
  }
  if (brTime >= 0) {
    brTime -= 1.0 / 60;
    // The alarm sounds only as time runs out in a room that has settled.
    if (brTime < 0 && roomTime >= 120) {
      PlaySoundEffect(77, 1.0);
      PlaySoundEffectLooped(156, 1.0);
    }
  } else {
    brTime -= 2;
  }
  if (playMode == 2) {
    if (bossRushKind == 2) ApplyKit(kBossRushThirdKit);
    else ApplyKit(kBossRushKit);
  }
}

void StepBattleGlow() {
  if (bossBattle > 0) battleGlow = std::min(battleGlow + 0.005, 0.5);
  else if (battleGlow > 0) battleGlow = std::max(battleGlow - 0.005, 0.0);
}

// The arena of zone 30 opens its next wave once the floor is clear; the
// white entry flash of zones 6 and 30 dies away.
void StepZones() {
  if (eventId == 119) return;
  if (atArea == 6 && whiteF > 0) whiteF -= 15;
  if (atArea != 30) return;
  whiteF = std::max(whiteF - 15, 0);
  if (arenaState < 1 || arenaState > 99) return;
  if (objectCount < 2) arenaState = arenaState >= 91 ? 100 : arenaState + 10;
  else arenaState = 1;
}

void StepTownQuota() {
  if (currentArea != 5 || eventId > 0 || roomTime < 601) return;
  if (!IsDone(410) && CountNpcsInTown() >= 7 && GetEventFlag(415) != 1) {
    SetEventFlag(410);
    OpenHelpPopup(18);
  }
}

void StepRankHoldAndDeathFall() {
  if (rankDecayHold > 0) rankDecayHold -= 1;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  if (heroine.hp < 1 && heroine.deathZone >= 900) {
    heroine.ySpeed = std::fabs(heroine.ySpeed);
    heroine.y += heroine.ySpeed;
  }
}

void StepAmbientOverlays() {
  const int step = ambientOverlay == 0 || ambientOverlay == 1 ? 4 : ambientOverlay == 6 ? 14 : 1;
  for (int kind = 1; kind <= 8; ++kind) {
    MoveToward(ambientOverlayAlpha[kind - 1], kind == ambientOverlay ? 255 : 0, step);
  }
}

void StepEntityLook() {
  if (IsSilhouetteBackground()) {
    sizeUnit = 1.5;
    SetEntityTint(0, 0, 0);
  } else {
    motionDivisor = 1.0;
    SetEntityTint(255, 255, 255);
    sizeUnit = 3.0;
  }
  if (IsBackgroundId(57)) SetEntityTint(80, 80, 80);
}

void StepStageClocks() {
  if (ModInt(frame, 60) == 0 && saveRecord.items[8] > 0) SetEventFlag(257);
  // The stage's own talks let the world run; its clock waits for them.
  if (stgTime >= 1 && atArea != 6 && conversationId <= 0) {
    stgTime += 1;
    RunWaveStageScript(stgTime);
  }
  if (bgmVolumeScale < 1 && noBgm < 1 && jingleMuteTimer < 1) bgmVolumeScale += 0.01;
  if (bgmVolumeScale > 1) bgmVolumeScale = 1;
}

void StepRadar() {
  if (currentArea == 8) {
    radarLevel = 0;
  } else {
    const double column = GetPlayerRoomCoord(1), row = GetPlayerRoomCoord(0);
    const double x = column * TruncToInt(-camX / 1280.0);
    const double y = row * TruncToInt(-camY / 704.0);
    const double sum = x + saveRecord.backgroundId + y + 1 + (currentArea + 1) + (currentArea + 5) * 2.5;
    radarLevel = ModInt(TruncToInt(sum), 5) + 1;
  }
  UpdateItemRadar();
  // The shown level drifts toward the true one now and then.
  if (ModInt(frame, 62) == 0 || RandomInt(0, 600) == 0) MoveToward(radarShown, radarLevel, 1);
}

void StepStoryStarts() {
  if (bossRushActive > 0 || roomTime < 26) return;
  if (currentArea == 5 && eventId <= 0 && IsDone(411) && !IsDone(419)) StartEvent(419);
  if (IsDone(396) && camX < -16000 && eventId != 399 && !IsDone(399) && currentArea == 5) {
    // This scene takes over from whatever runs, without ending it.
    eventId = 0;
    StartEvent(399);
  }
}

// The help cards that come with progress: the first due one opens and is
// marked so it never comes again.
struct ProgressCard {
  int flag;
  int card;
  int (*count)();
  int atLeast;
};
int CountAllMagicTypes() { return CountMagicTypes(-1); }
const ProgressCard kProgressCards[] = {
    {402, 14, CountOwnedBadges, 1},
    {403, 15, CountAllMagicTypes, 2},
    {408, 17, CountAllMagicTypes, 3},
};

void StepProgressCards() {
  if (helpCardId > 0 || eventId > 0 || roomTime < 61) return;
  for (const ProgressCard& row : kProgressCards) {
    if (IsDone(row.flag) || row.count() < row.atLeast) continue;
    OpenHelpPopup(row.card);
    SetEventFlag(row.flag);
    return;
  }
}

// The way into play: the opening of a new story, a mission's or the boss
// rush's start and their refills.
void StepGameStarts() {
  if (saveRecord.chapter == 0 && modeTimer == 10 && playMode == 0) StartEvent(99);
  if (playMode == 3) {
    if (modeTimer == 5) StartMission();
    if (modeTimer == 4 || modeTimer == 6) RefillHeroine();
  } else if (playMode == 2) {
    if (modeTimer == 3) StartBossRush();
    if (modeTimer == 4 || modeTimer == 6) RefillHeroine();
  }
  drawKeepAspect = 1;
  if (saveRecord.difficulty < 0) saveRecord.difficulty = 0;
}

// Play time counts only free play: not during events, not in the first
// second of a run, not while a skip races through a scene. Like the run
// times it wraps through 32 bits (a saved game may hold any value).
void StepPlayTime() {
  if (eventId <= 0 && saveRecord.runTime >= 61 && skipRamp < 61) {
    saveRecord.playTime = WrapInt(saveRecord.playTime + 1LL);
    saveRecord.totalPlayTime = WrapInt(saveRecord.totalPlayTime + 1LL);
  }
  if (saveRecord.totalPlayTime < saveRecord.playTime) saveRecord.totalPlayTime = saveRecord.playTime;
  if (saveRecord.totalRunTime < saveRecord.runTime) saveRecord.totalRunTime = saveRecord.runTime;
  // The difficulty stays open to the menu's choice during the opening.
  if (saveRecord.chapter == 0 && saveRecord.playTime < 180) saveRecord.difficulty = chosenDifficulty;
}

void StepTownAndCounters() {
  const bool town = currentArea == 5;
  saveRecord.town = town ? 1 : 0;
  entityTable[HEROINE_SLOT].layer = town ? 7 : 0;
  roomResetTime += 1;
  roomTime += 1;
  if (eventId <= 0) pmap += 1;
}

// A running countdown beeps every half second, and three times as often in
// its last 15 %. A countdown whose start was never set is not near its end.
void StepCountdown() {
  if (countdownTimer < 1) return;
  const bool nearEnd = countdownStart != 0 && static_cast<double>(countdownTimer) / countdownStart < 0.15;
  if (ModInt(sFrame, 30) == 0 || (nearEnd && ModInt(sFrame, 10) == 0)) PlaySoundEffect(5, 1.0);
  countdownTimer -= 1;
}

void StepTintFade(TintFade& layer) {
  // Each of its steps moves every channel by one; moving by up to that many
  // at once ends in the same place.
  const int steps = std::max(layer.steps, 0);
  MoveToward(layer.r, layer.targetR, steps);
  MoveToward(layer.g, layer.targetG, steps);
  MoveToward(layer.b, layer.targetB, steps);
  MoveToward(layer.alpha, layer.targetAlpha, steps);
  if (layer.alpha == 0) layer.blendMode = 0;
}

void StepFades() {
  if (sideVolleyTimer >= 1) {
    sideVolleyTimer += 1;
    RunSideVolleys();
  }
  for (int i = 0; i < 4; ++i) MoveToward(tileFade, tileFadeTarget, 1);
  for (TintFade& layer : hue1Tint) StepTintFade(layer);
  StepTintFade(hueTint);
  StepTintFade(fhueTint);
}

}  // namespace

void UpdateStageRules() {
  minimizeEffects = GetOption(3, 0) > 0 ? 1 : 0;  // MINIMIZE EFFECT
  StepUpperGradient();
  if (bossRushActive <= 0 && saveRecord.playTime == 60) OpenHelpPopup(1);
  if (eventId == 5) cameraLockY = -1;
  StepRoomStart();
  StepStatusTimers();
  StepHeldHeroine();
  StepLongPlayHint();
  StepScheduledHelpCard();
  StepWeather();
  StepHeroineSafety();
  StepMission();
  StepBossRush();
  StepBattleGlow();
  StepZones();
  StepTownQuota();
  StepRankHoldAndDeathFall();
  StepAmbientOverlays();
  UpdateChallengeMode();
  StepEntityLook();
  StepStageClocks();
  StepRadar();
  if (high >= 1) RunAmbushWaves();
  SpawnRandomFlyers();
  StepStoryStarts();
  StepProgressCards();
  StepGameStarts();
  StepPlayTime();
  StepTownAndCounters();
  StepCountdown();
  StepFades();
  if (modeTimer == 5) {
    talkBoxY = 900;
    if (loadSaveOnStart != 0 && ReadSaveSlot(1, saveSlot) != 0) return;
    PlacePlayerAtStartTile();
  }
}
