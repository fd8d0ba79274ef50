// Runs the real game headless from a data folder and writes what happened.
//
//   replay DATA --frames N [--seed S] [--save FILE] [--input SCRIPT [--check]]
//          [--trace FILE] [--shot FRAME:FILE.png ...] [--start-mode title|play|bossrush:K|mission:N]
//          [--draw all|none]
//
// The game's draw passes run every frame; the kit rasterises them only with
// --draw all or when a shot is asked for (default none: the trace is the
// same either way, at half the cost).
// Frames count from 0, the first frame of play (of the title with
// --start-mode title). The trace has one CSV row per frame and ends with
// "hash,<hex>". With --check the script's "# expect:" lines are checked
// against the frames replayed (only then are the rows also kept in memory).
// Exit status: 0 done, 1 the game or a file write failed, 2 bad arguments, a
// bad script line, a missing data folder or a saved game that is missing or
// cannot be played (one line naming the file and why), 3 an expectation of
// the script does not hold.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics_leaks.h"
#include "kit/kit.h"
#include "replay_session.h"

namespace {

// The tool rasterises nothing unless asked (--draw all, --shot).
ReplaySetup UndrawnSetup() {
  ReplaySetup setup;
  setup.drawFrames = false;
  return setup;
}

const char kUsage[] =
    "usage: replay DATA --frames N [--seed S] [--save FILE] [--input SCRIPT [--check]] [--trace FILE]\n"
    "              [--shot FRAME:FILE.png ...] [--start-mode title|play|bossrush:K|mission:N] [--draw all|none]\n";

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "replay: %s\n", message.c_str());
  return status;
}

bool ParseCount(const std::string& text, long long limit, long long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoll(text);
  return value <= limit;
}

struct Arguments {
  ReplaySetup setup = UndrawnSetup();
  int frames = -1;
  std::string input, trace;
  bool check = false;  // the script's expectations
  std::vector<std::pair<int, std::string>> shots;
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option.rfind("--", 0) != 0) {
      if (!args.setup.dataFolder.empty()) return "more than one data folder: " + option;
      args.setup.dataFolder = option;
      continue;
    }
    if (option == "--check") {
      args.check = true;
      continue;
    }
    if (i + 1 >= argc) return option + " needs a value";
    const std::string value = argv[++i];
    long long number = 0;
    if (option == "--frames") {
      if (!ParseCount(value, 100000000, number)) return "--frames takes a frame count, not \"" + value + "\"";
      args.frames = static_cast<int>(number);
    } else if (option == "--seed") {
      if (!ParseCount(value, 4294967295LL, number)) return "--seed takes 0..4294967295, not \"" + value + "\"";
      args.setup.seed = static_cast<std::uint32_t>(number);
    } else if (option == "--save") {
      args.setup.saveFile = value;
    } else if (option == "--input") {
      args.input = value;
    } else if (option == "--trace") {
      args.trace = value;
    } else if (option == "--shot") {
      const size_t colon = value.find(':');
      if (colon == std::string::npos || !ParseCount(value.substr(0, colon), 100000000, number) ||
          colon + 1 == value.size()) {
        return "--shot takes FRAME:FILE.png, not \"" + value + "\"";
      }
      args.shots.emplace_back(static_cast<int>(number), value.substr(colon + 1));
    } else if (option == "--draw") {
      if (value != "all" && value != "none") return "--draw takes all or none, not \"" + value + "\"";
      args.setup.drawFrames = value == "all";
    } else if (option == "--start-mode") {
      const bool rush = value.size() == 10 && value.rfind("bossrush:", 0) == 0 && value[9] >= '0' && value[9] <= '2';
      const bool mission = value.rfind("mission:", 0) == 0 && ParseCount(value.substr(8), 39, number);
      if (value != "title" && value != "play" && !rush && !mission) {
        return "--start-mode takes title, play, bossrush:0..2 or mission:0..39, not \"" + value + "\"";
      }
      args.setup.startAtTitle = value == "title";
      args.setup.bossRushKind = rush ? value[9] - '0' : -1;
      args.setup.mission = mission ? static_cast<int>(number) : -1;
    } else {
      return "unknown option " + option;
    }
  }
  if (args.setup.dataFolder.empty()) return "no data folder given";
  if (args.frames < 0) return "--frames is required";
  if (args.check && args.input.empty()) return "--check needs an input script (--input)";
  // The game runs in a scratch folder: what is written goes where it was
  // named from here.
  if (!args.trace.empty()) args.trace = std::filesystem::absolute(args.trace).string();
  for (auto& shot : args.shots) shot.second = std::filesystem::absolute(shot.second).string();
  return "";
}

