// The longer boss epilogues: scenes with partners, pictures, fades and
// saves. Each rule reads T afresh (a rule may move the count), in the order
// the scene runs them within a frame. A partner is looked up again every
// frame: the scene keeps no state of its own.
#include <cstdint>
#include <cstdlib>

#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/timeline.h"
#include "effects/effects.h"
#include "entities/boss_defeat_sequence.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

EntityRecord& Heroine() { return entityTable[HEROINE_SLOT]; }

// Every entity of a type in the spawn slots, lowest first.
template <typename Visit>
void ForEachOfType(int type, Visit&& visit) {
  for (int s = FIRST_SPAWN_SLOT; s <= LAST_SPAWN_SLOT; ++s) {
    if (entityTable[s].typeCode == type) visit(s, entityTable[s]);
  }
}

// A partner brought into the scene: out of the fight, awake, facing as asked.
void JoinScene(int spawned, int facing) {
  if (EntityRecord* partner = EntityPtr(spawned)) {
    partner->boss = 0;
    partner->active = 1;
    partner->facing = facing;
  }
}

// The scene goes on from the auto save: the game is saved with the
// companion and the money given here, the world reset and the save read
// again at the fifth frame of play (the auto save flag carries the reload
// over the reset). When the save cannot be written, the scene goes on from
// memory instead, so nothing given here is lost: only the boss leaves, as
// the reset would have taken it.
void SaveAndContinueFromAutoSave(int slot) {
  const std::uint8_t autoSaveBefore = autoSave;
  autoSave = 1;
  saveRecord.items[8] = 1;
  saveRecord.en = 2500;
  if (WriteSaveSlot(saveSlot) != 0) {
    loadSaveOnStart = 1;
    bgmLocked = 1;
    ResetWorld(0);
    bgmLocked = 0;
  } else {
    autoSave = autoSaveBefore;
    EntityRecord& boss = entityTable[slot];
    boss.typeCode = boss.hp = boss.active = boss.deathCounter = 0;
  }
  bfade = 255;
  eventId = 127;
}

// The black fade of the scene deepens by step; true once it has passed
// full black (it is then held at 255).
bool FadeToBlack(int step) {
  bfade += step;
  if (bfade <= 255) return false;
  bfade = 255;
  return true;
}

}  // namespace

void RunEpilogue1014(int slot) {
  EntityRecord& boss = entityTable[slot];
  const auto T = [slot] { return DefeatTime(slot); };
  if (At(T(), 140)) {
    Chat(70);
    LoadEventCg(2);
  }
  if (T() < 140) {
    const std::int64_t gap = std::llabs(static_cast<std::int64_t>(TruncToInt(Heroine().x)) - TruncToInt(boss.x));
    if (gap > 106.24) HeroineWalks(0.8);
  }
  if (T() > 160 && T() < 1000) MoveDefeatCount(slot, 1110);
  // The raw value: it leaves 0..255 here, and the fade's drawing clamps it.
  if (T() > 1400) bfade += 15;
  if (T() > 1469) bfade -= 20;
  if (At(T(), 1430)) Chat(71);
  if (At(T(), 1442)) {
    eventCgShown = 1;
    eventCgFadeSpeed = 55;
    eventCgAlpha = 0;
  }
  if (At(T(), 1470)) {
    fadeOn = 0;
    fadeSpeed = 3;
  }
  if (At(T(), 1700)) Chat(72);
  if (At(T(), 1730)) {
    fadeOn = 1;
    fadeSpeed = 25;
  }
  if (At(T(), 1760)) {
    bfade = 0;
    eventCgShown = 0;
    eventCgFadeSpeed = 93;
  }
  if (T() >= 1760) FadeIn(8, 255);
  if (At(T(), 1860)) SaveAndContinueFromAutoSave(slot);
}

