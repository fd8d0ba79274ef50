// Replays of the real game on the real kit.
#include "replay_session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "kit/kit_draw_skip.h"
#include "png_writer.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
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

const std::string kScratchPrefix = "velmora-replay-";

// Removes the scratch copies (about 15 MB each) of replays whose process is
// gone; a copy of a running replay, ours or another's, stays.
void RemoveStaleScratchFolders() {
  std::error_code failed;
  for (fs::directory_iterator entry(fs::temp_directory_path(), failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    const std::size_t digits = name.find_first_not_of("0123456789", kScratchPrefix.size());
    if (digits == kScratchPrefix.size() || digits == std::string::npos || name[digits] != '-' ||
        digits - kScratchPrefix.size() > 9) {
      continue;
    }
    const pid_t owner =
        static_cast<pid_t>(std::stol(name.substr(kScratchPrefix.size(), digits - kScratchPrefix.size())));
    if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    fs::remove_all(entry->path(), ignored);
  }
}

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

// What the heroine's attacks show on a frame: her hammer strikes' boxes and
// her other attacks (shots, spells) alive, and the entities not marked
// friendly that still stand (the area's enemies, bosses and idle townsfolk
// alike: what counts is how the count and the sum change) with their hit
// points added up.
struct FightView {
  int strikes = 0, shots = 0, foes = 0, foeHp = 0;
};

FightView ViewFight() {
  FightView view;
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    const EffectRecord& f = effectTable[slot];
    if (f.type <= 0 || f.owner != HEROINE_SLOT || f.side != 1) continue;
    (f.type == EFFECT_HAMMER_BOX ? view.strikes : view.shots) += 1;
  }
  for (int slot = FIRST_SPAWN_SLOT; slot < ENTITY_SLOTS; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode <= 0 || e.friendly > 0 || e.defeat > 0 || e.hp <= 0) continue;
    view.foes += 1;
    view.foeHp += e.hp;
  }
  return view;
}

}  // namespace

std::string ReplayTraceHeader() {
  return "frame,mode,area,roomX,roomY,x,y,xSpeed,ySpeed,atkF,hp,mp,facing,camX,camY,entities,effects,eventId,"
         "strikes,shots,foes,foeHp,question,pause,talk,chapter,money,rush,stage";
}

std::string ReplayTraceRow(int frame) {
  const EntityRecord& heroine = entityTable[0];
  const FightView fight = ViewFight();
  char row[512];
  std::snprintf(row, sizeof row,
                "%d,%d,%d,%d,%d,%.3f,%.3f,%.3f,%.3f,%d,%d,%.3f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                frame,
                gameMode, currentArea, GetPlayerRoomCoord(1), GetPlayerRoomCoord(0), heroine.x, heroine.y,
                heroine.xSpeed, heroine.ySpeed, heroine.atkF, heroine.hp, heroine.mp, heroine.facing, camX, camY,
                CountLiveEntities(), CountLiveEffects(), eventId, fight.strikes, fight.shots, fight.foes, fight.foeHp,
                questionBox.id, pauseState, conversationId, saveRecord.chapter, saveRecord.en, bossRushActive,
                bossRushStage);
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
  RemoveStaleScratchFolders();
  // Named after this process, so a copy left by a replay that was stopped
  // (a sanitizer report, a kill) is known as stale once the process is gone.
  std::string pattern =
      (fs::temp_directory_path() / (kScratchPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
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
  // The saved game goes through the check LOAD GAME makes: a file that is
  // no playable saved game is refused out loud, never played as a new game.
  std::string bytes;
  if (!setup.saveFile.empty()) {
    std::ifstream in(setup.saveFile, std::ios::binary);
    if (!in || fs::is_directory(setup.saveFile, failed)) {
      error = "cannot read the saved game \"" + setup.saveFile + "\"";
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (setup.saveRecord) {
    bytes.assign(reinterpret_cast<const char*>(setup.saveRecord), sizeof(SaveRecord));
  } else {
    return true;
  }
  const char* why = CheckSavedGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (why != nullptr) {
    error = "the saved game \"" + (setup.saveFile.empty() ? std::string("(built)") : setup.saveFile) +
            "\" cannot be played: " + why;
    return false;
  }
  std::ofstream out(scratch / "save" / "save0.sav", std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write the saved game into " + scratch_;
    return false;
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
  // The settings record as a new program holds it before reading the file:
  // an earlier game in this process may have left a resolution, a display
  // restart mark or options that a session without a settings file would
  // otherwise keep. (PrepareGameStart lets the game run while inactive again.)
  configRecord = ConfigRecord{};
  PrepareGameStart(nullptr);
  // A title of this process's own: replays side by side are not one game
  // started twice.
  SetWindowTitle(("Velmora Replay " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  // Press latches as at the program's start (an earlier game in this process
  // may have armed them): a key held from frame 0 is no new press.
  std::memset(inputLatches, 0, sizeof inputLatches);
  // The pictures of an earlier game in this process went with its kit; their
  // handle numbers now name other pictures. Every slot loads afresh on first
  // use, as at the program's start.
  std::memset(graphicHandles, 0, sizeof graphicHandles);
  std::memset(graphicSlotState, 0, sizeof graphicSlotState);
  SetFrameClock(true);
  SetDrawingSkipped(!setup.drawFrames);
  SetInputFeed(true);
  // The start menu's links are recorded in the kit trace, never opened.
  SetWebPagesRecordOnly(true);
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
  if (setup.startAtTitle) {
    SetGameMode(GAME_MODE_TITLE);
  } else if (setup.bossRushKind >= 0) {
    bossRushKind = setup.bossRushKind;
    StartNewGame(2, 2);
  } else if (setup.mission >= 0) {
    selectedMission = setup.mission;
    StartNewGame(2, 3);
  } else if (loadGame) {
    StartLoadGame();
  } else {
    StartNewGame(2, 0);
  }
  return true;
}

bool ReplaySession::SetScript(const std::string& text, std::string& error) {
  return ParseReplayScript(text, "script", script_, error);
}

void ReplaySession::ShootAt(int frame, const std::string& pngPath) {
  // The back buffer keeps what earlier frames drew: a shot wants them all.
  SetDrawingSkipped(false);
  shots_.emplace_back(frame, pngPath);
}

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

std::int64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
    if (traceOut_ || recordTrace_) {
      std::string row = ReplayTraceRow(frame_);
      if (traceOut_) *traceOut_ << row << '\n';
      if (recordTrace_) trace_.push_back(std::move(row));
    }
    frame_ += 1;
  }
  return !ended_;
}

void ReplaySession::Finish() {
  if (!scratch_.empty() && started_) {
    if (IsKitRunning()) EndGame();
    SetInputFeed(false);
    SetFrameClock(false);
    SetWebPagesRecordOnly(false);
    SetDrawingSkipped(false);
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
