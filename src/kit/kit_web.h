// Web pages opened in the desktop's browser.
#pragma once

// True for the URLs the kit hands to the browser: "https://" or "http://"
// followed by at least one character, every byte printable ASCII (no space,
// no control character), at most 2048 bytes.
bool IsOpenableWebUrl(const char* url);
// Opens url in the desktop's browser. The URL goes to the platform's opener
// as one argument, never through a shell or a command line. -1 when the URL
// is refused (see IsOpenableWebUrl) or the opener failed, else 0. Every call
// is recorded in the kit trace with its URL and result; a refusal or a
// failure also goes to the standard error.
int OpenWebPage(const char* url);
// While on (tests, replays), OpenWebPage checks and records each call but
// opens nothing.
void SetWebPagesRecordOnly(bool on);
