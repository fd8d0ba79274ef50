// Archive access: the packed archive that may stand in for the "pack" folder.
#pragma once

void SetArchiveExtension(const char* extension);
void SetArchiveKey(const char* key);
