// The file menu's paths: exit question, Ctrl-P, overwrite question, menu levels, another file,
// the drawing file written and read, and files that cannot be created or written.
#include "formats/file_menu.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/listing.h"
#include "model/named_hooks.h"
#include "formats/file_browser.h"
#include "model/store.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace fs = std::filesystem;

namespace {
// A small input-data list: the header and one number.
float Length = 400;
void TestListing(std::FILE* file, std::string& title) {
  int version = 1;
  ListHeader(file, version, title);
  ListNumber(file, "Length", Length, 400);
}

// A picture of one rectangle and one text, big enough to fill a few hundred bytes of DXF.
void TestPicture() {
  SetColourAndShade(10);
  for (int i = 0; i < 20; ++i) {
    BeginObject();
    StartPolyline();
    AddPoint(0, 0, 0), AddPoint(40, 0, 0), AddPoint(40, 20 + i, 0), AddPoint(0, 0, 0);
    AddText(Cp866("Длина"), 0, 0, 0, 20, 0, 0, 0, 4, 0, 0);
    EndObject();
    OutputObject();
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SavedNames;
void RecordSave(const std::string& name) { SavedNames.push_back(name); }

MenuKey PrintEntryKey = 0;
std::string TitleWhenPrinting;
void RecordPrint(MenuKey& key) {
  PrintEntryKey = key;
  TitleWhenPrinting = MenuItems[0].Text;
  key = KeyEsc;
}

// The file menu run in a directory of its own; the script holds the user's keys, and one more
// key 'Q' after them shows that the menu took exactly the keys it should.
class FileMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = TestOutputDir();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(saved_); }

  MenuKey Run(MenuKey entry, const std::string& script) {
    StartHeadlessFramework(1024, 768, script + "Q");
    InitView();
    NativeExtension = ".SRZ";
    InputListingHook = TestListing;
    WID_RIS = TestPicture;
    Length = 400;
    MenuKey key = entry;
    FileMenu(key);
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q') << "keys left over or missing";
    return key;
  }

  fs::path saved_;
  std::string dir_;
};

TEST_F(FileMenuTest, CtrlZThenZeroLeavesTheProgram) {
  EXPECT_EQ(Run(KeyCtrlZ, "0"), KeyLeave);
  EXPECT_EQ(Run('~', "0"), KeyLeave);
}

TEST_F(FileMenuTest, CtrlZThenOneSavesAndStaysInTheMenu) {
  EXPECT_EQ(Run(KeyCtrlZ, "1plan{Enter}{Enter}{Esc}"), KeyEsc);
  EXPECT_EQ(ReadAll("plan.SRZ"), "\r\n1\r\n 400.000 Length\r\n");
  EXPECT_EQ(CurrentFileName, "plan");
  EXPECT_EQ(MenuItems[0].Text, Cp866("Файл/выход -plan"));
}

TEST_F(FileMenuTest, CtrlZThenAnyOtherKeyShowsTheMenuAgain) {
  EXPECT_EQ(Run(KeyCtrlZ, "x{Esc}"), KeyEsc);
  EXPECT_TRUE(DirectoryEntries(dir_).empty());
}

TEST_F(FileMenuTest, CtrlPOnEntryPrintsAtOnce) {
  PrintEntryKey = 0;
  TitleWhenPrinting = "untouched";
  StartHeadlessFramework(1024, 768, "{Esc}{Esc}Q");
  InitView();
  SetMenuItem(0, "untouched");
  PrintHook = RecordPrint;
  MenuKey key = 16;
  FileMenu(key);
  EXPECT_EQ(PrintEntryKey, 16);
  EXPECT_EQ(TitleWhenPrinting, "untouched");  // no menu was shown before printing
  EXPECT_EQ(key, KeyEsc);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
}

TEST_F(FileMenuTest, EscInTheOutputMenuShowsTheFileMenuAndEscThereReturnsIt) {
  EXPECT_EQ(Run(']', "5{Esc}{Esc}"), KeyEsc);
  EXPECT_EQ(MenuItems[0].Text, Cp866("Файл/выход -"));
}

TEST_F(FileMenuTest, OtherKeysOfTheFileMenuAreReturned) {
  EXPECT_EQ(Run(']', "{Enter}"), KeyEnter);
  EXPECT_EQ(Run(']', "F"), 'F');
}

TEST_F(FileMenuTest, ExportWritesTheFileAndReportsTheEnd) {
  EXPECT_EQ(Run(']', "54plan{Enter}{Shot done.png}x{Esc}{Esc}"), KeyEsc);
  const std::string dxf = ReadAll("plan.DXF");
  EXPECT_EQ(dxf.substr(0, 5), "999\r\n");
  EXPECT_NE(dxf.find(" 0\r\nEOF\r\n"), std::string::npos);
  EXPECT_EQ(MessageText[0], Cp866("Вывод завершен"));
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("done.png", "plan.DXF"));
}

