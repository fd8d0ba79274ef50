// The boxes of the contact tests and who hurts by touch, for the contact
// operations declared in entities.h.
#pragma once

// A centre-and-half-size box in screen pixels.
struct ScreenBox {
  int x, y;
  int halfW, halfH;
};

// The player slot's box against enemy bullets and against bodies, and an
// entity's body box; each 32 pixels lower while its owner slides.
ScreenBox PlayerBulletBox(int slot);
ScreenBox PlayerContactBox(int slot);
ScreenBox BodyContactBox(int slot);
// Whether the entity's body hurts a player slot it touches now.
bool BodyHurtsPlayer(int slot);
