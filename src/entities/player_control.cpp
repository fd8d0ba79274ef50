// The player's input turned into the heroine's movement and actions, once
// per entity step of each player slot, after her behaviour step and before
// the generic step: talking, passages and area exits, the boost and the
// companion's cast, the magic selector and the item ring, the charge shot,
// pause, walking, the shooting stage's flight, shots, jumps, the combos,
// wall kicks and the dive.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "entities/entities.h"
#include "entities/entity_driver.h"
#include "entities/motion_operations.h"
#include "entities/player.h"
#include "entities/player_input.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

bool In(int c, int from, int to) { return c >= from && c <= to; }

bool SolidAt(int slot, double x, double y) {
  return TestTileCollision(TruncToInt(x), TruncToInt(y), 0, slot, TILE_SOLID);
}

// She stands still and free: what talking and the passages ask.
bool StandsFree(const EntityRecord& e) { return e.xSpeed == 0 && e.slideTimer <= 0 && e.atkF == 0; }

// While any of these holds, UpdatePlayerControl returns before its first change, so even the talk
// prompt's fade stands still. A conversation shuts control only while autoTalkMode is below 1.
bool ControlIsShut(int slot) {
  return modeTimer < 10 || inputLockFrames > 0 || (conversationId > 0 && autoTalkMode < 1) ||
         HasStatusEffect(slot, 6) || In(floorWipeState, 1, 3) || shopOpen > 0 || skipRamp > 60 ||
         (bossRushActive > 0 && roomTime <= 32);
}

void Talk(int slot, EntityRecord& e) {
  const int t = FindTalkTarget(slot);
  talkPromptMode = 0;
  talkPrompt = 0;
  bool allowed = false;
  const EntityRecord& target = EntityView(t);
  if (t >= 0 && bossBattle <= 0) {
    if (target.typeCode == 1028 && (currentArea == 5 || IsBackgroundId(49))) {
      talkPromptMode = 2;
    } else {
      talkPrompt = 1;
      // UpdatePlayerControl takes 45 off before calling Talk, so the net gain is 31 a step: from 0
      // the prompt reaches its cap of 255 on the ninth step.
      interactPromptAlpha += 76;
      allowed = true;
    }
  }
  // The prompt is already set by now, so it shows without a key press; only starting the talk
  // needs UP. allowed is true only for a real slot, which is why the target's fields can be used
  // below.
  if (!IsHeld(slot, ACTION_UP) || IsHeld(slot, ACTION_JUMP) || IsHeld(slot, ACTION_HAMMER) || !StandsFree(e)) return;
  if (!allowed || IsActionDown(0, ACTION_HAMMER, 0)) return;

  int pendingEvent = 0;
  bool shop = false;
  if (target.typeCode == 1039) {
    if (!IsEventPhase411()) {
      pendingEvent = GetEventFlag(373) > 0 ? 0 : 373;
      // Event 407 replaces 373 once flag 406 is set and 407 is not. With neither pending, or
      // during phase 411, the shop opens.
      if (GetEventFlag(406) > 0 && GetEventFlag(407) <= 0) pendingEvent = 407;
    }
    shop = pendingEvent == 0;
  }
  // A talkEventId of 2 or more takes precedence over the pending event; 0 and 1 count as having
  // none.
  const int event = target.talkEventId < 2 ? pendingEvent : target.talkEventId;
  int talkId = 0;
  if (target.typeCode == 1028) {
    talkId = TruncToInt(target.aiValues[1] + 10000);
  } else if (shop) {
    talkId = -1;
  }
  // The talkId test spares the shop's -1, which would otherwise be replaced by the plain talk.
  if (currentArea == 5 && event < 1 && talkId >= 0) talkId = 90000;

  if (talkId < 0) {
    OpenShop();
  } else if (event < 1) {
    StartNpcTalk(talkId);
    if (currentArea == 1 && GetPlayerRoomCoord(1) <= 3) {
      std::int32_t& counter = saveRecord.achievementCounter8;
      CountFeat(counter, counter >= 8, 105);
    }
  } else {
    StartEvent(event);
    talkPartnerType = target.typeCode;
  }
}

