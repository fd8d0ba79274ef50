// The boss defeat sequence: the words its epilogues are written in.
//
// An epilogue is a timeline on the sequence time T, the boss's defeat count
// less 1000. Every rule reads T afresh, so a rule that moves the count moves
// T for the rules after it in the same frame. Epilogues that are plain
// timelines are rows of (T window, action) in boss_defeat_sequence.cpp; the
// longer ones are compact functions in boss_defeat_epilogues.cpp.
#pragma once

#include "entities/entities.h"

constexpr int FACING_LEFT = 0;
constexpr int FACING_RIGHT = 1;

// T of the boss in slot (its count less 1000, wrapping like the 32-bit
// number it is).
int DefeatTime(int slot);
// Moves the boss's count, and with it T, by the given frames.
void MoveDefeatCount(int slot, int by);

// Chat n: opens conversation n.
void Chat(int id);
// Walk-off: faces the direction, mode 999, walks forward; then the wall jump.
void WalkOff(int slot, int direction, double v, double j);
// The wall jump of walk-off alone: jumps with j when against a wall and not
// in the air.
void WallJump(int slot, double j);
// Beam out: the action code and the teleport beam's start.
void BeamOut(int slot, int action);
// Hold: while the beam is past h and T is below t, the beam is pulled back to h.
void HoldBeam(int slot, int h, int t);
// Finish: frees the slot, plays the music of the heroine's room and ends the
// event.
void FinishDefeat(int slot);
// Beam finish: Finish on the step the beam reads 119.
void BeamFinish(int slot);
// Ends the fight into a scripted event: the defeat burst when asked, the
// battle over, the slot freed, the event ended and the next one started,
// the music stopped.
void EndInEvent(int slot, int event, bool burst);
// Hands the scene to event id while no story event runs (eventId 5 or less).
void HandOverToEvent(int id);
// Picture n: loads the event picture and fades it in.
void ShowEventPicture(int n);
// Emote n over s: icon n in a balloon dy pixels above entity slot s (90 as
// a rule) for duration steps (0: the default time). The balloon's slot, or
// below 0 when none could be spawned (a missing actor, -1, gets none).
int Emote(int icon, int target, int dy = -90, int duration = 0);
// Fade in by s to m, fade out by s (the black fade of the scene).
void FadeIn(int step, int most);
void FadeOut(int step);
// The heroine walks with v, in her facing.
void HeroineWalks(double v);
// Opens conversation a, or b once story event flag is done.
void ChatByEventFlag(int a, int b, int flag);
// The slot a lookup by type found, when it really holds that type; -1 (which
// every motion operation and EntityPtr pass over) when the lookup found
// nothing.
int FindPartner(int type);

// The longer epilogues, by boss type (and variant).
void RunEpilogue1014(int slot);
void RunEpilogue1016(int slot);
void RunEpilogue1024(int slot);
void RunEpilogue1030Partners(int slot);
void RunEpilogue1033Town(int slot);
void RunEpilogue1033(int slot);
void RunEpilogue1036Talk(int slot);
void RunEpilogue1037(int slot);
void RunEpilogue1043(int slot);