TEST_F(FileMenuTest, AnsweringNToOverwriteLeavesTheFileUntouched) {
  std::ofstream("plan.DXF") << "old";
  EXPECT_EQ(Run(']', "54plan{Enter}N{Esc}{Esc}"), KeyEsc);
  EXPECT_EQ(ReadAll("plan.DXF"), "old");
  EXPECT_EQ(MessageText[0], Cp866("Файл plan.DXF уже есть."));
  EXPECT_EQ(MessageText[1], Cp866("Выводить в старый файл? (Y/N)"));
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("plan.DXF"));
}

TEST_F(FileMenuTest, AnsweringYToOverwriteReplacesTheFile) {
  std::ofstream("plan.UGF") << "old";
  EXPECT_EQ(Run(']', "52plan{Enter}y{Enter}{Enter}{Enter}x{Esc}{Esc}"), KeyEsc);
  const std::string ugf = ReadAll("plan.UGF");
  EXPECT_EQ(ugf.substr(0, 21), "     X     Y  PenNo\r\n");
  EXPECT_EQ(ugf.substr(ugf.size() - 18), "\r\n 0.00  0.00 -1\r\n");
}

TEST_F(FileMenuTest, AnEmptyNameWritesNothing) {
  EXPECT_EQ(Run(']', "54{Enter}{Esc}{Esc}"), KeyEsc);
  EXPECT_TRUE(DirectoryEntries(dir_).empty());
}

TEST_F(FileMenuTest, SgaExportIsInAnotherVersionAndWritesNothing) {
  std::ofstream("plan.SGA") << "old";
  EXPECT_EQ(Run(']', "55plan{Enter}Y{Esc}{Esc}"), KeyEsc);
  EXPECT_EQ(MessageText[0], Cp866("Реализовано в другой версии программы"));
  EXPECT_EQ(ReadAll("plan.SGA"), "old");
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("plan.SGA"));
}

TEST_F(FileMenuTest, ImportsAreInAnotherVersion) {
  std::ofstream("plan.DXF") << "0\r\nEOF\r\n";
  EXPECT_EQ(Run(']', "74{Enter}"), '4');
  EXPECT_EQ(MessageText[0], Cp866("Реализовано в другой версии программы"));
  EXPECT_EQ(CurrentFileName, "PLAN");  // a DXF import names the drawing when it had no name
}

TEST_F(FileMenuTest, AnotherFileWithoutSavingGoesStraightToTheBrowser) {
  StartHeadlessFramework(1024, 768, "4N{Esc}{Esc}Q");
  InitView();
  NativeExtension = ".SRZ";
  CurrentFileName = "old";
  MenuKey key = ']';
  FileMenu(key);
  EXPECT_EQ(key, KeyEsc);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
  EXPECT_EQ(CurrentFileName, "");  // the browser was left without a choice
  EXPECT_TRUE(DirectoryEntries(dir_).empty());
}

TEST_F(FileMenuTest, AnotherFileWithSavingWritesTheOldOneFirst) {
  EXPECT_EQ(Run(']', "4Ysaved{Enter}{Esc}{Esc}"), KeyEsc);
  EXPECT_EQ(ReadAll("saved.SRZ"), "\r\n1\r\n 400.000 Length\r\n");
}

TEST_F(FileMenuTest, TheDrawingFileIsReadBackThroughTheBrowser) {
  std::ofstream("Plan.srz", std::ios::binary) << "\r\n1\r\n 512.500 Length\r\n";
  EXPECT_EQ(Run(']', "2{Enter}{Esc}"), KeyEsc);
  EXPECT_EQ(Length, 512.5f);
  EXPECT_EQ(CurrentFileName, "PLAN");
  EXPECT_EQ(MessageText[0], Cp866("Plan.srz"));  // the file that was read
}