void UsePassages(int slot, EntityRecord& e) {
  // TakePress stands last so that it is reached only when the passage can really be used. The wipe
  // state set here then shuts control through ControlIsShut.
  if ((enterable == 1 || enterable == 6) && floorWipeState == 0 && StandsFree(e) && TakePress(slot, ACTION_DOWN)) {
    floorWipeState = enterable == 1 ? 2 : 1;
  }
  if (enterable == 2 && StandsFree(e) && TakePress(slot, ACTION_DOWN)) {
    // Facing 1 gives start point 0, and facing 0 gives start point 1.
    startPointIndex = 1 - e.facing;
    areaWarpTarget = 6;
    areaWarpFade = 0;
    StartEvent(1);
    bgmFadeOut = 1;
    bgmFadeSpeed = 4;
    areaWarpActive = 1;
    areaWarpFromX = TruncToInt(e.x);
    areaWarpFromY = TruncToInt(e.y);
  }
}

void Boost(int slot, EntityRecord& e) {
  if (e.boostGauge < 3600) return;
  e.boostGauge -= 3600;
  // With status 32 the net price is 2640, though the gauge must still hold the full 3600.
  if (HasStatusEffect(slot, 32)) e.boostGauge += 960;
  e.godMode = 100;
  PlaySoundAtEntity(slot, 110, 1.0);
  PlaySoundAtEntity(slot, 42, 1.5);
  // The start of the 15001 to 16000 range that BoostOrCast tests, so a boost cannot be started
  // again while it runs.
  e.atkF = 15001;
  // A maxSp of 100000 with items[33] at 2 gives 30000. The 1LL makes the product 64 bits wide, and
  // SaturateInt then brings it into int range.
  e.sp = SaturateInt((e.maxSp / 10) * (saveRecord.items[33] + 1LL));
  e.spExhausted = e.staggerTimer = e.hitStun = e.hammerChargeExtra = 0;
  e.mpRegenDelay = 100;
  e.tempScale = 1.0;
  if (e.cutInCount <= 0 && bossBattle > 0) StartPortraitCutIn(slot);
  // The enemies lose their rage.
  for (int i = FIRST_SPAWN_SLOT; i < ENTITY_SLOTS; ++i) {
    EntityRecord& other = entityTable[i];
    if (other.active <= 0) continue;
    other.rageCounter = 0;
    other.statusTimers[41] = 0;
    // With comboV and godMode back at 0, CheckHitRule lets rule 0 and the first step of a combo
    // land again at once.
    other.hitStun = other.staggerTimer = other.comboV = other.godMode = 0;
    other.hitCooldownA = other.hitCooldownB = 0;
  }
}

void BoostOrCast(int slot, EntityRecord& e) {
  if (!TakePress(slot, ACTION_BOOST)) return;
  // A boost request returns even when Boost finds the gauge too low; it does not turn into a cast.
  if (!In(e.atkF, 15001, 16000) && eventId <= 0 && IsHeld(slot, ACTION_DOWN) && ItemOwned(33)) {
    Boost(slot, e);
    return;
  }
  // Clearing the timer here lets this same press go on to start a new cast below.
  if (e.castTimer > 50 && e.castGaugeDrain <= 0) e.castTimer = 0;
  if (e.castTimer <= 0) {
    const double fill = e.castGaugeMax == 0 ? 0 : static_cast<double>(e.castGauge) / e.castGaugeMax;
    if (fill >= 0.5) StartCast(slot);
  }
}

