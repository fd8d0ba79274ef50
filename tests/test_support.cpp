#include "test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/image_decode.h"
#include "kit/kit.h"
#include "picture_files.h"

// Mesa's GL drivers and SDL's video back end keep a few allocations until the
// process ends; those are not ours. (Our own code is never suppressed.)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libEGL.so\nleak:libGLESv2\nleak:libgallium\nleak:_dri.so\n"
         "leak:libdrm\nleak:libLLVM\nleak:libglapi\nleak:libGLX\nleak:libSDL2\n";
}

// The leak check runs at the end of main rather than at exit, and as a check
// that reports instead of ending the process. Now and then the leak checker
// itself trips over a stale thread-local entry of the GL driver's libraries
// while it stops the threads: that ends the process through the sanitizer's
// death callback, which then keeps the tests' own result. (Present only in
// the sanitizer build.)
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

namespace {
int testResult = 0;
bool checkingLeaks = false;

void KeepResultWhenTheLeakCheckerFails() {
  if (!checkingLeaks) return;
  std::fprintf(stderr, "The leak checker could not stop the threads; leaks were not checked in this run.\n");
  _exit(testResult);
}

// SDL unloads the GL libraries at shut-down; keep them loaded so that what
// they leak can still be named and suppressed above.
void PinGraphicsLibraries() {
  for (const char* name : {"libEGL.so.1", "libGLESv2.so.2", "libGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                           "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}
}  // namespace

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

std::vector<std::string> TakeKitDrawLines() {
  std::vector<std::string> draws;
  for (const std::string& line : TakeKitTrace())
    if (line.rfind("DrawImage", 0) == 0) draws.push_back(line);
  return draws;
}

bool RunDemoDataGenerator(const std::string& folder) {
  const std::string command = std::string("'") + GAME_TOOLS_DIR + "/make_demo_data' '" + folder + "' > /dev/null";
  return std::system(command.c_str()) == 0;
}

bool RewriteReferencePicture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const char* rewrite = std::getenv("REWRITE_REFERENCE_IMAGES");
  if (!rewrite || std::string(rewrite) != "1") return false;
  std::ofstream(path, std::ios::binary) << EncodePngBytes(width, height, rgba);
  return true;
}

bool ReadReferencePicture(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) {
    ADD_FAILURE() << "missing " << path << " (run with REWRITE_REFERENCE_IMAGES=1)";
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string file = bytes.str();
  DecodedPicture reference;
  if (!DecodePicture(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), reference) ||
      reference.width != width || reference.height != height) {
    ADD_FAILURE() << path << " is no picture of " << width << " x " << height;
    return false;
  }
  rgba = reference.rgba;
  return true;
}

int main(int argc, char** argv) {
  // The tests choose the headless drivers themselves.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PinGraphicsLibraries();
  testing::InitGoogleTest(&argc, argv);
  testResult = RUN_ALL_TESTS();
  if (__lsan_do_recoverable_leak_check) {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(KeepResultWhenTheLeakCheckerFails);
    checkingLeaks = true;
    if (__lsan_do_recoverable_leak_check() != 0) return 1;
    checkingLeaks = false;
  }
  return testResult;
}