TEST_F(FileMenuTest, AFileThatCannotBeReadIsReported) {
  StartHeadlessFramework(1024, 768, "xQ");
  NativeExtension = ".SRZ";
  std::string comment;
  ReadDrawingFile("missing", comment);
  EXPECT_EQ(MessageText[0], Cp866("Не удалось открыть файл missing.SRZ"));
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
}

// An export into a directory that does not exist or cannot be written: a message naming the
// file, no end-of-output message, and the menu goes on.
TEST_F(FileMenuTest, ExportThatCannotCreateItsFileIsReported) {
  std::string readOnly = "/proc";  // not writable even for root
  if (geteuid() != 0) {
    fs::create_directory("ro");
    fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
    readOnly = "ro";
  }
  for (const std::string& dir : {std::string("nodir"), readOnly}) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(Run(']', "54" + dir + "/plan{Enter}x{Esc}{Esc}"), KeyEsc);
    EXPECT_EQ(MessageText[0], Cp866("Не удалось создать файл ") + dir + "/plan.DXF");
    EXPECT_FALSE(fs::exists(dir + "/plan.DXF"));
  }
  if (geteuid() != 0) fs::permissions("ro", fs::perms::owner_all);
}

// Limits the size of files this process may write while it lives, so that a write fails as
// on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_;
  sighandler_t previous_;
};

TEST_F(FileMenuTest, ExportThatFailsHalfWayLeavesTheOldFileAndNoPart) {
  std::ofstream("plan.DXF") << "old";
  MenuKey key = 0;
  {
    FileSizeLimit limit(1000);
    key = Run(']', "54plan{Enter}Yx{Esc}{Esc}");
  }
  EXPECT_EQ(key, KeyEsc);
  EXPECT_EQ(MessageText[0], Cp866("Ошибка записи файла plan.DXF"));
  EXPECT_EQ(ReadAll("plan.DXF"), "old");
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("plan.DXF"));
}

TEST_F(FileMenuTest, SavingThatFailsKeepsTheOldDrawingFile) {
  std::ofstream("plan.SRZ") << "old";
  StartHeadlessFramework(1024, 768, "xQ");
  NativeExtension = ".SRZ";
  // A listing longer than the size limit.
  InputListingHook = [](std::FILE* file, std::string& title) {
    int version = 1;
    ListHeader(file, version, title);
    for (int i = 0; i < 200; ++i) ListNumber(file, "Length", Length, 400);
  };
  SavedNames.clear();
  AfterSaveHook = RecordSave;
  std::string comment;
  {
    FileSizeLimit limit(1000);
    WriteDrawingFile("plan", comment);
  }
  EXPECT_TRUE(SavedNames.empty()) << "a file that was not written is not reported as saved";
  EXPECT_EQ(MessageText[0], Cp866("Ошибка записи файла plan.SRZ"));
  EXPECT_EQ(ReadAll("plan.SRZ"), "old");
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("plan.SRZ"));
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
}

TEST_F(FileMenuTest, WindowMenuSaveAddsTheNativeExtensionAndOpenReadsTheChosenFile) {
  StartHeadlessFramework(1024, 768, "xQ");  // x: read after the message of the failed save
  NativeExtension = ".SRZ";
  InputListingHook = TestListing;
  WID_RIS = TestPicture;
  fs::create_directory("папка");
  Length = 250;
  SavedNames.clear();
  AfterSaveHook = RecordSave;
  SaveDrawingFromWindow(dir_ + "/папка/plan");
  EXPECT_EQ(ReadAll(dir_ + "/папка/plan.SRZ"), "\r\n1\r\n 250.000 Length\r\n");
  // The name under the current directory is the file menu's name for it.
  EXPECT_THAT(SavedNames, testing::ElementsAre(Cp866("папка/plan")));
  EXPECT_EQ(CurrentFileName, Cp866("папка/plan"));
  SaveDrawingFromWindow(dir_ + "/нет/plan");
  EXPECT_EQ(SavedNames.size(), 1u) << "a file that could not be made is not reported as saved";
  Length = 1;
  OpenDrawingFromWindow(dir_ + "/папка/plan.SRZ");  // the file chosen in the dialog
  EXPECT_EQ(Length, 250.0f);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
}