void OpenMagicMenus(int slot, EntityRecord& e) {
  if (e.castTimer > 0) {
    e.shoot = 0;
  } else {
    if (IsPressed(slot, ACTION_MENU) && eventId <= 0 && ItemOwned(8) && magicSelector == 0 && companionMode <= 0 &&
        CountMagicTypes(-1) >= 3) {
      ClearPress(0, ACTION_MENU);
      magicSelector = -1;
      PlaySoundEffect(39, 1.0);
    }
    if (magicSelector >= 0) UpdateMagicChange(slot);
  }
  // After the selector has been opened above, magicSelector is -1, so with three or more magic
  // types the same press does not open the ring as well.
  if (IsPressed(slot, ACTION_MENU) && eventId <= 0 && (magicSelector == 0 || CountMagicTypes(-1) <= 2) &&
      GetEventFlag(384) > 0 && GetEventFlag(415) != 1) {
    ClearPress(0, ACTION_MENU);
    itemRingOpen = 1;
    PlaySoundEffect(39, 1.0);
  }
}

void Charge(int slot, EntityRecord& e) {
  if (IsHeld(slot, ACTION_SHOOT) && eventId <= 0) {
    // Holding the button while shoot is at 10 to 12 turns a plain shot into a charge, which then
    // counts from 300 to 500.
    if (e.shoot > 9 && e.shoot <= 12 && GetPlayerMaxMp() > 0) {
      e.shoot = 300;
      ClearPress(slot, ACTION_SHOOT);
    }
    if (e.shoot >= 300 && e.shoot < 500) {
      if (e.shoot > 345) e.shoot += 10;
      if (FrameDivisibleBy(2)) e.shoot += 1;
      // Pairs of frame interval and required magic experience. The steps add up: with 600
      // experience both the 15-frame and the 13-frame bonus apply.
      static constexpr int kExpSteps[4][2] = {{15, 100}, {13, 600}, {11, 1650}, {9, 3300}};
      for (const auto& step : kExpSteps) {
        if (FrameDivisibleBy(step[0]) && HasMagicExp(step[1])) e.shoot += 1;
      }
      if (ItemOwned(12) && FrameDivisibleBy(3)) e.shoot += 1;
      // Without the MP the charge is held at 302, below the 370 that a full release needs.
      if (!CanPayMp(slot, 1250) && e.shoot > 301) e.shoot = 302;
    }
    const int level = saveRecord.items[34];
    if (e.shoot >= 395 && level > 0) {
      // Level 3 adds 6 a step, plus 1 on every fifth and 1 on every fourth frame. This goes on
      // past 500, where shoot itself has stopped rising.
      e.shotPower = TruncToInt(static_cast<double>(e.shotPower) + level + 3);
      if (level >= 2 && FrameDivisibleBy(5)) e.shotPower += 1;
      if (level >= 3 && FrameDivisibleBy(4)) e.shotPower += 1;
    }
  }
  if (!IsHeld(slot, ACTION_SHOOT) && e.shoot >= 300) {
    // A release leaves a negative code: -15 below 370, -505 from there on, or 0 when an event has
    // begun.
    e.shoot = eventId > 0 ? 0 : (e.shoot < 370 ? -15 : -505);
  }
}

void OpenPause(int slot) {
  if (!(saveRecord.chapter >= 3 || GetEventFlag(368) > 0) || roomResetTime <= 55 || autoTalkMode != 0) return;
  if (GetEventFlag(415) == 1 || !IsPressed(slot, ACTION_PAUSE)) return;
  ClearPress(0, ACTION_PAUSE);
  // The press is cleared first, so one made while the world is held is dropped instead of opening
  // the pause later.
  if (worldHeld != 0) return;
  worldHeld = 1;
  viewMap = currentArea;
  pauseSlide = 0;
  ReadConfig(1);
  pauseExit = 0;
  pauseState = 0;
  pauseTab = -1;
  pauseS = -1;
}

