// Data folders keep the mixed case of a case-insensitive file system; on
// Linux a path under "pack" or "data" whose exact spelling is missing is
// looked up again ignoring the case of ASCII letters.
#pragma once

#include <string>

// The existing path that matches path ignoring ASCII case, component by
// component, for a path under "pack" or "data" or the archive beside them
// ("pack.murlen"; a leading "./" allowed, "\" or "/" separating). False when
// path lies elsewhere or nothing matches.
// Folder listings are cached and read again when a folder changes.
bool FindPathIgnoringCase(const char* path, std::string& found);
