// The soft light picture the glowing cube and the crystal shine with.
#pragma once

// The 256 x 256 light picture centred on screen (x, y), smooth and additive.
void DrawLightPicture(double x, double y, const int colour[3], double scale, int alpha);
// The burst once time passes 120: it grows to full size 44 frames later and
// fades from 150 on, gone at 370; its alpha is scaled by fade.
void DrawLightBurst(double x, double y, const int colour[3], int time, double fade);
