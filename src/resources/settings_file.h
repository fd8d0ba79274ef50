// The settings record, stored raw in "save/config.dat".
#pragma once

#include <cstddef>
#include <cstdint>

// The file is exactly this image, little-endian, byte for byte.
struct ConfigRecord {
  std::int32_t options[80];     // page p, item i at p * 10 + i
  std::int32_t keyCodes[32];    // keyboard scan code per action, 0 none
  std::int32_t padButtons[32];  // pad button per action: 0..15 buttons, 16..18 triggers
  std::uint8_t remapped;        // 1 once the player remapped the controls
  std::uint8_t rest[3];         // rest of the last word, kept as held in memory
};
constexpr std::size_t CONFIG_FILE_SIZE = 580;
static_assert(sizeof(ConfigRecord) == CONFIG_FILE_SIZE, "the settings file is a 580-byte image");
static_assert(offsetof(ConfigRecord, options) == 0);
static_assert(offsetof(ConfigRecord, keyCodes) == 320);
static_assert(offsetof(ConfigRecord, padButtons) == 448);
static_assert(offsetof(ConfigRecord, remapped) == 576);
static_assert(offsetof(ConfigRecord, rest) == 577);

// Option indexes that have a name of their own.
constexpr int OPTION_MUSIC_VOLUME = 10;
constexpr int OPTION_SOUND_VOLUME = 11;
constexpr int OPTION_SOUND_MODE = 12;
constexpr int OPTION_SCREEN_MODE = 13;
constexpr int OPTION_RESOLUTION = 14;
constexpr int OPTION_WINDOW_SIZE = 15;
constexpr int OPTION_ALWAYS_RUN = 16;
constexpr int OPTION_RESTART_PENDING = 19;
constexpr int OPTION_DEADZONE_X = 20;
constexpr int OPTION_DEADZONE_Y = 21;
constexpr int OPTION_VIBRATE = 22;
constexpr int OPTION_MINIMIZE_EFFECT = 30;
constexpr int OPTION_DIFFICULTY_DISPLAY = 31;
constexpr int OPTION_HIDE_HUD = 32;
constexpr int OPTION_HIDE_COMBO = 33;
constexpr int OPTION_HIDE_FPS = 36;
constexpr int OPTION_MESSAGE_SPEED = 41;
constexpr int OPTION_MMD_MODEL_TEST = 50;
constexpr int OPTION_DEV_EDIT_MODE = 51;
constexpr int OPTION_DO_NOT_READ_SCRIPT = 52;

// The highest key code and pad button index a binding may hold; others are
// taken as the action's default binding where they are used.
constexpr int KEY_CODE_MAX = 255;
constexpr int PAD_BUTTON_MAX = 18;
constexpr int VIBRATE_DEFAULT = 2;

extern ConfigRecord configRecord;

// 1 when "save/config.dat" was read (only a file of exactly 580 bytes is);
// 0 when the defaults were set instead. Flag 1 also records the screen mode
// and resolution in force, for WriteConfig's restart check.
int ReadConfig(int flag);
// Saves the record beside the old file and renames it over, so the old file
// stays whole when anything fails. Flag 1 asks for the restart check: a
// changed screen mode or resolution marks the restart and ends the game
// loop; otherwise the window size and always-run take effect at once.
// 0 when saved; -1 when the file could not be written (the old file stays,
// and no restart is started).
int WriteConfig(int flag);
// Reads the file as ReadConfig does; without one the whole record becomes
// the first start's (the listed defaults, every other option 0, the default
// bindings, not remapped), so nothing edited since survives.
int ReadConfigOrFirstStart(int flag);
// The option value of page, item; 0 for a place outside the 80 options.
int GetOption(int page, int item);
// The default bindings (other entries unchanged).
void ResetKeyBindings();
void ResetPadBindings();
// The default key and pad button of an action; 0 for actions without one.
int DefaultKeyCode(int action);
int DefaultPadButton(int action);

// The file image both ways, without touching any file or the global record.
// Parse takes the first 580 bytes of an image at least that long: true and
// the record filled, or false (a shorter one) and the record untouched.
bool ParseConfigImage(const std::uint8_t* bytes, std::size_t size, ConfigRecord* record);
void StoreConfigImage(const ConfigRecord& record, std::uint8_t bytes[CONFIG_FILE_SIZE]);
