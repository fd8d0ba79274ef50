// The game's 18 kit font handles, made by the resource loader's font group.
#pragma once

constexpr int FONT_HANDLES = 18;
extern int fontHandles[FONT_HANDLES];

// LoadFontGroup (resources.h) installs the four font files of "data/font/",
// deletes every earlier font handle and creates the handles of the font table
// for the current language.
