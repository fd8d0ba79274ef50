// Boss introductions staged with full-screen effects: an event picture over
// the black veil, white flashes that change the look of the room (the
// foreground gone, ambient overlay 6), and the red alarm light (328 is the
// alarm without a fight).
//
// The flash scenes keep being drawn during a cutscene skip: they set
// eventDrawDuringSkip on their first steps and leave it set.
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "events/timeline_words.h"
#include "events/timelines.h"
#include "resources/graphic_slots.h"
#include "world/world.h"

namespace {


// The first steps of a flash scene: drawn during a skip, the music fading.
void OpenFlashScene(int t) {
  if (In(t, 0, 10)) eventDrawDuringSkip = 1;
  if (At(t, 2)) MusicFade();
}

// The white flash that leaves the room changed: the looping sounds stop,
// every slot from 4 is cleared and the foreground tile plane vanishes.
void FlashAwayForeground() {
  whiteF = 255;
  StopSoundEffect(81);
  StopSoundEffect(104);
  DismissEnemies(4);
  foregroundHidden = 1;
  foregroundAlpha = 0;
}

// An actor arrives at the heroine's x less dx (not mirrored), screen row 528,
// as a variant; the slot, or below 0 when none was free.
int ArriveFromLeft(int type, double dx, int variant) {
  const int slot = Spawn(type, Heroine().x - dx, ScreenRow(528));
  if (EntityRecord* e = IfPlaced(slot)) e->id = variant;
  return slot;
}

// The scene's own camera: the heroine's x less 25600 / n, truncated.
void AimEventCamera(int n) { eventCameraX = TruncToInt(Heroine().x - 25600.0 / n); }

// The alarm's pulses: on at 25, 55, 85 and 115 (with the siren at 25 and
// 85), off at 40, 70, 100 and 130.
void AlarmPulses(int t) {
  if (At(t, 25) || At(t, 55) || At(t, 85) || At(t, 115)) AlarmPulse(true);
  if (At(t, 25) || At(t, 85)) PlaySoundEffect(105, 1.0);
  if (At(t, 40) || At(t, 70) || At(t, 100) || At(t, 130)) AlarmPulse(false);
}

}  // namespace

// The picture rises under the veil, the flash takes it and the foreground,
// 1037 comes from the left and beams away as 1035 arrives for the fight.
void PictureAndFlashBefore1035(int t) {
  const int s1037 = FindPartner(1037);
  OpenFlashScene(t);
  if (At(t, 2)) LoadEventCg(5);
  if (At(t, 5)) DismissEnemies(2);
  if (In(t, 0, 120)) Walk(HEROINE_SLOT, 0.62);
  if (At(t, 105)) bgCaptureRequest = 2;
  if (t > 170) {
    BlackUp(7);
    if (bfade > 254) {
      eventCgShown = 1;
      eventCgAlpha = 255;
    }
  }
  // With the rise above, the veil clears by 7 a step while the picture stays.
  if (t > 270) BlackDown(14);
  if (At(t, 380)) StartChat(16100);
  if (At(t, 413)) {
    FlashAwayForeground();
    eventCgShown = 0;
    eventCgAlpha = 0;
    ambientOverlay = 6;
  }
  if (t > 449) WhiteDown(15);
  if (At(t, 600)) {
    EmoteCompanion(0, -90);
    FaceLeft(HEROINE_SLOT);
    eventTime += 50;
  }
  if (At(t, 660)) StartChat(16101);
  if (At(t, 700)) ArriveFromLeft(1037, 1024, 1);
  if (At(t, 701)) {
    if (EntityRecord* e = EntityPtr(s1037)) {
      e->atkF = 101;
      e->aFrame = 100;
    }
  }
  if (At(t, 721)) AimEventCamera(53);
  if (At(t, 800)) Emote(4, s1037);
  if (At(t, 900)) StartChat(16102);
  if (At(t, 920)) {
    // Beside 1037; when it is gone, where it would have stood.
    const double x = s1037 >= 0 ? EntityView(s1037).x : Heroine().x - 1024;
    if (EntityRecord* e = EntityPtr(Spawn(1035, x + 90.24, Heroine().y))) {
      e->facing = 1;
      e->teleportTimer = 164;
      e->id = 1;
    }
  }
  if (At(t, 1000)) {
    BossHandOff(96, true);
    eventCameraX = 0;
    if (EntityRecord* e = EntityPtr(s1037)) {
      e->time = 0;
      e->active = 0;
      e->teleportTimer = 1;
    }
  }
}

