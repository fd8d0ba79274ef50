// NPC look files "data/npc/set%d.npc": the eleven look values of a
// townsfolk, stored raw.
#pragma once

#include <cstddef>
#include <cstdint>

struct NpcLook {
  std::int32_t hair;  // negative: an enemy sheet is drawn instead
  std::int32_t hairColour;
  std::int32_t eye;
  std::int32_t eyeColour;
  std::int32_t cloth;
  std::int32_t clothColour;
  std::int32_t hat;
  std::int32_t hatColour;
  std::int32_t mouth;
  std::int32_t glasses;
  std::int32_t bag;
};

static_assert(sizeof(NpcLook) == 44, "a look file is 44 bytes");
static_assert(offsetof(NpcLook, hair) == 0);
static_assert(offsetof(NpcLook, hairColour) == 4);
static_assert(offsetof(NpcLook, eye) == 8);
static_assert(offsetof(NpcLook, eyeColour) == 12);
static_assert(offsetof(NpcLook, cloth) == 16);
static_assert(offsetof(NpcLook, clothColour) == 20);
static_assert(offsetof(NpcLook, hat) == 24);
static_assert(offsetof(NpcLook, hatColour) == 28);
static_assert(offsetof(NpcLook, mouth) == 32);
static_assert(offsetof(NpcLook, glasses) == 36);
static_assert(offsetof(NpcLook, bag) == 40);

constexpr int NPC_LOOK_SLOTS = 99;  // one per entity slot
extern NpcLook npcLooks[NPC_LOOK_SLOTS];

// Reads look file `file` into npcLooks[slot]: 1 when read, 0 when the file is
// missing or of the wrong size, or the slot is outside the table (the look is
// then unchanged).
int ReadNpcSet(int file, int slot);
// Writes npcLooks[slot] to look file `file`: 1 written, 0 failed (the old file stays).
int WriteNpcSet(int file, int slot);

// ---- the reader's pure core ----
bool ParseNpcLook(const std::uint8_t* bytes, std::size_t size, NpcLook& look);
void FormatNpcLookPath(int file, char* path, std::size_t size);
