// Status effects: the one way a status starts or is refreshed, with the
// badge immunities and its announcement; the two notice columns that name a
// status as it begins; and the zoom cap held by boss actions and effects.
#include <climits>
#include <initializer_list>

#include "core/math_random.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/text_drawing.h"
#include "entities/entities.h"
#include "entities/motion_operations.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

int statusNoticeValues[NOTICE_SIDES][NOTICE_ROWS] = {};
int statusNoticeTimers[NOTICE_SIDES][NOTICE_ROWS] = {};
int statusNoticeX[NOTICE_SIDES][NOTICE_ROWS] = {};
int statusNoticeY[NOTICE_SIDES][NOTICE_ROWS] = {};
ZoomCap zoomCap{};

namespace {

constexpr int kLastStatus = 42;
constexpr int kHeroineSide = 0;
constexpr int kBossSide = 1;

bool IsStatusId(int status) { return status >= 0 && status <= kLastStatus; }

// An equipped badge that keeps the status off the player side.
bool IsBlockedByBadge(int status) {
  struct Immunity {
    int badge;
    int statuses[3];
  };
  static constexpr Immunity kImmunities[] = {
      {26, {0, 1, 9}},
      {27, {3, 4, -1}},
      {28, {7, 8, -1}},
      {29, {2, 5, 10}},
  };
  for (const Immunity& immunity : kImmunities) {
    if (GetBadgeState(immunity.badge) != 2) continue;
    for (int blocked : immunity.statuses) {
      if (blocked == status) return true;
    }
  }
  return false;
}

// The good statuses start without the warning sound.
bool IsQuietStatus(int status) {
  for (int quiet : {6, 11, 12, 13, 14, 18}) {
    if (quiet == status) return true;
  }
  return false;
}

int NoticeTime(int row) { return 420 - 11 * row; }

// The base y of a column, before its rows in view stack downward.
int NoticeBaseY(int side) {
  if (bossRushActive > 0) return TruncToInt(hudBarStackY + 64 + 42.24);
  if (side == kHeroineSide) return 96;
  int b = hudBarStackY + 64;
  if (EntityView(HEROINE_SLOT).noticeLevel > 0.125) b = TruncToInt(b + 57.6);  // under the rank meter
  return b;
}

void DrawNoticeRow(int side, int value, int x, int y) {
  SelectSpriteSource(754, 0, 232, 28, 5);
  if (side == kHeroineSide) {
    StageSprite(x, y - 17, 232, 28, 0, 0, 1, 126, 1, 1);
  } else {
    StageSprite(x + 194, y - 17, -232, 28, 0, 0, 1, 126, 1, 1);
  }
  DrawStagedSprite(1, 1);
  if (value < 1 || value > kLastStatus + 1) return;  // never used: the panel only
  SelectSpriteSource((value - 1) * 17, 234, 17, 15, 5);
  StageSprite(x + 34, y, 2.0, SQUARE_REQUEST, 0, 0, 1, 255, 1, 1);
  DrawStagedSprite(1, 0);
  DrawFontText(statusNames[value - 1], x + 60, y - 10, 6, 0, 255, 255, 255, 32);
}

// One row's timer, slide toward its target x and drop toward base y b, which
// it takes up when it is in view.
void MoveNoticeRow(int side, int row, int& b) {
  int& timer = statusNoticeTimers[side][row];
  int& x = statusNoticeX[side][row];
  int& y = statusNoticeY[side][row];
  int t = side == kHeroineSide ? -256 : 1536;
  if (timer > 0) {
    timer -= 1;
    if (eventId <= 0) t = side == kHeroineSide ? -1 : 1090;
  }
  if (side == kHeroineSide ? x > -192 : x < 1472) b += 30;
  double s = t < -1 ? (t - x) / 12.0 : (t - x) / 6.0;
  x = TruncToInt(x + s);
  if (s >= -1 && s <= 1) x = t;
  s = (b - y) / 6.0;
  if (s >= -1 && s <= 1) y = b;
  y = TruncToInt(y + s);
}

}  // namespace

void SetStatusEffect(int announce, int slot, int status, int frames) {
  // Ids come from effect fields and event scripts: anything out of range is ignored.
  EntityRecord* entity = EntityPtr(slot);
  if (!entity || !IsStatusId(status)) return;
  const int n = frames == INT_MIN ? INT_MAX : (frames < 0 ? -frames : frames);
  if (entity->typeCode == PROP_TYPE) return;
  if (IsPlayerSlot(slot)) {
    if (IsBlockedByBadge(status)) return;
    if (announce != 0 && !IsQuietStatus(status)) PlaySoundEffect(31, 2.13);
  }
  int& timer = entity->statusTimers[status];
  if (status == 13 && timer >= 5) return;  // a running regeneration is not restarted
  if (timer <= 0 && frames > 0) {
    if (IsPlayerSlot(slot)) {
      PostStatusNotice(kHeroineSide, status);
    } else if (entity->boss > 0) {
      PostStatusNotice(kBossSide, status);
    }
  }
  timer = n;
}

void PostStatusNotice(int side, int status) {
  if ((side != kHeroineSide && side != kBossSide) || !IsStatusId(status)) return;
  if (missionActive > 0) return;
  const int v = status + 1;
  for (int row = 0; row < NOTICE_ROWS; ++row) {
    if (statusNoticeValues[side][row] == v) {
      statusNoticeTimers[side][row] = NoticeTime(row);
      return;
    }
  }
  for (int row = 0; row < NOTICE_ROWS; ++row) {
    if (statusNoticeTimers[side][row] <= 0) {
      statusNoticeValues[side][row] = v;
      statusNoticeTimers[side][row] = NoticeTime(row);
      return;
    }
  }
}

void DrawStatusNotices() {
  if (GetOption(3, 2) == 1) return;  // HUD parts hidden: the columns stand still
  for (int side = kHeroineSide; side <= kBossSide; ++side) {
    int b = NoticeBaseY(side);
    for (int row = 0; row < NOTICE_ROWS; ++row) {
      MoveNoticeRow(side, row, b);
      DrawNoticeRow(side, statusNoticeValues[side][row], statusNoticeX[side][row], statusNoticeY[side][row]);
    }
  }
}

void RequestZoomCap(int stamp, double zoom, int frames) {
  if (stamp < zoomCap.stamp) return;
  zoomCap = ZoomCap{zoom, stamp, frames};
}

void DiscardZoomRequest(int, double, int) {}
