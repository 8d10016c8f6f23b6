// The text-mode file browser: listing, sorting and capitals, moving the marker, directory mode.
#include "formats/file_browser.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace fs = std::filesystem;

namespace {
class FileBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::path(TestOutputDir());
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(saved_); }

  void Files(std::initializer_list<const char*> names) {
    for (const char* n : names) std::ofstream(n) << "first line of " << n << "\r\nsecond\r\n";
  }

  // Runs the browser in the two-column mode of the file menu; 'Q' after the script shows that
  // it took exactly the script's keys.
  std::string Choose(const std::string& script, const std::string& mask = "*.SRZ") {
    StartHeadlessFramework(1024, 768, script + "Q");
    InitView();
    std::string name = "unchanged";
    ChooseFile(1, mask, name);
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q') << "keys left over or missing";
    return name;
  }

  fs::path saved_, dir_;
};

TEST_F(FileBrowserTest, NamesAreCapitalisedSortedAndReturnedWithoutExtension) {
  Files({"plan.srz", "Alpha.srz", "other.txt"});
  EXPECT_EQ(Choose("{Right}{Enter}"), "PLAN");
  EXPECT_THAT(FileList, testing::ElementsAre("ALPHA", "PLAN"));
  EXPECT_EQ(FileCount, 2);
  EXPECT_EQ(ListExtension.size(), 4u);
}

TEST_F(FileBrowserTest, CyrillicNamesAreListedInTheConsoleCodePage) {
  Files({"план.SRZ"});
  EXPECT_EQ(Choose("{Enter}"), Cp866("план"));
}

struct MoveCase {
  const char* keys;
  const char* chosen;
};

class FileBrowserMoves : public FileBrowserTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(FileBrowserMoves, MarkerStopsAtTheEdges) {
  // Five entries in two columns: three rows.
  Files({"a.srz", "b.srz", "c.srz", "d.srz", "e.srz"});
  EXPECT_EQ(Choose(GetParam().keys), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FileBrowserMoves,
    testing::Values(MoveCase{"{Down}{Down}{Enter}", "E"},           // row 3, column 1
                    MoveCase{"{Down}{Down}{Down}{Enter}", "E"},     // Down from row 3: nothing
                    MoveCase{"{Left}{Enter}", "A"},                 // Left from column 1
                    MoveCase{"{Right}{Right}{Enter}", "B"},         // Right from column 2
                    MoveCase{"{Down}{Right}{Up}{Up}{Enter}", "B"},  // Up from the top row
                    MoveCase{"{Down}{Down}{Right}{Enter}", ""},     // beyond the list
                    MoveCase{"{Right}{Tab}{Tab}{Enter}", "A"},      // Tab twice: back at 1
                    MoveCase{"{Down}{Esc}", ""}));

TEST_F(FileBrowserTest, LongListsScrollThreeRowsAtATime) {
  Files({"a.srz", "b.srz", "c.srz", "d.srz", "e.srz", "f.srz", "g.srz", "h.srz", "i.srz"});
  // Nine entries: five rows; Down four times reaches row 5 by scrolling.
  EXPECT_EQ(Choose("{Down}{Down}{Down}{Down}{Enter}"), "I");
  EXPECT_EQ(Choose("{Down}{Down}{Down}{Down}{Up}{Up}{Up}{Enter}"), "C");
}

TEST_F(FileBrowserTest, EmptyDirectoryGivesAnEmptyName) {
  EXPECT_EQ(Choose("{Enter}"), "");
  EXPECT_EQ(FileCount, 0);
}

TEST_F(FileBrowserTest, AtMostTwoHundredEntriesAreListed) {
  for (int i = 0; i < 205; ++i) std::ofstream("f" + std::to_string(1000 + i) + ".srz");
  EXPECT_EQ(Choose("{Esc}"), "");
  EXPECT_EQ(FileCount, 200);
  EXPECT_TRUE(std::is_sorted(FileList.begin(), FileList.end()));
}

TEST_F(FileBrowserTest, DirectoryModeGoesUpToTheParent) {
  fs::create_directories("top/sub/deeper");
  fs::create_directories("top/other");
  fs::current_path("top/sub");
  // Tab: the directories of top/sub, ".." first; Enter on it lists top's directories.
  EXPECT_EQ(Choose("{Tab}{Enter}{Esc}"), "");
  EXPECT_EQ(fs::current_path(), dir_ / "top");
  EXPECT_THAT(FileList, testing::ElementsAre("..", "OTHER", "SUB"));
  EXPECT_EQ(DirMode, 1);
}

TEST_F(FileBrowserTest, DirectoryWithADotIsEnteredByItsWholeName) {
  fs::create_directories("v1.2");
  Files({"v1.2/plan.srz"});
  // Tab, Right to "V1.2" (after ".."), Enter changes into it; Tab back to its files.
  EXPECT_EQ(Choose("{Tab}{Right}{Enter}{Tab}{Enter}"), "PLAN");
  EXPECT_EQ(fs::current_path(), dir_ / "v1.2");
}

TEST_F(FileBrowserTest, OnlyPlainDirectoriesAreListed) {
  fs::create_directories("shown");
  fs::create_directories(".hidden");
  Files({"file.srz"});
  EXPECT_EQ(Choose("{Tab}{Esc}"), "");
  EXPECT_THAT(FileList, testing::ElementsAre("..", "SHOWN"));
}

// The root has no parent to go up to.
TEST_F(FileBrowserTest, TheRootListsNoParent) {
  fs::current_path("/");
  EXPECT_EQ(Choose("{Tab}{Esc}"), "");
  ASSERT_GT(FileCount, 0);
  EXPECT_THAT(FileList, testing::Not(testing::Contains("..")));
}

TEST_F(FileBrowserTest, MessagesAfterOutput) {
  StartHeadlessFramework(1024, 768, "Nx");
  MenuKey key = 0;
  AskOverwrite("PLAN.DXF", key);
  EXPECT_EQ(key, 'N');
  OutputDone();
  EXPECT_EQ(MessageText[0], Cp866("Вывод завершен"));
}

// A message or question answered with an extended key takes both of its bytes: the code left
// behind would reach the menu as a letter (Home as 'G', a hot-key).
TEST_F(FileBrowserTest, ExtendedKeysAnswerWhole) {
  StartHeadlessFramework(1024, 768, "{Home}Q{Left}Q");
  InitView();
  OutputDone();
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
  MenuKey key = 'x';
  AskOverwrite("PLAN.DXF", key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
}
}  // namespace
