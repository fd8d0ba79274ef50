// The help popup: a card teaching a move or a rule (picture, title and up to
// four lines) over a blue wash, and the help overlay around it: scrolling
// border strips, the corner art with the controls, the boss-rush briefing's
// pages and the start-of-game ticker.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "hud/hud_draws.h"
#include "resources/save_files.h"
#include "resources/text_tables.h"

namespace {

constexpr int kCardPictureSlot = 177;
constexpr int kCardFrameSlot = 178;
constexpr int kBorderSlot = 176;
constexpr int kCornerSlot = 212;
constexpr int kRushPanelSlot = 213;
constexpr int kFigureSlot = 83;

// A line of a card: its sysTexts row (0 none), its offset from the screen
// centre, and whether it is a heading.
struct CardLine {
  int row, x, y;
  bool heading;
};
// The title has a fixed place in DrawCard, so just its row is stored. Unused lines are left
// zeroed, and DrawCardLine skips row 0.
struct Card {
  int titleRow;
  CardLine lines[4];
};

// Text right of the picture (x -89) or below it (x -307).
constexpr Card RightOfPicture(int t, int y3 = 35, int y4 = 73) {
  return {t, {{t + 1, -89, -131, true}, {t + 2, -89, -96, false}, {t + 3, -89, y3, true}, {t + 4, -89, y4, false}}};
}
constexpr Card BelowPicture(int t, int y1 = 3, int y2 = 35, int y3 = 102, int y4 = 134) {
  return {t, {{t + 1, -307, y1, true}, {t + 2, -307, y2, false}, {t + 3, -307, y3, true}, {t + 4, -307, y4, false}}};
}
// Uses three rows instead of five, which is why the cards after 33 start at 36 and 39.
constexpr Card TwoLines(int t, int x, int y1, int y2) {
  return {t, {{t + 1, x, y1, true}, {t + 2, x, y2, false}, {}, {}}};
}

// Cards 1..20.
constexpr Card kCards[20] = {
    RightOfPicture(3),   BelowPicture(8),
    RightOfPicture(13),  RightOfPicture(18),
    BelowPicture(23),    BelowPicture(28),
    TwoLines(33, -307, 54, 86),   TwoLines(36, -307, 54, 86),
    BelowPicture(39),    BelowPicture(44),
    TwoLines(49, -89, -131, -96), RightOfPicture(52, 25, 64),
    BelowPicture(57, 3, 35, 83, 115), RightOfPicture(62),
    BelowPicture(67),    RightOfPicture(87),
    RightOfPicture(92),  RightOfPicture(97),
    BelowPicture(102),   BelowPicture(107, 10, 42, 102, 134),
};
// A card id without a row shows this: the first card's title alone.
constexpr Card kUnknownCard = {3, {}};

// Turns a row outside the table into an empty text, since the briefing computes its rows from
// menuItem.
const char* QuestionRow(int row) {
  constexpr int kRows = static_cast<int>(sizeof questionTexts / sizeof questionTexts[0]);
  return row >= 0 && row < kRows ? questionTexts[row] : "";
}

// Offsets count from the screen centre (640, 360), so the title's -336, -196 lands at (304, 164).
void DrawCardLine(int row, int x, int y, bool heading) {
  if (row <= 0) return;
  const int r = heading ? 112 : 255, g = heading ? 187 : 255, b = heading ? 237 : 255;
  DrawFontText(sysTexts[row], 640 + x, 360 + y, 14, 30, r, g, b, -101);
}

// Skips the closing fade. Setting menuItem to 4 matches the ordinary close and also makes
// UpdateHelpOverlay run its timer down, so card and overlay leave together.
void CloseCardAtOnce() {
  helpCardId = helpCardTime = 0;
  helpCardFade = 0.0;
  menuItem = 4;
}

// Tinted frame first, picture over it, text last, all at opacity p. The icon offset set here has
// to be reset before returning.
void DrawCard(int p) {
  SetDrawColour(76, 138, 219, 1.0);
  DrawSlotCentred(kCardFrameSlot, 0, 0, 800, 438, 640, 360, 1.0, SQUARE_REQUEST, 0, 0, 1, p, 1);
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotCentred(kCardPictureSlot, 0, 0, 800, 438, 640, 360, 1.0, SQUARE_REQUEST, 0, 0, 1, p, 1);
  // Ids count from 1 and the array from 0: id 7 reads kCards[6], the two-line card at row 33.
  const Card& card = helpCardId >= 1 && helpCardId <= 20 ? kCards[helpCardId - 1] : kUnknownCard;
  // Button icons in the card's texts sit a little left and smaller; the
  // offset must not reach icons drawn elsewhere.
  SetButtonIconOffset(-2, 0, -0.05);
  SetBlendMode(1, p);
  DrawCardLine(card.titleRow, -336, -196, false);
  for (const CardLine& line : card.lines) DrawCardLine(line.row, line.x, line.y, line.heading);
  ResetButtonIconOffset();
}

void DrawStrips(int alpha) {
  const int o = WrapOrnamentOffset(TruncToInt(passCounter * 1.75));
  // The upper strip moves right and the lower one left by the same offset. Starting at -1 puts a
  // tile before the left edge to fill the gap the upper strip's shift would open.
  for (int k = -1; k <= 25; ++k) {
    for (const double y : {17.2, 700.8}) {
      SetDrawColour(55, 55, 55, 1.0);
      DrawSlotCentred(kBorderSlot, 68, 420, 163, 152, y < 360 ? o + 95 * k : 95 * k - o, y, 1.0, SQUARE_REQUEST, 0,
                      0, 1, alpha, 1);
    }
  }
}

// The page turn of the briefing: JUMP or BOOST turns, PAUSE turns and ends
// the briefing at that turn.
void ReadBriefingInput() {
  // Ignores input for a page's first 30 frames and during a running turn, so one press cannot turn
  // two pages. UpdateHelpOverlay zeroes frontEndClock after a turn, which starts the wait again.
  if (frontEndClock <= 30 || mainMenuPage > 0) return;
  if (IsActionDown(0, ACTION_JUMP, 0) || IsActionDown(0, ACTION_BOOST, 0)) {
    mainMenuPage = 1;
    PlaySoundEffect(230, 1.3);
  } else if (IsActionDown(0, ACTION_PAUSE, 0)) {
    mainMenuPage = 1;
    PlaySoundEffect(230, 1.3);
    // Marks the turn as the last one: at its end menuItem grows by 5 and passes 3 from any page.
    menuSlot = 1;
  }
}

// Each panel fades in while sliding from the right, later for a higher k: panel 0 appears at clock
// 23, panel 1 at 32 and panel 2 at 41. Panel 0 reaches its place at clock 40.
void DrawBriefingPanels() {
  const double P = frontEndClock;
  for (int k = 0; k < 3; ++k) {
    // The panels leave 8 frames apart. The squared count is taken off both opacity and position,
    // and at 16 it is 256, enough to hide a fully opaque panel. Panel 2 gets there at mainMenuPage
    // 32, just before the turn ends.
    const int turn = std::max(mainMenuPage - 8 * k, 0);
    const int q = turn * turn;
    const int alpha = std::min(TruncToInt(5 * P - 110 - 47 * k), 255) - q;
    const int shift = std::max(TruncToInt(57 * k + 470 - 0.3 * P * P), 0) - q;
    if (alpha <= 0) continue;
    const double scale = 0.785 + SineWave(100, passCounter, 3) * 0.0002;
    const double angle = DegToRad(SineWave(1, passCounter + 250 * k, 4 - 0.3 * k));
    SetDrawColour(255, 255, 255, 1.0);
    DrawSlotCentred(kRushPanelSlot, 0, (3 * menuItem + k) * 172, 303, 172, 720 - 222 * k + shift, 170 + 190 * k,
                    scale, SQUARE_REQUEST, angle, 0, 1, alpha, 0);
    // Page 2 reads rows 20 to 22 and page 3 reads 26 to 28. The jump of three steps over rows 24
    // and 25, which belong to the ticker.
    const int row = 14 + 3 * menuItem + k + (menuItem >= 3 ? 3 : 0);
    SetSpriteTextBlend(1, alpha);
    DrawFontText(QuestionRow(row), 888 - 222 * k + shift, 140 + 190 * k, 4, 30, 255, 255, 255, 0);
  }
  SetBlendMode(1, 255);
}

void DrawTicker() {
  helpTickerOffset += 3 + sFrame % 2;
  // A scroll step of at most 4 cannot leap over the window 4 to 7, so the music start is not
  // missed. This and the scroll come before the skip test and go on while a cutscene is being
  // skipped.
  if (helpTickerOffset >= 4 && helpTickerOffset <= 7) PlayMusic(72);
  if (IsSkippingCutscene()) return;
  SetBlendMode(1, 255);
  DrawFontText(QuestionRow(24), TruncToInt(1216 - helpTickerOffset), 652, 4, 30, 255, 255, 255, 0);
  // Follows 2240 pixels behind the first text.
  DrawFontText(QuestionRow(25), TruncToInt(3456 - helpTickerOffset), 652, 4, 30, 255, 255, 255, 0);
}

// r is the distance still to travel: the upper left art is pushed out by it to the left and up,
// the lower right art to the right and down, and at 0 both are in place. The controls picture has
// three layouts: briefing, enlarged for a play time below 60, and the usual one with the animated
// figure.
void DrawCornerArt(double s, int dy, int r, bool rush) {
  const double wobble = SineWave(100, passCounter, 4.99) * 0.0003;
  SetDrawColour(255, 255, 255, 1.0);
  DrawSlotStretched(kCornerSlot, 0, 0, 486, 274, -r, -r, 486 * s, 274 * s, 1, 255, 1);
  DrawSlotCentred(kCornerSlot, 486, 0, 486, 274, 243 * s - r, dy + 137 * s - r - 50,
                  s + SineWave(100, passCounter, 3) * 0.0002, SQUARE_REQUEST, DegToRad(SineWave(4, passCounter, 5)), 0,
                  1, 255, 0);
  DrawSlotStretched(kCornerSlot, 635, 462, 645, 258, 1280 - 645 * s + r, 720 - 258 * s + r, 645 * s, 258 * s, 1, 255,
                    1);
  const int pad = padInUse ? 0 : 1280;
  if (rush) {
    DrawSlotCentred(kCornerSlot, TruncToInt(pad * 1.11), 464, 645, 256, 1339 - 322.5 * s + r, 735 - 128 * s + r,
                    s + SineWave(100, sFrame, 4.99) * 0.0003, SQUARE_REQUEST, 0, 0, 1, 255, 0);
    return;
  }
  if (saveRecord.playTime < 60) {
    DrawSlotCentred(kCornerSlot, TruncToInt(pad * 1.18), 274, 645, 253, 1304 - 322.5 * s + r, 690 - 126.5 * s + r,
                    1.5 * s + wobble, SQUARE_REQUEST, 0, 0, 1, 255, 0);
    return;
  }
  DrawSlotCentred(kCornerSlot, padInUse ? 645 : 1361, padInUse ? 274 : 29, 645, 253, 1333 - 322.5 * s + r,
                  738 - 129 * s + r, s + wobble, SQUARE_REQUEST, 0, 0, 1, 255, 0);
  const int cell = TruncToInt(passCounter * 0.6) % 15;
  // C++ remainders keep the sign, so a negative cell is moved back into 0 to 14. At passCounter 31
  // the product truncates to 18, giving cell 3 and source x 192.
  SelectSpriteSource((cell < 0 ? cell + 15 : cell) * 64, 0, 64, 64, kFigureSlot);
  StageSprite(1473 - 322.5 * s + r, 740 - 129 * s + r, 1.1 + SineWave(100, passCounter, 4.99) * 0.00065,
              SQUARE_REQUEST, 0, 0, 1, 255, 0, 1);
  SetOutlineAlpha(255);
  DrawStagedSpriteOutlined(1, 0, 3, 255, 255, 255);
}

}  // namespace

