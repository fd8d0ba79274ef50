// What the developer editors share: their dark panels, their sprite-font
// lines, their held keys and their cursor rows.
#pragma once

// The dark 16 x 16 cell of graphic slot 1 stretched over a rectangle at the
// given alpha.
void DrawDarkPanel(double x, double y, double width, double height, int alpha);
// A line of the editors' sprite font (graphic slot 7), 32 characters.
void DrawEditorText(const char* text, double x, double y, double size, double spacing, int r, int g, int b);
// The editors read held keys, with no press latch: holding repeats at the
// pace of the cool-downs they set.
bool IsEditorKeyHeld(int action);
// DOWN and UP move the shared cursor row by one, each setting the cursor's
// cool-down of 6 frames.
void MoveEditorRow();
