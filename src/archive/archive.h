// Archive access: the packed archive that may stand in for the "pack" folder.
// Once the extension or the key is set, every data file of the kit is opened
// through the archive layer: a path whose folder has an archive beside it
// ("pack/gfx/box.png" and "pack.murlen") is read from the archive, any other
// from the plain folder.
#pragma once

// 1..63 characters; null, empty or longer text restores the default "DXA".
// Applies to archives opened afterwards.
int SetArchiveExtension(const char* extension);
// A non-null text is the key (its first 12 characters; empty means no key);
// null clears it. Applies to archives opened afterwards.
int SetArchiveKey(const char* key);
// Closes every archive no open file uses and forgets the last archive found.
void CloseIdleArchives();
// Starts the layer (installs its handlers, closes idle archives); opening a
// file starts it too. Called before the kit starts.
void InitialiseArchiveLayer();
// Closes every archive no open file or search uses; called after the kit ends.
void ShutDownArchiveLayer();
