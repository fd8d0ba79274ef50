// The localised text tables and the dialogue scripts.
#include "resources/text_tables.h"

#include <cstdio>
#include <cstring>

#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/settings_file.h"

int language = LANGUAGE_CHINESE;

char statusNames[63][TEXT_ROW_BYTES] = {};
char todoTexts[63][TEXT_ROW_BYTES] = {};
char locateTexts[63][TEXT_ROW_BYTES] = {};
char popupTexts[64][TEXT_ROW_BYTES] = {};
char questionTexts[63][TEXT_ROW_BYTES] = {};
char moveTexts[95][TEXT_ROW_BYTES] = {};
char sysTexts[127][TEXT_ROW_BYTES] = {};
char itemNames[191][TEXT_ROW_BYTES] = {};
char areaNames[16][TEXT_ROW_BYTES] = {};
char badgeNames[63][TEXT_ROW_BYTES] = {};
char itemDescriptions[191][ITEM_DESCRIPTION_BYTES] = {};
char gotTexts[95][TEXT_ROW_BYTES] = {};
char badgeDescriptions[63][TEXT_ROW_BYTES] = {};
char characterNames[191][TEXT_ROW_BYTES] = {};
char dialogueLines[DIALOGUE_LINES][DIALOGUE_LINE_BYTES] = {};

namespace {

// The developer option "DO NOT READ SCRIPT": page 5, item 2.
constexpr int kOptionDoNotReadScript = 52;

// Where a table's file lies: in the language folder, or one fixed path for
// every language (the item and badge names from "en", the area names from
// "tc", the status and character names in the name folder itself).
template <int Rows, int Bytes>
void ReadTable(char (&table)[Rows][Bytes], const char* fileName, const char* fixedFolder) {
  char path[256];
  const char* folder = fixedFolder ? fixedFolder : LanguageFolder();
  std::snprintf(path, sizeof path, "pack/stat/name/%s%s%s", folder, *folder ? "/" : "", fileName);
  ReadTextRows(path, &table[0][0], Rows, Bytes);
}

}  // namespace

const char* LanguageFolder() {
  if (language == LANGUAGE_CHINESE) return "tc";
  if (language == LANGUAGE_JAPANESE) return "jp";
  return "en";
}

void ReadTextRows(const char* path, char* rows, int rowCount, int rowBytes) {
  int handle = OpenReadFile(path);
  for (int r = 0; r < rowCount; ++r) {
    char* row = rows + static_cast<long>(r) * rowBytes;
    std::memset(row, 0, static_cast<std::size_t>(rowBytes));
    ReadFileLine(handle, row, rowBytes - 1);
  }
  CloseReadFile(handle);
}

void ReadStatusNames() { ReadTable(statusNames, "status.txt", ""); }
void ReadTodoTexts() { ReadTable(todoTexts, "todo.txt", nullptr); }
void ReadLocateTexts() { ReadTable(locateTexts, "locate.txt", nullptr); }
void ReadPopupTexts() { ReadTable(popupTexts, "popup.txt", nullptr); }
void ReadQuestionTexts() { ReadTable(questionTexts, "question.txt", nullptr); }
void ReadMoveTexts() { ReadTable(moveTexts, "move.txt", nullptr); }
void ReadSysTexts() { ReadTable(sysTexts, "sys.txt", nullptr); }
void ReadItemNames() { ReadTable(itemNames, "item.txt", "en"); }
void ReadAreaNames() { ReadTable(areaNames, "area.txt", "tc"); }
void ReadBadgeNames() { ReadTable(badgeNames, "badge.txt", "en"); }
void ReadItemDescriptions() { ReadTable(itemDescriptions, "itemd.txt", nullptr); }
void ReadGotTexts() { ReadTable(gotTexts, "got.txt", nullptr); }
void ReadBadgeDescriptions() { ReadTable(badgeDescriptions, "badged.txt", nullptr); }
void ReadCharacterNames() { ReadTable(characterNames, "char.txt", ""); }

void ReadDialogueFile(int number, int isTalk) {
  if (configRecord.options[kOptionDoNotReadScript] > 0) return;
  char path[256];
  std::snprintf(path, sizeof path, isTalk ? "pack/stat/talk/%s/ta%d.txt" : "pack/stat/event/%s/ev%d.txt",
                LanguageFolder(), number);
  ReadTextRows(path, &dialogueLines[0][0], DIALOGUE_LINES, DIALOGUE_LINE_BYTES);
}

// Mode 3 of the loader: every table in the loader's order, then the music
// loop table, whose result is the group's.
int LoadTextGroup() {
  ReadItemNames();
  ReadBadgeNames();
  ReadBadgeDescriptions();
  ReadAreaNames();
  ReadItemDescriptions();
  ReadSysTexts();
  ReadCharacterNames();
  ReadLocateTexts();
  ReadGotTexts();
  ReadStatusNames();
  ReadTodoTexts();
  ReadPopupTexts();
  ReadQuestionTexts();
  ReadMoveTexts();
  return ReadLoopPoints();
}