void RunEpilogue1016(int slot) {
  EntityRecord& boss = entityTable[slot];
  EntityRecord& heroine = Heroine();
  const auto T = [slot] { return DefeatTime(slot); };
  if (At(T(), 2)) {
    LoadEventCg(3);
    Chat(1300);
  }
  if (T() > 60 && T() <= 150 && FadeToBlack(13)) {
    eventCgShown = 1;
    eventCgAlpha = 255;
  }
  if (At(T(), 200)) {
    heroine.x = 576 - camX;
    boss.x = heroine.x + 192;
    boss.facing = FACING_LEFT;
    heroine.facing = FACING_RIGHT;
    ForEachOfType(1046, [&](int, EntityRecord& ally) {
      ally.facing = FACING_RIGHT;
      if (ally.id == 1) {
        ally.x = heroine.x - 21.12;
        ally.y = heroine.y - 80;
      } else {
        ally.y = heroine.y - 25.6;
        ally.x = heroine.x + 70.4;
      }
      ally.auxLevel() = 0;
      ally.layer = 0;
      SetEventFlag(367);
    });
  }
  if (T() > 210 && T() <= 300) FadeOut(13);
  if (At(T(), 400)) Chat(1301);
  if (T() > 420 && T() <= 450 && FadeToBlack(13)) {
    eventCgShown = 0;
    eventCgAlpha = 0;
  }
  if (T() > 510 && T() <= 600) FadeOut(13);
  if (At(T(), 660)) {
    ForEachOfType(1046, [](int s, EntityRecord& ally) {
      if (ally.id != 0) return;
      Emote(1, s);
      FacePlayer(s);
    });
  }
  if (At(T(), 640)) Chat(1302);
  if (At(T(), 720)) Chat(1303);
  if (T() > 770) {
    ForEachOfType(1046, [](int s, EntityRecord& ally) {
      ally.facing = FACING_LEFT;
      AddForwardVelocity(s, 0.9);
    });
  }
  if (At(T(), 950)) Emote(1, slot);
  if (T() >= 783 && T() <= 1030) heroine.facing = FACING_LEFT;
  if (At(T(), 1030)) {
    Emote(5, HEROINE_SLOT);
    heroine.facing = FACING_RIGHT;
  }
  if (At(T(), 1140)) Chat(1304);
  if (At(T(), 1145)) ForEachOfType(1046, [](int, EntityRecord& ally) { ally.typeCode = 0; });
  // The event of the next scene takes over from the black: no music change
  // and no end of the battle's event.
  if (T() > 1180 && T() <= 9999 && FadeToBlack(13)) {
    eventTime = 0;
    eventId = 130;
    boss.typeCode = 0;
  }
}

void RunEpilogue1024(int slot) {
  EntityRecord& boss = entityTable[slot];
  const auto T = [slot] { return DefeatTime(slot); };
  RequestZoomCap(roomTime, 1.0, 90);
  if (At(T(), 2)) Chat(400);
  const int c = FindPartner(1023);
  if (At(T(), 22)) {
    JoinScene(SpawnEntity(1023, -camX - 64, TruncToInt(Heroine().y), FIRST_SPAWN_SLOT), FACING_RIGHT);
  }
  if (T() > 82 && T() < 150) AddForwardVelocity(c, 0.65);
  if (At(T(), 230)) Chat(401);
  if (At(T(), 262)) Chat(402);
  if (At(T(), 522)) Chat(403);
  if (T() > 282) {
    RemoveTodo(18);
    boss.facing = FACING_LEFT;
    if (EntityRecord* partner = EntityPtr(c)) partner->facing = FACING_LEFT;
    FaceEntity(HEROINE_SLOT, slot);
    AddForwardVelocity(c, 0.8);
    AddForwardVelocity(slot, 1.0);
  }
  if (T() > 532) {
    bossBattle = 0;
    if (EntityRecord* partner = EntityPtr(c)) partner->typeCode = 0;
    FinishDefeat(slot);
  }
}

void RunEpilogue1030Partners(int slot) {
  EntityRecord& boss = entityTable[slot];
  EntityRecord& heroine = Heroine();
  const auto T = [slot] { return DefeatTime(slot); };
  lightStreakLevel -= 0.05;
  if (lightStreakLevel < 0) lightStreakLevel = 0;
  if (At(T(), 2)) Chat(1375);
  const int f = FindPartner(1021);
  const int g = FindPartner(1018);
  if (heroine.x > 1088 - camX) {
    heroine.facing = FACING_RIGHT;
    HeroineWalks(0.75);
  }
  if (At(T(), 70)) {
    JoinScene(SpawnEntity(1018, 1664 - camX, TruncToInt(heroine.y - 5), FIRST_SPAWN_SLOT), FACING_LEFT);
    JoinScene(SpawnEntity(1021, 1600 - camX, TruncToInt(heroine.y - 5), FIRST_SPAWN_SLOT), FACING_LEFT);
  }
  if (T() > 86 && T() < 145) {
    cameraLockX = -1;
    camX -= 3;
    AddForwardVelocity(f, 0.85);
    AddForwardVelocity(g, 0.85);
  }
  if (At(T(), 160)) boss.facing = FACING_RIGHT;
  if (At(T(), 220)) Chat(1376);
  if (At(T(), 260)) {
    BeamOut(f, 101);
    BeamOut(g, 801);
  }
  if (At(T(), 420)) {
    Emote(1, slot, -90, 55);
    boss.facing = FACING_LEFT;
  }
  if (At(T(), 480)) Chat(1377);
  if (T() > 510) {
    FaceEntity(HEROINE_SLOT, slot);
    boss.facing = FACING_LEFT;
    AddForwardVelocity(slot, 1.0);
  }
  if (At(T(), 720)) Chat(1378);
  if (T() > 740 && T() < 1740) FadeIn(4, 255);
  if (At(T(), 850)) {
    roomChangeEnabled = 0;
    camY -= 100;
  }
  if (At(T(), 855)) {
    MovePlayerToSavePointLeft();
    battleEventId = -1;
    FinishDefeat(slot);
    eventId = 132;
    eventTime = 0;
    roomChangeEnabled = 1;
  }
}

