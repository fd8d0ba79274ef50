// The frames-per-second readout with the game-speed label, and the debug
// panel: the last two draws of the overlay pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "devtools/devtools.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "world/world.h"

namespace {

// The sprite-font readout of slot 38, first green (F5) and then blue (the
// display option 36 off).
void DrawFpsReadout(const char* text, int x, int r, int g, int b) {
  // Character k starts k x 20 pixels after x, and bytes past the first 31 are ignored; "FPS " with
  // the longest int takes only 15.
  DrawSpriteText(text, x, -2, 24, 20, 38, 31, r, g, b, 0, 0);
}

// The text of a speed other than normal, the later rule winning.
void FormatSpeedLabel(char* text, std::size_t size, int speed) {
  // The word SLOWMO stands in for the minus sign, so a speed of -3 is printed as 3.
  const long long slowBy = -static_cast<long long>(speed);  // negated without overflow
  // The wider ranges are tested first, since 12 would also pass the test for above 1. The padding
  // makes each label 14 characters for numbers of one or two digits: "FAST 5X", "FAST12X" and
  // "FREEZE" all end in the same column.
  if (speed > 9) {
    std::snprintf(text, size, "       FAST%dX", speed);
  } else if (speed > 1) {
    std::snprintf(text, size, "       FAST %dX", speed);
  } else if (speed == 0) {
    std::snprintf(text, size, "        FREEZE");
  } else if (speed < -9) {
    std::snprintf(text, size, "     SLOWMO%lldX", slowBy);
  } else {
    // Besides -1 to -9 this branch would also take 1 and print "SLOWMO -1X"; DrawSpeedLabel
    // returns before that can happen.
    std::snprintf(text, size, "     SLOWMO %lldX", slowBy);
  }
}

// The value shown for a mission number: its best clear time, 0 outside the
// table.
int BestTimeOfMission(int mission) {
  // The bound is computed from the array itself, so it follows a change of the table's size.
  constexpr int kMissions = static_cast<int>(sizeof systemRecord.bestTimes / sizeof systemRecord.bestTimes[0]);
  return mission >= 0 && mission < kMissions ? systemRecord.bestTimes[mission] : 0;
}

// The background id of a room of the loaded area; 0 outside the grid.
int RoomBackgroundAt(int roomX, int roomY) {
  // The column is the first index and the row the second; both are checked before the grid is
  // read.
  if (roomX < 0 || roomX >= ROOM_COLUMNS || roomY < 0 || roomY >= ROOM_ROWS) return 0;
  return areaMap.roomBackgrounds[roomX][roomY];
}

// The map cell under the mouse (in logical pixels of the view).
int TileUnderMouse(int mouse, int camera) { return TruncToInt(std::floor((static_cast<double>(mouse) - camera) / 64)); }

// The debug messages are drawn in the dialogue text colour: the box colour
// one and a half times, each channel capped.
int DialogueTextChannel(int channel) { return std::min(255, TruncToInt(talkBoxColour[channel] * 1.5)); }

unsigned int Colour(int r, int g, int b) { return MakeColourValue(r, g, b); }

}  // namespace

void DrawSpeedLabel() {
  char text[64];
  std::snprintf(text, sizeof text, "FPS %d", fps);
  // The two readouts have separate switches. With both on, the blue one is drawn later and two
  // pixels further left, over the green.
  if (showFps) DrawFpsReadout(text, 2, 0, 255, 0);
  if (GetOption(3, 6) == 0) DrawFpsReadout(text, 0, 101, 156, 240);
  if (gameSpeed == 1) return;
  // This overwrites the FPS text in the shared buffer, so both readouts have to be drawn before
  // it.
  FormatSpeedLabel(text, sizeof text, gameSpeed);
  DrawSpriteText(text, 755, 2, 54, 36, 7, 31, 0, 255, 255, 0, 1);
}

