// Effects: the effect table, its spawn and lookup functions and its renderer.
#pragma once

constexpr int EFFECT_COMPANION = 11;

void DrawEffectLayer(int layer);
int FindEffectOfType(int type);
int SpawnEmoteIcon(double x, double y, int mode, int target, int dx, int dy, int icon, int duration);
