// Any line of a dialogue script: the command at every position decodes
// without reading past the line, a command's bytes all lie before the
// line's end, and the marks a typewriter walk sets stay inside its row.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "events/talk_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A row of the script table: at most 512 bytes of text and its end.
  constexpr int kRow = 513;
  if (size > kRow - 1) size = kRow - 1;
  // The line exactly as long as its text, so a read past it is caught.
  char* line = static_cast<char*>(std::malloc(size + 1));
  std::memcpy(line, data, size);
  line[size] = '\0';
  const int length = static_cast<int>(std::strlen(line));
  unsigned char marks[kRow] = {};
  for (int pos = 0; pos <= length + 1; ++pos) {
    const TalkCommand command = DecodeTalkCommand(line, length, pos);
    if (command.kind < TALK_NONE || command.kind > TALK_TEXT_COLOUR) std::abort();
    if (command.consumed < 0 || command.consumed > 8) std::abort();
    if (command.consumed > 0 && pos + command.consumed >= length) std::abort();
    if (command.kind == TALK_NONE && command.consumed != 0) std::abort();
    for (int k = 1; k <= command.consumed; ++k) marks[pos + k] = 1;
    TalkMusicTrack(command.args[0]);
    TalkEventPicture(command.args[0]);
  }
  (void)marks;
  std::free(line);
  return 0;
}
