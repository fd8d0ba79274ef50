// Sound effects: every effect of the game plays through PlaySoundFinal from
// the 238 sound slots.
#pragma once

constexpr int SOUND_SLOTS = 238;
// Kit play modes as the game passes them.
constexpr int PLAY_MODE_ONCE = 1;
constexpr int PLAY_MODE_LOOP = 3;

// Frames during which an id is not played again (4 after a play).
extern int soundCooldowns[SOUND_SLOTS];

// Plays sound id with the pitch factor frequencyScale (0 or less keeps the
// handle's frequency), playMode 1 once or 3 looped, panned and faded by the
// owner entity's place on screen (-1 for none).
void PlaySoundFinal(int id, double frequencyScale, int playMode, int owner);
void PlaySoundEffect(int id, double frequencyScale);
void PlaySoundEffectLooped(int id, double frequencyScale);
// Plays only when the entity is on screen, panned by its place.
void PlaySoundAtEntity(int entity, int id, double frequencyScale);
void StopSoundEffect(int id);
// Stops every slot except exceptId (-1 stops all).
void StopAllSoundEffects(int exceptId);
// The frequency of slot id, clamped to 1000..100000 Hz.
void SetSoundFrequency(int hz, int id);
// The "SOUND VOL" option as a factor.
double GetSoundVolumeScale();
// The jump sound of the entity's type (none for other types).
void PlayJumpSound(int entity);
// The game-speed rule of the pitch: 10 % higher per extra sub-step, 10 %
// lower per slow-motion step (each step truncated).
int ApplyGameSpeedToFrequency(int f);
// The jump sound id of an entity type, or -1; the heroine's depends on
// whether this is a second jump.
int GetJumpSoundId(int typeCode, bool secondJump);