// The walk amount w of one step before the ramp.
double WalkAmount(int slot, EntityRecord& e) {
  double u = std::fabs(e.timeScale) / e.scale;
  if (IsPlayerSlot(slot)) u += 0.11;
  for (int level = 1; level <= 3; ++level) {
    if (saveRecord.items[6] >= level) u += 0.105;
  }
  if (slot == HEROINE_SLOT && HasStatusEffect(HEROINE_SLOT, 29)) u += 0.155;
  if (sideVolleyTimer > 0) u += 0.3;
  // The cases below replace u instead of adding to it, and the later ones win: items and status
  // bonuses do not speed up a slide or a wall kick.
  double h = u;
  if (e.slideTimer > 0) {
    h = e.jump == 1 ? 2.25 : 2.0;
    if (IsPlayerSlot(slot) && e.spExhausted > 0) h *= 0.75;
  }
  if (e.wallKickLock > 0 || e.wallKickTimer > 0) h = 2.5;
  if (e.typeCode == 1 && In(e.atkF, 401, 500)) h = 2.25;
  double w = 0.875 * h;
  if (IsEntityUnderwater(slot, 0)) w *= 0.5;
  if (slot == HEROINE_SLOT && e.air <= 1 && IsHeld(slot, ACTION_HAMMER) && e.atkF <= 0 && e.slideTimer <= 0) {
    w *= 4.0 / 11;
    if ((IsHeld(slot, ACTION_LEFT) || IsHeld(slot, ACTION_RIGHT)) && e.aFrame > 15) {
      std::int32_t& counter = saveRecord.achievementCounters[5];
      CountFeat(counter, counter >= 210, 73);
    }
  }
  return w / motionDivisor;
}

// Moves a coordinate back inside a bound one pixel at a time.
void PushAbove(double& v, double low) {
  // Whole-pixel steps keep the fraction: 10.5 against a bound of 57.6 moves by 48 to 58.5, up to a
  // pixel inside.
  if (v < low) v += std::ceil(low - v);
}
void PushBelow(double& v, double high) {
  if (v > high) v -= std::ceil(v - high);
}

void FlyInShootingStage(int slot, EntityRecord& e, double D) {
  double f = 6.5 * D;
  if (IsHeld(slot, ACTION_JUMP) || IsHeld(slot, ACTION_HAMMER)) f *= 0.33;
  if (IsHeld(slot, ACTION_LEFT)) e.x -= f;
  if (IsHeld(slot, ACTION_RIGHT)) e.x += f;
  if (IsHeld(slot, ACTION_UP)) e.y -= f;
  if (IsHeld(slot, ACTION_DOWN)) e.y += f;
  // Screen position is world position plus camera, so subtracting camX turns the 57.6 pixel screen
  // margin into a world bound.
  PushAbove(e.x, 57.6 - camX);
  PushAbove(e.y, 57.6 - camY);
  PushBelow(e.x, 1280 - camX - 57.6);
  PushBelow(e.y, 720 - camY - 57.6);
}

void Walk(int slot, EntityRecord& e, double D, double ramp) {
  // pushY steers without a key: negative walks her left, positive right. pushX bars one side:
  // positive shuts off right, negative left.
  if ((e.pushY < 0 || IsHeld(slot, ACTION_LEFT)) && e.pushX >= 0) {
    if (e.facing == 1) {
      // A turn restarts the ramp, so the next step has D at 0. It also moves wallKickState off 99,
      // which ends the automatic kick in KickOffWall.
      e.accs = 0;
      e.wallKickState += 1;
    }
    e.xSpeed -= D;
    e.facing = 0;
    e.accs += ramp;
  } else if ((e.pushY > 0 || IsHeld(slot, ACTION_RIGHT)) && e.pushX <= 0) {
    if (e.facing == 0) {
      e.accs = 0;
      e.wallKickState += 1;
    }
    e.xSpeed += D;
    e.facing = 1;
    e.accs += ramp;
  } else {
    e.accs = 0;
  }
}

void PlainShot(int slot, EntityRecord& e) {
  if (e.shotReload != 0 || e.shotAmmo <= 0 || !(e.shoot == 0 || In(e.shoot, 1, 31))) return;
  if (!TakePress(slot, ACTION_SHOOT)) return;
  e.shoot = 28;
  e.shotAmmo -= 100;
}