double Milliseconds(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

static int RunReplay(int argc, char** argv) {
  Arguments args;
  const std::string wrong = ParseArguments(argc, argv, args);
  if (!wrong.empty()) {
    std::fprintf(stderr, "replay: %s\n%s", wrong.c_str(), kUsage);
    return 2;
  }
  ReplayScript script;
  std::string error;
  if (!args.input.empty() && !ReadReplayScript(args.input, script, error)) return Fail(2, error);

  ReplaySession session;
  if (!session.Start(args.setup, error)) {
    return Fail(error.rfind("the kit", 0) == 0 ? 1 : 2, error);
  }
  session.SetScript(script);
  session.RecordTrace(args.check);
  // The trace is written row by row as the frames run, beside its target,
  // and renamed over it at the end.
  const std::string temp = args.trace + ".tmp";
  std::ofstream out;
  if (!args.trace.empty()) {
    out.open(temp, std::ios::binary);
    out << ReplayTraceHeader() << '\n';
    session.StreamTrace(&out);
  }
  for (const auto& [frame, path] : args.shots) session.ShootAt(frame, path);
  const bool ran = session.Step(args.frames);
  session.StreamTrace(nullptr);

  int status = 0;
  if (!args.trace.empty()) {
    out << ReplayStateHashLine() << '\n';
    out.close();
    if (!out || std::rename(temp.c_str(), args.trace.c_str()) != 0) {
      std::remove(temp.c_str());
      status = Fail(1, "cannot write the trace " + args.trace);
    }
  }
  for (const std::string& path : session.failedShots()) status = Fail(1, "cannot write the shot " + path);
  if (!ran) std::fprintf(stderr, "replay: the game ended after %d frames\n", session.frame());
  if (args.check) {
    const std::vector<std::string> failed =
        CheckReplayExpectations(script.expectations, args.input, ReplayTraceHeader(), session.trace());
    for (const std::string& failure : failed) Fail(3, failure);
    if (failed.empty()) {
      std::fprintf(stderr, "replay: %zu expectations hold\n", script.expectations.size());
    } else if (status == 0) {
      status = 3;
    }
  }

  const ReplayTimes& t = session.times();
  if (t.frames > 0) {
    // Overdraw: screens' worth of pixels drawn per frame, what fill costs on
    // a software rasteriser.
    int width = 0, height = 0;
    GetScreenMode(&width, &height);
    const double screen = static_cast<double>(width) * height, n = static_cast<double>(t.frames);
    std::fprintf(stderr,
                 "replay: overdraw %.2f mean, %.2f worst; %.0f draws a frame, %.1f left out as changing nothing "
                 "(faded ones would cover %.3f screens)\n",
                 t.pixelsTotal / screen / n, t.pixelsWorst / screen, static_cast<double>(t.drawsTotal) / n,
                 static_cast<double>(t.skippedTotal) / n, t.skippedPixelsTotal / screen / n);
    for (const ReplayTimes::Hitch& h : t.hitches) {
      std::fprintf(stderr, "replay: hitch at frame %d: logic %.3f ms (the turn: %.3f ms of the game thread's CPU)\n",
                   h.frame, Milliseconds(h.logicNs), Milliseconds(h.turnCpuNs));
    }
    // The summary last: the replay check quotes a log's last line.
    std::fprintf(stderr, "replay: %lld frames; logic %.3f ms mean, %.3f ms worst; draw %.3f ms mean, %.3f ms worst\n",
                 static_cast<long long>(t.frames), Milliseconds(t.logicTotalNs) / t.frames,
                 Milliseconds(t.logicWorstNs), Milliseconds(t.drawTotalNs) / t.frames, Milliseconds(t.drawWorstNs));
  }
  return status;
}

int main(int argc, char** argv) {
  PinGraphicsLibraries();
  return FinishWithLeakCheck(RunReplay(argc, argv));
}
