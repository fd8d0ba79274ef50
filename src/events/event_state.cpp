// Process-wide scene values owned by the event code.
#include "events/events.h"

int eventId = 0;
int eventTime = 0;
int bossBattle = 0;
int whiteF = 0;
int bfade = 0;
int fadeOn = 0;
int fadeSpeed = 0;
int roomTime = 0;
int stgTime = 0;
int talkBoxTargetColour[3] = {0, 0, 0};
int hueTintUnderEntities = 0;
int fhueTintUnderEntities = 0;
int ambientOverlay = 0;
double waveBackdropAlpha = 0.0;
TintFade hueTint{};
int helpCardDelay = 0;
int helpCardDelayed = 0;
TintFade hue1Tint[3] = {};
int roomChangeEnabled = 0;
int conversationId = 0;
int talkBoxOpen = 0;
int talkWithoutFreeze = 0;
int battleEventId = 0;
int cutInTimer = 0;

namespace {
StandRecord standSlots[STAND_SLOTS];
}  // namespace
StandRecord* standTable = standSlots;
int bgCaptureRequest = 0;
int closeGateTiles = 0;
int prepare = 0;
