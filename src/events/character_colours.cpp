// Every character's signature colour: the dialogue box, name plates, bar
// frames, gauges and the talk scene tint all take it from here, and a bar
// frame its emblem cell.
#include "entities/entities.h"
#include "events/events.h"

namespace {

struct TypeColour {
  int types[4];  // the entity types sharing the colour (0 ends the list)
  int red, green, blue;
  int emblem;  // column of the emblem in the bar frame picture (94-pixel cells)
};

const TypeColour kGrey{{0}, 100, 100, 100, 4};

const TypeColour kTypeColours[] = {
    {{1, 1029, 1049, 1053}, 140, 112, 222, 0},  // the heroine
    {{1009, 1015}, 254, 176, 79, 4},
    {{1011}, 254, 168, 133, 2},
    {{1012}, 255, 153, 165, 4},
    {{1013, 1045}, 73, 182, 201, 3},
    {{1014}, 255, 132, 154, 1},
    {{1016, 1018}, 255, 235, 174, 4},
    {{1020}, 153, 228, 121, 4},
    {{1021}, 48, 198, 195, 4},
    {{1022}, 117, 75, 80, 4},
    {{1023}, 108, 160, 232, 4},
    {{1024}, 254, 85, 109, 4},
    {{1025}, 125, 174, 40, 4},
    {{1030}, 80, 210, 185, 4},
    {{1031}, 228, 145, 170, 4},
    {{1032}, 200, 200, 255, 4},
    {{1033}, 100, 32, 32, 4},
    {{1035}, 100, 100, 100, 7},
    {{1036}, 255, 162, 174, 4},
    {{1037}, 103, 175, 240, 4},
    {{1038}, 85, 117, 117, 4},
    {{1039}, 243, 225, 187, 4},
    {{1043}, 255, 199, 133, 2},
    {{1051}, 108, 181, 190, 4},
    {{1052}, 255, 162, 174, 4},
};

// The dialogue characters without an entity type, by code '0'..'9'.
const int kExtraColours[10][3] = {
    {162, 88, 83},  {255, 186, 85}, {175, 175, 175}, {133, 234, 246}, {51, 99, 186},
    {255, 184, 192}, {96, 169, 228}, {231, 142, 184}, {255, 132, 154}, {255, 167, 157},
};

TypeColour FindTypeColour(int type) {
  for (const TypeColour& row : kTypeColours) {
    for (int t : row.types) {
      if (t != 0 && t == type) return row;
    }
  }
  return kGrey;
}

// Type 1036 wears the colour of the first of its kind standing in the room
// in one of its two coloured variants.
void TakeColourOfStandingVariant(TypeColour& c) {
  for (int slot = FIRST_SPAWN_SLOT; slot <= LAST_SPAWN_SLOT; ++slot) {
    const EntityRecord& e = entityTable[slot];
    if (e.typeCode != 1036) continue;
    if (e.id == 1) {
      c.red = 127, c.green = 186, c.blue = 86;
      return;
    }
    if (e.id == 2) {
      c.red = 86, c.green = 127, c.blue = 186;
      return;
    }
  }
}

}  // namespace

int GetTypeColour(int type, int channel) {
  TypeColour c = FindTypeColour(type);
  if (type == 1036) TakeColourOfStandingVariant(c);
  // The second channel set leaves out one character's own colour.
  if (type == 1014 && channel >= 100 && channel <= 102) return 100;
  switch (channel) {
    case 0: case 100: return c.red;
    case 1: case 101: return c.green;
    case 2: case 102: return c.blue;
    case 3: return c.emblem;
    default: return 255;
  }
}

int GetExtraCharacterColour(int code, int channel) {
  if (channel < 0 || channel > 2) return 255;
  if (code < '0' || code > '9') return 100;
  return kExtraColours[code - '0'][channel];
}

int GetCharacterColour(int characterId, int channel) {
  if (characterId >= 0 && characterId <= 31) return GetTypeColour(bossTypes[characterId], channel);
  return GetExtraCharacterColour(characterId, channel);
}
