// The shop: twenty fixed stock entries sliding in beside the shopkeeper, a
// YES/NO buy box, the money plate, and the shop conversation whose line
// follows the highlighted entry. Runs once per drawn frame from the talk
// scene layer, drawing and reading input alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "entities/hits.h"
#include "events/events.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

// The shop runs on one counter, shopOpen: 0 is closed, OpenShop sets it to 1, and UpdateShopScreen
// raises it each call up to 170, with bands, entries, plate and talk starting at thresholds along
// the way. Each pass works out a price and a refusal code for every entry, draws the entries from
// them, then hands the same arrays to the input code, so a purchase shows in the prices on the
// next pass. Cancelling sets shopClosing, which slides the entries out before the counter runs
// back down and CloseShop releases the world.
constexpr int kShopSlot = 176;
constexpr int kDigitsSlot = 170;

// The kind decides what is counted, when an entry is refused and what a purchase writes. A
// LEVEL_UP entry sells only while its item stands at 1 or 2, so its first sale already costs one
// growth step.
enum StockKind { UPGRADE, QUICK_ITEM, ONE_OFF, LEVEL_UP };

// One entry of the stock. An upgrade kind is bought as its five shop ids
// from firstShopId on; its name is the itemNames row given here, the other
// entries are named by their own id.
struct StockRow {
  int id;
  int basePrice;
  double growth;  // per purchase or level; 1 for a fixed price
  StockKind kind;
  int (*purchases)() = nullptr;  // upgrade kinds: how many of the five shop ids are owned
  int firstShopId = 0;
  int nameRow = 0;
};

// Row order matters beyond this table: EntryColour groups entries by index (0-4, 5-6, 7-10, the
// rest), the talk line of a highlighted entry is its index + 1, and the cursor wraps at a literal
// 19. Moving or adding a row means changing those too.
constexpr StockRow kStock[SHOP_ENTRIES] = {
    {96, 6000, 1.5, UPGRADE, CountShopHpPots, 155, 64},
    {224, 2000, 1.5, UPGRADE, CountShopMpPots, 283, 65},
    {288, 3000, 1.5, UPGRADE, CountShopGpPots, 347, 66},
    {160, 4000, 1.5, UPGRADE, CountShopAtkOrbs, 219, 67},
    {352, 5000, 1.5, UPGRADE, CountShopGoldenItems, 411, 68},
    {37, 1500, 1.0, QUICK_ITEM},
    {38, 8000, 1.0, QUICK_ITEM},
    {9, 1500, 1.0, ONE_OFF},
    {25, 3500, 1.0, ONE_OFF},
    {13, 2750, 1.0, ONE_OFF},
    {26, 5500, 1.0, ONE_OFF},
    {6, 1000, 5.0, LEVEL_UP},
    {29, 3250, 1.0, LEVEL_UP},
    {28, 3500, 1.5, LEVEL_UP},
    {32, 3750, 4.0, LEVEL_UP},
    {31, 10000, 2.0, LEVEL_UP},
    {33, 3000, 1.75, LEVEL_UP},
    {7, 5750, 1.5, LEVEL_UP},
    {23, 2000, 1.5, LEVEL_UP},
    {34, 8000, 1.5, LEVEL_UP},
};

// Ids outside the 512 items count as 0 held instead of reading past the array.
int ItemValue(int id) { return id >= 0 && id < 512 ? saveRecord.items[id] : 0; }

// What the price grows with: purchases of an upgrade kind, else the item's value.
int PriceStep(int entry) {
  const StockRow& row = kStock[entry];
  return row.kind == UPGRADE ? row.purchases() : ItemValue(row.id);
}

int EntryColour(int entry, int channel) {
  static constexpr int kColours[4][3] = {{150, 233, 0}, {180, 42, 200}, {219, 66, 95}, {86, 201, 241}};
  const int group = entry <= 4 ? 0 : entry <= 6 ? 1 : entry <= 10 ? 2 : 3;
  return kColours[group][channel];
}

