// The shop's prices and why an entry is refused: every stock entry's price
// at 0..5 purchases or levels, a count a saved game can hold however large,
// and the refusal reasons in the order they are tested.
#include <gtest/gtest.h>


#include "hud/hud.h"
#include "resources/save_files.h"

namespace {

TEST(ShopPrices, EveryEntryAtZeroToFivePurchasesOrLevels) {
  // Each step grows the running price and truncates it; then a multiple of
  // 50, at most 9999.
  const int kPrices[SHOP_ENTRIES][6] = {
      {6000, 9000, 9999, 9999, 9999, 9999},   // HP upgrade x1.5
      {2000, 3000, 4500, 6750, 9999, 9999},   // MP upgrade
      {3000, 4500, 6750, 9999, 9999, 9999},   // third upgrade kind
      {4000, 6000, 9000, 9999, 9999, 9999},   // attack orb
      {5000, 7500, 9999, 9999, 9999, 9999},   // golden item
      {1500, 1500, 1500, 1500, 1500, 1500},   // quick item 37: a fixed price
      {8000, 8000, 8000, 8000, 8000, 8000},   // quick item 38
      {1500, 1500, 1500, 1500, 1500, 1500},   // one-off 9
      {3500, 3500, 3500, 3500, 3500, 3500},   // one-off 25
      {2750, 2750, 2750, 2750, 2750, 2750},   // one-off 13
      {5500, 5500, 5500, 5500, 5500, 5500},   // one-off 26
      {1000, 5000, 9999, 9999, 9999, 9999},   // level-up 6 x5
      {3250, 3250, 3250, 3250, 3250, 3250},   // level-up 29, no growth
      {3500, 5250, 7850, 9999, 9999, 9999},   // 28 x1.5: 7875 rounds down to 7850
      {3750, 9999, 9999, 9999, 9999, 9999},   // 32 x4: 15000 capped
      {9999, 9999, 9999, 9999, 9999, 9999},   // 31: its base 10000 is past the cap already
      {3000, 5250, 9150, 9999, 9999, 9999},   // 33 x1.75: 9187.5 truncates to 9187, then 9150
      {5750, 8600, 9999, 9999, 9999, 9999},   // 7 x1.5: 8625 rounds down to 8600
      {2000, 3000, 4500, 6750, 9999, 9999},   // 23 x1.5
      {8000, 9999, 9999, 9999, 9999, 9999},   // 34 x1.5
  };
  for (int e = 0; e < SHOP_ENTRIES; ++e) {
    for (int n = 0; n <= 5; ++n) EXPECT_EQ(ShopPrice(e, n), kPrices[e][n]) << "entry " << e << " at " << n;
  }
  EXPECT_EQ(ShopPrice(14, 2), 9999) << "id 32 at level 2: 3750 x 16 = 60000 reads 9999";
}

TEST(ShopPrices, ACountFromASavedGameNeitherOverflowsNorLoopsLong) {
  for (int e = 0; e < SHOP_ENTRIES; ++e) {
    const int fixed = ShopPrice(e, 0) == ShopPrice(e, 1);
    EXPECT_EQ(ShopPrice(e, 1000000000LL), fixed ? ShopPrice(e, 0) : 9999) << "entry " << e;
    EXPECT_EQ(ShopPrice(e, -7), ShopPrice(e, 0)) << "a negative count grows nothing";
  }
}

struct RefusalCase {
  const char* what;
  int entry;
  int difficulty;
  int money;
  int items[5][2];  // id, value; an id of 0 ends the list
  int reason;
};

TEST(ShopRefusals, ReasonsInTheirOrder) {
  const RefusalCase cases[] = {
      {"level-up never owned", 11, 2, 99999, {}, 2},
      {"level-up owned, affordable", 11, 2, 99999, {{6, 1}}, 0},
      {"level-up at level 3: sold out before unaffordable", 11, 2, 0, {{6, 3}}, 1},
      {"level-up past 3 from a save", 11, 2, 99999, {{6, 9}}, 1},
      {"level-up at level 2, one en short of 9999", 11, 2, 9998, {{6, 2}}, 5},
      {"quick item below the maximum", 5, 2, 1500, {{37, 2}}, 0},
      {"quick item at the maximum of difficulty 2 (3)", 5, 2, 99999, {{37, 3}}, 6},
      {"quick item: difficulty 0 allows 4", 5, 0, 99999, {{37, 3}}, 0},
      {"quick item: difficulty 4 allows one", 5, 4, 99999, {{37, 1}}, 6},
      {"quick item: difficulty 4, none held", 5, 4, 99999, {}, 0},
      {"quick item held at its maximum and too dear", 6, 5, 0, {{38, 1}}, 6},
      {"one-off owned", 7, 2, 99999, {{9, 1}}, 4},
      {"one-off affordable at exactly its price", 7, 2, 1500, {}, 0},
      {"one-off one en short", 7, 2, 1499, {}, 5},
      {"all five HP upgrades bought", 0, 2, 99999, {{155, 1}, {156, 1}, {157, 1}, {158, 1}, {159, 1}}, 3},
      {"four bought, the fifth for 9999", 0, 2, 9999, {{155, 1}, {156, 1}, {157, 1}, {159, 1}}, 0},
      {"the first upgrade with 0 en", 0, 2, 0, {}, 5},
      {"the MP upgrade counts its own ids", 1, 2, 99999, {{283, 1}, {284, 1}, {285, 1}, {286, 1}, {287, 1}}, 3},
      {"the golden item's ids", 4, 2, 99999, {{411, 1}, {412, 1}, {413, 1}, {414, 1}, {415, 1}}, 3},
  };
  for (const RefusalCase& c : cases) {
    saveRecord = SaveRecord{};
    saveRecord.difficulty = c.difficulty;
    saveRecord.en = c.money;
    for (const auto& item : c.items) {
      if (item[0] > 0) saveRecord.items[item[0]] = item[1];
    }
    EXPECT_EQ(ShopRefusal(c.entry), c.reason) << c.what;
  }
  saveRecord = SaveRecord{};
}

TEST(ShopRefusals, QuickItemsHeldByDifficulty) {
  const int kMaximum[6] = {4, 4, 3, 2, 1, 1};
  for (int d = 0; d < 6; ++d) {
    saveRecord.difficulty = d;
    EXPECT_EQ(QuickItemMaximum(), kMaximum[d]) << "difficulty " << d;
  }
  saveRecord = SaveRecord{};
}

}  // namespace
