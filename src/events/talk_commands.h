// The inline commands of the dialogue scripts: what the typewriter finds at
// its cursor, decoded from the line's bytes alone (no game state), so the
// decoding is also fuzzed on its own.
#pragma once

enum TalkCommandKind {
  TALK_NONE,             // an ordinary byte, or a `[` that is no known command
  TALK_ICON,             // *d: button icon d drawn inline
  TALK_NEW_LINE,         // @: new line and a pause
  TALK_IGNORED,          // [*x] and [~O]: consumed, nothing happens
  TALK_BOX_COLOUR,       // [~Crgb]: box colour of speakers without one
  TALK_NAME_SUFFIX,      // [~Fd]
  TALK_BOX_SHAKE,        // [~Sd]
  TALK_MUSIC,            // [~Md]
  TALK_EVENT_PICTURE,    // [~Gd]
  TALK_PORTRAIT,         // [!CsLfpe]
  TALK_PORTRAIT_FIELD,   // [!EFsv]
  TALK_SPEAKER,          // [!Td]
  TALK_PORTRAIT_MOVE,    // [!Msp]
  TALK_PAUSE,            // [#Add]
  TALK_SPEED,            // [#Sd]
  TALK_TEXT_COLOUR,      // [#Crgb]
};

// One decoded command: its kind, the bytes it consumes after its first
// byte, and its arguments (digits as the character minus '0', so ':'..'C'
// are 10..19; letters and marks as their byte; hexadecimal digits as values).
struct TalkCommand {
  int kind = TALK_NONE;
  int consumed = 0;
  int args[5] = {};
};

// The command starting at line[pos] of a line of `length` bytes (at most
// 512). A command whose bytes do not all lie before the line's end is an
// unknown `[` (kind TALK_NONE, nothing consumed); nothing at or past
// line[length] is read.
TalkCommand DecodeTalkCommand(const char* line, int length, int pos);

// Music track of [~Md] (0: none) and event picture of [~Gd] (0: none).
int TalkMusicTrack(int digit);
int TalkEventPicture(int digit);
