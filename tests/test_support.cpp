/*
 * Gives tests a throwaway working directory and an offscreen kit, and judges what they draw.
 * HeadlessKit and ScratchFolder do their setup in the constructor and undo it in the destructor,
 * so the order of declaration in a test matters. Picture checks go from the back buffer through
 * ShrinkBackBuffer to ExpectLikeReferencePicture, which either rewrites the fixture or decodes it
 * and counts differing channels. Call checks filter the kit's trace, which each take empties. Demo
 * pictures need the copy, the change of directory and the slot reset before the boot load. main
 * picks the drivers before a test can start a kit.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "graphics_leaks.h"
#include "kit/image_decode.h"
#include "effects/effects.h"
#include "kit/kit.h"
#include "picture_files.h"
#include "resources/graphic_slots.h"
#include "resources/resources.h"


std::string TestWindowTitle() { return "Velmora Test " + std::to_string(getpid()); }

// Title and pacing are set before InitialiseKit. When that answers anything but 0, ok_ stays false
// and the destructor leaves ShutDownKit out, so a test must check ok() first.
HeadlessKit::HeadlessKit() {
  SetWindowTitle(TestWindowTitle().c_str());
  SetFramePacing(false);
  ok_ = InitialiseKit() == 0;
}

HeadlessKit::~HeadlessKit() {
  if (ok_) ShutDownKit();
}

// Remembers the old working directory before entering the new one. mkdtemp fills in the six X in
// place and creates the folder; if it fails, current_path throws on a folder that cannot be
// entered, and the test does not run on in the old directory.
ScratchFolder::ScratchFolder() {
  namespace fs = std::filesystem;
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
  fs::current_path(path_);
}

// Steps out of the folder before deleting it. The error-code overloads are used because an
// exception must not leave a destructor.
ScratchFolder::~ScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

// The path must be relative: joining an absolute one with / would replace the scratch folder
// instead of extending it.
void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  namespace fs = std::filesystem;
  fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << bytes;
}

// A missing file reads as an empty string, the same as an empty file.
std::string ScratchFolder::Read(const std::string& relative) const {
  std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Averages each channel on its own with integer division, so the mean rounds down. Pixels beyond
// the last whole block are dropped: 1280 x 720 by 8 gives 160 x 90, while a width of 1285 would
// still give 160. If the read fails, the test is marked failed and the result is all zeros in the
// expected size.
std::vector<std::uint8_t> ShrinkBackBuffer(int width, int height, int by) {
  std::vector<std::uint8_t> full;
  EXPECT_EQ(ReadBackBufferPixels(0, 0, width, height, full), 0);
  const int w = width / by, h = height / by;
  std::vector<std::uint8_t> small(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < by; ++dy) {
          for (int dx = 0; dx < by; ++dx) {
            sum += full.empty() ? 0 : full[((static_cast<size_t>(y) * by + dy) * width + x * by + dx) * 4 + c];
          }
        }
        small[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (by * by));
      }
    }
  }
  return small;
}

void ExpectLikeReferencePicture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::string path = std::string(GAME_FIXTURES_DIR) + "/" + name + ".png";
  if (RewriteReferencePicture(path, width, height, rgba)) return;
  std::vector<std::uint8_t> reference;
  if (!ReadReferencePicture(path, width, height, reference)) return;
  ASSERT_EQ(rgba.size(), reference.size());
  int differing = 0;
  // A channel off by 6 still passes, one off by 7 counts. For a 160 x 90 picture of 57600 channel
  // values, 57600 / 200 = 288 of them may differ.
  for (size_t i = 0; i < rgba.size(); ++i) {
    if (std::abs(static_cast<int>(rgba[i]) - static_cast<int>(reference[i])) > 6) ++differing;
  }
  EXPECT_LE(differing, static_cast<int>(rgba.size() / 200)) << name << ": too many channels differ";
}

// The prefix also takes in DrawImageRotated and DrawImageStretched. The whole trace is consumed,
// so the lines left out here cannot be read afterwards.
std::vector<std::string> TakeKitDrawLines() {
  std::vector<std::string> draws;
  for (const std::string& line : TakeKitTrace())
    if (line.rfind("DrawImage", 0) == 0) draws.push_back(line);
  return draws;
}

std::vector<std::string> TraceSpriteCalls(const std::function<void()>& call) {
  // Throws away what earlier calls traced, so the result holds lines of this call alone.
  TakeKitTrace();
  call();
  std::vector<std::string> lines;
  for (const std::string& line : TakeKitTrace())
    if (line.rfind("SelectSpriteSource", 0) == 0 || line.rfind("DrawImage", 0) == 0) lines.push_back(line);
  return lines;
}

// Fills each sheet with 255 in all four channels, which is opaque white. It stops at the first
// slot without a path; sheets written before that stay on disk.
bool ScratchFolder::WritePlainSheets(const std::vector<Sheet>& sheets) const {
  for (const Sheet& sheet : sheets) {
    char path[256];
    if (!GetGraphicSlotPath(sheet.slot, path, sizeof path)) return false;
    Write(path, EncodePngBytes(sheet.width, sheet.height,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255)));
  }
  return true;
}

bool RunDemoDataGenerator(const std::string& folder) {
  const std::string command = std::string("'") + GAME_TOOLS_DIR + "/make_demo_data' '" + folder + "' > /dev/null";
  return std::system(command.c_str()) == 0;
}

// The generator's stamp file must exist, or nothing is copied. The target must not already hold
// files of the same names, since copying without an overwrite option reports an error for them.
bool CopyDemoData(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code failed;
  if (!fs::is_regular_file(fs::path(GAME_DEMO_DIR) / ".made", failed)) return false;
  fs::create_directories(folder, failed);
  if (failed) return false;
  for (const auto& entry : fs::directory_iterator(GAME_DEMO_DIR, failed)) {
    if (entry.path().filename() == ".made") continue;  // the build's stamp, not the generator's
    fs::copy(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::recursive, failed);
    if (failed) return false;
  }
  // If the demo folder cannot be opened, the iterator equals the end and the loop is skipped; this
  // return then reports the failure.
  return !failed;
}

bool RewriteReferencePicture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Just the exact value 1 rewrites; 0, an empty value or any other text leaves the fixtures
  // alone.
  const char* rewrite = std::getenv("REWRITE_REFERENCE_IMAGES");
  if (!rewrite || std::string(rewrite) != "1") return false;
  std::ofstream(path, std::ios::binary) << EncodePngBytes(width, height, rgba);
  return true;
}

// On failure rgba is left untouched and the test goes on, so the caller has to look at the answer.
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

namespace {

// Every test starts with the effect slot index rebuilt from the table, as in
// a fresh process: a test before it may have written the table directly.
class FreshEffectIndex : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { InvalidateEffectSlotIndex(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The tests choose the headless drivers themselves.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PinGraphicsLibraries();
  testing::InitGoogleTest(&argc, argv);
  // The listener list takes ownership and deletes the object itself.
  testing::UnitTest::GetInstance()->listeners().Append(new FreshEffectIndex);
  return FinishWithLeakCheck(RUN_ALL_TESTS());
}

void ForgetGraphicSlots() {
  for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot) {
    graphicSlotState[slot] = SLOT_NOT_LOADED;
    graphicHandles[slot] = 0;
  }
}

// The copy comes first and a failed one leaves the working directory as it was. Afterwards
// relative paths resolve in folder/demo, while folder.Write still writes one level above it. The
// folder's destructor restores the directory from before.
bool EnterDemoPictures(const ScratchFolder& folder) {
  const std::string demo = folder.path() + "/demo";
  if (!CopyDemoData(demo) || chdir(demo.c_str()) != 0) return false;
  ForgetGraphicSlots();
  LoadBootPictures();
  return true;
}