TEST(OutputFile, WriteErrorOnAFullDiskIsCaught) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  OutputFile f;
  AttachOutputFile(full, f);
  for (int i = 0; i < 10000; ++i) WriteLine(f, "0123456789");
  EXPECT_FALSE(FinishOutputFile(f));
  EXPECT_EQ(f.Error, ENOSPC);
  EXPECT_EQ(OutputErrorText(f.Error), Cp866("Нет места на диске;No space left on the disk"));
}

// Long files go to the disk from a second thread, block by block and text maker by text
// maker: the file holds every piece in the order written, and a write that fails on that
// thread fails the file with its reason and leaves nothing of it.
std::string LongPiece(int i) { return std::string(size_t(5000 + i % 7), char('a' + i % 26)); }

void WriteLongFile(OutputFile& f, std::string& expected) {
  for (int i = 0; i <= 801; ++i) {  // the last piece from a maker: nothing left to write at once
    const std::string piece = LongPiece(i);
    if (i % 3 == 0) {
      WriteMade(f, [piece](std::vector<char>& text) {
        if (text.size() < piece.size()) text.resize(piece.size());
        std::copy(piece.begin(), piece.end(), text.begin());
        return piece.size();
      });
    } else {
      WriteLine(f, piece);
    }
    expected += piece + (i % 3 == 0 ? "" : "\r\n");
  }
}

TEST(OutputFile, LongFilesKeepTheOrderOfTheirPiecesAndReportFailedWrites) {
  const std::string dir = TestOutputDir();
  std::string expected;
  {
    OutputFile f;
    ASSERT_TRUE(CreateOutputFile(dir + "/long.txt", f));
    WriteLongFile(f, expected);
    ASSERT_TRUE(FinishOutputFile(f));
    EXPECT_EQ(f.Written, expected.size());
  }
  EXPECT_GT(expected.size(), size_t(3) << 20);
  EXPECT_EQ(ReadAll(dir + "/long.txt"), expected);

  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    OutputFile f;
    AttachOutputFile(full, f);
    std::string ignored;
    WriteLongFile(f, ignored);
    EXPECT_FALSE(FinishOutputFile(f));
    EXPECT_EQ(f.Error, ENOSPC);
  }
  {
    FileSizeLimit limit(rlim_t(2) << 20);  // within the file, beyond the first blocks
    OutputFile f;
    ASSERT_TRUE(CreateOutputFile(dir + "/limited.txt", f));
    std::string ignored;
    WriteLongFile(f, ignored);
    EXPECT_FALSE(FinishOutputFile(f));
    EXPECT_EQ(f.Error, EFBIG);
  }
  {
    OutputFile f;  // stopped half-way, as Esc stops an export
    ASSERT_TRUE(CreateOutputFile(dir + "/stopped.txt", f));
    std::string ignored;
    WriteLongFile(f, ignored);
    AbandonOutputFile(f);
  }
  EXPECT_THAT(DirectoryEntries(dir), testing::ElementsAre("long.txt"));
}

