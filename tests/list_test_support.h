// What the tests of the challenge modes' lists share: lines cut out of text
// as the kit's line reader cuts them, a session's own copy of stat files it
// spoils, and the replay tool run twice.
#pragma once

#include <cstddef>
#include <string>

struct TextSource {
  std::string text;
  std::size_t position = 0;
};
// A ListLineSource over a TextSource.
int NextLine(void* context, char* buffer, int size);

// The session's "pack" is a link to the demo's own: the files of
// "pack/stat" this suite spoils (copied(name) true) become copies in the
// working folder; everything else stays linked. False when that failed.
bool UnshareStatFiles(bool (*copied)(const std::string& name));

// Runs the replay tool on the demo data twice with the arguments (after the
// data folder) and a trace file of its own; false (reported to the running
// test) unless both runs ended well. The traces are returned.
bool ReplayTwice(const std::string& arguments, std::string (&traces)[2]);