// 1037 again, as the boss: a long stretch jumped over after the first words,
// the flash, and it arrives from the left.
void FlashBefore1037(int t) {
  OpenFlashScene(t);
  if (At(t, 5)) DismissEnemies(2);
  if (At(t, 115)) {
    StartChat(33333);
    eventTime += 1060;
  }
  if (At(t, 1200)) whiteF = 255;
  if (At(t, 1201) || At(t, 1207) || At(t, 1218)) DismissEnemies(4);
  if (At(t, 1203)) FlashAwayForeground();
  if (At(t, 1205)) bgCaptureRequest = 2;
  if (At(t, 1207)) ambientOverlay = 6;
  if (t >= 1218) WhiteDown(15);
  if (At(t, 1250)) {
    FaceLeft(HEROINE_SLOT);
    Emote(1, HEROINE_SLOT);
  }
  if (At(t, 1270)) {
    FaceLeft(HEROINE_SLOT);
    eventTime += 94;
  }
  if (At(t, 1370)) {
    ArriveFromLeft(1037, 768, 2);
    AimEventCamera(53);
  }
  if (At(t, 1565)) StartChat(33334);
  if (At(t, 1625)) {
    BossHandOff(96, true);
    eventCameraX = 0;
  }
}

// A flash of its own, then 1035 arrives from the left; its help card opens
// once the event has ended.
void FlashBefore1035(int t) {
  OpenFlashScene(t);
  if (At(t, 70)) bgCaptureRequest = 1;
  if (At(t, 120)) {
    whiteF = 255;
    PlaySoundEffect(204, 1.55);
  }
  if (t >= 120) {
    WhiteDown(15);
    ambientOverlay = 6;
  }
  if (At(t, 180)) {
    Emote(5, HEROINE_SLOT);
    EmoteCompanion(5, -90);
  }
  if (At(t, 240)) StartChat(42000);
  if (At(t, 300)) {
    Emote(1, HEROINE_SLOT);
    EmoteCompanion(1, -90);
    FaceLeft(HEROINE_SLOT);
  }
  if (At(t, 340)) {
    ArriveFromLeft(1035, 832, 0);
    AimEventCamera(59);
  }
  if (At(t, 445)) {
    BossHandOff(96, true);
    eventCameraX = 0;
    OpenHelpPopup(4);
  }
}

// The alarm, no fight: she turns about under the red light; it ends with
// the light off.
void AlarmWithoutFight(int t) {
  if (t < 40) Walk(HEROINE_SLOT, 0.65);
  AlarmPulses(t);
  if (At(t, 85)) {
    noContactDamage = 1;
    Emote(0, HEROINE_SLOT);
    EmoteCompanion(0, -70);
  }
  if (At(t, 85) || At(t, 115) || At(t, 145)) Turn(HEROINE_SLOT);
  if (At(t, 210)) StartChat(30002);
  if (At(t, 230)) EndEvent();
}

// 1133 under the alarm: the red pulses turn to a flickering cyan light,
// which stays set into the fight.
void Boss1133UnderAlarm(int t) {
  const int boss = FindActivePartnerVariant(1133, 1);
  if (At(t, 1)) DismissEnemies(1);
  if (t < 16) DismissEnemies(2);
  if (At(t, 2)) {
    if (EntityRecord* e = IfPlaced(Spawn(1133, InFrontOfHeroine(1280), ScreenRow(384)))) {
      e->scriptedDefeat = 1;
      e->boss = 1;
      e->id = 1;
      e->active = 1;
      e->facing = 1 - Heroine().facing;
    }
    MusicFade();
  }
  if (t < 75) Walk(HEROINE_SLOT, 0.925);
  AlarmPulses(t);
  if (At(t, 175)) AimTint(hueTint, 0, 255, 255, 255 * 100 / 159, 3, 35);
  if (t > 200) hueTint.alpha = RandomInt(112, 160);
  if (At(t, 210)) {
    Emote(5, HEROINE_SLOT);
    EmoteCompanion(5, -70);
  }
  if (In(t, 286, 335)) Walk(boss, 1.0);
  if (At(t, 440)) {
    DismissEnemies(2);
    if (EntityRecord* e = EntityPtr(boss)) {
      e->atkF = 201;
      e->aFrame = 0;
    }
    BossHandOff(97, true);
  }
}