// Sold out or unavailable (not merely unaffordable): drawn white and dark.
bool IsBlocked(int reason) { return reason > 0 && reason != 5; }

void SetColour(int entry, bool white, double brightness) {
  if (white) SetDrawColour(255, 255, 255, brightness);
  else SetDrawColour(EntryColour(entry, 0), EntryColour(entry, 1), EntryColour(entry, 2), brightness);
}

void DrawEntryBar(double x, double y, int blend, int alpha) {
  DrawSlotCentred(kShopSlot, 61, 343, 516, 59, x, y, 1.0, SQUARE_REQUEST, 0, 0, blend, alpha, 0);
}

// The 125 passes are counted down in UpdateShopScreen only once shopOpen has reached 160, so a
// line requested earlier waits and still gets its full time.
void Say(int line) {
  shopTalkOverride = line;
  shopTalkOverrideTime = 125;
}

// An upgrade purchase marks the first unowned of its five ids, so the number owned rises by one
// each time. Every other kind adds 1 to its own item. Nothing is checked here; the caller has
// already tested refusal and money.
void Grant(int entry) {
  const StockRow& row = kStock[entry];
  if (row.kind != UPGRADE) {
    if (row.id >= 0 && row.id < 512) saveRecord.items[row.id] += 1;
    return;
  }
  for (int id = row.firstShopId; id < row.firstShopId + 5; ++id) {
    if (saveRecord.items[id] > 0) continue;
    saveRecord.items[id] = 1;
    return;
  }
}

// Starts the line from its first character with marks and letter alphas cleared. Call it only when
// the line changes: doing so on every pass would keep restarting the text.
void JumpTalkLine(int line) {
  shopTalkLine = line;
  dialogueLine = line;
  dialogueCursor = 0;
  std::memset(commandMarks, 0, sizeof commandMarks);
  std::memset(charAlpha, 0, sizeof charAlpha);
}

// At most one event starts per visit. 374 goes first; 378 needs item 3 and can only start on a
// close that finds flag 374 already set.
void CloseShop() {
  RemoveTodo(3);
  shopOpen = 0;
  worldHeld = 0;
  pauseState = 0;
  if (IsEventPhase411()) return;
  if (GetEventFlag(374) <= 0) StartEvent(374);
  else if (saveRecord.items[3] > 0 && GetEventFlag(378) <= 0) StartEvent(378);
}

// The caller tests the cool-down once for the whole function, so several branches can act in one
// pass: a JUMP that opens the buy box together with SHOOT closes it again at once. shopConfirm is
// 0 with no box, 1 on YES and 2 on NO; while the box is up, the cursor cannot move.
void ReadShopInput(const int (&price)[SHOP_ENTRIES], const int (&reason)[SHOP_ENTRIES]) {
  if (shopConfirm > 0) {
    if (IsActionDown(0, ACTION_LEFT, 0)) {
      shopConfirm = 1;
      PlaySoundEffect(224, 1.63);
      inputCooldown = 6;
    } else if (IsActionDown(0, ACTION_RIGHT, 0)) {
      shopConfirm = 2;
      PlaySoundEffect(224, 1.63);
      inputCooldown = 6;
    }
  } else if (IsActionDown(0, ACTION_DOWN, 1)) {
    shopCursor = shopCursor >= 19 ? 0 : shopCursor + 1;
    PlaySoundEffect(224, 1.0);
    inputCooldown = 6;
    inputLatches[0][ACTION_DOWN] = 0;
  } else if (IsActionDown(0, ACTION_UP, 1)) {
    shopCursor = shopCursor <= 0 ? 19 : shopCursor - 1;
    PlaySoundEffect(224, 1.0);
    inputCooldown = 6;
    inputLatches[0][ACTION_UP] = 0;
  }
  // A press in the frame the cursor moved asks about the entry moved to.
  const int c = shopCursor;
  if (IsActionDown(0, ACTION_JUMP, 1)) {
    inputLatches[0][ACTION_JUMP] = 0;
    if (shopConfirm == 2) {
      PlaySoundEffect(228, 1.0);
      shopConfirm = 0;
    } else if (shopConfirm == 1) {
      // Refusal and price are tested again before money is taken, so en cannot go negative here.
      if (reason[c] == 0 && saveRecord.en >= price[c]) {
        PlaySoundEffect(227, 1.0);
        saveRecord.en -= price[c];
        Grant(c);
        shopConfirm = 0;
        enShowTime = 25;
        Say(27);
      }
    } else if (reason[c] > 0) {
      PlaySoundEffect(226, 1.0);
      Say(20 + reason[c]);
    } else {
      shopConfirm = 1;
      PlaySoundEffect(225, 1.0);
      inputCooldown = 7;
    }
  }
  if (IsActionDown(0, ACTION_SHOOT, 1)) {
    if (shopConfirm > 0) {
      shopConfirm = 0;
    } else {
      shopClosing = 1;
      // The last entry's contents need shopOpen to be at least 69 (2 * 19 + 31), so 70 keeps every
      // entry complete while it slides out, and a fully opened shop need not count down from 170.
      shopOpen = 70;
    }
    PlaySoundEffect(228, 1.0);
    inputCooldown = 7;
    inputLatches[0][ACTION_SHOOT] = 0;
  }
}