void JumpOutOfSlide(int slot, EntityRecord& e) {
  const double top = e.y - 1.5 * e.bodyTop;
  // The slide counts as one, so a single solid point above her is enough to keep a sliding heroine
  // down.
  int n = (SolidAt(slot, e.x, top) ? 1 : 0) + (SolidAt(slot, e.x - 32, top) ? 1 : 0) +
          (SolidAt(slot, e.x + 32, top) ? 1 : 0) + (e.slideTimer != 0 ? 1 : 0);
  if (n > 1 || IsHeld(slot, ACTION_DOWN)) return;
  if (e.slideTimer > 0 && ItemOwned(2) && e.jump == 1 && e.ySpeed > 0 && TakePress(slot, ACTION_JUMP)) {
    SetVelocityY(slot, -16);
    e.air = 2;
    e.jump = 2;
    e.wallKickLock = 16;
  }
  if (e.land <= 0 && e.slideTimer > 0 && e.jump == 0 && TakePress(slot, ACTION_JUMP)) {
    SetVelocityY(slot, -16.75);
    e.air = 2;
    e.jump = 1;
    // While this lock is positive, WalkAmount uses 2.5, which carries the slide's speed into the
    // jump.
    e.wallKickLock = 40;
    if (ItemOwned(10)) e.ySpeed -= 2.2;
  }
}

// A kick off the wall on side `side` (-1 the wall on her left, +1 on her right).
void KickOffWall(int slot, EntityRecord& e, int side, int k, double g) {
  const double probeX = side < 0 ? e.x - 1.5 * e.bodyLeft : e.x + 1.5 * e.bodyRight;
  if (!SolidAt(slot, probeX, e.y)) return;
  // After a dive has filled wallKickTimer, a wall kick at state 99 needs no button. The kick moves
  // the state to 100, so it does not repeat itself.
  const bool autoKick = e.wallKickTimer > 0 && e.wallKickState == 99;
  const bool kick = IsPressed(slot, ACTION_JUMP) && e.jump >= 1 && IsHeld(slot, side < 0 ? ACTION_RIGHT : ACTION_LEFT);
  if (!kick && !autoKick) return;
  CountWallKickFeats(slot);
  e.wallKickState = e.wallKickState < 99 ? 99 : 100;
  e.air = 2;
  SetVelocityY(slot, -14.15);
  e.xSpeed = -side * 4.5 * g;
  // For a wall on her left with g at 0.8, xSpeed is 3.6, pushX -20 and pushY 17: Walk then takes
  // its right branch, away from the wall, without a key.
  e.pushX = TruncToInt(side * 25 * g);
  e.pushY = -side * 17;
  // This counts the kicks up to the 12 at which WallKicks ends them. With k at 2 they run 11, 12,
  // which is two kicks; with k at 3 they run 10, 11, 12, which is three.
  e.jump = e.jump < 10 ? 13 - k : e.jump + 1;
  ClearPress(slot, ACTION_JUMP);
}

void WallKicks(int slot, EntityRecord& e) {
  const int level = saveRecord.items[31];
  const int k = level > 1 ? 3 : 2;
  const double g = level >= 3 ? 1.0 : 0.8;
  if (e.jump >= 99 || !(level > 0 || (e.wallKickTimer > 0 && e.wallKickState == 99))) return;
  KickOffWall(slot, e, -1, k, g);
  KickOffWall(slot, e, +1, k, g);
  if (e.jump >= 12 && e.jump < 99) {
    e.jump = 99;
    e.ySpeed -= 1;
  }
}