// Names that cannot be written are refused before the replace question, with the reason on
// message line 1; a write that fails names its reason too. The user's files stay as they were.
TEST_F(FileMenuTest, RefusedNamesAndFailedWritesSayWhy) {
  fs::create_directory("dir.DXF");
  std::ofstream("ro.DXF") << "old";
  fs::permissions("ro.DXF", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const struct {
    const char* name;
    const char* line0;
    const char* line1;
  } cases[] = {
      {"dir", "Не удалось создать файл dir.DXF", "Это каталог, а не файл;It is a directory, not a file"},
      {"ro", "Не удалось создать файл ro.DXF", "Файл только для чтения;The file is read-only"},
      {"nodir/plan", "Не удалось создать файл nodir/plan.DXF", "Нет такого каталога;No such directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // x answers the message; a replace question would take it instead and leave Esc over.
    EXPECT_EQ(Run(']', std::string("54") + c.name + "{Enter}x{Esc}{Esc}"), KeyEsc);
    EXPECT_EQ(MessageText[0], Cp866(c.line0));
    EXPECT_EQ(MessageText[1], Cp866(c.line1));
  }
  EXPECT_TRUE(fs::is_directory("dir.DXF") && fs::is_empty("dir.DXF"));
  EXPECT_EQ(ReadAll("ro.DXF"), "old");
  {
    FileSizeLimit limit(1000);
    Run(']', "54plan{Enter}x{Esc}{Esc}");
  }
  EXPECT_EQ(MessageText[0], Cp866("Ошибка записи файла plan.DXF"));
  EXPECT_EQ(MessageText[1], Cp866("Превышен предельный размер файла;File size limit exceeded"));
  EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("dir.DXF", "ro.DXF"));
  EXPECT_EQ(OutputErrorText(EACCES), Cp866("Нет прав на запись;No permission to write"));
}

// A picture that says it is huge is sampled before it is written: the sample asks nothing
// while the file stays small, and leaves no trace in the file.
double ManyObjects() { return 5000; }

TEST_F(FileMenuTest, TheSizeSampleLeavesTheFilesAsTheyWere) {
  const struct {
    const char* digit;
    const char* extension;
    const char* answers;
  } formats[] = {{"2", "UGF", "{Enter}{Enter}{Enter}"}, {"3", "GEO", "{Enter}"},
                 {"4", "DXF", ""},                      {"6", "TRE", "{Enter}"},
                 {"7", "PLT", "{Enter}{Enter}"}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.digit);
    std::string bytes[2];
    for (int sampled = 0; sampled < 2; ++sampled) {
      StartHeadlessFramework(1024, 768, std::string("5") + format.digit + "plan{Enter}" +
                                            format.answers + "x{Esc}{Esc}Q");
      InitView();
      NativeExtension = ".SRZ";
      WID_RIS = TestPicture;
      if (sampled) PictureObjectCount = ManyObjects;
      MenuKey key = ']';
      FileMenu(key);
      EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
      EXPECT_EQ(MessageText[0], Cp866("Вывод завершен"));
      bytes[sampled] = ReadAll(std::string("plan.") + format.extension);
      fs::remove(std::string("plan.") + format.extension);
    }
    EXPECT_FALSE(bytes[0].empty());
    EXPECT_EQ(bytes[0], bytes[1]);
  }
}

// Esc while an export writes, or the window's close: the partial file is gone, the old one
// stays, nothing is reported as done and the message line says the output was stopped.
bool PostCloseAtObject10 = false;
void PictureUntilStopped() {
  for (int i = 0; i < 2000 && !OutputStopRequested(); ++i) {
    BeginObject();
    StartPolyline();
    AddPoint(0, 0, 0), AddPoint(40, float(i), 0);
    EndObject();
    OutputObject();
    if (i == 10 && OutputMode == 4 && PostCloseAtObject10) PostCloseRequest();
  }
}

TEST_F(FileMenuTest, AnExportStoppedByEscOrTheWindowsCloseLeavesNothing) {
  std::ofstream("plan.DXF") << "old";
  // The close question after the stop is answered No (n), and the program goes on.
  for (const char* keys : {"54plan{Enter}Y{Early}{Esc}x{Esc}{Esc}", "54plan{Enter}Ynx{Esc}{Esc}"}) {
    SCOPED_TRACE(keys);
    StartHeadlessFramework(1024, 768, std::string(keys) + "Q");
    InitView();
    WID_RIS = PictureUntilStopped;
    PostCloseAtObject10 = std::string(keys).find("Early") == std::string::npos;
    MenuKey key = ']';
    FileMenu(key);
    EXPECT_EQ(MessageText[0], Cp866("Вывод прерван;Output stopped"));
    EXPECT_EQ(ReadAll("plan.DXF"), "old");
    EXPECT_THAT(DirectoryEntries(dir_), testing::ElementsAre("plan.DXF"));
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
  }
}

TEST(OutputFile, ReplacedFileKeepsItsPermissions) {
  const std::string path = TestOutputDir() + "/kept.txt";
  std::ofstream(path) << "old";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  OutputFile f;
  ASSERT_TRUE(CreateOutputFile(path, f));
  WriteLine(f, "new");
  ASSERT_TRUE(FinishOutputFile(f));
  EXPECT_EQ(ReadAll(path), "new\r\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFile, FilesToReadAreFoundWhateverTheCaseOfTheirName) {
  const std::string dir = TestOutputDir();
  std::ofstream(dir + "/Plan.srz") << "x";
  EXPECT_EQ(ResolveReadPath(dir + "/PLAN.SRZ"), dir + "/Plan.srz");
  EXPECT_EQ(ResolveReadPath(dir + "/OTHER.SRZ"), dir + "/OTHER.SRZ");
}
}  // namespace
