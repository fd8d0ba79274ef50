// The localised text tables and the dialogue scripts, read line by line from
// "pack/stat" in the language chosen at the first run.
#pragma once

// The game's language; the numbers are also the kit's character sets of its
// text (0 default, 1 Shift-JIS, 3 Big5).
constexpr int LANGUAGE_ENGLISH = 0;
constexpr int LANGUAGE_JAPANESE = 1;
constexpr int LANGUAGE_CHINESE = 3;
extern int language;

// A table row holds one line of at most 254 bytes and its terminating 0.
constexpr int TEXT_ROW_BYTES = 256;
constexpr int ITEM_DESCRIPTION_BYTES = 512;
constexpr int DIALOGUE_LINES = 64;
constexpr int DIALOGUE_LINE_BYTES = 513;

extern char statusNames[63][TEXT_ROW_BYTES];
extern char todoTexts[63][TEXT_ROW_BYTES];
extern char locateTexts[63][TEXT_ROW_BYTES];
extern char popupTexts[64][TEXT_ROW_BYTES];
extern char questionTexts[63][TEXT_ROW_BYTES];
extern char moveTexts[95][TEXT_ROW_BYTES];
extern char sysTexts[127][TEXT_ROW_BYTES];
extern char itemNames[191][TEXT_ROW_BYTES];
extern char areaNames[16][TEXT_ROW_BYTES];
extern char badgeNames[63][TEXT_ROW_BYTES];
extern char itemDescriptions[191][ITEM_DESCRIPTION_BYTES];
extern char gotTexts[95][TEXT_ROW_BYTES];
extern char badgeDescriptions[63][TEXT_ROW_BYTES];
extern char characterNames[191][TEXT_ROW_BYTES];
extern char dialogueLines[DIALOGUE_LINES][DIALOGUE_LINE_BYTES];

// "tc" in Chinese, "jp" in Japanese, "en" for every other value.
const char* LanguageFolder();

void ReadStatusNames();
void ReadTodoTexts();
void ReadLocateTexts();
void ReadPopupTexts();
void ReadQuestionTexts();
void ReadMoveTexts();
void ReadSysTexts();
void ReadItemNames();
void ReadAreaNames();
void ReadBadgeNames();
void ReadItemDescriptions();
void ReadGotTexts();
void ReadBadgeDescriptions();
void ReadCharacterNames();

// Reads conversation number into dialogueLines: a talk with a townsperson
// ("pack/stat/talk/<lang>/ta%d.txt") when isTalk is set, else a story event
// ("pack/stat/event/<lang>/ev%d.txt"). Does nothing while the developer
// option "DO NOT READ SCRIPT" is on (the previous lines stay).
void ReadDialogueFile(int number, int isTalk);

// Reads rowCount rows of rowBytes each from a text file: every row is zeroed,
// then filled with the next line (at most rowBytes - 2 bytes of text). A
// missing or short file leaves the remaining rows empty.
void ReadTextRows(const char* path, char* rows, int rowCount, int rowBytes);
