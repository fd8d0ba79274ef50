// NPC look files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/npc_looks.h"
#include "test_support.h"

namespace {

// The look's raw memory as a string, so comparisons cover the whole record at once, as a set file
// stores it.
std::string BytesOf(const NpcLook& look) { return std::string(reinterpret_cast<const char*>(&look), sizeof look); }

TEST(NpcLooks, LookFileRoundTripsByteForByte) {
  ScratchFolder scratch;
  // Different values per field, one negative and one with four distinct bytes, expose a swapped
  // field, lost sign or changed byte order.
  const NpcLook look{-3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x01020304};
  scratch.Write("data/npc/set12.npc", BytesOf(look));
  ASSERT_EQ(ReadNpcSet(12, 40), 1);
  EXPECT_EQ(npcLooks[40].hair, -3);
  EXPECT_EQ(npcLooks[40].bag, 0x01020304);
  ASSERT_EQ(WriteNpcSet(13, 40), 1);
  EXPECT_EQ(scratch.Read("data/npc/set13.npc"), BytesOf(look));
}

TEST(NpcLooks, MissingOrWrongSizedFileOrSlotLeavesTheLook) {
  ScratchFolder scratch;
  const NpcLook kept{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::string other = BytesOf(NpcLook{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  // Set 0 is never written, set 1 is cut short and set 2 runs one byte over.
  scratch.Write("data/npc/set1.npc", other.substr(0, 40));
  scratch.Write("data/npc/set2.npc", other + "x");
  scratch.Write("data/npc/set3.npc", other);
  npcLooks[5] = kept;
  for (int file : {0, 1, 2}) {
    EXPECT_EQ(ReadNpcSet(file, 5), 0) << file;
    EXPECT_EQ(BytesOf(npcLooks[5]), BytesOf(kept)) << file;
  }
  // Set 3 is well formed, so only the slot can cause these refusals.
  EXPECT_EQ(ReadNpcSet(3, -1), 0);
  EXPECT_EQ(ReadNpcSet(3, NPC_LOOK_SLOTS), 0);
  EXPECT_EQ(WriteNpcSet(3, NPC_LOOK_SLOTS), 0);
}

}  // namespace
