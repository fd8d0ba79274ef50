// The settings file "save/config.dat": reading with the defaults, writing
// with the restart rule, and the default bindings.
#include "resources/settings_file.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "entities/entities.h"
#include "kit/kit.h"
#include "resources/record_files.h"

ConfigRecord configRecord{};

namespace {

constexpr char kConfigPath[] = "save/config.dat";

// Default bindings of actions 1..12: arrows, Z C X V A S, Space, Escape; the
// pad's A Y X B, shoulders, back and start for actions 5..12.
constexpr int kDefaultKeyCodes[13] = {0, 200, 208, 203, 205, 44, 46, 45, 47, 30, 31, 57, 1};
constexpr int kDefaultPadButtons[13] = {0, 0, 0, 0, 0, 12, 15, 14, 13, 8, 9, 5, 4};
constexpr int kBoundActions = 13;

// The values a first start plays with; every other option starts at 0.
struct OptionDefault {
  int index;
  int value;
};
constexpr OptionDefault kOptionDefaults[] = {
    {OPTION_SOUND_VOLUME, 60}, {OPTION_MUSIC_VOLUME, 65}, {OPTION_DEADZONE_X, 25}, {OPTION_DEADZONE_Y, 25},
    {OPTION_VIBRATE, VIBRATE_DEFAULT}, {OPTION_HIDE_FPS, 1}, {34, 1}, {35, 1}};

void SetConfigDefaults() {
  for (const OptionDefault& option : kOptionDefaults) configRecord.options[option.index] = option.value;
  ResetKeyBindings();
  ResetPadBindings();
}

// The file's first record's worth of bytes; false when it is shorter.
bool ReadConfigFile(ConfigRecord* record) {
  std::FILE* file = std::fopen(kConfigPath, "rb");
  if (!file) return false;
  std::uint8_t bytes[CONFIG_FILE_SIZE];
  std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  return ParseConfigImage(bytes, size, record);
}

// The game never leaves actions 1..12 without a key (the remap waits for a
// held one), so a file that does is damaged: such an action takes its
// default key, or no key would leave the title. Said once a run.
void BindActionsLeftWithoutKey() {
  static bool said = false;
  int unbound = 0;
  for (int action = 1; action < kBoundActions; ++action) {
    if (configRecord.keyCodes[action] != 0) continue;
    configRecord.keyCodes[action] = kDefaultKeyCodes[action];
    ++unbound;
  }
  if (unbound == 0 || said) return;
  said = true;
  std::fprintf(stderr, "settings \"%s\": %d action%s without a key take%s the default key\n", kConfigPath, unbound,
               unbound == 1 ? "" : "s", unbound == 1 ? "s" : "");
}

// Written beside the old file, flushed to the disk and renamed over it.
bool WriteConfigFile(const ConfigRecord& record) {
  std::uint8_t bytes[CONFIG_FILE_SIZE];
  StoreConfigImage(record, bytes);
  return WriteFileReplacing(kConfigPath, bytes, sizeof bytes);
}

}  // namespace

int ReadConfig(int flag) {
  // A short file is not taken at all: it would leave the game without key
  // bindings, volume or dead zones.
  if (!ReadConfigFile(&configRecord)) {
    if (FileExists(kConfigPath)) {
      ReportRefusedFile(kConfigPath, "not one settings record (%zu bytes) long; the defaults are set",
                        CONFIG_FILE_SIZE);
    }
    SetConfigDefaults();
    return 0;
  }
  BindActionsLeftWithoutKey();
  if (flag == 1) {
    screenModeInForce = configRecord.options[OPTION_SCREEN_MODE];
    resolutionInForce = configRecord.options[OPTION_RESOLUTION];
  }
  return 1;
}

int ReadConfigOrFirstStart(int flag) {
  const int read = ReadConfig(flag);
  if (read == 0) {
    configRecord = ConfigRecord{};
    SetConfigDefaults();
  }
  return read;
}

int WriteConfig(int flag) {
  const bool restart = flag == 1 && (configRecord.options[OPTION_SCREEN_MODE] != screenModeInForce ||
                                     configRecord.options[OPTION_RESOLUTION] != resolutionInForce);
  const std::int32_t restartBefore = configRecord.options[OPTION_RESTART_PENDING];
  if (restart) configRecord.options[OPTION_RESTART_PENDING] = 1;
  if (!WriteConfigFile(configRecord)) {
    // Nothing was saved, so a restart would apply nothing: keep playing and
    // let the caller report the failure.
    configRecord.options[OPTION_RESTART_PENDING] = restartBefore;
    return -1;
  }
  if (restart) {
    quitFlag = 1;
  } else {
    ApplyWindowScale();
    ApplyAlwaysRun();
  }
  return 0;
}

int GetOption(int page, int item) {
  const long long index = static_cast<long long>(page) * 10 + item;
  if (index < 0 || index >= 80) return 0;
  return configRecord.options[index];
}

void ResetKeyBindings() {
  for (int action = 1; action < kBoundActions; ++action) configRecord.keyCodes[action] = kDefaultKeyCodes[action];
}

void ResetPadBindings() {
  for (int action = 5; action < kBoundActions; ++action) configRecord.padButtons[action] = kDefaultPadButtons[action];
}

int DefaultKeyCode(int action) { return (action >= 0 && action < kBoundActions) ? kDefaultKeyCodes[action] : 0; }

int DefaultPadButton(int action) { return (action >= 0 && action < kBoundActions) ? kDefaultPadButtons[action] : 0; }