// The contents of an entry once it has appeared: icon, name, price or the
// sold-out shade, and the stock text.
void DrawEntryContents(int e, double x, double y, int price, int reason) {
  const int id = shopStock[e];
  const bool blocked = IsBlocked(reason);
  const int ix = TruncToInt(x), iy = TruncToInt(y);
  static constexpr int kShadow[4][2] = {{-202, 0}, {-198, 0}, {-200, 2}, {-200, -2}};
  for (const auto& d : kShadow) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawItemIcon(ix + d[0], iy + d[1], 2.0, id, 5);
  }
  SetDrawColour(255, 255, 255, blocked ? 0.66 : 1.0);
  DrawItemIcon(ix - 200, iy, 2.0, id, 5);
  const int nameRow = kStock[e].nameRow > 0 ? kStock[e].nameRow : id;
  if (nameRow >= 0 && nameRow < static_cast<int>(sizeof itemNames / sizeof itemNames[0])) {
    SetBlendMode(1, 255);
    DrawFontText(itemNames[nameRow], x - 150, y - 10, 0, 0, 255, 255, 255, -2);
  }
  const int r = blocked ? 255 : EntryColour(e, 0), g = blocked ? 255 : EntryColour(e, 1),
            b = blocked ? 255 : EntryColour(e, 2);
  if (!blocked) {
    // textBuffer is shared with the stock text below, so the price has to be passed to
    // DrawSpriteText before the next snprintf overwrites it.
    std::snprintf(textBuffer, sizeof textBuffer, "%d", price);
    DrawSpriteText(textBuffer, x + 160, y, 18, 15, kDigitsSlot, TEXT_BUFFER_BYTES, r, g, b, 2, 0);
  } else {
    SetDrawColour(0, 0, 0, 1.0);
    DrawEntryBar(x, y, 1, 90);
    if (id < 1) DrawSlotCentred(11, 558, 124, 62, 62, x - 200, y, 1.0, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  }
  const StockRow& row = kStock[e];
  if (row.kind == UPGRADE) std::snprintf(textBuffer, sizeof textBuffer, " %d/%d", row.purchases(), 5);
  else if (row.kind == QUICK_ITEM) std::snprintf(textBuffer, sizeof textBuffer, " %d/%d", ItemValue(id), QuickItemMaximum());
  else if (row.kind == LEVEL_UP) std::snprintf(textBuffer, sizeof textBuffer, "LV.%d", ItemValue(id));
  else return;
  DrawSpriteText(textBuffer, x + 160, y - 18, 18, 14, kDigitsSlot, TEXT_BUFFER_BYTES, r, g, b, 2, 0);
}

