// Effect behaviours: the per-frame effect update.
#pragma once

void UpdateEffects();
