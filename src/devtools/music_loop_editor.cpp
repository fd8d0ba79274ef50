// The "MUSIC LOOP POSITION EDITOR": picks a track, seeks in the playing
// stream, changes its pitch, sets and tries the track's loop start, and saves
// or reloads the loop table. Stream positions and loop starts are the kit's
// milliseconds.
#include <algorithm>
#include <cstdio>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "devtools/devtools.h"
#include "devtools/editor_panels.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/save_files.h"

namespace {

// The saved game's track number indexes the 100-entry loop table: the editor
// keeps it in range and reads it clamped.
int EditedTrack() { return std::clamp(saveRecord.bgm, 0, MUSIC_TRACKS - 1); }

int& EditedLoopStart() { return bgmLoopStarts[EditedTrack()]; }

// Stops the stream, moves it and plays it on looped from there; the kit
// clamps the position to the stream.
void PlayMusicFrom(long long milliseconds) {
  StopSoundHandle(bgmHandle);
  SetSoundHandlePosition(TruncToInt(static_cast<double>(milliseconds)), bgmHandle);
  PlaySoundHandle(bgmHandle, PLAY_MODE_LOOP, 0);
}

long long SeekDistance() { return loopSeekStep * 1000LL + 10000; }

// LEFT (-1) or RIGHT (+1) on the cursor row.
void StepRow(int direction) {
  inputCooldown = 4;
  switch (editorRow) {
    case 0:
      saveRecord.bgm = std::clamp(EditedTrack() + direction, 0, MUSIC_TRACKS - 1);
      PlayMusic(saveRecord.bgm);
      inputCooldown *= 2;
      break;
    case 2:
      PlayMusicFrom(GetSoundHandlePosition(bgmHandle) + direction * SeekDistance());
      break;
    case 3:
      bgmPitchOffset += direction * 0.05;
      break;
    case 4:
      EditedLoopStart() = WrapInt(EditedLoopStart() + direction * 20LL);
      break;
    case 5:
      loopSeekStep = WrapInt(loopSeekStep + static_cast<long long>(direction));
      inputCooldown *= 2;
      break;
    default:
      break;
  }
}

void ConfirmRow() {
  switch (editorRow) {
    case 0:
      PlayMusic(EditedTrack());
      break;
    case 1:
      StopMusic();
      break;
    case 6: {
      // Without a stream there is no position to take (the kit answers -1).
      const int position = GetSoundHandlePosition(bgmHandle);
      if (position >= 0) EditedLoopStart() = position;
      break;
    }
    case 7:
      PlayMusicFrom(GetSoundHandleLength(bgmHandle) - 2250LL);
      break;
    case 8:
      PlayMusicFrom(EditedLoopStart());
      break;
    case 9:
      EditedLoopStart() = 0;
      break;
    case 10:
      WriteLoopPoints();
      break;
    case 11:
      ReadLoopPoints();
      break;
    default:
      break;
  }
  inputCooldown = 14;
}

void DrawRows() {
  char texts[12][64];
  std::snprintf(texts[0], sizeof texts[0], "PLAY BGM %d.MP3", EditedTrack());
  std::snprintf(texts[1], sizeof texts[1], "STOP BGM");
  std::snprintf(texts[2], sizeof texts[2], "MOVE BGM <-%d->", GetSoundHandlePosition(bgmHandle));
  std::snprintf(texts[3], sizeof texts[3], "BGM FREQ CHANGE %.2fX", bgmPitchOffset + 1);
  std::snprintf(texts[4], sizeof texts[4], "TWEAK LOOP POS <-%d(%d)->", EditedLoopStart(),
                GetSoundHandleLength(bgmHandle));
  std::snprintf(texts[5], sizeof texts[5], "MOVE %lldSEC AT ONCE", loopSeekStep + 10LL);
  std::snprintf(texts[6], sizeof texts[6], "SET LOOP POINT AT HERE");
  std::snprintf(texts[7], sizeof texts[7], "SET PLAY POS TO END POINT");
  std::snprintf(texts[8], sizeof texts[8], "MOVE TO DEFINED LOOP POINT");
  std::snprintf(texts[9], sizeof texts[9], "RESET LOOP POINT");
  std::snprintf(texts[10], sizeof texts[10], "SAVE...");
  std::snprintf(texts[11], sizeof texts[11], "LOAD...");
  for (int row = 0; row < 12; ++row) {
    const int y = 228 + 18 * row + (row >= 10 ? 12 : 0);
    const bool cursor = row == editorRow;
    DrawEditorText(texts[row], 40, y, 25, 20, cursor ? 0 : 255, 255, 255);
  }
}

}  // namespace

void RunMusicLoopEditor() {
  DrawDarkPanel(-1, 150, 1280, 360, 180);
  DrawEditorText("MUSIC LOOP POSITION EDITOR", 40, 175, 35, 25, 0, 255, 0);
  if (inputCooldown <= 0) {
    MoveEditorRow();
    if (editorRow >= 0) {
      if (IsEditorKeyHeld(ACTION_LEFT)) StepRow(-1);
      if (IsEditorKeyHeld(ACTION_RIGHT)) StepRow(1);
    }
    if (IsEditorKeyHeld(ACTION_JUMP)) ConfirmRow();
  }
  editorRow = std::clamp(editorRow, 0, 11);
  DrawRows();
  // Every change reaches the stream a few frames after the last key.
  if (inputCooldown == 1) SetSoundHandleLoopStart(EditedLoopStart(), bgmHandle);
}