void RunEpilogue1033Town(int slot) {
  EntityRecord& boss = entityTable[slot];
  const auto T = [slot] { return DefeatTime(slot); };
  // Every other entity that is not already friendly calms down at once.
  for (int s = FIRST_SPAWN_SLOT; s < ENTITY_SLOTS; ++s) {
    EntityRecord& other = entityTable[s];
    if (s == slot || other.typeCode <= 0 || other.friendly != 0) continue;
    other.atkF = 0;
    other.friendly = 1;
    other.deathCounter = 0;
    other.solid = 1;
    other.time = 0;
    other.active = 0;
    other.mode = -1;
  }
  const bool inTown = saveRecord.town != 0;
  if (At(T(), 40) && !inTown) BeamOut(slot, 101);
  if (At(T(), 139)) {
    if (inTown) {
      boss.friendly = 1;
    } else {
      boss.typeCode = boss.hp = boss.active = 0;
    }
    boss.deathCounter = 0;
    boss.solid = 1;
    boss.time = 0;
    PlayMusic(GetRoomMusicTrack());
    EndEvent();
  }
}

void RunEpilogue1033(int slot) {
  EntityRecord& boss = entityTable[slot];
  const auto T = [slot] { return DefeatTime(slot); };
  if (At(T(), 50)) ChatByEventFlag(29005, 29006, 290);
  if (T() > 70) {
    boss.facing = FACING_LEFT;
    AddForwardVelocity(slot, 1 - 0.175 * boss.jump);
    bossBattle = 0;
    if (boss.x < 352 - camX && boss.jump == 0) {
      boss.jump = 2;
      StartJump(slot, 11.0);
    }
  } else {
    bossBattle = 1;
  }
  if (At(T(), 255)) Chat(29007);
  if (At(T(), 275)) {
    // The prop left behind: kind 12, dropped from above the view.
    if (EntityRecord* prop = EntityPtr(SpawnEntity(PROP_TYPE, TruncToInt(1120.0 - camX), TruncToInt(-camY - 32.0),
                                                   FIRST_SPAWN_SLOT))) {
      prop->active = 1;
      prop->air = 2;
      prop->jump = 2;
      prop->aiValues[0] = 12;
    }
    FinishDefeat(slot);
  }
}

void RunEpilogue1036Talk(int slot) {
  EntityRecord& boss = entityTable[slot];
  const auto T = [slot] { return DefeatTime(slot); };
  if (At(T(), 2)) Chat(27002);
  if (At(T(), 200)) Chat(57002);
  if (T() > 350) upperGradientAlpha += 2;
  if (At(T(), 300)) eventTime += 45;
  if (At(T(), 474)) {
    FaceScreenCentre(HEROINE_SLOT);
    Emote(5, HEROINE_SLOT);
    SpawnEmoteIcon(0, 0, 1, EFFECT_COMPANION, 0, -90, 5, 0);  // over the companion
  }
  // A talk that lets the world run holds the scene where it is. The moment
  // it holds has had its turn: its talk is not opened again while it holds,
  // or it would start afresh every frame and never be read to its end.
  const bool held = conversationId > 0 && talkWithoutFreeze != 0;
  if (held) MoveDefeatCount(slot, -1);
  if (!held && At(T(), 664)) {
    Chat(27003);
    talkWithoutFreeze = 1;
  }
  if (T() > 680) upperGradientAlpha -= 6;
  if (!held && At(T(), 882)) {
    talkWithoutFreeze = 0;
    Chat(27004);
  }
  if (T() > 44) {
    boss.facing = FACING_LEFT;
    AddForwardVelocity(slot, 1.2221);
    FaceEntity(HEROINE_SLOT, slot);
  }
  if (T() > 904) {
    bossBattle = 0;
    FinishDefeat(slot);
  }
}

