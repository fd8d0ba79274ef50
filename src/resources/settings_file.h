// The settings record, stored raw in "save/config.dat".
#pragma once

#include <cstddef>
#include <cstdint>

struct ConfigRecord {
  std::int32_t options[80];     // page p, item i at p * 10 + i
  std::int32_t keyCodes[32];    // keyboard scan code per action, 0 none
  std::int32_t padButtons[32];  // pad button per action
  std::uint8_t remapped;
  std::uint8_t rest[3];         // rest of the last word, kept as held in memory
};
static_assert(sizeof(ConfigRecord) == 580, "the settings file is a 580-byte image");
static_assert(offsetof(ConfigRecord, keyCodes) == 320);
static_assert(offsetof(ConfigRecord, padButtons) == 448);
static_assert(offsetof(ConfigRecord, remapped) == 576);

// Option indexes that have a name of their own.
constexpr int OPTION_MUSIC_VOLUME = 10;
constexpr int OPTION_SOUND_VOLUME = 11;
constexpr int OPTION_SOUND_MODE = 12;
constexpr int OPTION_SCREEN_MODE = 13;
constexpr int OPTION_RESOLUTION = 14;
constexpr int OPTION_WINDOW_SIZE = 15;
constexpr int OPTION_ALWAYS_RUN = 16;
constexpr int OPTION_RESTART_PENDING = 19;
constexpr int OPTION_MMD_MODEL_TEST = 50;

extern ConfigRecord configRecord;

int ReadConfig(int flag);
// 0 when saved; -1 when the file could not be written (the old file stays).
int WriteConfig(int flag);
int GetOption(int page, int item);
