// Music: the streamed track, its start and its per-frame upkeep.
#include "core/music.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

int bgmHandle = -1;
int currentBgm = -1;
int lastBgm = -1;
int bgmLoopStarts[MUSIC_TRACKS] = {};
double bgmFadeIn = 1.0;
int bgmFadeOut = 0;
int bgmFadeSpeed = 1;
double bgmVolumeScale = 1.0;
double bgmPitchOffset = 0.0;
double bgmPitchScale = 1.0;
double bgmTempo = 1.0;
std::uint8_t bgmLocked = 0;
int bgmSwitchTimer = 0;
int queuedBgm = 0;
int noBgm = 0;
int jingleMuteTimer = 0;
int gotItemId = 0;

namespace {

constexpr int TOWN_AREA = 5;
constexpr int TEMPO_ZONE = 6;          // the music zone whose boss fights speed the track up
constexpr int QUIET_BACKGROUND = 60;   // rooms of this style play the music at 80 %
constexpr int STATUS_SLOWED = 16;
constexpr int STATUS_HASTED = 15;
constexpr int STATUS_FIRST = 0;        // status 0 lowers the music too
constexpr int HELD_PAUSE_PAGE = 6;     // the pause page that keeps the music at full volume

bool IsTrackInRange(int track) { return track >= 0 && track < MUSIC_TRACKS; }

// The item whose jingle just ended takes effect.
void ApplyPickedUpItem() {
  if (bossRushActive) whiteEndFade = 1;
  // Only the first entity of type 1039 is looked at; one in the heroine's
  // slots (below 4) stops the search.
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) {
    EntityRecord& entity = entityTable[slot];
    if (entity.typeCode != 1039) continue;
    if (slot >= 4 && entity.barReady && entity.boss == 2) entity.aiValues[6] = 1.0;
    break;
  }
  constexpr int ITEM_IDS = static_cast<int>(sizeof saveRecord.items / sizeof saveRecord.items[0]);
  if (gotItemId >= 0 && gotItemId < ITEM_IDS) saveRecord.items[gotItemId] = 1;
  EntityRecord& heroine = entityTable[0];
  if (gotItemId >= 96 && gotItemId <= 159) {  // HP ups
    heroine.maxHp += 20;
    heroine.hp += 20;
  }
  if (gotItemId >= 224 && gotItemId <= 287) {  // MP ups
    heroine.maxMp += 500;
    heroine.mp += 500;
  }
  if (gotItemId == 3) QueueNotification(2, 38);  // notice kind 2, text 38
  // The first finds of these items explain themselves with a help card.
  static constexpr struct {
    int item;
    int card;
  } kItemHelpCards[] = {{1, 2}, {3, 9}, {4, 3}, {28, 20}, {36, 19}};
  for (const auto& row : kItemHelpCards) {
    if (gotItemId == row.item) ScheduleHelpCard(row.card);
  }
  if (gotItemId == 10) StartEvent(125);
  if (gotItemId == 2) StartEvent(131);
}

double MusicBaseVolume(double v) {
  // A negative room-change timer only holds the world: no room change runs then.
  if (worldHeld != 0 && roomChangeTimer <= 0 && eventId <= 0 && pauseS != HELD_PAUSE_PAGE) {
    v *= 0.7518796992481203;
  }
  if (countdownTimer > 0) v -= std::min(230, 3 * (countdownStart - countdownTimer));
  v -= 4 * gameOverTimer;
  if (brTime < 0) v += 2 * brTime;
  if (menuTimer > 100000 && gameMode != GAME_MODE_PLAY) v -= 3.0 * (menuTimer - 100000);
  v *= std::max(0.0, bgmFadeIn);
  return std::max(v, 0.0);
}

int MusicFrequency() {
  ResetSoundHandleFrequency(bgmHandle);
  int f = ApplyGameSpeedToFrequency(GetSoundHandleFrequency(bgmHandle));
  if (HasStatusEffect(0, STATUS_SLOWED)) f = TruncToInt(f * 0.85);
  if (HasStatusEffect(0, STATUS_HASTED) && ambientOverlay == 0) f = TruncToInt(f * 1.15);
  double slowMo = entityTable[0].slowMo;
  if (gameMode == GAME_MODE_PLAY && slowMo > 0) f = TruncToInt(f - (slowMo - 1) * 0.05 * f);
  if (HasStatusEffect(0, STATUS_FIRST)) f = TruncToInt(f * 0.825);
  if (IsEntityUnderwater(0, 0)) f = TruncToInt(f * 0.9);
  if (bgmPitchOffset < -5) bgmPitchOffset = -5;
  f = TruncToInt(f * (1 + bgmPitchOffset));
  f = TruncToInt(f * bgmPitchScale);
  f = TruncToInt(f * bgmTempo);
  return std::clamp(f, 100, 100000);
}

bool IsLooseMusic() { return standCgViewer >= 1 && viewerPackedBgm == 0; }

