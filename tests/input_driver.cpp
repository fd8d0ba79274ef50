#include "input_driver.h"

#include "kit/kit.h"

namespace {

void Push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
  PumpInput();
}

// The device index of the joystick with this instance, -1 when unplugged.
int DeviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  }
  return -1;
}

}  // namespace

void PumpInput() { ProcessWindowMessages(); }

void SetKey(SDL_Scancode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  Push(event);
}

void SetMouseButton(Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  Push(event);
}

void MoveMouse(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  Push(event);
}

void TurnMouseWheel(int notches, bool flipped) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  Push(event);
}

VirtualPad::VirtualPad() {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return;
  joystick_ = SDL_JoystickOpen(index);
  PumpInput();  // the kit sees the pad plugged in
  Release();
}

VirtualPad::~VirtualPad() {
  if (!joystick_) return;
  int index = DeviceIndexOf(SDL_JoystickInstanceID(joystick_));
  SDL_JoystickClose(joystick_);
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  PumpInput();  // the kit sees the pad unplugged
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  PumpInput();
}

void VirtualPad::SetStick(SDL_GameControllerAxis axis, int value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
  PumpInput();
}

void VirtualPad::SetTriggerByte(SDL_GameControllerAxis axis, int value) {
  // As a real pad reports it: the trigger's byte spread over the joystick's
  // whole axis (byte x 257 - 32768), which the controller layer then maps
  // onto the trigger's 0..32767 with a truncating division.
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value * 257 - 32768));
  PumpInput();
}

void VirtualPad::Release() {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(joystick_, b, 0);
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(joystick_, a, trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
  }
  PumpInput();
}
