// The world rules on the prepared event world, stepped as play steps them
// (RunLogicPass: trigger tiles, the director, the rules, the entities): one
// table of set-up states and what the steps make of them. And one new game
// on the demo area, where the rules place the heroine, start the opening and
// count the room's clocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "demo_play.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "event_trace.h"
#include "events/events.h"
#include "events/timelines.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "resources/area_map.h"
#include "resources/save_files.h"
#include "world/world.h"

namespace {

using WorldRules = EventTraceTest;

// Logic steps as play runs them: a step the world is frozen in runs none.
void StepWorld(int n) {
  // A frozen step still uses up one of the n. The freeze is asked about before each pass because a
  // pass can bring it about, for example by opening a help card.
  for (int i = 0; i < n; ++i) {
    if (!IsWorldFrozen()) RunLogicPass();
  }
}

// A story event that stays running until the test ends it.
constexpr int kLongEvent = 300;
// Does nothing, so the event neither ends itself nor changes what a row is looking at.
void KeepRunning(int) {}
void RunLongEvent() {
  // Sets the event directly instead of starting it through the event code. The id does nothing
  // harmful only while RunRows has KeepRunning installed for it.
  eventId = kLongEvent;
  eventTime = 1;
}

EntityRecord& Heroine() { return entityTable[HEROINE_SLOT]; }

// Whether the sound played during the steps (its cooldown was cleared first).
bool Played(int sound) { return soundCooldowns[sound] > 0; }

// One row: setUp changes the prepared world, steps passes are made, then check looks at the
// result. With steps 0 the check does the stepping itself, or calls the rules directly.
struct RuleCase {
  const char* name;
  std::function<void()> setUp;
  int steps;
  std::function<void()> check;
};

// A fresh prepared world for each row: free play in area 8 well past the way
// into play, a story game in chapter 3 with a second of run time.
void PrepareRow() {
  PrepareEventWorld();
  std::memset(soundCooldowns, 0, sizeof soundCooldowns);
  // These values keep other rules quiet. The opening needs chapter 0, play time counts only from
  // run time 61, and a play time of exactly 60 would open the first help card.
  saveRecord.chapter = 3;
  saveRecord.runTime = 1000;
  saveRecord.playTime = 1000;
  helpCardId = helpPopupTimer = 0;
  helpCardDelay = helpCardDelayed = 0;
  missionActive = bossRushActive = 0;
  playMode = 0;
  skipRamp = 0;
  atArea = 0;
  brTime = 0;
  countdownTimer = countdownStart = 0;
  sFrame = 1;
}

void RunRows(const std::vector<RuleCase>& rows) {
  // Keeps the handler that was there so that it can be put back after the last row. An ASSERT
  // inside a row's check returns from that lambda only, so the restoring line is still reached.
  const EventCase kept = SetEventCase(kLongEvent, KeepRunning);
  for (const RuleCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The world is prepared before setUp, so a row states only what differs. Rows that change
    // globals not listed in PrepareRow put them back at the end of their check.
    PrepareRow();
    row.setUp();
    StepWorld(row.steps);
    row.check();
    // Drops an event the row left running before the next row is prepared.
    eventId = 0;
  }
  SetEventCase(kLongEvent, kept);
}

TEST_F(WorldRules, StatusTimersAndHelpCards) {
  RunRows({
      {"a status timer falls outside the town and the heroine keeps the status",
       [] { saveRecord.statusTimers[12] = 50; }, 3,
       [] {
         // Three steps take 50 to 47, while the heroine's own timer is held above 100 and does not
         // follow the saved one down.
         EXPECT_EQ(saveRecord.statusTimers[12], 47);
         EXPECT_GT(Heroine().statusTimers[12], 100);
       }},
      {"in the town the timer stands still, the status is kept",
       [] {
         currentArea = 5;
         saveRecord.statusTimers[12] = 50;
       },
       3,
       [] {
         EXPECT_EQ(saveRecord.statusTimers[12], 50);
         EXPECT_GT(Heroine().statusTimers[12], 100);
       }},
      {"a card scheduled is not open after 7 steps", [] { ScheduleHelpCard(7); }, 7,
       [] {
         EXPECT_EQ(helpCardId, 0);
         // The delay holds the card number in the thousands and the steps left below them: 7001 is
         // card 7 with one step to go.
         EXPECT_EQ(helpCardDelay, 7001);
       }},
      {"a card scheduled opens on the 8th step", [] { ScheduleHelpCard(7); }, 8,
       [] {
         EXPECT_EQ(helpCardId, 7);
         EXPECT_EQ(helpCardDelay, 0);
       }},
      {"a card coming due during an event is lost",
       [] {
         // The card would be due on the 8th step. Twelve steps run well past that, so an id and a
         // delay both at 0 show that it was dropped and not put off.
         ScheduleHelpCard(7);
         RunLongEvent();
       },
       12,
       [] {
         EXPECT_EQ(helpCardId, 0);
         EXPECT_EQ(helpCardDelay, 0);
       }},
      {"the first help card at play time 60, read before the step counts it",
       [] { saveRecord.playTime = 60; }, 1,
       [] { EXPECT_EQ(helpCardId, 1); }},
      {"not when the step only brings play time to 60",
       [] { saveRecord.playTime = 59; }, 1,
       [] {
         EXPECT_EQ(saveRecord.playTime, 60);
         EXPECT_EQ(helpCardId, 0);
       }},
      {"a badge owned brings card 14 once the room is 61 frames old",
       [] {
         saveRecord.items[70] = 1;
         // The room's age is read before the step adds to it. The row after this one starts at 60
         // and ends its step at 61, yet gets no card.
         roomTime = 61;
       },
       1,
       [] {
         EXPECT_EQ(helpCardId, 14);
         // The flag is set along with the card; the row for the younger room checks that it stays
         // clear.
         EXPECT_GT(GetEventFlag(402), 0);
       }},
      {"not in a room younger than 61 frames",
       [] {
         saveRecord.items[70] = 1;
         roomTime = 60;
       },
       1,
       [] {
         EXPECT_EQ(helpCardId, 0);
         EXPECT_EQ(GetEventFlag(402), 0);
       }},
  });
}

// The boss-rush clock turning negative in a room of that age.
RuleCase ClockRunsOut(const char* name, int roomAge, bool alarm) {
  // Builds a row for one room age. The lambdas run after this function has returned, so they hold
  // their values by copy.
  return {name,
          [roomAge] {
            bossRushActive = 1;
            // Small enough for a single step to take the clock below 0, which is the moment the
            // alarm belongs to.
            brTime = 0.01;
            roomTime = roomAge;
          },
          1,
          [alarm] {
            EXPECT_LT(brTime, 0);
            // Both sounds go together: either both play or neither does. The rows place the limit
            // between a room age of 119 and one of 120.
            EXPECT_EQ(Played(77), alarm);
            EXPECT_EQ(Played(156), alarm);
          }};
}

TEST_F(WorldRules, MissionAndBossRushClocks) {
  RunRows({
      {"the mission's last ten seconds beep once a second and the clock rests at -3",
       [] {
         missionActive = 1;
         // Past the driver's lead-in (it holds the play time at 1 up to its
         // frame 150) and past the first minute of play (its help card
         // would hold the world).
         missionFrame = 200;
         saveRecord.playTime = 3600;
         missionTimeLeft = 660;
         // The mission driver's own time check (the limit less the play time)
         // waits while the mission counts as cleared: the rules' countdown
         // is seen alone.
         missionCleared = 1;
       },
       0,
       [] {
         int beeps = 0;
         for (int i = 0; i < 670; ++i) {
           // Cleared before every step, because a cooldown left over from an earlier beep would
           // make Played count the same beep again. This is why the row makes its steps here and
           // gives 0 as its own count.
           soundCooldowns[164] = 0;
           StepWorld(1);
           if (Played(164)) beeps += 1;
         }
         // The last 600 frames at one beep per 60 make 10.
         EXPECT_EQ(beeps, 10);
         // From 660 the clock reaches -3 after 663 of the 670 steps, so the remaining 7 show that
         // it stays there.
         EXPECT_EQ(missionTimeLeft, -3);
         missionActive = 0;
         missionTimeLeft = 0;
         missionFrame = 0;
         missionCleared = 0;
       }},
      {"a mission's lead-in kits the heroine out, without the companion when magic is forbidden",
       [] {
         missionActive = 1;
         missionFrame = 0;
         missionMagicType = -2;
         // A mark and not a real amount: the kit must leave this item alone when the magic type is
         // -2, so the 7 has to survive.
         saveRecord.items[95] = 7;
         // Nearly dead, so that the check for full health proves the lead-in heals her.
         Heroine().hp = 1;
       },
       1,
       [] {
         EXPECT_EQ(saveRecord.items[0], 3);
         EXPECT_EQ(saveRecord.items[36], 3);
         EXPECT_EQ(saveRecord.items[8], 0);
         EXPECT_EQ(saveRecord.items[37], 0);
         EXPECT_EQ(saveRecord.items[64], 2);
         EXPECT_EQ(saveRecord.items[68], 1);
         EXPECT_EQ(saveRecord.items[93], 2);
         EXPECT_EQ(saveRecord.items[94], 1);
         EXPECT_EQ(saveRecord.items[95], 7);
         EXPECT_EQ(Heroine().hp, GetPlayerMaxHp());
         missionActive = 0;
         missionMagicType = -1;
       }},
      {"the third boss-rush variant turns the heroine and clears the items but three",
       [] {
         bossRushActive = 1;
         playMode = 2;
         bossRushKind = 2;
         Heroine().typeCode = 1;
         // Fills past item 75 on purpose, so that the check on item 76 shows where the clearing
         // stops.
         for (int id = 0; id <= 80; ++id) saveRecord.items[id] = 5;
         // Fixes the next random draw at 2, and that draw becomes the heroine's id.
         QueueRandomIntResult(2);
       },
       1,
       [] {
         EXPECT_EQ(Heroine().typeCode, 1117);
         EXPECT_EQ(Heroine().id, 2);
         for (int id = 0; id <= 75; ++id) {
           // Item 33 is set to 9, item 6 to 3 and item 10 to 1; the others up to 75 are emptied.
           const int expected = id == 33 ? 9 : id == 6 ? 3 : id == 10 ? 1 : 0;
           EXPECT_EQ(saveRecord.items[id], expected) << "item " << id;
         }
         EXPECT_EQ(saveRecord.items[76], 5);
         bossRushKind = 0;
       }},
      ClockRunsOut("the boss-rush clock running out in a room 120 frames old sounds the alarm", 120, true),
      ClockRunsOut("in a room 119 frames old it runs out silently", 119, false),
      {"once run out the clock falls by 2 a step, with no second alarm",
       [] {
         bossRushActive = 1;
         brTime = -1;
         // Old enough for the alarm, so the silence can only come from the clock having been below
         // 0 already.
         roomTime = 500;
       },
       2,
       [] {
         EXPECT_DOUBLE_EQ(brTime, -5);
         EXPECT_FALSE(Played(77));
       }},
  });
}

// The radar's level from the heroine's room (column 2, row 1), the camera,
// the background and the area; the radar itself is not owned.
RuleCase RadarLevel(const char* name, int area, int background, int cameraX, int cameraY, int level) {
  // Builds a row for one area, background and camera position. The camera offsets are negated view
  // positions: -2600 is view column 2 of 1280, and 14080 is column -11, left of the world.
  return {name,
          [=] {
            currentArea = area;
            saveRecord.backgroundId = background;
            saveRecord.items[30] = 0;
            Heroine().x = 2 * 1280 + 100;
            Heroine().y = 720 + 100;
            camX = cameraX;
            camY = cameraY;
            frame = 10;
          },
          1,
          [=] {
            // The level is the remainder by 5 plus 1. For the negative sum that is -2 + 1 = -1, so
            // the level can fall below 0.
            EXPECT_EQ(radarLevel, level);
            saveRecord.backgroundId = 0;
          }};
}

// The shown radar level (0) in a room of area 2, whose level is above 0, on
// the step after frameBefore with one draw result queued: where it ends and
// how many queued results the step left.
RuleCase RadarShown(const char* name, int frameBefore, int queued, int shown, int left) {
  // Queuing one result serves two ends: it fixes a draw if there is one, and the number left
  // afterwards tells whether a draw was made at all.
  return {name,
          [=] {
            currentArea = 2;
            saveRecord.items[30] = 0;
            radarShown = 0;
            // The step counts the frame first: 61 becomes 62, where the level moves by itself,
            // while 10 becomes 11, where it needs the draw.
            frame = frameBefore;
            QueueRandomIntResult(queued);
          },
          1,
          [=] {
            EXPECT_GT(radarLevel, 0);
            EXPECT_EQ(radarShown, shown);
            EXPECT_EQ(QueuedRandomIntResults(), left);
            // A result nobody took would otherwise be handed to the first draw of the next row.
            ClearRandomIntQueue();
          }};
}

TEST_F(WorldRules, RadarLevelAndItsShownLevel) {
  RunRows({
      // 2 x 2 + 7 + 1 x 1 + 1 + 3 + 7 x 2.5 = 33.5: 33 mod 5 + 1.
      RadarLevel("a room of area 2", 2, 7, -2600, -800, 4),
      RadarLevel("area 8 has none", 8, 7, -2600, -800, 0),
      // 2 x -11 + 1 + 1 + 12.5 = -7.5: truncated -7, its C remainder -2.
      RadarLevel("a negative sum truncates toward zero and keeps the remainder's sign", 0, 0, 14080, 0, -1),
      RadarShown("on a 62nd frame the shown level steps toward it without a draw", 61, 0, 1, 1),
      RadarShown("on other frames only a draw of 0 in 0..600 moves it", 10, 1, 0, 0),
      RadarShown("and that draw does", 10, 0, 1, 0),
  });
}

TEST_F(WorldRules, StoryStartsAndTheOpening) {
  RunRows({
      {"event 399 replaces a running event without ending it",
       [] {
         RunLongEvent();
         currentArea = 5;
         SetEventFlag(396);
         // One pixel past 16000 to the right, as the camera offset is the negated view position.
         camX = -16001;
         roomTime = 30;
       },
       1,
       [] {
         EXPECT_EQ(eventId, 399);
         EXPECT_EQ(eventTime, 0);
         // The replaced event's own flag stays clear, so the story does not count it as having
         // happened.
         EXPECT_EQ(GetEventFlag(kLongEvent), 0);
       }},
      {"event 419 starts in the town", [] {
         currentArea = 5;
         SetEventFlag(411);
         roomTime = 30;
       },
       1, [] { EXPECT_EQ(eventId, 419); }},
      {"not outside the town", [] {
         SetEventFlag(411);
         roomTime = 30;
       },
       1, [] { EXPECT_EQ(eventId, 0); }},
      {"a new story game starts the opening at mode frame 10", [] {
         saveRecord.chapter = 0;
         // The mode timer is counted before the opening is tested: 9 becomes 10 within the step
         // and starts it, 8 becomes 9 and does not.
         modeTimer = 9;
       },
       1, [] { EXPECT_EQ(eventId, 99); }},
      {"not at mode frame 9", [] {
         saveRecord.chapter = 0;
         modeTimer = 8;
       },
       1, [] { EXPECT_EQ(eventId, 0); }},
      {"the opening runs on past its first step", [] {
         saveRecord.chapter = 0;
         modeTimer = 9;
       },
       2, [] { EXPECT_EQ(eventId, 99); }},
      {"mode frame 5 places the heroine on the start tile", [] {
         // Type 34 is the start tile; column 12 of 64-pixel tiles puts her at x 768. The tile is
         // removed again in the check so that later rows do not find it.
         areaMap.eventPlane[12][18] = 34;
         modeTimer = 4;
       },
       1,
       [] {
         EXPECT_EQ(Heroine().x, 12 * 64);
         EXPECT_EQ(talkBoxY, 900);
         areaMap.eventPlane[12][18] = 0;
       }},
      {"with the saved game missing it places her as well", [] {
         areaMap.eventPlane[12][18] = 34;
         loadSaveOnStart = 1;
         // The slot this row takes to have no saved game; the failed load must fall back to the
         // start tile.
         saveSlot = 5;
         modeTimer = 4;
       },
       1,
       [] {
         EXPECT_EQ(Heroine().x, 12 * 64);
         areaMap.eventPlane[12][18] = 0;
         loadSaveOnStart = 0;
       }},
      {"in the first chapter the menu's difficulty holds for 180 frames of play", [] {
         saveRecord.chapter = 0;
         // Far past mode frame 10, so the opening does not start although the chapter is 0.
         modeTimer = 200;
         saveRecord.playTime = 100;
         chosenDifficulty = 4;
         saveRecord.difficulty = 1;
       },
       1, [] { EXPECT_EQ(saveRecord.difficulty, 4); }},
      {"after them it is the game's own", [] {
         saveRecord.chapter = 0;
         modeTimer = 200;
         saveRecord.playTime = 180;
         chosenDifficulty = 4;
         saveRecord.difficulty = 1;
       },
       1, [] { EXPECT_EQ(saveRecord.difficulty, 1); }},
  });
}

TEST_F(WorldRules, ClocksAndCounters) {
  RunRows({
      {"play time, the room clocks and the total count free play", [] {
         // The three clocks share a start value, so a clock that waits stands out at once from
         // those that run.
         roomTime = roomResetTime = pmap = 7;
         saveRecord.totalPlayTime = 0;
       },
       2,
       [] {
         EXPECT_EQ(saveRecord.playTime, 1002);
         // The total began at 0 and two steps cannot bring it to 1002 by counting, so it is
         // brought up to the game's own play time. The total run time matches the run time in the
         // same way.
         EXPECT_EQ(saveRecord.totalPlayTime, 1002);
         EXPECT_EQ(saveRecord.totalRunTime, 1000);
         EXPECT_EQ(roomTime, 9);
         EXPECT_EQ(roomResetTime, 9);
         EXPECT_EQ(pmap, 9);
       }},
      {"during an event play time and pmap wait, the room clocks run", [] {
         RunLongEvent();
         roomTime = roomResetTime = pmap = 7;
       },
       2,
       [] {
         EXPECT_EQ(saveRecord.playTime, 1000);
         EXPECT_EQ(roomTime, 9);
         EXPECT_EQ(roomResetTime, 9);
         EXPECT_EQ(pmap, 7);
       }},
      {"a saved game's play time at the top wraps through 32 bits, as the run times do", [] {
         saveRecord.playTime = 2147483647;
         saveRecord.totalPlayTime = 2147483647;
       },
       1,
       [] {
         // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
         // int and so cannot simply be negated as one.
         EXPECT_EQ(saveRecord.playTime, -2147483647 - 1);
         EXPECT_EQ(saveRecord.totalPlayTime, -2147483647 - 1);
       }},
      {"play time waits for run time 61", [] { saveRecord.runTime = 60; }, 1,
       [] { EXPECT_EQ(saveRecord.playTime, 1000); }},
      {"and for a cutscene skip's veil below 61 (the director lowers it by 7 first)", [] { skipRamp = 68; }, 1,
       [] { EXPECT_EQ(saveRecord.playTime, 1000); }},
      {"a veil of 60 lets it count", [] { skipRamp = 67; }, 1,
       [] { EXPECT_EQ(saveRecord.playTime, 1001); }},
      {"a countdown never started (start 0) counts down without a near-end beep", [] {
         countdownTimer = 100;
         sFrame = 10;
       },
       1,
       [] {
         // The near-end limit is 15 % of the start value. With a start of 0 the limit is 0 as
         // well, and 100 is not below it.
         EXPECT_EQ(countdownTimer, 99);
         EXPECT_FALSE(Played(5));
       }},
      {"in its last 15 % it beeps every 10th frame", [] {
         countdownTimer = 100;
         // 15 % of 1000 is 150, so 100 lies in the last stretch. In the next row 900 does not, and
         // frame 10 is no multiple of 30.
         countdownStart = 1000;
         sFrame = 10;
       },
       1, [] { EXPECT_TRUE(Played(5)); }},
      {"before them every 30th frame only", [] {
         countdownTimer = 900;
         countdownStart = 1000;
         sFrame = 10;
       },
       1, [] { EXPECT_FALSE(Played(5)); }},
      {"the arena's next wave: 91 and up becomes 100", [] {
         atArea = 30;
         arenaState = 91;
         // One object left still lets the wave advance, as 0 does in the next row; 2 sends the
         // state back to 1.
         objectCount = 1;
       },
       1, [] { EXPECT_EQ(arenaState, 100); }},
      {"below 91 it gains 10", [] {
         atArea = 30;
         arenaState = 50;
         objectCount = 0;
       },
       1, [] { EXPECT_EQ(arenaState, 60); }},
      {"with enemies left it returns to 1", [] {
         atArea = 30;
         arenaState = 50;
         objectCount = 2;
       },
       1, [] { EXPECT_EQ(arenaState, 1); }},
      {"the shooting stage's clock runs its script (the wave of 1333)", [] {
         stgTime = 1332;
       },
       1,
       [] {
         EXPECT_EQ(stgTime, 1333);
         // The enemy's presence shows that the script was called with the new value, 1333, and not
         // with 1332.
         EXPECT_NE(FindEntityByType(1129), NO_ENTITY);
         stgTime = 0;
       }},
      {"an open conversation holds the stage's clock", [] {
         stgTime = 1332;
         conversationId = 5;
         talkWithoutFreeze = 1;
       },
       1,
       [] {
         // The same start as in the row before, but neither the clock nor the script moves while
         // the conversation is open.
         EXPECT_EQ(stgTime, 1332);
         EXPECT_EQ(FindEntityByType(1129), NO_ENTITY);
         stgTime = 0;
         conversationId = talkWithoutFreeze = 0;
       }},
  });
}

TEST_F(WorldRules, LooksAndFades) {
  RunRows({
      {"overlay kind 6 is not full after 18 steps", [] { ambientOverlay = 6; }, 18,
       [] { EXPECT_EQ(ambientOverlayAlpha[5], 252); }},
      {"it is after 19; switched to kind 2 the old fades by 1 and the new rises by 1",
       [] { ambientOverlay = 6; }, 19,
       [] {
         // The overlay rises by 14 a step: 18 steps give 252, and the 19th would give 266 and is
         // capped at 255. Kind 6 keeps its alpha at index 5, one below its number.
         EXPECT_EQ(ambientOverlayAlpha[5], 255);
         ambientOverlay = 2;
         StepWorld(1);
         EXPECT_EQ(ambientOverlayAlpha[5], 254);
         EXPECT_EQ(ambientOverlayAlpha[1], 1);
         ambientOverlay = 0;
       }},
      {"a tint with steps 13 moves 13 a step and rests on its targets", [] {
         // Starts from an empty tint so that the values after each step are plain multiples of 13.
         hue1Tint[0] = TintFade{};
         hue1Tint[0].targetR = 255;
         hue1Tint[0].targetG = 20;
         hue1Tint[0].targetAlpha = 200;
         hue1Tint[0].steps = 13;
         hue1Tint[0].blendMode = 2;
       },
       1,
       [] {
         EXPECT_EQ(hue1Tint[0].r, 13);
         EXPECT_EQ(hue1Tint[0].g, 13);
         EXPECT_EQ(hue1Tint[0].alpha, 13);
         StepWorld(14);
         // 15 steps of 13 make 195. Green would have reached 26 on the second step and stopped at
         // its target of 20 instead.
         EXPECT_EQ(hue1Tint[0].r, 195);
         EXPECT_EQ(hue1Tint[0].g, 20);
         EXPECT_EQ(hue1Tint[0].alpha, 195);
         StepWorld(1);
         EXPECT_EQ(hue1Tint[0].r, 208);
         // The 16th step would take alpha to 208; it stops at 200, while red, with its target at
         // 255, goes on to 208.
         EXPECT_EQ(hue1Tint[0].alpha, 200);
         hue1Tint[0].targetAlpha = 0;
         StepWorld(15);
         // Falling uses the same step: 200 - 15 x 13 = 5. The last step is cut short at 0 and does
         // not go negative.
         EXPECT_EQ(hue1Tint[0].alpha, 5);
         EXPECT_EQ(hue1Tint[0].blendMode, 2);
         StepWorld(1);
         EXPECT_EQ(hue1Tint[0].alpha, 0);
         // The blend mode is dropped only when alpha reaches 0; at 5 it was still 2, as the tint
         // was still showing.
         EXPECT_EQ(hue1Tint[0].blendMode, 0);
       }},
      // The heroine's own step sets her layer again after the rules: the
      // rules' layer is what the entity driver finds.
      {"the town sets its flag and the heroine's draw layer 7", [] { currentArea = 5; }, 0,
       [] {
         // Calls the rules alone, without the entity step that would change the layer again.
         UpdateStageRules();
         EXPECT_EQ(saveRecord.town, 1);
         EXPECT_EQ(Heroine().layer, 7);
       }},
      {"elsewhere both are 0", [] {
         saveRecord.town = 1;
         // Starts at the town's values, so the zeros below prove that the rules take them back
         // outside it.
         Heroine().layer = 7;
       },
       0,
       [] {
         UpdateStageRules();
         EXPECT_EQ(saveRecord.town, 0);
         EXPECT_EQ(Heroine().layer, 0);
       }},
      {"the silhouette room draws entities black at size unit 1.5", [] {
         saveRecord.backgroundId = 56;
       },
       0,
       [] {
         UpdateStageRules();
         EXPECT_EQ(entityTint[0] + entityTint[1] + entityTint[2], 0);
         EXPECT_EQ(sizeUnit, 1.5);
         // Leaves the room and runs the rules once more. This checks that white and size unit 3.0
         // come back, and it also restores both for the rows that follow.
         saveRecord.backgroundId = 0;
         UpdateStageRules();
         EXPECT_EQ(entityTint[0] + entityTint[1] + entityTint[2], 3 * 255);
         EXPECT_EQ(sizeUnit, 3.0);
       }},
      // On a step whose frame is a multiple of 4 both flakes fall: the first
      // draws x, size, speed, heading; the second x, height, size, speed,
      // heading. Screen positions less the camera are where they land.
      {"the weather's two flakes take their draws in order", [] {
         upperGradientAlpha = 1;
         // The step counts the frame to 4 first, so both flakes are due in the same pass.
         frame = 3;
         camX = -1000;
         camY = -500;
         // Four draws for the first flake and five for the second. All differ, so a draw taken out
         // of turn shows up in a wrong field.
         for (int r : {100, 1000, 250, 90, 200, 40, 2000, -100, 84}) QueueRandomIntResult(r);
       },
       1,
       [] {
         std::vector<const EffectRecord*> flakes;
         for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
           if (effectTable[slot].type == 95) flakes.push_back(&effectTable[slot]);
         }
         // Ends this check early if a flake is absent, as the loop below reads exactly two.
         ASSERT_EQ(flakes.size(), 2u);
         struct Flake {
           double x, y, size, speed, angle;
         };
         // The view corner is at (1000, 500). The first x draw of 100 gives 1100 and the second of
         // 200 gives 1200; the height draw of 40 counts upwards, giving 460.
         const Flake expected[] = {{1100, 498, 0.3, 1.5, 90}, {1200, 460, 0.2, 2.35, 84}};
         for (int i = 0; i < 2; ++i) {
           SCOPED_TRACE(i);
           EXPECT_NEAR(flakes[i]->x, expected[i].x, 1e-9);
           EXPECT_NEAR(flakes[i]->y, expected[i].y, 1e-9);
           EXPECT_NEAR(flakes[i]->size, expected[i].size, 1e-9);
           EXPECT_NEAR(flakes[i]->speed, expected[i].speed, 1e-9);
           EXPECT_NEAR(flakes[i]->angle, expected[i].angle, 1e-9);
           EXPECT_EQ(flakes[i]->visual, 166);
           EXPECT_EQ(flakes[i]->layer, 5);
         }
         upperGradientAlpha = 0;
       }},
      {"a dead heroine deep in the death zone keeps falling out of the room", [] {
         Heroine().hp = 0;
         Heroine().deathZone = 900;
         Heroine().y = 400;
         // Moving upwards at first, so the check proves that the rules force a fall of at least 6
         // a step: from 400 she must reach 406 or lower.
         Heroine().ySpeed = -6;
         roomChangeTimer = 30;
       },
       1,
       [] {
         EXPECT_GE(Heroine().ySpeed, 6);
         EXPECT_GE(Heroine().y, 406);
         // The running room change is cancelled, so her fall does not lead into the next room.
         EXPECT_EQ(roomChangeTimer, 0);
       }},
  });
}