void RunEpilogue1037(int slot) {
  EntityRecord& boss = entityTable[slot];
  EntityRecord& heroine = Heroine();
  const auto T = [slot] { return DefeatTime(slot); };
  if (At(T(), 2)) {
    // Its movement target: the screen point (640, 256).
    boss.aiValues[3] = 640 - camX;
    boss.aiValues[4] = 256 - camY;
    bgmFadeOut = 1;
    bgmFadeSpeed = 2;
  }
  if (At(T(), 180)) {
    heroine.boostGauge = 10800;
    heroine.hp = WrapAdd(heroine.hp, heroine.maxHp / 2);
    Chat(45500);
  }
  if (T() >= 190) FadeIn(15, 200);
  if (At(T(), 270)) {
    SpawnEffect(1.0, 0, 0, boss.x, boss.y, 11.5, 0, 0, 255, 105, 199, 13, 0, 0, 0, 0, 0);
    StopMusic();
    PlaySoundEffect(204, 0.676);
  }
  if (T() >= 280) heroine.facing = FACING_RIGHT;
  if (At(T(), 500)) {
    whiteF = 255;
    bfade = 0;
    autoTalkMode = 0;
    autoSave = 0;
    boss.typeCode = 0;
    bossBattle = 0;
    talkWithoutFreeze = 0;
    talkAutoAdvance = 0;
    Chat(90100);
    EndEvent();
    bossBattle = 0;
    PlacePlayerOnLastEventCode(232);
    heroine.facing = FACING_RIGHT;
    boss.active = boss.deathCounter = 0;
  }
}

void RunEpilogue1043(int slot) {
  EntityRecord& boss = entityTable[slot];
  EntityRecord& heroine = Heroine();
  const auto T = [slot] { return DefeatTime(slot); };
  boss.gravity = 0.75;
  if (At(T(), 12)) PlaySoundEffect(235, 2.0);
  if (T() >= 10 && T() < 100) {
    whiteF += 24;
    if (whiteF >= 255) {
      whiteF = 255;
      boss.time = 104;
    }
  }
  if (At(T(), 105)) {
    boss.x = 320 - camX;
    heroine.x = 768 - camX;
    heroine.facing = FACING_LEFT;
    boss.facing = FACING_RIGHT;
    SetEventFlag(404);
    const int spawned = SpawnEntity(1037, TruncToInt(boss.x + 48), TruncToInt(boss.y - 160), FIRST_SPAWN_SLOT);
    if (spawned >= FIRST_SPAWN_SLOT) {
      entityTable[spawned].gravity = 0;
      entityTable[spawned].id = 6;
    }
    bgmFadeOut = 1;
    bgmFadeSpeed = 2;
    boss.time = 250;
  }
  if (At(T(), 2)) Chat(110);
  if (T() >= 180) {
    upperGradientAlpha = 0;
    whiteF -= 14;
    if (whiteF <= 0) whiteF = 0;
  }
  if (At(T(), 285)) Emote(0, HEROINE_SLOT);
  if (At(T(), 409)) Chat(111);
  const int e = FindPartner(1037);
  if (At(T(), 479)) {
    if (EntityRecord* partner = EntityPtr(e)) partner->teleportTimer = 1;
    boss.teleportTimer = 1;
  }
  if (At(T(), 545)) Emote(0, HEROINE_SLOT);
  if (At(T(), 635)) Chat(112);
  if (T() > 665) FadeIn(4, 255);
  if (At(T(), 960)) {
    Chat(113);
    companionMode = 0;
    tileDarkness = 0;
    boss.x = heroine.x + 192;
    heroine.facing = FACING_RIGHT;
    companionSide = 1;
  }
  if (T() > 1025) {
    saveRecord.chapter = 1;
    FadeOut(6);
  }
  if (At(T(), 1130)) Chat(114);
  // Its beam never completes: it waits in the narrow column.
  if (boss.teleportTimer > 110) boss.teleportTimer = 110;
  if (At(T(), 1200)) {
    heroine.facing = FACING_LEFT;
    heroine.healPending = 999;
    companionSide = 0;
    boss.typeCode = boss.hp = boss.active = boss.deathCounter = 0;
    EndEvent();
    autoSave = 1;
    WriteSaveSlot(saveSlot);
  }
}
