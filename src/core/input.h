// Input: actions through the bindings, press latches, the mouse.
#pragma once

constexpr int INPUT_DEVICES = 99;
constexpr int INPUT_ACTIONS = 18;
extern int inputLatches[INPUT_DEVICES][INPUT_ACTIONS];

bool IsActionDown(int device, int action, int mode);
