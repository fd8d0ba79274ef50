// Shared helpers of the tests: the headless kit and scratch folders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Starts the real kit headless (offscreen video, OpenGL ES 2, dummy audio)
// under a window title of this process's own, without frame pacing, and shuts
// it down at the end of the scope.
class HeadlessKit {
 public:
  HeadlessKit();
  ~HeadlessKit();
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// A fresh scratch folder that is the working directory for the scope.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& path() const { return path_; }
  // Writes a file (creating its folders) below the scratch folder.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  // Plain white pictures for graphic slots of the fixed table, each as large
  // as the cells a test cuts from it; false when a slot has no file there.
  struct Sheet {
    int slot, width, height;
  };
  bool WritePlainSheets(const std::vector<Sheet>& sheets) const;

 private:
  std::string path_;
  std::string previous_;
};

// A title unique to this process, so tests running side by side are not
// taken for a second instance of each other.
std::string TestWindowTitle();

// ---- reference pictures ----
// The back buffer's top-left width x height pixels (RGBA), each block of
// by x by pixels averaged: a reduced picture stays small and a pixel of
// rounding does not count.
std::vector<std::uint8_t> ShrinkBackBuffer(int width, int height, int by);
// Compares a reduced picture with the fixture tests/fixtures/<name>.png:
// fewer than one channel value in 200 may differ by more than 6. While
// REWRITE_REFERENCE_IMAGES=1, the fixture is written instead.
void ExpectLikeReferencePicture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba);

// The kit's draw calls ("DrawImage..." lines) of the trace since the last take.
std::vector<std::string> TakeKitDrawLines();
// The selections and draws ("SelectSpriteSource..." and "DrawImage..."
// lines) that one call leaves in the kit's trace (which must be on).
std::vector<std::string> TraceSpriteCalls(const std::function<void()>& call);

// Runs the demo data generator into the folder; true when it wrote everything.
bool RunDemoDataGenerator(const std::string& folder);
// Copies the demo data the build made once (the generator's output, made
// again whenever the generator changes) into the folder: as good as running
// the generator, without its cost in every test.
bool CopyDemoData(const std::string& folder);
// Marks every graphic slot unloaded with no handle, so the pictures of the
// current folder load afresh (the handles of a previous kit are gone).
void ForgetGraphicSlots();
// The start of the drawing tests on the demo pictures (the kit running): a
// copy of the demo data in folder/demo becomes the working directory and the
// boot pictures load afresh from it. False when the copy failed.
bool EnterDemoPictures(const ScratchFolder& folder);

// Reference pictures of the drawing tests. With REWRITE_REFERENCE_IMAGES=1
// RewriteReferencePicture writes the drawn picture to path and answers true
// (the test then skips); otherwise it answers false. ReadReferencePicture
// reads one of width x height as RGBA, false (with the reason as a test
// failure) when it is missing or of another size.
bool RewriteReferencePicture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
bool ReadReferencePicture(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba);