// helpCardTime holds the card's state: it counts up while opening, stays at 130 while open and
// runs below 0 while closing. The id is cleared last, since an id of 0 ends the call early.
void DrawHelpPopup() {
  // An event can start while a card is open (from a draw pass, or with the
  // world frozen): the card could then neither show nor close and would
  // keep the world frozen under the event. It closes at once instead.
  if (eventId > 0 && helpCardId > 0) CloseCardAtOnce();
  if (eventId > 0 || helpCardId <= 0) return;
  if (bfade > 0) bfade -= 5;
  skipRamp = 0;
  helpCardTime += helpCardTime >= 0 ? 1 : -1;
  helpCardFade += ((helpCardTime < 0 ? 0.0 : 1.0) - helpCardFade) * 0.29411764705882354;

  // Opening, the wash appears at time 21 and is full at 31. Closing, it falls by 30 a frame and is
  // gone at -9.
  const int wash = std::min(helpCardTime >= 0 ? 25 * helpCardTime - 500 : 30 * helpCardTime + 255, 255);
  if (wash > 0) {
    SetDrawColour(106, 144, 255, 0.1054);
    DrawSlotStretched(1, 80, 0, 16, 16, 0, 0, 1280, 720, 1, TruncToInt(wash * 0.917), 0);
  }
  if (helpCardTime > 40) {
    // Pinned so the counter cannot grow while the card is read. Input counts just in this branch,
    // so a press during the opening does not close the card.
    helpCardTime = 130;
    const bool boost = IsActionDown(0, ACTION_BOOST, 1);
    const bool jump = IsActionDown(0, ACTION_JUMP, 1);
    if (boost || jump) {
      // Clears the latch so that the press which closes the card is not picked up again by other
      // readers of it.
      if (jump) inputLatches[0][ACTION_JUMP] = 0;
      helpCardTime = -1;
      menuItem = 4;
      PlaySoundEffect(230, 1.0);
    }
  }
  // After the close the fade loses about 29 percent a frame and takes some nine frames to drop
  // below 0.05, by which time the wash has gone.
  if (helpCardTime < 0 && helpCardFade < 0.05) {
    helpCardTime = 0;
    helpCardFade = 0.0;
    helpCardId = 0;
  }
  // Negative as soon as closing begins, so the card vanishes at once and the wash alone fades.
  const int p = std::min(25 * helpCardTime - 500, 255);
  if (p > 0) DrawCard(p);
  SetBlendMode(1, 255);
}

