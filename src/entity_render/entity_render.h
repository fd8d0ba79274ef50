// Entity rendering: the per-layer entity draw dispatcher.
#pragma once

void DrawEntityLayer(int layer);
