// Portrait picture sets: the layered pictures of the speaking characters,
// loaded per character on first need.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int STAND_CG_SETS = 26;
constexpr int STAND_CG_LAYERS = 100;
// LoadSpeakerCg's set for the slots whose portraits come with graphic slots 145 and 146.
constexpr int STAND_CG_SET_SPECIAL = -2;

// Kit picture handles, [set][layer]: 0..9 base pictures, 10..29 eyes, 30..49
// eyebrows, 50..69 mouths, 70..89 and 93..99 special pictures, 90 blush,
// 91 sweat, 92 tear.
extern std::int32_t standCgHandles[STAND_CG_SETS][STAND_CG_LAYERS];
// 1 once a set was loaded; a set at 0 loads again on its next use.
extern std::uint8_t standCgLoaded[STAND_CG_SETS];

// Loads the 100 layer pictures of a set (a missing picture leaves the kit's
// error handle) and marks it loaded.
void LoadStandCgSet(int set);
// Formats a path of at most 1023 characters and loads it into
// standCgHandles as flat index set x 100 + layer. The handle, or -1 (and
// nothing stored) for an index outside the table.
int LoadStandCgPicture(int index, const char* format, ...) __attribute__((format(printf, 2, 3)));
// In play, loads the portrait set of the character whose sprite sheet is
// graphic slot `slot`, so its portraits are ready once its sprites are drawn.
void LoadSpeakerCg(int slot);

// The portrait set of a sprite-sheet graphic slot: 0..25, STAND_CG_SET_SPECIAL,
// or -1 for none.
int StandCgSetOfSlot(int slot);
// The picture file of a layer of a set.
void FormatStandCgPath(int set, int layer, char* path, std::size_t size);
