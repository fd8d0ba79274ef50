// Events and dialogue: event state, the event director, conversations.
#pragma once

extern int eventId;
extern int eventTime;
extern int bossBattle;
extern int whiteF;
extern int bfade;
extern int fadeOn;
extern int fadeSpeed;
extern int roomTime;
extern int stgTime;
extern int talkBoxTargetColour[3];
extern int hueTintUnderEntities;
extern int fhueTintUnderEntities;
extern int ambientOverlay;
extern double waveBackdropAlpha;
extern int autoTalkMode;
extern int whiteEndFade;
// The dialogue box's vertical place.
extern int talkBoxY;

// A colour tint that eases toward its target; the world rules move it.
struct TintFade {
  int targetR, targetG, targetB;
  int targetAlpha;
  int alpha;
  int steps;
  int blendMode;
  int r, g, b;
};
extern TintFade hueTint;

void StartEvent(int id);
void RunEventScript();
void UpdateStageRules();
void UpdateTownMembers();
void UpdateTalk();
void DrawFadeOverlays();
void DrawEventCg();
int GetTypeColour(int type, int channel);