void UpdateHelpOverlay() {
  if (helpPopupTimer <= 0) return;
  const bool rush = bossRushActive > 0;
  const double s = rush ? 1.0 : 0.75;
  const int dy = rush ? 0 : 20;
  // Capped at 27 and then raised by 1, so the open overlay rests at 28. With menuItem above 3 the
  // net change is -1 a frame until the timer reaches 0 and the overlay stops.
  helpPopupTimer = std::min(helpPopupTimer, 27);
  if (menuItem > 3) helpPopupTimer -= 2;
  const int d = std::min(8 * helpPopupTimer, 210);
  int e = TruncToInt(d * 0.8);
  if (!rush) e = TruncToInt(e * 0.3);
  helpPopupTimer += 1;
  // Uses the raised timer: 15 leaves 50 pixels, and from 16 on the art is in place.
  const int r = std::max(500 - 2 * helpPopupTimer * helpPopupTimer, 0);

  if (rush) {
    SetDrawColour(255, 255, 255, 1.0);
    DrawSlotStretched(1, 64, 0, 16, 16, -2, -2, 1284, 724, 1, d, 0);
  }
  DrawStrips(TruncToInt(e * 0.8));
  frontEndClock += 1;
  if (rush) ReadBriefingInput();
  // Runs after the input check, so a press starts its turn in the same frame. When the count
  // passes 33 the clock restarts for the next page; pages 0 to 3 are shown, and 4 or more closes
  // the overlay.
  if (mainMenuPage > 0 && ++mainMenuPage > 33) {
    frontEndClock = 0;
    mainMenuPage = 0;
    menuItem += menuSlot > 0 ? 5 : 1;
  }
  if (rush) DrawBriefingPanels();
  // Waits until the overlay is nearly fully open before the text starts to scroll.
  if (!rush && saveRecord.playTime < 60 && helpPopupTimer > 25) DrawTicker();
  DrawCornerArt(s, dy, r, rush);
  SetBlendMode(1, 255);
}
