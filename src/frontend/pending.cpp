// Pending: the front-end screens (listed in docs/PENDING.md).
#include "frontend/frontend.h"

void RunLogoScreen() {}
void RunTitleScreen() {}
void RunLoadingScreen() {}
void RunOpeningMovie() {}
void RunMainMenu() {}
void RunLanguageChoice() {}
void RunStartMenu() {}
void CaptureRemap() {}