// A new game on the demo area: the rules place the heroine at mode frame 5,
// start the opening at mode frame 10, and while it runs the room's clocks
// count but the map's clock and the play time wait for it.
TEST(WorldRulesDemo, ANewGamePlacesTheHeroineStartsTheOpeningAndCountsItsClocks) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ReplaySession session;
  ReplaySetup setup;
  setup.dataFolder = GAME_DEMO_DIR;
  setup.drawFrames = false;
  std::string error;
  ASSERT_TRUE(session.Start(setup, error)) << error;
  std::vector<int> openingAt;
  int placedX = -1;
  // Ends at mode frame 80, well past the opening's start. The limit of 120 steps keeps the loop
  // from running on for ever if the mode timer stands still.
  for (int f = 0; f < 120 && modeTimer < 80; ++f) {
    const int before = modeTimer, eventBefore = eventId;
    session.Step(1);
    // Reads her position right after the step on which the mode timer reaches 5, before later
    // steps can move her.
    if (before < 5 && modeTimer >= 5) placedX = static_cast<int>(entityTable[HEROINE_SLOT].x);
    // Records each change into event 99, not each frame of it. Comparing the list with a single 10
    // therefore also proves that the opening does not start a second time.
    if (eventId == 99 && eventBefore != 99) openingAt.push_back(modeTimer);
  }
  EXPECT_EQ(openingAt, std::vector<int>{10});
  int startColumn = -1;
  // Searches column by column and stops at the first start tile. The outer condition ends the
  // search too, as the break leaves only the inner loop.
  for (int c = 0; c < AREA_COLUMNS && startColumn < 0; ++c) {
    for (int r = 0; r < AREA_ROWS; ++r) {
      if (areaMap.eventPlane[c][r] == 34) {
        startColumn = c;
        break;
      }
    }
  }
  // Without a start tile the comparison below would be made with column -1.
  ASSERT_GE(startColumn, 0);
  EXPECT_EQ(placedX, startColumn * 64);
  const int roomTimeBefore = roomTime, playBefore = saveRecord.playTime, pmapBefore = pmap;
  session.Step(10);
  EXPECT_EQ(roomTime, roomTimeBefore + 10);
  // Must hold before the two clocks are compared, because they would rightly have moved on if the
  // opening had ended during these 10 steps.
  ASSERT_EQ(eventId, 99) << "the opening still runs";
  EXPECT_EQ(pmap, pmapBefore) << "the map's clock waits for the event";
  EXPECT_EQ(saveRecord.playTime, playBefore) << "play time waits for the event";
  // The night lighting of the first chapter sets the boss-fall tint's
  // targets each drawn frame; the rules ease the layer onto them.
  EXPECT_GT(fhueTint.targetAlpha, 0);
  // Equal values mean that the easing has finished. The check above rules out the empty case in
  // which both are still 0.
  EXPECT_EQ(fhueTint.alpha, fhueTint.targetAlpha);
}

}  // namespace
