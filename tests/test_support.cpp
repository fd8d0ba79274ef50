#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics_leaks.h"
#include "kit/kit.h"


std::string TestWindowTitle() { return "Velmora Test " + std::to_string(getpid()); }

HeadlessKit::HeadlessKit() {
  SetWindowTitle(TestWindowTitle().c_str());
  SetFramePacing(false);
  ok_ = InitialiseKit() == 0;
}

HeadlessKit::~HeadlessKit() {
  if (ok_) ShutDownKit();
}

ScratchFolder::ScratchFolder() {
  namespace fs = std::filesystem;
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  namespace fs = std::filesystem;
  fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << bytes;
}

std::string ScratchFolder::Read(const std::string& relative) const {
  std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int main(int argc, char** argv) {
  // The tests choose the headless drivers themselves.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PinGraphicsLibraries();
  testing::InitGoogleTest(&argc, argv);
  return FinishWithLeakCheck(RUN_ALL_TESTS());
}
