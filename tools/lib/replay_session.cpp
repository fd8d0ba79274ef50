// Replays of the real game on the real kit.
#include "replay_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "kit/kit.h"
#include "png_writer.h"
#include "resources/area_map.h"
#include "resources/resources.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

bool HoldsGameData(const fs::path& folder) {
  std::error_code ignored;
  return fs::is_directory(folder, ignored) &&
         (fs::exists(folder / "pack", ignored) || fs::exists(folder / "pack.murlen", ignored) ||
          fs::exists(folder / "data", ignored));
}

// The key the settings bind to an action; its default key when the binding
// names none.
int KeyOfAction(int action) {
  const int code = configRecord.keyCodes[action];
  return code > 0 && code <= KEY_CODE_MAX ? code : DefaultKeyCode(action);
}

// 64-bit FNV-1a over raw bytes.
struct StateHash {
  std::uint64_t value = 14695981039346656037ull;
  void Add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
};

int CountLiveEntities() {
  int live = 0;
  for (int slot = 0; slot < ENTITY_SLOTS; ++slot) live += entityTable[slot].typeCode > 0 ? 1 : 0;
  return live;
}

int CountLiveEffects() {
  int live = 0;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) live += effectTable[slot].type > 0 ? 1 : 0;
  return live;
}

}  // namespace

std::string ReplayTraceHeader() {
  return "frame,mode,area,roomX,roomY,x,y,xSpeed,ySpeed,atkF,hp,mp,facing,camX,camY,entities,effects,eventId";
}

std::string ReplayTraceRow(int frame) {
  const EntityRecord& heroine = entityTable[0];
  char row[512];
  std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%.3f,%.3f,%.3f,%.3f,%d,%d,%.3f,%d,%d,%d,%d,%d,%d", frame, gameMode,
                currentArea, GetPlayerRoomCoord(1), GetPlayerRoomCoord(0), heroine.x, heroine.y, heroine.xSpeed,
                heroine.ySpeed, heroine.atkF, heroine.hp, heroine.mp, heroine.facing, camX, camY, CountLiveEntities(),
                CountLiveEffects(), eventId);
  return row;
}

std::string ReplayStateHashLine() {
  StateHash hash;
  hash.Add(entityTable, sizeof(EntityRecord) * ENTITY_SLOTS);
  hash.Add(effectTable, sizeof(EffectRecord) * EFFECT_SLOTS);
  hash.Add(&saveRecord, sizeof saveRecord);
  // The running values of play that the tables do not hold.
  const int running[] = {gameMode,  currentArea, camX,          camY,      frame,          sFrame,
                         modeTimer, passCounter, roomTime,      eventId,   eventTime,      roomChangeTimer,
                         worldHeld, gameOverTimer, roomResetTime, pmap,    rankDecayHold,  bossBattle};
  hash.Add(running, sizeof running);
  const int world[] = {cameraLockX, cameraLockY, arenaState, high,         atArea,        tileSwitch,
                       foregroundHidden, foregroundAlpha, countdownTimer, countdownStart, roomEntryScrollX};
  hash.Add(world, sizeof world);
  const double scales[] = {zoom, zoomTarget, zoomViewLeft, zoomViewTop, viewScale, sizeUnit, motionDivisor};
  hash.Add(scales, sizeof scales);
  hash.Add(brokenBlocks, sizeof brokenBlocks);
  char line[32];
  std::snprintf(line, sizeof line, "hash,%016llx", static_cast<unsigned long long>(hash.value));
  return line;
}

ReplaySession::~ReplaySession() { Finish(); }

bool ReplaySession::PrepareScratch(const ReplaySetup& setup, std::string& error) {
  std::error_code failed;
  const fs::path data = fs::absolute(setup.dataFolder, failed);
  if (setup.dataFolder.empty() || failed || !HoldsGameData(data)) {
    error = "no game data folder at \"" + setup.dataFolder + "\" (it must hold pack or pack.murlen and data)";
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "velmora-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a scratch folder in " + fs::temp_directory_path().string();
    return false;
  }
  scratch_ = pattern;
  const fs::path scratch(scratch_);
  // The pictures and sounds are only read: linked. What the game may write
  // (saves, settings, maps) is copied.
  for (const char* name : {"pack", "pack.murlen"}) {
    if (fs::exists(data / name)) fs::create_symlink(fs::canonical(data / name), scratch / name, failed);
  }
  for (const char* name : {"data", "save"}) {
    if (fs::exists(data / name)) fs::copy(data / name, scratch / name, fs::copy_options::recursive, failed);
  }
  fs::create_directories(scratch / "save", failed);
  if (failed) {
    error = "cannot copy the data folder into " + scratch_ + ": " + failed.message();
    return false;
  }
  const fs::path slot = scratch / "save" / "save0.sav";
  if (!setup.saveFile.empty()) {
    fs::copy_file(setup.saveFile, slot, fs::copy_options::overwrite_existing, failed);
    if (failed) {
      error = "cannot read the saved game \"" + setup.saveFile + "\"";
      return false;
    }
  } else if (setup.saveRecord) {
    std::ofstream out(slot, std::ios::binary);
    out.write(reinterpret_cast<const char*>(setup.saveRecord), sizeof(SaveRecord));
  }
  return true;
}

