// Stand-ins for the behaviours not built yet.
#include "behaviours/boss_1012.h"

// Boss 1012's dash passes and final sequences: until they come, the boss
// stays in these actions doing nothing.
void Boss1012DashSeriesStart(int, EntityRecord&) {}
void Boss1012Dash(int, EntityRecord&) {}
void Boss1012Pass(int, EntityRecord&) {}
void Boss1012LastDashPause(int, EntityRecord&) {}
void Boss1012FinalA(int, EntityRecord&) {}
void Boss1012FinalB(int, EntityRecord&) {}