void DiveOrJump(int slot, EntityRecord& e) {
  // The test for ySpeed below 25 keeps a dive already at full speed from being started again.
  if (saveRecord.chapter >= 3 && IsHeld(slot, ACTION_DOWN) && e.air >= 2 && e.ySpeed < 25 &&
      e.wallKickState <= 99 && TakePress(slot, ACTION_JUMP)) {
    e.ySpeed = 25;
    e.wallKickTimer += 10;
    std::int32_t& counter = saveRecord.achievementCounters[3];
    CountFeat(counter, counter >= 5, 71);
    // Walk reads this sign as a direction, so the dive drifts the way she faces.
    e.pushY = e.facing == 1 ? 10 : -10;
    return;
  }
  if (IsHeld(slot, ACTION_DOWN) || !IsPressed(slot, ACTION_JUMP)) return;
  if (e.land <= 0 && e.jump == 0) {
    SetVelocityY(slot, -16.75);
    e.air = 2;
    e.jump = 1;
    ClearPress(slot, ACTION_JUMP);
    if (ItemOwned(10)) e.ySpeed -= 2.2;
    PlayJumpSound(slot);
  } else if (ItemOwned(2) && e.jump == 1 && e.ySpeed > 0) {
    SetVelocityY(slot, -15);
    e.air = 2;
    e.jump = 2;
    ClearPress(slot, ACTION_JUMP);
    PlayJumpSound(slot);
  }
}

}  // namespace

bool OpenWarpMenu() {
  // The result is the frozen state, so true means that the menu was not opened.
  const bool frozen = IsWorldFrozen();
  if (!frozen) {
    warpMenuOpen = 1;
    warpMenuTimer = 60;
    // The DOWN that opened the screen is still held: however long it stays
    // down, it must not also move the cursor off her point.
    warpMenuOpeningPress = 1;
    inputCooldown = std::max(inputCooldown, 8);
  }
  return frozen;
}

void UpdatePlayerControl(int slot) {
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || ControlIsShut(slot)) return;
  EntityRecord& e = *entity;

  interactPromptAlpha -= 45;
  if (e.air <= 1 && eventId <= 0 && e.teleportTimer <= 0) Talk(slot, e);
  interactPromptAlpha = std::min(interactPromptAlpha, 255);
  UsePassages(slot, e);
  if (interactPromptAlpha < 1) {
    interactPromptAlpha = 0;
    talkPromptMode = 0;
  }
  BoostOrCast(slot, e);
  OpenMagicMenus(slot, e);
  Charge(slot, e);
  // Everything above still runs during an event, which lets Charge drop a held shot; from here on
  // an event needs autoTalkMode 2 or more.
  if ((eventId > 0 && autoTalkMode <= 1) || e.teleportTimer > 0 || e.staggerTimer > 0) return;
  OpenPause(slot);

  const double w = WalkAmount(slot, e);
  const double ramp = HasStatusEffect(slot, 9) ? 0.0075 : 1.0;
  if (e.accs > 1) e.accs = 1;
  if (stgTime > 0) e.accs = 1;
  // Taken before Walk raises accs, so a start from rest moves from the second step on. Under
  // status 9 the ramp of 0.0075 needs 134 steps to reach 1.
  const double D = e.accs * w;
  if (stgTime > 0) FlyInShootingStage(slot, e, D);
  if (CanEntityAct(slot)) Walk(slot, e, D, ramp);
  PlainShot(slot, e);
  JumpOutOfSlide(slot, e);
  if (stgTime <= 0) UpdateSpecialMoves(slot);
  if (e.slideTimer == 0) {
    if (stgTime <= 0) UpdateCombos(slot);
    // atkF is tested after UpdateCombos so that an attack begun there rules out a wall kick or
    // jump in the same step.
    if (e.atkF == 0 && stgTime <= 0) {
      WallKicks(slot, e);
      DiveOrJump(slot, e);
    }
    if (In(e.atkF, 1004, 1099) && GetBadgeState(18) >= 2 && IsPressed(slot, ACTION_DOWN)) e.atkF = 0;
  }

  bool anyHeld = false;
  for (int action = 0; action <= 17; ++action) anyHeld = anyHeld || IsHeld(slot, action);
  e.idleFrames = anyHeld ? 0 : e.idleFrames + 1;
  if (HasStatusEffect(slot, 7)) e.sp -= 100;
  if (HasStatusEffect(slot, 8)) e.mp = std::max(0.0, e.mp - 50);
}
