// Process-wide scene values owned by the event code.
#include "events/events.h"

int eventId = 0;
int eventTime = 0;
int bossBattle = 0;
int whiteF = 0;
int bfade = 0;
int fadeOn = 0;
int fadeSpeed = 0;
int fadeAlpha = 0;
int whiteEndFade = 0;
int roomTime = 0;
int stgTime = 0;
int talkBoxTargetColour[3] = {0, 0, 0};
int hueTintUnderEntities = 0;
int fhueTintUnderEntities = 0;
int ambientOverlay = 0;
double waveBackdropAlpha = 0.0;
TintFade hueTint{};
TintFade fhueTint{};
int helpCardDelay = 0;
int helpCardDelayed = 0;
TintFade hue1Tint[3] = {};
int roomChangeEnabled = 0;
int conversationId = 0;
int postTalkDelay = 0;
int talkBoxOpen = 0;
int talkWithoutFreeze = 0;
int autoTalkMode = 0;
int talkBoxY = 0;
int battleEventId = 0;
int cutInTimer = 0;
int talkAutoAdvance = 0;
int sideVolleyTimer = 0;
std::uint8_t noContactDamage = 0;
int noLetterbox = 0;
double lightStreakLevel = 0.0;
int keepInScreen = 0;
int talkPartnerType = 0;
int bossTypes[BOSS_ROSTER_SIZE] = {};
int companionMode = 0;
int companionStay = 0;
int eventCgShown = 0;
int eventCgAlpha = 0;
int eventCgFadeSpeed = 0;
int upperGradientAlpha = 0;
int companionSide = 0;

namespace {
StandRecord standSlots[STAND_SLOTS];
}  // namespace
StandRecord* standTable = standSlots;
std::uint8_t companionBackLayer = 0;
int rosterUnlocked[32] = {};
int noDamageRun = 0;
int bgCaptureRequest = 0;
int closeGateTiles = 0;
int prepare = 0;
TargetPoint targetPoint{};

void ResetEventState() {
  eventId = eventTime = 0;
  bossBattle = 0;
  whiteF = bfade = fadeOn = fadeSpeed = fadeAlpha = 0;
  roomTime = stgTime = 0;
  for (int& channel : talkBoxTargetColour) channel = 0;
  hueTintUnderEntities = fhueTintUnderEntities = 0;
  ambientOverlay = 0;
  waveBackdropAlpha = 0.0;
  hueTint = fhueTint = TintFade{};
  for (TintFade& layer : hue1Tint) layer = TintFade{};
  roomChangeEnabled = 0;
  autoTalkMode = 0;
  whiteEndFade = 0;
  helpCardDelay = helpCardDelayed = 0;
  conversationId = talkBoxOpen = talkWithoutFreeze = 0;
  postTalkDelay = 0;
  battleEventId = 0;
  cutInTimer = 0;
  companionBackLayer = 0;
  for (int& unlocked : rosterUnlocked) unlocked = 0;
  noDamageRun = 0;
  talkAutoAdvance = 0;
  sideVolleyTimer = 0;
  noContactDamage = 0;
  noLetterbox = 0;
  lightStreakLevel = 0.0;
  keepInScreen = 0;
  talkPartnerType = 0;
  for (int& type : bossTypes) type = 0;
  companionMode = 0;
  companionStay = 0;
  bgCaptureRequest = closeGateTiles = prepare = 0;
  eventCgShown = eventCgAlpha = eventCgFadeSpeed = 0;
  upperGradientAlpha = 0;
  companionSide = 0;
  targetPoint = TargetPoint{};
}
