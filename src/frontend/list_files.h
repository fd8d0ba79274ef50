// The challenge modes' list files read through the kit's line reader.
#pragma once

#include "frontend/stage_lists.h"
#include "kit/kit_file.h"

inline int ReadKitListLine(void* handle, char* buffer, int size) {
  return ReadFileLine(*static_cast<int*>(handle), buffer, size);
}

// Opens the list, lets read take its record (read(source, context) gives a
// ListProblem) and closes it; a missing file is a problem of its own.
template <typename Read>
ListProblem ReadListFile(const char* path, Read read) {
  int handle = OpenReadFile(path);
  if (handle == 0) return {0, "the file is missing"};
  const ListProblem problem = read(ReadKitListLine, static_cast<void*>(&handle));
  CloseReadFile(handle);
  return problem;
}
