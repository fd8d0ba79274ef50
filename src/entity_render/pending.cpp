// Pending: the per-type draw routines of bosses, enemies, characters,
// townsfolk, props and special entities, and the entity overlays (listed in
// docs/PENDING.md). Until they come these types draw nothing of their own.
#include "entity_render/draw_routines.h"

void DrawEntityFlashes(int) {}
void DrawEntityAuras(int) {}
void DrawEntityMarkers(int) {}
void DrawType1043(int) {}
void DrawType1038(int) {}
void DrawType1020(int) {}
void DrawType1021(int) {}
void DrawType1036(int) {}
void DrawType1022(int) {}
void DrawType1025(int) {}
void DrawType1023(int) {}
void DrawType1012(int) {}
void DrawType1032(int) {}
void DrawType1030(int) {}
void DrawType1016(int) {}
void DrawType1126(int) {}
void DrawType1053(int) {}
void DrawType1037(int) {}
void DrawType1031(int) {}
void DrawType1011(int) {}
void DrawGolem(int) {}
void DrawType1048(int) {}
