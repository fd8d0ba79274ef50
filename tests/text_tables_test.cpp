// The text tables, the dialogue scripts and the loader's text group.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/resources.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"
#include "test_support.h"

namespace {

// The language is a global shared by the tests. Restoring it in the destructor also covers a test
// that a failed ASSERT leaves early.
struct LanguageGuard {
  int saved = language;
  ~LanguageGuard() { language = saved; }
};

// Writes the file of every table in every folder, each line naming its
// folder, so a row shows where it was read from.
void WriteAllTables(const ScratchFolder& scratch) {
  const char* files[] = {"status.txt", "todo.txt", "locate.txt", "popup.txt", "question.txt",
                         "move.txt",   "sys.txt",  "item.txt",   "area.txt",  "badge.txt",
                         "itemd.txt",  "got.txt",  "badged.txt", "char.txt"};
  for (const char* folder : {"", "en/", "tc/", "jp/"}) {
    for (const char* file : files) {
      // The empty folder name is written as "root/" in the text, so a row read from the top folder
      // can be told from one whose folder is lost.
      std::string where = std::string(*folder ? folder : "root/") + file;
      // Each file has just two lines, so row 2 and later have nothing to be filled from.
      scratch.Write(std::string("pack/stat/name/") + folder + file, where + " 0\r\n" + where + " 1\r\n");
    }
  }
}

TEST(TextTables, LanguageFoldersAndTheirExceptions) {
  LanguageGuard guard;
  ScratchFolder scratch;
  WriteAllTables(scratch);
  struct Case {
    int language;
    const char* folder;
  };
  // Language 7 has no folder of its own and falls back to the English one. The passes reuse the
  // same tables, so a table that was not read again would still name the folder of the pass
  // before.
  for (Case c : {Case{LANGUAGE_CHINESE, "tc/"}, Case{LANGUAGE_JAPANESE, "jp/"}, Case{LANGUAGE_ENGLISH, "en/"},
                 Case{7, "en/"}}) {
    language = c.language;
    LoadTextGroup();
    const std::string f = c.folder;
    // Row 1 is compared here, which shows that the second line of a file lands in the second row.
    EXPECT_STREQ(todoTexts[1], (f + "todo.txt 1").c_str());
    EXPECT_STREQ(locateTexts[0], (f + "locate.txt 0").c_str());
    EXPECT_STREQ(popupTexts[0], (f + "popup.txt 0").c_str());
    EXPECT_STREQ(questionTexts[0], (f + "question.txt 0").c_str());
    EXPECT_STREQ(moveTexts[0], (f + "move.txt 0").c_str());
    EXPECT_STREQ(sysTexts[0], (f + "sys.txt 0").c_str());
    EXPECT_STREQ(itemDescriptions[0], (f + "itemd.txt 0").c_str());
    EXPECT_STREQ(gotTexts[0], (f + "got.txt 0").c_str());
    EXPECT_STREQ(badgeDescriptions[0], (f + "badged.txt 0").c_str());
    // The same file in every language.
    EXPECT_STREQ(itemNames[0], "en/item.txt 0");
    EXPECT_STREQ(badgeNames[0], "en/badge.txt 0");
    EXPECT_STREQ(areaNames[0], "tc/area.txt 0");
    EXPECT_STREQ(statusNames[0], "root/status.txt 0");
    EXPECT_STREQ(characterNames[1], "root/char.txt 1");
    EXPECT_STREQ(characterNames[2], "") << "rows past the file's end are empty";
  }
}

TEST(TextTables, RowsAreZeroedBeforeEveryRead) {
  LanguageGuard guard;
  ScratchFolder scratch;
  language = LANGUAGE_CHINESE;
  scratch.Write("pack/stat/name/tc/todo.txt", std::string(300, 'y') + "\nsecond\n");
  // The 'Q' fill stands for old text: a byte that the read neither clears nor writes stays
  // visible.
  std::memset(todoTexts, 'Q', sizeof todoTexts);
  ReadTodoTexts();
  EXPECT_EQ(std::string(todoTexts[0]), std::string(254, 'y')) << "a long line is cut at the row's capacity";
  // The cut line fills bytes 0 to 253 and its end mark byte 254, so byte 255 is zero only if the
  // whole row was cleared.
  EXPECT_EQ(todoTexts[0][255], '\0');
  EXPECT_STREQ(todoTexts[1], "second") << "the next row holds the file's next line";
  // Rows 0 and 1 hold the file's two lines. The rest are checked byte by byte, since a string
  // compare would stop at the first zero and miss old text behind it.
  for (int r = 2; r < 63; ++r) {
    for (int b = 0; b < TEXT_ROW_BYTES; ++b) ASSERT_EQ(todoTexts[r][b], '\0') << r;
  }
  // A missing file leaves every row empty, never old text.
  std::memset(todoTexts, 'Q', sizeof todoTexts);
  language = LANGUAGE_JAPANESE;
  ReadTodoTexts();
  for (int r = 0; r < 63; ++r) {
    for (int b = 0; b < TEXT_ROW_BYTES; ++b) ASSERT_EQ(todoTexts[r][b], '\0') << r;
  }
}

TEST(DialogueScripts, TalkAndEventFilesPerLanguage) {
  LanguageGuard guard;
  ScratchFolder scratch;
  // A 1 in this option makes ReadDialogueFile keep the old lines, so it must be 0 for the reads
  // below.
  configRecord.options[52] = 0;
  scratch.Write("pack/stat/event/jp/ev12.txt", "event line\r\n" + std::string(600, 'z') + "\nlast");
  scratch.Write("pack/stat/talk/tc/ta3.txt", "talk line\n");
  language = LANGUAGE_JAPANESE;
  // The second argument picks the kind of script: 0 reads event/jp/ev12.txt, 1 reads
  // talk/tc/ta3.txt further down. Dialogue rows are longer than table rows, and the line of 600 is
  // cut to 511 characters.
  ReadDialogueFile(12, 0);
  EXPECT_STREQ(dialogueLines[0], "event line");
  EXPECT_EQ(std::string(dialogueLines[1]), std::string(511, 'z'));
  EXPECT_STREQ(dialogueLines[2], "last");
  EXPECT_STREQ(dialogueLines[3], "");
  language = LANGUAGE_CHINESE;
  ReadDialogueFile(3, 1);
  EXPECT_STREQ(dialogueLines[0], "talk line");
  EXPECT_STREQ(dialogueLines[1], "") << "the previous script's lines are gone";
  EXPECT_EQ(dialogueLines[1][511], '\0');
}

TEST(DialogueScripts, DoNotReadScriptKeepsThePreviousLines) {
  LanguageGuard guard;
  ScratchFolder scratch;
  language = LANGUAGE_ENGLISH;
  scratch.Write("pack/stat/event/en/ev1.txt", "first\n");
  // The second script does exist, so keeping "first" is the work of the option and not of a
  // missing file.
  scratch.Write("pack/stat/event/en/ev2.txt", "second\n");
  configRecord.options[52] = 0;
  ReadDialogueFile(1, 0);
  configRecord.options[52] = 1;
  ReadDialogueFile(2, 0);
  EXPECT_STREQ(dialogueLines[0], "first");
  // The option is a global and is put back to 0, or later dialogue reads in the same process would
  // be skipped.
  configRecord.options[52] = 0;
}

}  // namespace
