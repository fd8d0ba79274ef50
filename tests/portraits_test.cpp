// Portrait picture sets: which sheet loads which set, and the files of a set.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_dispatcher.h"
#include "resources/portraits.h"
#include "test_support.h"

namespace {

// The rows hold both ends of the numbered ranges, where an off-by-one in the layer arithmetic
// would show. Each folder's numbering restarts at 0, so layer 29 is e/19 (29 - 10) and layer 30 is
// b/0. Layers 90 to 92 have names of their own; from 93 on the s numbering resumes, still counted
// from 70, so 93 is s/23.
TEST(Portraits, LayerFiles) {
  const struct {
    int layer;
    const char* file;
  } rows[] = {
      {0, "pack/media/stand/c7/base0.png"}, {9, "pack/media/stand/c7/base9.png"},
      {10, "pack/media/stand/c7/e/0.png"},  {29, "pack/media/stand/c7/e/19.png"},
      {30, "pack/media/stand/c7/b/0.png"},  {49, "pack/media/stand/c7/b/19.png"},
      {50, "pack/media/stand/c7/m/0.png"},  {69, "pack/media/stand/c7/m/19.png"},
      {70, "pack/media/stand/c7/s/0.png"},  {89, "pack/media/stand/c7/s/19.png"},
      {90, "pack/media/stand/c7/blush.png"}, {91, "pack/media/stand/c7/sweat.png"},
      {92, "pack/media/stand/c7/tear.png"}, {93, "pack/media/stand/c7/s/23.png"},
      {95, "pack/media/stand/c7/s/25.png"}, {99, "pack/media/stand/c7/s/29.png"},
  };
  for (const auto& row : rows) {
    char path[1024];
    FormatStandCgPath(7, row.layer, path, sizeof path);
    EXPECT_STREQ(path, row.file) << "layer " << row.layer;
  }
}

// Several sheets may share one set, as 159, 181 and 182 do with 15. Negative answers are no set
// index: 57 gives -2, which callers can tell from the -1 of slots 1, 221 and -5.
TEST(Portraits, SheetSlotsSelectTheirSets) {
  const int sheets[][2] = {{0, 24},  {14, 0},   {19, 1},   {24, 8},   {30, 7},   {31, 9},   {33, 5},
                           {36, 2},  {37, 3},   {40, 10},  {41, 4},   {52, 12},  {53, 13},  {54, 14},
                           {57, -2}, {73, 6},   {113, 18}, {141, 11}, {157, 25}, {159, 15}, {181, 15},
                           {182, 15}, {166, 19}, {172, 17}, {200, 16}, {1, -1},   {221, -1}, {-5, -1}};
  for (const auto& sheet : sheets) EXPECT_EQ(StandCgSetOfSlot(sheet[0]), sheet[1]) << "slot " << sheet[0];
}

TEST(Portraits, TheHeroineSheetLoadsSet24OnceAndOnlyInPlay) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder scratch;
  // A marker value no load here would produce: if it survives a call, that call did not touch the
  // layer.
  standCgHandles[24][95] = 12345;
  gameMode = GAME_MODE_TITLE;
  LoadSpeakerCg(0);
  EXPECT_EQ(standCgLoaded[24], 0);
  EXPECT_EQ(standCgHandles[24][95], 12345);

  gameMode = GAME_MODE_PLAY;
  LoadSpeakerCg(0);
  EXPECT_EQ(standCgLoaded[24], 1);
  EXPECT_EQ(standCgHandles[24][95], -1) << "a missing picture leaves the kit's error handle";
  for (int set = 0; set < STAND_CG_SETS; ++set) {
    if (set != 24) {
      EXPECT_EQ(standCgLoaded[set], 0) << set;
    }
  }
  // Planted again because the load above overwrote it with -1; a second load would do the same.
  standCgHandles[24][95] = 12345;
  LoadSpeakerCg(0);
  EXPECT_EQ(standCgHandles[24][95], 12345) << "a loaded set is not loaded again";
}

TEST(Portraits, PictureIndexOutsideTheTableStoresNothing) {
  EXPECT_EQ(LoadStandCgPicture(-1, "%s", "x.png"), -1);
  // The first index past the end, as valid ones run from 0 to sets times layers less 1.
  EXPECT_EQ(LoadStandCgPicture(STAND_CG_SETS * STAND_CG_LAYERS, "%s", "x.png"), -1);
}

}  // namespace
