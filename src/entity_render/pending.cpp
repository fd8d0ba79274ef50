// Pending: the per-type draw routines of bosses, enemies, characters,
// townsfolk, props and special entities, and the entity overlays (listed in
// docs/PENDING.md). Until they come these types draw nothing of their own.
#include "entity_render/draw_routines.h"

void DrawProp(int) {}
void DrawType1003(int) {}
void DrawType1005(int) {}
void DrawType1007(int) {}
void DrawLedPanel(int) {}
void DrawType1142(int) {}
void DrawCrystal(int) {}
void DrawBackdropPiece(int) {}
void DrawType1013(int) {}
void DrawType1009(int) {}
void DrawType1039(int) {}
void DrawType1140(int) {}
void DrawType1149(int) {}
void DrawType1128(int) {}
void DrawType1014(int) {}
void DrawType1101(int) {}
void DrawType1113(int) {}
void DrawType1116(int) {}
void DrawType1134(int) {}
void DrawType1144(int) {}
void DrawType1099(int) {}
void DrawType1124(int) {}
void DrawType1102(int) {}
void DrawType1114(int) {}
void DrawType1100(int) {}
void DrawType1107(int) {}
void DrawType1130(int) {}
void DrawType1137(int) {}
void DrawType1133(int) {}
void DrawType1131(int) {}
void DrawType1132(int) {}
void DrawType1148(int) {}
void DrawType1146(int) {}
void DrawType1138(int) {}
void DrawType1145(int) {}
void DrawType1112(int) {}
void DrawType1106(int) {}
void DrawType1108(int) {}
void DrawType1109(int) {}
void DrawType1135(int) {}
void DrawType1115(int) {}
void DrawType1104(int) {}
void DrawType1103(int) {}
void DrawType1098(int) {}
void DrawType1097(int) {}
void DrawType1096(int) {}
void DrawType1139(int) {}
void DrawType1046(int) {}
void DrawType1154(int) {}
void DrawNpc(int, int, int, int, double) {}
void DrawLayeredEnemy(int, int) {}
