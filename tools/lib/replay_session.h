// Replays: the real game run headless on the real kit, unpaced, from a data
// folder, with the keyboard fed from an input script, the kit's clock derived
// from the frame count and the random numbers seeded. The same setup and
// script give the same frames, in every build. The replay tool and the tests
// share it.
//
// The game runs on a scratch copy: "pack" is linked, "data" and "save" are
// copied, so nothing is ever written into the data folder.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "replay_script.h"
#include "resources/save_files.h"

struct ReplaySetup {
  std::string dataFolder;         // holds "pack" (or "pack.murlen") and "data"
  std::uint32_t seed = 1;
  // A saved game to start from, installed as "save/save0.sav" and entered
  // through LOAD GAME: a file, or a record built by the caller. Without one
  // play starts as a new story game at NORMAL. Started at the title, the
  // script makes the way into play through the real menus.
  std::string saveFile;
  const SaveRecord* saveRecord = nullptr;
  // Start at the title instead of in play: a script's JUMP on frame 1
  // leaves it; the start menu follows about 81 frames later.
  bool startAtTitle = false;
  // 0..2: play starts as the start menu leaves for that boss-rush variant
  // (a new game at NORMAL in play mode 2); -1 none.
  int bossRushKind = -1;
  // 0..39: play starts in that mission (selectedMission), entered as a new
  // game at NORMAL in play mode 3; -1 none. No menu of the game offers it.
  int mission = -1;
  // Rasterise every frame (the in-game tests compare pictures and read the
  // back buffer). Off, the game's draw passes still run each frame (they
  // change the world) but the kit draws nothing (SetDrawingSkipped): a replay
  // that reads only the game's state, the same either way, costs half; the
  // replay tool runs so unless asked to draw. A session that takes screen
  // shots draws.
  bool drawFrames = true;
};

// Per-frame time of a replay (the draw passes with the present, and the rest).
struct ReplayTimes {
  std::int64_t frames = 0;
  std::int64_t logicTotalNs = 0, logicWorstNs = 0;
  std::int64_t drawTotalNs = 0, drawWorstNs = 0;
  // The screen pixels drawn per presented frame (the kit's coverage), and
  // the draws it left out as changing nothing.
  double pixelsTotal = 0, pixelsWorst = 0, skippedPixelsTotal = 0;
  std::int64_t drawsTotal = 0, skippedTotal = 0;
  // Frames whose logic took longer than kHitchNs, with the CPU time the
  // game's thread spent on the whole turn (much less than the logic's wall
  // time: the thread waited, for a file or for the machine).
  static constexpr std::int64_t kHitchNs = 4000000;
  struct Hitch {
    int frame;
    std::int64_t logicNs, turnCpuNs;
  };
  std::vector<Hitch> hitches;
};

// The CPU time the calling thread has used: what a frame costs the game's
// thread, whatever else the machine is doing.
std::int64_t ThreadCpuNanoseconds();

class ReplaySession {
 public:
  ReplaySession() = default;
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Starts the game (and the kit) on a scratch copy of the data folder and
  // makes the way into play. False with a one-line message when the data
  // folder or the saved game is missing or the kit could not start.
  bool Start(const ReplaySetup& setup, std::string& error);
  void SetScript(const ReplayScript& script) { script_ = script; }
  // Parses the script text; false with a message naming the bad line.
  bool SetScript(const std::string& text, std::string& error);

  // Runs frames, each a turn of the real main loop with the keys the script
  // holds on it. False once the game has ended (window closed or quit).
  bool Step(int frames);
  // Frames run so far; the next frame's number.
  int frame() const { return frame_; }

  // Trace rows (one per frame, from the next frame on) and screen shots.
  void RecordTrace(bool on) { recordTrace_ = on; }
  // Writes each trace row to out as its frame ends (an hour of frames would
  // keep 20 MB); it is kept as well only while RecordTrace is on (the replay
  // tool's --check). nullptr stops.
  void StreamTrace(std::ostream* out) { traceOut_ = out; }
  const std::vector<std::string>& trace() const { return trace_; }
  void ShootAt(int frame, const std::string& pngPath);
  // Paths of shots that could not be written.
  const std::vector<std::string>& failedShots() const { return failedShots_; }
  const ReplayTimes& times() const { return times_; }
  // The scratch folder the game runs in (its working directory).
  const std::string& folder() const { return scratch_; }

 private:
  bool PrepareScratch(const ReplaySetup& setup, std::string& error);
  void FeedKeys();
  void TakeShots();
  void Finish();

  ReplayScript script_;
  std::string scratch_;
  std::string previousFolder_;
  bool started_ = false;
  bool ended_ = false;
  int frame_ = 0;
  bool recordTrace_ = false;
  std::vector<std::string> trace_;
  std::ostream* traceOut_ = nullptr;
  std::vector<std::pair<int, std::string>> shots_;
  std::vector<std::string> failedShots_;
  ReplayTimes times_;
};

// The trace's header, one row of the running game after frame f, and the
// closing "hash,<hex>" line over the entity table, the effect table, the
// saved-game block and the world's running state.
std::string ReplayTraceHeader();
std::string ReplayTraceRow(int frame);
std::string ReplayStateHashLine();
