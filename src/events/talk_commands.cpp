// The decoding of the dialogue scripts' inline commands: one table row per
// bracket command, its code, the bytes it takes after the `[` and how its
// argument characters read.
#include "events/talk_commands.h"

#include <cstring>

namespace {

// How each argument character reads, one letter per character between the
// code and the closing character:
//   d digit (character - '0'), h hexadecimal digit x 16, L letter - 'A',
//   f facing (-1 for '>', else 1), e side of entry (1 for '<', else 0),
//   F the byte itself.
struct BracketCommand {
  char first;
  char second;  // 0: any character
  int consumed;
  const char* arguments;
  int kind;
};

constexpr BracketCommand kBracketCommands[] = {
    {'*', 0, 3, "", TALK_IGNORED},
    {'~', 'C', 6, "ddd", TALK_BOX_COLOUR},
    {'~', 'F', 4, "d", TALK_NAME_SUFFIX},
    {'~', 'S', 4, "d", TALK_BOX_SHAKE},
    {'~', 'M', 4, "d", TALK_MUSIC},
    {'~', 'G', 4, "d", TALK_EVENT_PICTURE},
    {'~', 'O', 3, "", TALK_IGNORED},
    {'!', 'C', 8, "dLfde", TALK_PORTRAIT},
    {'!', 'E', 6, "Fdd", TALK_PORTRAIT_FIELD},
    {'!', 'T', 4, "d", TALK_SPEAKER},
    {'!', 'M', 5, "dd", TALK_PORTRAIT_MOVE},
    {'#', 'A', 5, "dd", TALK_PAUSE},
    {'#', 'S', 4, "d", TALK_SPEED},
    {'#', 'C', 6, "hhh", TALK_TEXT_COLOUR},
};

int Hex(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // not a hexadecimal digit: no colour in that channel
}

int ReadArgument(char how, unsigned char c) {
  switch (how) {
    case 'd': return c - '0';
    case 'h': return Hex(c) * 16;
    case 'L': return c - 'A';
    case 'f': return c == '>' ? -1 : 1;
    case 'e': return c == '<' ? 1 : 0;
    default: return c;
  }
}

}  // namespace

TalkCommand DecodeTalkCommand(const char* line, int length, int pos) {
  TalkCommand command;
  if (!line || pos < 0 || pos >= length) return command;
  const auto at = [&](int i) { return static_cast<unsigned char>(line[i]); };
  const unsigned char c = at(pos);
  if (c == '@') {
    command.kind = TALK_NEW_LINE;
    return command;
  }
  if (c == '*') {
    if (pos + 1 < length && at(pos + 1) >= '0' && at(pos + 1) <= '9') {
      command.kind = TALK_ICON;
      command.consumed = 1;
      command.args[0] = at(pos + 1) - '0';
    }
    return command;
  }
  if (c != '[') return command;
  for (const BracketCommand& row : kBracketCommands) {
    // Every byte of the command, its closing character too, lies before
    // the line's end, or it is no command.
    if (pos + row.consumed >= length) continue;
    if (at(pos + 1) != static_cast<unsigned char>(row.first)) continue;
    if (row.second != 0 && at(pos + 2) != static_cast<unsigned char>(row.second)) continue;
    command.kind = row.kind;
    command.consumed = row.consumed;
    const int count = static_cast<int>(std::strlen(row.arguments));
    for (int k = 0; k < count; ++k) command.args[k] = ReadArgument(row.arguments[k], at(pos + 3 + k));
    return command;
  }
  return command;
}

int TalkMusicTrack(int digit) {
  static constexpr int kTracks[] = {0, 98, 84, 96, 90, 91};
  return digit >= 1 && digit <= 5 ? kTracks[digit] : 0;
}

int TalkEventPicture(int digit) {
  static constexpr int kPictures[] = {0, 8, 82, 83, 9, 92, 93, 94, 10, 102};
  return digit >= 1 && digit <= 9 ? kPictures[digit] : 0;
}
