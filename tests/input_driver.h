// Drives the real kit's input with SDL's own events and a virtual pad, the
// way a player's keyboard, mouse and pad reach it.
#pragma once

#include <SDL.h>

// Hands every queued event to the kit, as a frame of the main loop does.
void PumpInput();
void SetKey(SDL_Scancode key, bool down);
void SetMouseButton(Uint8 button, bool down);
void MoveMouse(int x, int y);
void TurnMouseWheel(int notches, bool flipped = false);

// A virtual game pad plugged in for the scope (SDL's virtual joystick with
// the standard controller layout), unplugged at the end.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  bool ok() const { return joystick_ != nullptr; }
  void SetButton(SDL_GameControllerButton button, bool down);
  // A stick axis in SDL's units, -32768..32767.
  void SetStick(SDL_GameControllerAxis axis, int value);
  // A trigger as a pad reports it at this byte (0..255); the kit's pad
  // state must show the same byte.
  void SetTriggerByte(SDL_GameControllerAxis axis, int value);
  // Everything released and centred.
  void Release();

 private:
  SDL_Joystick* joystick_ = nullptr;
};
