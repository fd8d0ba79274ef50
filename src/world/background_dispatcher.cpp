// The background dispatcher: the room look values reset and set every drawn
// frame, the painters of the room's background id, and the ambient particles
// and props some backgrounds add.
#include <algorithm>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "entity_render/entity_render.h"
#include "events/events.h"
#include "hud/hud.h"
#include "resources/save_files.h"
#include "world/background_painters.h"
#include "world/world.h"

namespace {

// ---- the settings of a block ----
void TileTint(int r, int g, int b, int on) {
  // level is not set here and keeps its last value from frame to frame, so a block whose look
  // depends on it sets it beside this call.
  roomTint.r = r;
  roomTint.g = g;
  roomTint.b = b;
  roomTint.on = on;
}
void Overlay(int alpha, int r, int g, int b) {
  // These are the current values, not the targets. The block runs after the easing of
  // StartBackgroundFrame, so an overlay set here replaces this frame's eased result.
  screenTint.alpha = alpha;
  screenTint.r = r;
  screenTint.g = g;
  screenTint.b = b;
}
// The arguments end with blend mode, then alpha, while the RoomWash initialiser takes alpha first;
// keep the swap when editing either list.
void Wash(int r, int g, int b, int blendMode, int alpha) { roomWash = RoomWash{r, g, b, alpha, blendMode}; }
void Water(int blendMode, int alpha) {
  waterBlendMode = blendMode;
  waterAlpha = alpha;
}
void Hue1(int r, int g, int b, int blendMode, int alpha) {
  // Writes the layer's current values at once. DrawCloudRoom uses the same layer but gives it
  // targets to move toward.
  TintFade& layer = hue1Tint[1];
  layer.r = r;
  layer.g = g;
  layer.b = b;
  layer.blendMode = blendMode;
  layer.alpha = alpha;
}
int Tri(int t, double speed) { return TriangleWave(t, speed); }
// The pulsing red of the lava rooms.
int LavaRed() { return TruncToInt(Tri(frame, 0.47) * 0.19 + 186); }
// The white flicker of the pattern rooms.
int FlickerAlpha() { return TruncToInt(Tri(frame, 0.3) * 0.3 + 92); }

// Moves by one at most and stops on the target, so repeated calls cannot overshoot: 250 toward 255
// arrives after five calls and then stays.
int Toward(int value, int target) { return value < target ? value + 1 : value > target ? value - 1 : value; }

// Frame start: the look values that must not leak into the next room, and
// the tile overlay eased toward its targets.
void StartBackgroundFrame() {
  SetDrawColour(255, 255, 255, 1.0);
  // alpha starts again from 0 every frame while r, g and b carry over. The loop below therefore
  // moves the colours on across frames, but brings alpha no further from 0 than this frame's
  // steps.
  screenTint.alpha = 0;
  beachO = 0.0;
  roomTint.on = 0;
  roomWash.blendMode = 0;
  // Water defaults for blocks that never call Water; they must be set before the block runs, or
  // they would wipe out its own choice.
  waterBlendMode = 11;
  waterAlphaScale = 1.0;
  waterAlpha = 200;
  const long long speed = screenTint.speed;
  long long steps = speed;
  // A negative speed means one step every -speed frames: -4 steps on frames 0, 4, 8 and so on. A
  // speed of 0 takes no step and never reaches the modulo, and the long long lets even the lowest
  // int be negated.
  if (speed < 0) steps = frame % -speed == 0 ? 1 : 0;
  // Past 510 steps every value has met its target: a larger speed changes
  // nothing more.
  steps = std::min(steps, 510LL);
  for (long long n = 0; n < steps; ++n) {
    screenTint.alpha = Toward(screenTint.alpha, screenTint.targetAlpha);
    screenTint.r = Toward(screenTint.r, screenTint.targetR);
    screenTint.g = Toward(screenTint.g, screenTint.targetG);
    screenTint.b = Toward(screenTint.b, screenTint.targetB);
  }
}

// ---- spawns ----

// Effects spawned around the view: strength 1.0, side 0.
EffectArgs Ambient(int owner, double x, double y, double size, double speed, double angle, int life, int type,
                   int visual, int layer) {
  // Callers that need pattern or paramE set them on the returned value before they pass it to
  // Spawn.
  EffectArgs a;
  a.owner = owner;
  a.x = x;
  a.y = y;
  a.size = size;
  a.speed = speed;
  a.angle = angle;
  a.life = life;
  a.type = type;
  a.visual = visual;
  a.layer = layer;
  return a;
}

// Wind streaks of the cloud rooms while event 333 is done or a boss fights.
void SpawnWindStreaks() {
  // Both guards come before the first RandomInt, so a frame without streaks draws no random
  // numbers here.
  if (IsWorldFrozen() || frame % 5 != 0) return;
  if (!(GetEventFlag(333) >= 1 || bossBattle >= 1)) return;
  // The pair shares one size; life, speed and height are drawn separately for each side.
  const double size = 0.05 * RandomInt(1, 15);
  for (int side = 0; side < 2; ++side) {
    const int life = RandomInt(64, 127);
    const double speed = 2.5 + 0.1 * RandomInt(0, 38);
    const int y = RandomInt(0, 720);
    // The streaks start 64 pixels outside a 1280 pixel wide view: at -64 with angle 0, heading
    // right, and at 1344 with angle 179, heading left.
    Spawn(Ambient(-1, side == 0 ? -64 : 1344, y, size, speed, side == 0 ? 0 : 179, life, 64, 93, -1));
  }
}

// Serves ids 65, 66, 81 and 88. All four get the colour cycle, the palette wash and the wind
// streaks; the two cloud grids belong to 65 and 66, the red tint and white flicker to 66 alone,
// and the star grid to a boss fight in 65.
void DrawCloudRoom(int id) {
  if (id == 66) {
    TileTint(255, 0, 0, 11);
    Overlay(FlickerAlpha(), 255, 255, 255);
  }
  // A colour cycle of 9000 frames, eased by the world rules.
  static const struct {
    // until is the first frame no longer in the phase. Rows must stay in ascending order, because
    // the first match wins, and the last until must equal the cycle length so that a row is always
    // found.
    int until, r, g, b;
  } kCycle[] = {{1000, 127, 0, 0},   {3000, 0, 0, 255},   {4000, 127, 127, 0}, {5000, 0, 127, 0},
                {6000, 0, 127, 127}, {8000, 0, 0, 255},   {9000, 127, 0, 127}};
  // Frame 12500 gives 3500, which is past 1000 and 3000 but below 4000, so the target becomes 127,
  // 127, 0.
  const int m = ModInt(frame, 9000);
  TintFade& layer = hue1Tint[1];
  for (const auto& c : kCycle) {
    if (m < c.until) {
      layer.targetR = c.r;
      layer.targetG = c.g;
      layer.targetB = c.b;
      break;
    }
  }
  layer.blendMode = 2;
  // Integer division: a wave value of 100 gives a target alpha of 11.
  layer.targetAlpha = Tri(roomTime, 0.2) / 9;
  layer.steps = 2;
  if (id == 65 || id == 66) {
    DrawDriftingCloudGrid(id);
    DrawLargeCloudGrid(id);
  }
  DrawPaletteWash(4, 16, 11);
  if (id != 66) DrawMirroredGlowBands(0, 0, 255, 130, 0);
  SpawnWindStreaks();
  if (id == 65 && bossBattle >= 1) DrawStarGrid();
}

void SpawnFallingParticles() {
  if (IsWorldFrozen() || frame % 5 != 0) return;
  for (int n = 0; n < 4; ++n) {
    // Angle 125 lies between 90, straight down, and 180, left. The particles drift left as they
    // fall, so x reaches well past the right edge to keep that side filled too.
    const int x = RandomInt(0, 1744);
    const double size = 0.015 * RandomInt(1, 15);
    const double speed = 1.5 + 0.1 * RandomInt(0, 38);
    const int life = RandomInt(32, 64);
    Spawn(Ambient(-1, x, -128, size, speed, 125, life, 64, 93, 9));
  }
}

// A room just entered fills the screen with bubbles at once.
void SpawnRisingBubbles() {
  if (IsWorldFrozen()) return;
  // As long as roomTime is below 2, every drawn frame that is not frozen spawns thirty small and
  // thirty large bubbles; after that it is one small bubble a frame and a large one every third
  // frame.
  const int n = roomTime < 2 ? 30 : 1;
  for (int k = 0; k < n; ++k) {
    // u lifts a bubble of the first batch by up to a view height. Later bubbles have u 0 and start
    // just below the bottom edge.
    const int u = n > 1 ? RandomInt(0, 720) : 0;
    {
      const double size = 0.075 + 0.005 * RandomInt(-30, 30);
      const int angle = 270 + RandomInt(-2, 2);
      const double speed = 1.25 + RandomInt(0, 1);
      // Subtracting camY and camX turns a place in the view into a place in the room.
      const int y = RandomInt(5, 10) - camY + 720 - u;
      const int x = RandomInt(-640, 1920) - camX;
      Spawn(Ambient(-1, x, y, size, speed, angle, 255, 68, 103, 0));
    }
    if (frame % 3 == 0 || n > 1) {
      const double size = 0.4 + 0.01 * RandomInt(-20, 60);
      const int life = 210 + RandomInt(-50, 20);
      const int angle = 270 + RandomInt(-2, 2);
      const double speed = 2.0 + RandomInt(0, 1);
      const int y = RandomInt(10, 20) - camY + 720 - u;
      const int x = RandomInt(-640, 1920) - camX;
      EffectArgs large = Ambient(-1, x, y, size, speed, angle, life, 68, 103, 6);
      large.paramE = 1;
      Spawn(large);
    }
  }
}

// A prop's record when the spawn gave an entity slot.
EntityRecord* SpawnedProp(int slot) { return slot >= 4 ? EntityPtr(slot) : nullptr; }

// The two props of the town square, once per room entry: on the first drawn
// frame from roomTime 2 on (a fast speed may draw no frame at exactly 2, a
// slow one draws it twice), armed again by a drawn frame before roomTime 2.
void SpawnTownProps() {
  if (roomTime < 2 || townPropsSpawned != 0) return;
  // Set before the event check, so once event 265 has turned the props away, they are not tried
  // again until the next room entry.
  townPropsSpawned = 1;
  if (GetEventFlag(265) > 0) return;
  // Without a usable slot SpawnedProp gives nullptr and the setup is skipped; the second prop is
  // still tried.
  if (EntityRecord* e = SpawnedProp(SpawnEntity(1046, TruncToInt(481.6 - camX), TruncToInt(486.4 - camY), 4))) {
    e->facing = 1;
    e->aiValues[18] = e->aiValues[19] = 1.0;
    e->active = 1;
    e->layer = 5;
  }
  if (EntityRecord* e = SpawnedProp(SpawnEntity(1046, TruncToInt(547.2 - camX), TruncToInt(486.4 - camY), 4))) {
    e->facing = 0;
    // The facing, this id and the counters starting at 5 set the second prop apart from the first.
    e->id = 1;
    e->active = 1;
    e->aiValues[18] = e->aiValues[19] = 1.0;
    e->layer = 5;
    e->aFrame = e->time = e->aliveFrames = 5;
  }
}

void SpawnRisingMote(double speedFactor, int speedRange, int sizeRange) {
  // A boss fight raises the random part of the speed. With factor 0.055 and range 363 the top
  // speed is about 10.8 normally and 25.8 in a fight; the 0.8 keeps every mote moving.
  const double k = bossBattle >= 1 ? 1.25 : 0.5;
  const double speed = RandomInt(0, speedRange) * speedFactor * k + 0.8;
  const double size = (RandomInt(0, sizeRange) * 0.0005 + 0.5) * 1.25;
  const int x = RandomInt(-5, 1290) - camX;
  EffectArgs mote = Ambient(0, x, 720 - camY, size, speed, 270, 255, 21, 118, 4);
  mote.pattern = 370022;
  Spawn(mote);
}

void DrawBlueGlowRoom() {
  // A running event keeps the motes rising even while the world is frozen.
  if (!IsWorldFrozen() || eventId > 0) {
    SpawnRisingMote(0.055, 363, 1530);
    // The extra mote of every second frame has a smaller speed range and a larger size range, so
    // it tends to be slower and bigger.
    if (frame % 2 == 0) SpawnRisingMote(0.055, 163, 2530);
  }
  if (eventTime < 100350 && eventId == 405) {
    SelectSpriteSource(478, 407, 41, 101, 180);
    auto glow = [](int alpha) {
      SetDrawColour(0, 0, 255, 1.0);
      StageSprite(-2, 721, 1284, -1202.4, 0, 0, 2, alpha, 1, 1);
      DrawStagedSprite(1, 1);
    };
    // Two full passes form the steady glow, and the weaker third one on every third sFrame makes
    // it flicker.
    glow(255);
    glow(255);
    if (sFrame % 3 == 0) glow(125);
  }
}

// A drifting mote of the wavy room: rising from the bottom edge or falling
// from the top one.
void SpawnDriftingMote(double y, int angleBase, double speedFactor, double sizeFactor) {
  const int x = RandomInt(-5, 1290) - camX;
  const int angle = angleBase + RandomInt(-20, 20);
  // The random part is small: with factor 0.035 it adds at most about 0.19 to 0.8, so the motes
  // differ mostly in size and angle.
  const double speed = RandomInt(0, 363) * speedFactor * 0.015 + 0.8;
  const double size = (RandomInt(0, 1530) * 0.0005 + 0.5) * sizeFactor;
  EffectArgs mote = Ambient(0, x, y, size, speed, angle, 155, 21, 118, 4);
  mote.pattern = 370022;
  Spawn(mote);
}

void DrawWavyRoom() {
  for (int i = 0; i < 720; ++i) {
    // Each source row covers two screen rows, so the 360 rows of the picture fill all 720.
    SelectSpriteSource(0, (i / 2) % 360, 1280, 1, 217);
    double u = 0;
    // Neighbouring rows follow four different waves, which breaks the picture into interleaved,
    // shimmering lines.
    switch (i % 4) {
      case 0: u = TruncToInt(SineWave(15, frame + 0.45 * i, 4.49)); break;
      case 1: u = TruncToInt(SineWave(50, frame + 0.95 * i, 8.49)); break;
      case 2: u = TruncToInt(35 - SineWave(35, frame + 0.65 * i, 8.49)); break;
      default: u = TruncToInt(50 - SineWave(50, frame + 0.95 * i, 8.49)); break;
    }
    // v is the strength of the second pass: a wave value of 25 gives 0.1 and alpha 25. At 0 or
    // below, the pass is skipped.
    const double v = (SineWave(50, 1.3 * i - frame, 1.9) * 0.01 + 0.5) * 2 / 15;
    StageSprite(u - 480, i, 1920, 1, 0, 0, 1, 255, 1, 1);
    DrawStagedSprite(1, 1);
    if (v > 0) {
      StageSprite(u - 480, i, 1920, 1, 0, 0, 2, TruncToInt(255 * v), 1, 1);
      DrawStagedSprite(1, 1);
    }
  }
  if (!IsWorldFrozen() || eventId >= 1) {
    SpawnDriftingMote(720 - camY, 270, 0.035, 2.0);
    if (frame % 6 == 0) SpawnDriftingMote(720 - camY, 270, 0.045, 2.35);
    // The falling mote starts at the top edge of the view, with 90 as its base angle.
    SpawnDriftingMote(-camY, 90, 0.035, 2.15);
  }
}

// The block of one background id.
void RunBackgroundBlock(int id) {
  // Painters run in the order written, so moving a call changes what covers what. Setters placed
  // after a painter cannot affect what it has already drawn this frame.
  switch (id) {
    case 0:
    case 1:
      DrawTintedBars(1.0);
      DrawGlowBand(1.0, 1.0);
      break;
    case 2: DrawWaterHorizonLayers(); break;
    case 3: DrawStageSpotlights(); break;
    case 4: DrawBg1Picture(0); break;
    case 6:
      Water(2, 125);
      TileTint(0, 64, 255, 2);
      roomTint.level = 84;
      Hue1(0, 32, 100, 2, 90);
      DrawBg1Layers();
      break;
    case 7:
      DrawTitleSwayLayers(0);
      Wash(120, 120, 120, 11, 184);
      DrawLabPanels(0, 0);
      break;
    case 8:
      TileTint(170, 117, 0, 11);
      // The tint pulses with the wave, held within 16..228.
      roomTint.level = std::clamp(Tri(frame, 0.2), 16, 228);
      break;
    case 9: DrawBg2Layers(); break;
    case 11:
      DrawBarredSkyLayers();
      DrawGlowBand(1.0, 1.0);
      DrawForestTownLayers();
      // Entities of layer 13 are drawn here as part of the background, after the town layers.
      DrawEntityLayer(13);
      break;
    case 12: DrawBg1FarPicture(); break;
    case 13:
      TileTint(116, 116, 156, 11);
      DrawTintedTileGrid(255, 17, 64);
      break;
    case 14:
      TileTint(LavaRed(), 86, 86, 11);
      DrawTintedTileGrid(255, 17, 0);
      DrawLowerGlow();
      Overlay(125, 255, 128, 0);
      break;
    case 15:
      TileTint(LavaRed(), 46, 46, 11);
      DrawBg3Gradient();
      DrawTintedSmallTileGrid(155, 77);
      DrawRidgeStrip();
      DrawBg3Glow(128);
      DrawLowerGlow();
      DrawRainStreaks();
      Overlay(255, 255, 128, 0);
      break;
    case 16:
      TileTint(216, 216, 236, 1);
      DrawColouredTileGrid(255, 17, 64, 74, 64, 108);
      break;
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: {
      // The grid draws first, in the tile tint of the frame before.
      static const int kColours[7][3] = {{61, 222, 194}, {222, 194, 61}, {222, 61, 61}, {61, 222, 61},
                                         {188, 44, 155}, {0, 0, 225},    {167, 127, 167}};
      DrawTintedPatternGrid(255, 5, 128);
      // Ids 17..23 pick rows 0..6, so 19 takes 222, 61, 61. Another id on this block needs a row
      // of its own.
      const int* c = kColours[id - 17];
      TileTint(c[0], c[1], c[2], 11);
      Overlay(FlickerAlpha(), 255, 255, 255);
      break;
    }
    case 24: DrawBg4Panorama(0); break;
    case 25: DrawBg4Panorama(1); break;
    case 26: DrawBg4Band(0); break;
    case 27: DrawBg4BandWithLamp(1); break;
    case 28:
      DrawBarCurtain(1.0, 0, 4.0);
      DrawReflectedRidges(0.0, 0, 0.9);
      DrawRailAndCurtain(0.0, 0);
      break;
    case 29:
    case 55: DrawBg6Layers(0, 7, 0, 0, 0); break;
    case 30: DrawSkyAndBg6Mirror(0, 0, 0); break;
    case 31: DrawSkySwayLayers(0); break;
    case 32: {
      // The mirror sits one view height, 720, above the layers. At camY -4520 v is 350, which
      // places them at -370 and 350; from camY -6520 downward v stays 0.
      const double v = std::max(0.0, (camY + 6520) * 0.175);
      DrawSkyAndBg6Mirror(0, TruncToInt(v - 720), 1);
      DrawBg6Layers(0, 7, 0, TruncToInt(v), 1);
      break;
    }
    case 33:
      Water(2, 55);
      DrawBeachLayers();
      DrawLightShafts();
      break;
    case 34:
      DrawBeachLayers();
      DrawLightShafts();
      DrawBg6SwayLayers(0, 7, 0, 0, 1);
      break;
    case 35: DrawHillLayers(0, 0, 1.0); break;
    case 36:
      DrawTintedBars(1.0);
      DrawGlowBand(1.0, 0.2);
      DrawForestMidLayers();
      break;
    case 37: DrawRainbowWallpaper(100, 1); break;
    case 38:
      DrawPrprPanorama(0, 1, 1, 1, 1.5, 0.8, 1.25, 395);
      DrawPrprPanorama(0, 0, 1, 1, 1.0, 1.0, 1.0, 0);
      break;
    case 49: DrawSkytownLayers(0, 0); break;
    case 51: Wash(192, 140, 140, 11, 192); break;
    case 52: Wash(92, 40, 40, 11, 242); break;
    case 53:
      if (saveRecord.chapter < 3) Wash(16, 84, 130, 11, 232);
      DrawBarCurtain(1.1, 0, 4.0);
      DrawReflectedRidges(2.0, 0, 0.9);
      DrawRailAndCurtain(2.0, 0);
      break;
    case 54: Wash(52, 120, 162, 2, 32); break;
    case 56: DrawTitleSwayLayers(0); break;
    case 57:
    case 59:
      Wash(120, 120, 218, 11, 168);
      DrawLabPanels(1, 0);
      break;
    case 58:
      DrawTitleSwayLayers(0);
      DrawLabPanels(0, 0);
      break;
    case 60: {
      // Drawn anew every frame, so the wash flickers.
      const int alpha = RandomInt(150, 210);
      Wash(120, 120, 158, 11, alpha);
      DrawTileGrid(255, 2, 192);
      break;
    }
    case 61:
      Wash(120, 120, 155, 11, 50);
      DrawLabPanels(1, 96);
      break;
    case 62:
      Wash(120, 120, 155, 11, 50);
      DrawLabPanels(1, 0);
      break;
    case 63:
      Wash(60, 60, 118, 11, 238);
      DrawLabPanels(1, 0);
      break;
    case 64:
      Wash(50, 50, 168, 11, 72);
      DrawLabPanels(2, 0);
      break;
    case 65:
    case 66:
    case 81:
    case 88: DrawCloudRoom(id); break;
    case 67: DrawBg5Layers(0); break;
    case 68: DrawBg5Layers(1); break;
    case 69: DrawBg1Columns(); break;
    case 70: DrawParkLayers(0); break;
    case 71: DrawParkLayers(1); break;
    case 90: DrawParkLayers(2); break;
    case 74: DrawTownPicture(0); break;
    case 75: DrawBg1HallLayers(0); break;
    case 76: DrawBg1HallLayers(1); break;
    case 77:
      DrawBg0AndBg1Layers();
      Wash(50, 50, 168, 2, 72);
      SpawnFallingParticles();
      break;
    case 78: DrawRainbowVeil(); break;
    case 79:
    case 99:
      Water(11, 200);
      waterAlphaScale = 0.2;
      // Replaces the water values just set for both ids: 99 ends with water alpha and scale 0,
      // while 79 keeps 200 and 0.2.
      if (id == 99) {
        Water(1, 0);
        waterAlphaScale = 0.0;
        DrawStageSpotlightsScrolling();
      } else {
        DrawTintedBars(1.0);
        DrawUnderwaterGlitchRows();
        DrawRainbowGlow2();
      }
      SpawnRisingBubbles();
      break;
    case 80:
      DrawRainbowWallpaper(200, 32);
      DrawCrystalCaveLayers(240);
      break;
    case 82: DrawSkyTunnel(0); break;
    case 83:
      DrawSkyTunnel(720);
      Overlay(42, 128, 82, 138);
      break;
    case 84: DrawSkyWaveRows(); break;
    case 86: DrawMoonLayers(255, 1); break;
    case 87: DrawMoonLayers(255, 0); break;
    case 89: DrawSkyBarrelColumns(); break;
    case 91:
      Water(11, 200);
      waterAlphaScale = 0.2;
      DrawBonusGrid(255, 2);
      break;
    case 92: DrawSinkingRidges(0); break;
    case 93:
      DrawBarCurtain(1.0, 0, 4.0);
      DrawStreetLayers(0);
      break;
    case 95: {
      Water(2, 125);
      TileTint(0, 64, 255, 2);
      // Fades the cave in: 0 up to roomTime 10, 60 at 40, and the full 111 from 66 on. The long
      // long keeps the doubling from overflowing.
      const int r = std::clamp(roomTime * 2LL - 20, 0LL, 111LL);
      roomTint.level = r;
      Hue1(0, 32, 100, 2, r);
      DrawCaveLayers(255, 0);
      // Only alpha is replaced, reaching 222 at full fade; the overlay keeps its eased colour.
      screenTint.alpha = 2 * r;
      // Sets the tile colour once more after DrawCaveLayers, so the frame ends with 0, 64, 255
      // whatever that call leaves in roomTint.
      roomTint.r = 0;
      roomTint.g = 64;
      roomTint.b = 255;
      break;
    }
    case 96: DrawCaveLayers(255, 328); break;
    case 97:
      DrawMirroredGlowBands(0, 0, 255, 60, 64);
      DrawTownPicture(1);
      SpawnTownProps();
      break;
    case 98:
      noLetterbox = 1;
      DrawTownPicture(2);
      DrawRushTownWaves();
      break;
    case 100:
      DrawForestLayers();
      Overlay(155, 0, 180, 111);
      break;
    case 101:
      DrawVoidGlitchRows();
      DrawStarGrid();
      break;
    case 102: DrawSkytownBLayers(0, 0); break;
    case 103: DrawBlueGlowRoom(); break;
    case 104: DrawWavyRoom(); break;
    case 106: DrawRainbowGlow(); break;
    case 107:
      TileTint(LavaRed(), 36, 36, 11);
      DrawRainStreaks();
      DrawFireBand();
      DrawCaveRows(255, 328);
      DrawLowerGlow();
      Overlay(215, 255, 39, 0);
      break;
    case 108: DrawRingTunnel(); break;
    case 109:
      Water(2, 55);
      DrawBeachLayers();
      DrawLightShafts();
      DrawBlueParkLayers();
      break;
    case 110: SetRushBackgroundOverlay(); break;
    default: break;  // 5, 10, 39..48, 50, 72, 73, 85, 94, 105 and ids outside 0..110 have no block
  }
}

}  // namespace

void SetRushBackgroundOverlay() { ambientOverlay = 2; }

// The reset has to come first, since the block only sets what differs from the defaults. The town
// props are armed again whatever the background id, so coming back to the square spawns them anew.
void DrawRoomBackground() {
  StartBackgroundFrame();
  if (roomTime < 2) townPropsSpawned = 0;
  RunBackgroundBlock(saveRecord.backgroundId);
}
