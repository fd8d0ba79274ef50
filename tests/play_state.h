// A play frame for the world's tests: nothing running, a blank map, the
// heroine (type 1) at the map's origin and the camera on room (0, 0).
#pragma once

void StartCleanPlayState();