// Moves the entry towards its target, then draws it. The ease is 5/19 of the distance, truncated,
// so it stops once less than 4 pixels remain: a target of -600 approached from the right comes to
// rest near -597.
void DrawEntry(int e, int listX, int price, int reason) {
  int tx = listX, ty = TruncToInt(64.9 * e + 167);
  // The list scrolls so that the highlighted entry stays put at y 361 for cursors 3 to 16. Beyond
  // that the shift stays at 13 rows, and the cursor walks down to y 556 on entry 19.
  if (shopOpen >= 2 * e + 1 && shopCursor > 2) ty = TruncToInt(ty - 64.9 * std::min(13, shopCursor - 3));
  if (shopConfirm > 0) {
    if (e == shopCursor) {
      tx += 75;
      ty = 272;
    } else {
      tx = -500;
    }
  }
  // Comes last so that closing overrides both the list position and the buy box position.
  if (shopClosing > 0) tx = -600;
  shopEntryX[e] += TruncToInt((tx - shopEntryX[e]) * 5 / 19.0);
  shopEntryY[e] += TruncToInt((ty - shopEntryY[e]) * 5 / 19.0);
  const double x = shopEntryX[e], y = shopEntryY[e];
  const bool blocked = IsBlocked(reason);

  SetColour(e, blocked, 1.0);
  DrawEntryBar(x, y, 1, 255);
  if (blocked) {
    SetDrawColour(0, 0, 0, 1.0);
    DrawEntryBar(x, y, 1, 168);
  }
  if (e == shopCursor) {
    SetColour(e, blocked, 1.0);
    DrawEntryBar(x, y, 13, TruncToInt(SineWave(55, sFrame, 6.5) + 135));
  }
  // Contents appear one after another down the list: entry 0 from shopOpen 31, entry 19 from 69.
  if (shopOpen < 2 * e + 31) return;
  // The appear value stops rising once its flash is over.
  shopEntryFlash[e] = std::min(shopEntryFlash[e] + 25, 1000);
  const int v = shopEntryFlash[e];
  if (v > 256) DrawEntryContents(e, x, y, price, reason);
  // The value grows by 25 a pass, so the flash reaches 255 by 275, when the contents first show
  // beneath it. Past 330 it falls as 585 - v: 235 at 350, 10 at 575, nothing from 600 on.
  const int flash = std::min(v > 330 ? 585 - v : v, 255);
  if (flash > 0) {
    SetColour(e, blocked, 1.0);
    DrawEntryBar(x, y, 13, flash);
  }
}

// The black and gold band, then the row of ornaments; the bottom one is the
// same mirrored (height -g).
void DrawBand(double y, double goldY, double height, double ornamentY, int n, bool top, int alpha) {
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(1, 64, 0, 16, 16, 0, y, 1280, height, 1, 255, 0);
  SetDrawColour(198, 141, 13, 1.0);
  DrawSlotStretched(1, 80, 0, 16, 16, 0, goldY, 1280, height, 1, 255, 0);
  for (int k = -1; k <= 24; ++k) {
    SetDrawColour(255, 190, 118, 1.0);
    DrawSlotCentred(kShopSlot, 68, 420, 163, 152, top ? n + 95 * k : 95 * k - n, ornamentY, 1.0, SQUARE_REQUEST, 0,
                    0, 1, alpha, 0);
  }
}

