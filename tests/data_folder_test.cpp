// The start-up note when the game is started away from its data.
#include <gtest/gtest.h>

#include <string>

#include "core/startup.h"
#include "test_support.h"

namespace {

TEST(DataFolder, OneLineNamesTheFolderWhenNoDataIsThere) {
  ScratchFolder scratch;
  scratch.Write("data/misc/loop.dat", std::string(400, '\0'));  // "data" alone is not enough
  // Capture has to start before the call, and GetCapturedStderr both ends it and returns the text.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ReportMissingData());
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find(scratch.path()), std::string::npos) << line;
  EXPECT_NE(line.find("\"pack.murlen\""), std::string::npos) << line;
  // The first newline must also be the last character, so a second line or a missing line end
  // fails.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "exactly one line";
}

TEST(DataFolder, SilentBesideAPackFolderOrArchive) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Either file alone keeps the note away, and its content is just "0", so presence is enough.
  for (const Case& c : {Case{"pack folder", "pack/stat/mask/mask0.txt"}, Case{"packed archive", "pack.murlen"}}) {
    // Each case gets its own folder, so the archive is tested without the pack folder beside it.
    ScratchFolder scratch;
    scratch.Write(c.file, "0");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReportMissingData()) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
  }
}

}  // namespace
