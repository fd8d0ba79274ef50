// Sound effects: the one player of every effect, and its thin wrappers.
#include "core/sound_effects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/entities.h"
#include "events/events.h"
#include "kit/kit.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/sound_slots.h"
#include "world/world.h"

int soundCooldowns[SOUND_SLOTS] = {};

namespace {

constexpr int SOUND_MODE_STEREO = 0;
constexpr int UNSPREAD_SOUND = 138;        // the HP sound keeps its exact pitch
constexpr int LOW_PITCH_BACKGROUND = 110;  // the room style that plays everything lower
constexpr double FADE_DISTANCE = 2560.0;   // pixels beyond the view at which a sound is gone

int OptionValue(int index) { return GetOption(index / 10, index % 10); }

// The game-speed rule shared with the music: 10 % higher per extra sub-step,
// 10 % lower per slow-motion step.
int ApplyGameSpeed(int f) {
  if (gameSpeed > 1) return TruncToInt(f + (gameSpeed - 1) * 0.1 * f);
  if (gameSpeed < 0) return TruncToInt(f + gameSpeed * 0.1 * f);
  return f;
}

}  // namespace

int ApplyGameSpeedToFrequency(int f) { return ApplyGameSpeed(f); }

double GetSoundVolumeScale() { return OptionValue(OPTION_SOUND_VOLUME) * 0.01; }

void PlaySoundFinal(int id, double frequencyScale, int playMode, int owner) {
  // Range checks come before any table is indexed: an id out of range plays nothing.
  if (owner >= ENTITY_SLOTS || id < 0 || id >= SOUND_SLOTS || soundCooldowns[id] > 0) return;
  if (IsSkippingCutscene() || (autoTalkMode > 0 && saveRecord.chapter < 5)) return;
  soundCooldowns[id] = 4;
  int handle = soundHandles[id];
  const EntityRecord* source = EntityPtr(owner);

  int pan = 0;
  if (source && OptionValue(OPTION_SOUND_MODE) == SOUND_MODE_STEREO) {
    int d = TruncToInt((640 - camX) - source->x);  // left of the view's centre in world pixels
    // Widened first: an owner far off the view must not overflow the product.
    pan = static_cast<int>(std::clamp(-6 * static_cast<std::int64_t>(d), std::int64_t{-10000}, std::int64_t{10000}));
  }

  int f = 0;
  if (frequencyScale > 0) {
    ResetSoundHandleFrequency(handle);
    f = GetSoundHandleFrequency(handle);
  }

  double v = GetSoundVolumeScale() * 255;
  if (source) {
    int left = -camX;
    int right = 1280 - camX;
    int x = TruncToInt(source->x);
    if (x < left) v *= 1 - std::abs(static_cast<double>(left) - x) / FADE_DISTANCE;
    if (x > right) v *= 1 - std::abs(static_cast<double>(right) - x) / FADE_DISTANCE;
    v = std::clamp(v, 0.0, 255.0);
  }

  f = ApplyGameSpeed(f);
  f = TruncToInt(f * frequencyScale);
  if (gameMode == GAME_MODE_PLAY && eventId <= 0 && !IsWorldFrozen() && id != UNSPREAD_SOUND) {
    int spread = RandomInt(-200, 200);
    f = TruncToInt(f * (1 + spread * 0.0001));
  }
  if (saveRecord.backgroundId == LOW_PITCH_BACKGROUND && !IsWorldFrozen()) f = TruncToInt(f * 0.715);

  // A sound that comes out silent is not played; its cooldown stays set.
  if (v <= 0) return;
  SetSoundHandlePan(pan, handle);
  if (frequencyScale > 0) SetSoundFrequency(f, id);
  SetSoundHandleVolume(TruncToInt(v), handle);
  PlaySoundHandle(handle, playMode, 1);
}

void PlaySoundEffect(int id, double frequencyScale) { PlaySoundFinal(id, frequencyScale, PLAY_MODE_ONCE, -1); }

void PlaySoundEffectLooped(int id, double frequencyScale) {
  PlaySoundFinal(id, frequencyScale, PLAY_MODE_LOOP, -1);
}

void PlaySoundAtEntity(int entity, int id, double frequencyScale) {
  if (!EntityPtr(entity)) return;
  const EntityRecord& owner = EntityView(entity);
  if (IsOnScreen(1, 1, TruncToInt(owner.x + camX), TruncToInt(owner.y + camY))) {
    PlaySoundFinal(id, frequencyScale, PLAY_MODE_ONCE, entity);
  }
}

void StopSoundEffect(int id) {
  if (id >= 0 && id < SOUND_SLOTS) StopSoundHandle(soundHandles[id]);
}

void StopAllSoundEffects(int exceptId) {
  for (int id = 0; id < SOUND_SLOTS; ++id) {
    if (id != exceptId) StopSoundHandle(soundHandles[id]);
  }
}

void SetSoundFrequency(int hz, int id) {
  if (id >= 0 && id < SOUND_SLOTS) SetSoundHandleFrequency(std::clamp(hz, 1000, 100000), soundHandles[id]);
}

int GetJumpSoundId(int typeCode, bool secondJump) {
  struct JumpSound {
    int firstType;
    int lastType;
    int id;
  };
  static const JumpSound kJumpSounds[] = {
      {1053, 1053, 1},    {1012, 1012, 131},  {1038, 1038, 133},  {1009, 1009, 134},  {1015, 1015, 134},
      {1016, 1016, 135},  {1018, 1018, 135},  {1039, 1039, 165},  {1011, 1011, 166},  {1032, 1033, 167},
      {1145, 1145, 167},  {1023, 1023, 168},  {1030, 1030, 169},  {1031, 1031, 170},  {1025, 1025, 171},
      {1022, 1022, 172},  {1020, 1020, 173},  {1036, 1036, 174},  {1021, 1021, 220},  {1037, 1037, 221},
      {1117, 1121, 103},
  };
  if (typeCode == 1) return secondJump ? 161 : 1;
  for (const JumpSound& row : kJumpSounds) {
    if (typeCode >= row.firstType && typeCode <= row.lastType) return row.id;
  }
  return -1;
}

void PlayJumpSound(int entity) {
  if (!EntityPtr(entity)) return;
  const EntityRecord& jumper = EntityView(entity);
  int spread = RandomInt(-150, 250);
  float factor = static_cast<float>(1 + spread * 0.001);  // rounded through single precision
  int id = GetJumpSoundId(jumper.typeCode, jumper.jump > 0);
  if (id < 0) return;
  PlaySoundAtEntity(entity, id, factor);
}