// The plate is one cell drawn twice, the second time mirrored by a negative width. Its offset c
// follows shopOpen: 0 up to 20, which leaves it right of the 1280-wide screen, and the full 540
// from 39 on. Counting down on close therefore slides it back out. A positive enShowTime lifts
// plate and number by that many pixels.
void DrawMoneyPlate(int m) {
  const int c = std::clamp(TruncToInt(shopOpen * shopOpen * 0.5 - 200), 0, 540);
  const double y = 524 - enShowTime;
  SetDrawColour(255, 190, 118, 1.0);
  DrawSlotStretched(kShopSlot, 360, 0, 240, 50, 1600 - c, y, -240, 50, 1, m, 0);
  SetDrawColour(255, 190, 118, 1.0);
  DrawSlotStretched(kShopSlot, 360, 0, 240, 50, 1330 - c, y, 240, 50, 1, m, 0);
  std::snprintf(textBuffer, sizeof textBuffer, "%d", saveRecord.en);
  DrawSpriteText(textBuffer, 1365 - c, 535 - enShowTime, 28, 24, kDigitsSlot, TEXT_BUFFER_BYTES, 255, 190, 118, 2, 0);
}

// Drawn on every pass; with no question open it rests off the left edge near -500. When open it
// chases the highlighted entry's current x, so DrawEntry must have moved the entries first.
void DrawBuyBox() {
  const int c = shopCursor;
  const int target = shopConfirm > 0 ? shopEntryX[c] : -500;
  shopConfirmX += TruncToInt((target - shopConfirmX) * 5 / 19.0);
  const double x = shopConfirmX;
  SetColour(c, false, 1.0);
  DrawSlotCentred(kShopSlot, 61, 600, 516, 188, x, 400, 0.925, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  static const char* const kLabels[2] = {"YES", "NO"};
  for (int button = 0; button < 2; ++button) {
    const double bx = x + (button == 0 ? -96 : 96);
    DrawSlotCentred(kShopSlot, 357, 54, 183, 56, bx, 448, 0.9, SQUARE_REQUEST, 0, 0, 1, 255, 0);
    if (shopConfirm == button + 1) {
      DrawSlotCentred(kShopSlot, 357, 54, 183, 56, bx, 448, 0.9, SQUARE_REQUEST, 0, 0, 13,
                      TruncToInt(SineWave(50, sFrame, 7) + 140), 0);
    }
    DrawSpriteText(kLabels[button], bx - 54, 432, 30, 25, kDigitsSlot, TEXT_BUFFER_BYTES, 255, 255, 255, 2, 0);
  }
  SetBlendMode(1, 255);
  DrawFontText(sysTexts[kStock[c].kind == LEVEL_UP ? 1 : 0], TruncToInt(x - 182.4), 355, 0, 0, 255, 255, 255, -2);
}

}  // namespace

// With the floor, difficulty 1 still allows 4, 2 allows 3, 3 allows 2, and the result never drops
// below 1.
int QuickItemMaximum() {
  return std::max(1, TruncToInt(4 - std::floor(GetDifficulty() * 0.8)));
}

// Each step truncates to a whole number, then the result is rounded down to a multiple of 50 and
// capped at 9999. With base 3000 and growth 1.75, n = 2 gives 5250, then 9187, sold at 9150. Fixed
// prices must skip the loop, because they would never pass the cap and a huge n would run in full.
int ShopPrice(int entry, long long n) {
  if (entry < 0 || entry >= SHOP_ENTRIES) return 0;
  const StockRow& row = kStock[entry];
  // A saved game can hold any count: growing stops once the price is past
  // the cap, so a huge count neither loops long nor overflows.
  long long price = row.basePrice;
  if (row.growth > 1.0) {
    for (long long i = 0; i < n && price <= 9999; ++i) price = static_cast<long long>(price * row.growth);
  }
  return static_cast<int>(std::min<long long>(price / 50 * 50, 9999));
}

