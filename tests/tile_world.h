// A small hand-built tile world for the motion and terrain tests: a fresh
// world reset, shape 1 fully solid, shape 2 a one-way ledge (its top four
// cell rows), and helpers that place tiles and step an entity the way the
// frame driver does around the terrain pass.
#pragma once

constexpr int SHAPE_SOLID = 1;
constexpr int SHAPE_LEDGE = 2;

// World reset, blank map and the two shapes; the heroine in slot 0.
void ResetTileWorld();
void SetShape(int column, int row, int shape);
// Fills columns first..last of rows top..bottom with a shape.
void FillShape(int firstColumn, int lastColumn, int topRow, int bottomRow, int shape);
// Play on that world: a floor along row 20 (y 1280) under columns 0..60,
// the heroine standing on it at x 640, frame 0.
void StartPlayOnFloor();
// A plain enemy in slot 5: type 1099, 100 hp, active, body 36/16, at (x, y).
int PlaceEnemy(double x, double y);
// One entity step around the terrain pass: the contact flags drop by one,
// an airborne entity moves by its y speed and gains gravity, the fall count
// follows the y speed, then the terrain pass runs.
void StepEntity(int slot);
