// The heroine's style rank grade, read by the combo meter and the rank gauge.
#include <algorithm>

#include "core/math_random.h"
#include "entities/entities.h"
#include "hud/hud.h"

// Nine grades over the gauge's maximum; none before the maximum is known.
int GetRankGrade() {
  const EntityRecord& heroine = EntityView(HEROINE_SLOT);
  if (heroine.rankMax <= 0) return 0;
  return std::clamp(TruncToInt(heroine.rankGauge / (heroine.rankMax / 9)), 0, 8);
}