// Returns 0 when the entry can be bought, otherwise: 1 top level reached, 2 item not held yet, 3
// all five bought, 4 already held or no such entry, 5 too expensive, 6 carrying the maximum. Price
// is tested last, so 5 means that money is the only obstacle; IsBlocked and the talk lines depend
// on these numbers.
int ShopRefusal(int entry) {
  if (entry < 0 || entry >= SHOP_ENTRIES) return 4;
  const StockRow& row = kStock[entry];
  const int held = ItemValue(row.id);
  switch (row.kind) {
    case LEVEL_UP:
      if (held >= 3) return 1;
      if (held <= 0) return 2;
      break;
    case QUICK_ITEM:
      if (held >= QuickItemMaximum()) return 6;
      break;
    case ONE_OFF:
      if (held > 0) return 4;
      break;
    case UPGRADE:
      if (row.purchases() >= 5) return 3;
      break;
  }
  return ShopPrice(entry, PriceStep(entry)) > saveRecord.en ? 5 : 0;
}

void OpenShop() {
  shopClosing = 0;
  shopOpen = 1;
  shopConfirmX = -500;
}

void UpdateShopScreen() {
  if (shopOpen < 1) return;
  if (shopOpen < 170) shopOpen += 1;
  const bool closing = shopClosing > 0;
  // The counter waits until entry 0 has left the screen, then falls by a net 2 a pass, since the
  // increment above still runs.
  if (closing && shopEntryX[0] < -420) {
    shopOpen -= 3;
    conversationId = -1;
    pauseState = 0;
    if (shopOpen < 1) {
      CloseShop();
      return;
    }
  }
  // Reached once while opening. The closing test matters because the counter can pass 3 again on
  // its way down and would restart the music and the talk.
  if (shopOpen == 3 && !closing) {
    sFrame = 0;
    PlayMusic(52);
    StartNpcTalk(1);
    shopTalkLine = 0;
  }
  if (shopOpen >= 160 && !closing) {
    int wanted = shopCursor + 1;
    if (shopTalkOverrideTime > 0) {
      shopTalkOverrideTime -= 1;
      wanted = shopTalkOverride;
    }
    if (wanted != shopTalkLine) JumpTalkLine(wanted);
  }

  const int s = TruncToInt(shopOpen * shopOpen * 0.5);
  const int g = std::min(130, s);
  const int m = std::clamp(9 * shopOpen - 90, 0, 255);
  const int l = std::clamp(9 * shopOpen - 210, 0, 255);
  const int listX = std::min(260, s) + 150;

  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(kShopSlot, 63, 0, 206, 328, g - 130, 0, 412, 656, 1, m, 0);

  // Repeated through the first passes, this fills the stock and holds the entries off screen.
  // Start heights run from -541 for entry 0 to -1700 for entry 19, so later entries arrive from
  // further up.
  if (shopOpen <= 5) {
    for (int e = 0; e < SHOP_ENTRIES; ++e) {
      shopStock[e] = kStock[e].id;
      shopEntryX[e] = -500;
      shopEntryY[e] = -((e + 21) * (e + 21)) - 100;
      shopEntryFlash[e] = 0;
    }
  }
  int price[SHOP_ENTRIES], reason[SHOP_ENTRIES];
  for (int e = 0; e < SHOP_ENTRIES; ++e) {
    price[e] = ShopPrice(e, PriceStep(e));
    // A slot left empty (opened past the stock's fill) cannot be bought.
    reason[e] = shopStock[e] < 1 ? 4 : ShopRefusal(e);
  }
  for (int e = 0; e < SHOP_ENTRIES; ++e) DrawEntry(e, listX, price[e], reason[e]);

  if (inputCooldown < 1 && !closing && shopOpen > 50) ReadShopInput(price, reason);

  const int n = WrapOrnamentOffset(TruncToInt(sFrame * 1.75));
  const int ornamentAlpha = TruncToInt(0.9 * l);
  // The order of drawing is the layering: the bands follow the entries so that scrolled rows pass
  // beneath them, and the portraits lie over the top band but under the bottom one.
  DrawBand(0, -10, g, 42.8, n, true, ornamentAlpha);
  UpdatePortraits();
  DrawBand(720, 730, -g, 675.2, n, false, ornamentAlpha);
  DrawMoneyPlate(m);
  DrawBuyBox();
  msgSpd = 1;
}
