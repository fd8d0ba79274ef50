// Bosses put straight into a barrage, for the tests and benchmarks that need
// a fight to fill the effect table.
#pragma once

struct EntityRecord;

// Boss 1014 at the first fire step of its laser fan (mode 5, time 450): the
// barrage fields over whatever the record held; its position, type and
// health are left as they are.
void EnterLaserFanFireStep(EntityRecord& boss);
