/*
 * Feeds text to the kit's line cutter, gives a session private stat files and runs the replay tool
 * as a child process. The line source keeps its place in the caller's TextSource, so repeated
 * calls walk the text. The pack set-up uses paths relative to the working folder, so that must
 * already be the session's own.
 */
#include "list_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/kit_text.h"

namespace fs = std::filesystem;

int NextLine(void* context, char* buffer, int size) {
  TextSource& source = *static_cast<TextSource*>(context);
  if (source.position >= source.text.size()) return -1;
  LineCutter cutter;
  StartLine(cutter, buffer, size);
  bool ended = false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(source.text.data());
  // Moves on by just the bytes CutLine consumed, so the next call starts where this line's cut
  // stopped.
  source.position += CutLine(cutter, data + source.position, source.text.size() - source.position, ended);
  return FinishLine(cutter);
}

bool UnshareStatFiles(bool (*copied)(const std::string& name)) {
  const fs::path demoPack = fs::path(GAME_DEMO_DIR) / "pack";
  std::error_code failed;
  // Removes the link itself, not the demo pack behind it, so that a real folder can take its
  // place.
  fs::remove("pack", failed);
  fs::create_directories("pack/stat", failed);
  for (const auto& entry : fs::directory_iterator(demoPack, failed)) {
    // "stat" is not linked whole, since writes through such a link would land in the demo's own
    // files.
    if (entry.path().filename() != "stat") fs::create_symlink(entry.path(), "pack" / entry.path().filename(), failed);
  }
  bool any = false;
  for (const auto& entry : fs::directory_iterator(demoPack / "stat", failed)) {
    const fs::path to = "pack/stat" / entry.path().filename();
    if (copied(entry.path().filename().string())) {
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, failed);
      any = any || !fs::is_symlink(to, failed);
    } else {
      fs::create_symlink(entry.path(), to, failed);
    }
  }
  return !failed && any;
}

bool ReplayTwice(const std::string& arguments, std::string (&traces)[2]) {
  // The process id keeps test programs running side by side out of each other's traces.
  const std::string folder = (fs::temp_directory_path() / ("list_replay_" + std::to_string(getpid()))).string();
  fs::create_directories(folder);
  bool ran = true;
  for (int run = 0; run < 2 && ran; ++run) {
    const std::string trace = folder + "/trace" + std::to_string(run) + ".csv";
    const std::string command = std::string("'") + GAME_TOOLS_DIR + "/replay' '" + GAME_DEMO_DIR + "' " + arguments +
                                " --trace '" + trace + "' 2> /dev/null > /dev/null";
    const int status = std::system(command.c_str());
    ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    traces[run] = text.str();
  }
  fs::remove_all(folder);
  if (!ran) ADD_FAILURE() << "replay " << arguments << " failed";
  return ran;
}
