// Drawing single tiles and the editor cell views.
#include "world/world.h"

void DrawTile(int, int, double, int, int, int) {}
void DrawEventCodeCell(double, double, double, int) {}
void DrawCollisionShape(double, double, double, int, int) {}
