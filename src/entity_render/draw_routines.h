// The per-type draw routines the dispatcher calls, and the overlays it runs
// after them. Each takes the entity slot.
#pragma once

// Overlays, in the order the dispatcher runs them after the routine.
void DrawEntityFlashes(int slot);
void DrawEntityAuras(int slot);
void DrawEntityMarkers(int slot);

// Bosses.
void DrawType1043(int slot);
void DrawType1038(int slot);
void DrawType1020(int slot);
void DrawType1021(int slot);
void DrawType1036(int slot);
void DrawType1022(int slot);
void DrawType1025(int slot);
void DrawType1023(int slot);
void DrawType1012(int slot);
void DrawType1032(int slot);
void DrawType1030(int slot);
void DrawType1016(int slot);
void DrawType1126(int slot);
// Bosses with jets and magic circles.
void DrawType1053(int slot);
void DrawType1037(int slot);
void DrawType1031(int slot);
void DrawType1011(int slot);
// The golem.
void DrawGolem(int slot);
void DrawType1048(int slot);

// Townsfolk at a screen position (0, 0: their own), a forced status (-1 from
// the motion) and a divisor of the drawn size.
void DrawNpc(int slot, int screenX, int screenY, int status, double sizeDivisor);
// A layered body in the given costume sheet.
void DrawLayeredEnemy(int slot, int sheet);
void DrawProp(int slot);
// Small special entities.
void DrawType1003(int slot);
void DrawType1005(int slot);
void DrawType1007(int slot);
void DrawLedPanel(int slot);
void DrawType1142(int slot);
void DrawCrystal(int slot);
void DrawBackdropPiece(int slot);
// Characters.
void DrawType1013(int slot);
void DrawType1009(int slot);
void DrawType1039(int slot);
// Routines with their own drawing.
void DrawType1140(int slot);
void DrawType1149(int slot);
void DrawType1128(int slot);
void DrawType1014(int slot);
// Enemies.
void DrawType1101(int slot);
void DrawType1113(int slot);
void DrawType1116(int slot);
void DrawType1134(int slot);
void DrawType1144(int slot);
void DrawType1099(int slot);
void DrawType1124(int slot);
void DrawType1102(int slot);
void DrawType1114(int slot);
void DrawType1100(int slot);
void DrawType1107(int slot);
void DrawType1130(int slot);
void DrawType1137(int slot);
void DrawType1133(int slot);
void DrawType1131(int slot);
void DrawType1132(int slot);
void DrawType1148(int slot);
void DrawType1146(int slot);
void DrawType1138(int slot);
void DrawType1145(int slot);
void DrawType1112(int slot);
void DrawType1106(int slot);
void DrawType1108(int slot);
void DrawType1109(int slot);
void DrawType1135(int slot);
void DrawType1115(int slot);
void DrawType1104(int slot);
void DrawType1103(int slot);
void DrawType1098(int slot);
void DrawType1097(int slot);
void DrawType1096(int slot);
void DrawType1139(int slot);
void DrawType1046(int slot);
void DrawType1154(int slot);