void DrawDebugPanel() {
  if (!debugPanel) return;
  // Sets the blend explicitly so that the panel does not depend on what the preceding draws left
  // behind.
  SetBlendMode(0, 255);
  SetDrawColour(255, 255, 0, 1.0);
  // The rows are 17 pixels apart, from y 32 to 355, which keeps them above the value lines
  // starting at 410.
  for (int i = 0; i < 20; ++i) {
    // A message line may fill its whole row: the copy is always ended.
    char line[sizeof debugMessages[0] + 1];
    std::memcpy(line, debugMessages[i], sizeof debugMessages[i]);
    line[sizeof debugMessages[i]] = '\0';
    // With spacing 0 an "@" is drawn as a character, but a star from byte 2 on still becomes a
    // button icon: "AB*5" shows icon 5. A box colour channel of 100 gives text at 150, and one of
    // 200 is capped at 255.
    DrawFontText(line, 5, 32 + 17 * i, 0, 0, DialogueTextChannel(0), DialogueTextChannel(1), DialogueTextChannel(2),
                 0);
  }

  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  // The argument selects the axis, 1 for the column and 0 for the row; the grid lookup below
  // relies on this order.
  const int roomX = GetPlayerRoomCoord(1);
  const int roomY = GetPlayerRoomCoord(0);
  const TintFade& hue1 = hue1Tint[0];

  // The bracketed number is the best time of the current mission. CLOCKX is cameraLockX, shown
  // again as LOCK X further down.
  DrawFormattedText(5, 410, Colour(115, 165, 204), "%d %d %d %d %d (%d) - CLOCKX %d - SHIFTHUD %d WHITEF %d",
                    missionTimes[0], missionTimes[1], missionTimes[2], missionTimes[3], missionTimes[4],
                    BestTimeOfMission(missionNumber), cameraLockX, shiftHud, whiteF);
  DrawFormattedText(5, 435, Colour(115, 165, 204), "atArea %d ROOMTIME %d Frame %d Ev %d EvT %d bfade %d aframe %d",
                    atArea, roomTime, frame, eventId, eventTime, bfade, heroine.aFrame);
  // The second pair is the map cell under the mouse: mouse 100 with camera -200 gives 300 / 64,
  // cell 4. Flooring puts -10 / 64 in cell -1, not 0. The last value reads 0 unless pauseSelected
  // is a valid index, 0 to 6.
  DrawFormattedText(5, 460, Colour(255, 255, 144),
                    "PAUSE SELECTED %d / PAUSE TAB %d / PAUSE S %d/ CURXY TXY (%d,%d)(%d,%d) / PAUSE EXIT %d / "
                    "PauseSelectedM %d",
                    pauseSelected, pauseTab, pauseS, mouseX, mouseY, TileUnderMouse(mouseX, camX),
                    TileUnderMouse(mouseY, camY), pauseExit,
                    pauseSelected >= 0 && pauseSelected < 7 ? pauseSelectedM[pauseSelected] : 0);
  // The three tint lines share one layout: alpha, the current colour in brackets, the blend mode,
  // then the target colour after "t". Only the first entry of hue1Tint is shown.
  DrawFormattedText(5, 485, Colour(255, 144, 144), "%d(%d,%d,%d)%d HUE1 t(%d,%d,%d) SYS TCOUNT[4] %d", hue1.alpha,
                    hue1.r, hue1.g, hue1.b, hue1.blendMode, hue1.targetR, hue1.targetG, hue1.targetB, tCount[4]);
  DrawFormattedText(5, 510, Colour(44, 255, 165), "%d(%d,%d,%d)%d HUE t(%d,%d,%d)", hueTint.alpha, hueTint.r,
                    hueTint.g, hueTint.b, hueTint.blendMode, hueTint.targetR, hueTint.targetG, hueTint.targetB);
  DrawFormattedText(5, 535, Colour(44, 255, 165), "%d(%d,%d,%d)%d FHUE t(%d,%d,%d)", fhueTint.alpha, fhueTint.r,
                    fhueTint.g, fhueTint.b, fhueTint.blendMode, fhueTint.targetR, fhueTint.targetG, fhueTint.targetB);
  // The final number belongs to the label behind it and repeats TCOUNT[4] from the HUE1 line.
  DrawFormattedText(5, 560, Colour(0, 255, 255),
                    "BRTIME %.2f SP %d/%d (+%d) HEXP %d HEXP %d POPUP%d/T%d/Y%d , STGT %d | %d TCOUNT4", brTime,
                    heroine.sp, heroine.maxSp, heroine.boostGauge, saveRecord.hexp[0], saveRecord.hexp[1],
                    popupQueue.current, popupQueue.time, popupQueue.y, stgTime, tCount[4]);
  // This and the next two draws share the line at y 585 from fixed x positions, so lengthening one
  // can run it into its neighbour.
  DrawFormattedText(5, 585, Colour(255, 0, 255), "ROOM (%d,%d)", roomX, roomY);
  DrawFormattedText(125, 585, Colour(255, 222, 64), "ROOMTYPE %d %d", GetRawRoomType(roomX, roomY),
                    RoomBackgroundAt(roomX, roomY));
  // EVENTTIME and BFADE repeat EvT and bfade from the line at y 435.
  DrawFormattedText(270, 585, Colour(255, 255, 0), "TileID %d DIFF %d SFRAME %d EVENTTIME %d BFADE %d",
                    paletteTileId, saveRecord.difficulty, sFrame, eventTime, bfade);
  // ATFS lists atkF, aFrame and status in that order. HUE here is the separate variable hue, not
  // the hueTint record shown above.
  DrawFormattedText(40, 610, Colour(127, 255, 127),
                    "SLOWMO %.2f NOBGM %d HUE %d EVM %d FRAME %d EVT %d XYS %.2f,%.2f AIR %d JUMP %d ATFS %d %d %d "
                    "ACCS %.1f LAND %d",
                    heroine.slowMo, noBgm, hue, autoTalkMode, frame, eventTime, heroine.xSpeed, heroine.ySpeed,
                    heroine.air, heroine.jump, heroine.atkF, heroine.aFrame, heroine.status, heroine.accs, heroine.land);
  // The two unlabelled numbers in front are objectCount and zoom. XY is in pixels, while POSXY in
  // the last line gives the same position in cells.
  DrawFormattedText(40, 635, Colour(127, 255, 127),
                    "%d %.2f HPPOT:%d MPPOT:%d GPPOT:%d  ATKORB:%d GOLDEN:%d XY %.2f,%.2f CAM %d,%d BEACHO %.2f "
                    "[COUNTER0] %d",
                    objectCount, zoom, CountHpPots(), CountMpPots(), CountGpPots(), CountAtkOrbs(), CountGoldenItems(),
                    heroine.x, heroine.y, camX, camY, beachO, saveRecord.achievementCounters[0]);
  // The three pairs are HP, MP and the cast gauge, each with its maximum; the bracketed number is
  // the gauge's drain.
  DrawFormattedText(40, 660, Colour(127, 255, 127),
                    "%d/%d %.1f/%.1f %d/%d (%d) TOWN %d LOCK X %d,Y %d ENTERABLE %d-%d NPCinTOWN %d %d HIGH %d "
                    "PREPARE %d LOADED SPR %d",
                    heroine.hp, heroine.maxHp, heroine.mp, heroine.maxMp, heroine.castGauge, heroine.castGaugeMax,
                    heroine.castGaugeDrain, saveRecord.town, cameraLockX, cameraLockY, enterable, warpPointIndex,
                    CountNpcsInTown(), townPropsSpawned, high, prepare, CountGraphicSlots(SLOT_LOADED));
  // Dividing by 64 keeps the fraction, so an x of 160 shows as 2.50 cells.
  DrawFormattedText(40, 685, Colour(127, 197, 255),
                    "PMAP %d ENDCHAT %d MSGSPD %d LAYERMODE %d ,POSXY %.2f %.2f DEATHZONE %d VIEWMAP %d", pmap, endChat,
                    msgSpd, layerMode, heroine.x / 64, heroine.y / 64, heroine.deathZone, viewMap);
}