// The portrait viewer's scenes show what the music does: the track and where
// it comes from, the stream position with the base volume and the fade-in,
// and the frequency with the pitch factors.
void DrawMusicReadout(double baseVolume, int frequency) {
  char lines[3][96];
  std::snprintf(lines[0], sizeof lines[0], IsLooseMusic() ? "MEDIA/BGM/%d.OGG" : "PACK.MURLEN/%d.OGG", currentBgm);
  // Without a stream the kit answers -1: shown as the start.
  const int position = std::max(GetSoundHandlePosition(bgmHandle), 0);
  std::snprintf(lines[1], sizeof lines[1], "TIME : %02d:%02d.%03d  VOL : %.1f %.1f", position / 60000,
                position / 1000 % 60, position % 1000, baseVolume, bgmFadeIn);
  std::snprintf(lines[2], sizeof lines[2], "FREQ:%dHZ (%.2f,%.2f)", frequency, 1 + bgmPitchOffset, bgmPitchScale);
  for (int i = 0; i < 3; ++i) {
    DrawSpriteText(lines[i], 4, 26 + 22 * i, 20, 12, 7, static_cast<int>(std::strlen(lines[i])), 0, 255, 0, 0, 0);
  }
}

}  // namespace

void FormatMusicPath(int track, char* path, int size) {
  std::snprintf(path, static_cast<std::size_t>(size), IsLooseMusic() ? "media/stream/bgm%d.ogg" : "pack/stream/bgm%d.ogg",
                track);
}

void PlayMusic(int track) {
  TraceCall("PlayMusic", {static_cast<double>(track)});
  if (gameMode == GAME_MODE_PLAY && track == 13 && !GetEventFlag(261)) track = 1;
  // A track number out of the loop table's range plays nothing.
  if (!IsTrackInRange(track)) return;
  if (currentArea != TOWN_AREA && GetPlayMode() == 0 && saveRecord.chapter >= 5) {
    if (bgmLocked || eventId == 1 || track == currentBgm) return;
  }
  bgmVolumeScale = 1.0;
  bgmFadeSpeed = 1;
  bgmFadeOut = 0;
  bgmPitchScale = 1.0;
  bgmTempo = 1.0;
  // The old stream is released, not only stopped, so a long session does not
  // run out of open files.
  StopSoundHandle(bgmHandle);
  DeleteSoundHandle(bgmHandle);
  SetSoundStorageMode(3);
  lastBgm = currentBgm = track;
  char path[64];
  FormatMusicPath(track, path, sizeof path);
  bgmHandle = LoadSoundFile(path, 3, -1);
  bgmFadeIn = -0.45;
  SetSoundHandleVolume(0, bgmHandle);
  PlaySoundHandle(bgmHandle, PLAY_MODE_LOOP, 1);
  SetSoundHandleLoopStart(bgmLoopStarts[track], bgmHandle);
}

void ScheduleHelpCard(int card) {
  // The world rules count the delay down and open the card when it reaches a
  // multiple of 1000, eight steps from now.
  helpCardDelay = card * 1000 + 8;
  helpCardDelayed = card;
}

void StopMusic() { StopSoundHandle(bgmHandle); }

int GetRoomMusicTrack() {
  int x = GetPlayerRoomCoord(1);
  int y = GetPlayerRoomCoord(0);
  if (x < 0 || x >= 25 || y < 0 || y >= 18) return -1;
  return static_cast<std::int16_t>(areaMap.roomMusic[x][y]);
}

void PlayRoomMusic() {
  TraceCall("PlayRoomMusic", {});
  PlayMusic(GetRoomMusicTrack());
}

void PlayRoomMusicAndMarkTodo() { PlayRoomMusic(); }

double GetMusicVolumeScale() { return GetOption(OPTION_MUSIC_VOLUME / 10, OPTION_MUSIC_VOLUME % 10) * 0.01; }

void SetMusicVolume(int v) {
  int volume = TruncToInt(TruncToInt(v * bgmVolumeScale) * GetMusicVolumeScale());
  if (saveRecord.backgroundId == QUIET_BACKGROUND) volume = TruncToInt(volume * 0.8);
  SetSoundHandleVolume(volume, bgmHandle);
}

void UpdateMusic() {
  if (!bossRushActive && atArea == TEMPO_ZONE) {
    if (bossBattle != 0) {
      if (bgmTempo < 1.1) bgmTempo += 0.001;
    } else if (bgmTempo > 1.0) {
      bgmTempo -= 0.001;
    }
  }

  for (int& cooldown : soundCooldowns) {
    if (cooldown > 0) --cooldown;
  }

  double v = 255 - bgmFadeOut;
  const double baseVolume = v;
  if (bgmFadeOut > 0) bgmFadeOut += bgmFadeSpeed;

  if (jingleMuteTimer > 0) --jingleMuteTimer;
  if (noBgm > 0) {
    --noBgm;
    if (noBgm == 1) ApplyPickedUpItem();
  }

  if ((roomChangeTimer > 999 && currentArea != TOWN_AREA && !bossRushActive) || noBgm > 0 || jingleMuteTimer > 0) {
    SetMusicVolume(0);
  } else if (bgmSwitchTimer > 0) {
    if (bgmFadeOut <= 0) SetMusicVolume(bgmSwitchTimer - 110);
    bgmSwitchTimer -= 4;
    if (bgmSwitchTimer <= 0) PlayMusic(queuedBgm);
  } else {
    SetMusicVolume(TruncToInt(MusicBaseVolume(v)));
  }

  if (bgmFadeIn < 1.0) bgmFadeIn += 0.05;

  const int frequency = MusicFrequency();
  SetSoundHandleFrequency(frequency, bgmHandle);

  if (standCgViewer == 2) DrawMusicReadout(baseVolume, frequency);
}

void ResetMusicState() {
  bgmFadeOut = 0;
  bgmPitchOffset = 0.0;
  bgmLocked = 0;
  bgmSwitchTimer = 0;
  queuedBgm = 0;
  noBgm = 0;
  jingleMuteTimer = 0;
  gotItemId = 0;
}