bool ReplaySession::Start(const ReplaySetup& setup, std::string& error) {
  if (started_) {
    error = "the replay has already started";
    return false;
  }
  if (!PrepareScratch(setup, error)) return false;
  previousFolder_ = fs::current_path().string();
  fs::current_path(scratch_);
  started_ = true;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PrepareGameStart(nullptr);
  // A title of this process's own: replays side by side are not one game
  // started twice.
  SetWindowTitle(("Velmora Replay " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  // Press latches as at the program's start (an earlier game in this process
  // may have armed them): a key held from frame 0 is no new press.
  std::memset(inputLatches, 0, sizeof inputLatches);
  SetFrameClock(true);
  SetInputFeed(true);
  SeedRandomGenerator(setup.seed);
  if (FinishGameStart() != 0) {
    error = "the kit could not start (no OpenGL or OpenGL ES 2 offscreen)";
    return false;
  }
  // What the language choice does on its first choice, without its screens;
  // the pictures then load as they are first drawn.
  LoadSoundEffects();
  LoadTextAssets();
  LoadResources(1);
  const bool loadGame = !setup.saveFile.empty() || setup.saveRecord;
  if (setup.startAtTitle) SetGameMode(GAME_MODE_TITLE);
  else if (loadGame) StartLoadGame();
  else StartNewGame(2, 0);
  return true;
}

bool ReplaySession::SetScript(const std::string& text, std::string& error) {
  return ParseReplayScript(text, "script", script_, error);
}

void ReplaySession::ShootAt(int frame, const std::string& pngPath) { shots_.emplace_back(frame, pngPath); }

void ReplaySession::FeedKeys() {
  std::uint8_t keys[256] = {};
  const std::uint32_t held = script_.ActionsAt(frame_);
  for (int action = 1; action <= 12; ++action) {
    if (held & (1u << action)) keys[KeyOfAction(action)] = 1;
  }
  FeedKeyStates(keys);
}

void ReplaySession::TakeShots() {
  for (const auto& [at, path] : shots_) {
    if (at != frame_) continue;
    int width = 0, height = 0;
    GetScreenMode(&width, &height);
    std::vector<std::uint8_t> pixels;
    if (ReadBackBufferPixels(0, 0, width, height, pixels) != 0 || !WritePngFile(path, width, height, pixels)) {
      failedShots_.push_back(path);
    }
  }
}

namespace {
std::int64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

bool ReplaySession::Step(int frames) {
  if (!started_) return false;
  for (int i = 0; i < frames && !ended_; ++i) {
    FeedKeys();
    const std::int64_t cpuStart = ThreadCpuNanoseconds();
    passTiming = PassTiming{true, 0, 0};
    if (!RunMainLoopTurn()) {
      ended_ = true;
      break;
    }
    const std::int64_t draw = passTiming.drawNs, logic = std::max<std::int64_t>(passTiming.frameNs - draw, 0);
    passTiming.on = false;
    times_.frames += 1;
    times_.drawTotalNs += draw;
    times_.logicTotalNs += logic;
    times_.drawWorstNs = std::max(times_.drawWorstNs, draw);
    times_.logicWorstNs = std::max(times_.logicWorstNs, logic);
    if (logic > ReplayTimes::kHitchNs) {
      times_.hitches.push_back(ReplayTimes::Hitch{frame_, logic, ThreadCpuNanoseconds() - cpuStart});
    }
    const DrawCoverage coverage = GetLastFrameCoverage();
    times_.pixelsTotal += coverage.pixels;
    times_.pixelsWorst = std::max(times_.pixelsWorst, coverage.pixels);
    times_.drawsTotal += coverage.draws;
    times_.skippedTotal += coverage.skipped;
    times_.skippedPixelsTotal += coverage.skippedPixels;
    TakeShots();
    if (recordTrace_) trace_.push_back(ReplayTraceRow(frame_));
    frame_ += 1;
  }
  return !ended_;
}

void ReplaySession::Finish() {
  if (!scratch_.empty() && started_) {
    if (IsKitRunning()) EndGame();
    SetInputFeed(false);
    SetFrameClock(false);
    passTiming = PassTiming{};
    ClearRandomIntQueue();
    std::error_code ignored;
    fs::current_path(previousFolder_, ignored);
  }
  if (!scratch_.empty()) {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }
  scratch_.clear();
  started_ = false;
}
