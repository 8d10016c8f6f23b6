// The drawing store: element entries, the text table limits, the overflow files (record layout,
// messages, reading before creation, private directory, clean-up, I/O errors).
#include "model/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "model/traversal.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Builds objects through BeginObject, the Start and Add calls and EndObject, then reads them back
// through the getters and as raw bytes of the overflow files. The first 2000 points and 500
// element entries stay in memory; later ones go to files made at the first write, in a run
// directory below OverflowBaseDirectory. The store is global state, so each test begins with a
// restarted framework and ends with ShutdownStore, which removes the files. Start also points the
// base directory at the test's folder, so it must run before anything overflows.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void TearDown() override {
    ShutdownStore();
    OverflowBaseDirectory.clear();
  }
  // Re-initialises the framework with a key script; overflow files go below the test's folder.
  void Start(const std::string& script) {
    StartHeadlessFramework(1024, 768, script);
    dir = TestOutputDir();
    OverflowBaseDirectory = dir;
  }
  // A file that cannot be opened gives an empty vector, so callers assert the size before they
  // index into it.
  std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Record n is the four bytes from 4n, lowest first: record 3 is bytes 12 to 15. Each byte is
  // widened to unsigned before the shift, so a high top byte cannot overflow a signed int. The
  // caller makes sure the record exists.
  static uint32_t Record(const std::vector<unsigned char>& b, size_t n) {
    return uint32_t(b[4 * n]) | uint32_t(b[4 * n + 1]) << 8 | uint32_t(b[4 * n + 2]) << 16 |
           uint32_t(b[4 * n + 3]) << 24;
  }
  static float FloatRecord(const std::vector<unsigned char>& b, size_t n) {
    uint32_t u = Record(b, n);
    float f;
    // Copying the bits gives the stored float exactly, without reading an integer through a float
    // pointer.
    std::memcpy(&f, &u, 4);
    return f;
  }
  // Entries of this run's directories below the test folder.
  int RunDirectories() {
    // Plain files in the folder do not count, so a test may put its own files there.
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.is_directory();
    return n;
  }
  std::string dir;
};

TEST_F(StoreTest, ElementStartsAndTerminator) {
  BeginObject();
  // These seven points come before any element start, so they belong to no element but still take
  // numbers 1 to 7.
  for (int i = 0; i < 7; ++i) AddPoint(float(i), 0, 0);
  StartSegments();  // after 7 points: Start -8
  AddPoint(7, 0, 0);
  AddPoint(8, 0, 0);
  StartPolyline();  // two starts in a row give an element without points
  StartPolyline();
  AddPoint(9, 0, 0);
  EndObject();

  int start, end, type, colour;
  GetElementEntry(0, start, type, colour);
  EXPECT_EQ(start, 3);  // entry 0 carries the element count
  GetElement(1, start, end, type, colour);
  // The minus sign goes with a segment list; the first point is the absolute value, 7 + 1 = 8.
  EXPECT_EQ(start, -8);
  EXPECT_EQ(end, 9);
  EXPECT_EQ(type, SegmentList);
  GetElement(2, start, end, type, colour);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(end, 9);  // end = start - 1: no points
  // Shares start 10 with the empty element before it, since no point was added between the two
  // starts.
  GetElement(3, start, end, type, colour);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(end, 10);
  GetElementEntry(4, start, type, colour);
  // Ten points give a terminator start of 11, from which the last element's end, 11 - 1 = 10,
  // follows.
  EXPECT_EQ(start, PointCount + 1);  // terminator
  EXPECT_EQ(type, Polyline);
}

TEST_F(StoreTest, EndObjectWithoutElementsWritesEntryOne) {
  BeginObject();
  AddText("A", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
  EndObject();
  int start, type, colour;
  GetElementEntry(0, start, type, colour);
  // Texts are not elements: the count stays 0 and entry 1 is already the terminator.
  EXPECT_EQ(start, 0);
  GetElementEntry(1, start, type, colour);
  EXPECT_EQ(start, 1);  // PointCount + 1
}

TEST_F(StoreTest, ObjectColourIsTheDrawingColourAtBegin) {
  EXPECT_EQ(ObjectColour, 15);
  // Set before BeginObject, which takes the colour over for the elements and texts that follow.
  SetColourAndShade(12);
  BeginObject();
  StartPolyline();
  AddText("x", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
  EndObject();
  int start, end, type, colour;
  GetElement(1, start, end, type, colour);
  EXPECT_EQ(colour, 12);
  EXPECT_EQ(TextTable[1].Colour, 12);
}

TEST_F(StoreTest, TextTableKeeps124TextsOf120Characters) {
  BeginObject();
  // The first corner's x carries the text's number, so the reads below show which text ended up in
  // each slot.
  for (int i = 1; i <= 125; ++i)
    AddText(std::string(1, char('A' + i % 26)), float(i), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(TextCount, 124);
  std::string s;
  float x1, y1, z1, x2, y2, z2, x3, y3, z3;
  int style;
  GetText(124, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  EXPECT_EQ(x1, 125);  // the 125th replaced the 124th
  GetText(123, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  EXPECT_EQ(x1, 123);

  BeginObject();
  AddText(std::string(130, 'q'), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  GetText(1, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  EXPECT_EQ(s, std::string(120, 'q'));
  EXPECT_EQ(style, 1);
  // Only the corners change; the cut string has to survive. The values 1 to 9 differ, so the last
  // one landing in z3 shows the order was kept.
  SetTextCorners(1, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  GetText(1, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  EXPECT_EQ(s, std::string(120, 'q'));
  EXPECT_EQ(z3, 9);
}

TEST_F(StoreTest, Exactly2000PointsNeedNoFile) {
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= MemoryPoints; ++i) AddPoint(float(i), 0, 0);
  EndObject();
  // The limit is inclusive: point 2000 is still in memory, and neither a file nor a run directory
  // is made for it.
  EXPECT_EQ(PointFileOpen, 0);
  EXPECT_EQ(PointFilePath(), "");
  EXPECT_EQ(RunDirectories(), 0);
}

TEST_F(StoreTest, Point2001GoesToBufTmpAtBytes16To27) {
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= MemoryPoints; ++i) AddPoint(float(i), 0, 0);
  AddPoint(1.5f, -2.25f, 3.0f);
  EndObject();
  EXPECT_EQ(PointFileOpen, 1);
  EXPECT_EQ(MessageText[0], Cp866("BUF_PUT-Открытие файла"));

  const std::string path = PointFilePath();
  EXPECT_EQ(fs::path(path).filename(), "BUF.TMP");
  EXPECT_NE(fs::path(path).parent_path(), fs::current_path());
  std::vector<unsigned char> bytes = FileBytes(path);
  // Point 2000 + k takes records 3k + 1 to 3k + 3. For k = 1 these are records 4 to 6, bytes 16 to
  // 27, so the file is 28 bytes long.
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(FloatRecord(bytes, 4), 1.5f);
  EXPECT_EQ(FloatRecord(bytes, 5), -2.25f);
  EXPECT_EQ(FloatRecord(bytes, 6), 3.0f);
  EXPECT_EQ(bytes[16], 0x00);  // 1.5f little-endian: 00 00 C0 3F
  EXPECT_EQ(bytes[18], 0xC0);
  EXPECT_EQ(bytes[19], 0x3F);

  float x = 0, y = 0, z = 0;
  GetPoint(2001, x, y, z);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.25f);
  EXPECT_EQ(z, 3.0f);
  // The neighbour on the memory side of the limit must be untouched by the write to the file.
  GetPoint(2000, x, y, z);
  EXPECT_EQ(x, 2000.0f);
}

TEST_F(StoreTest, Element501GoesToBufnTmpRecords3To5) {
  BeginObject();
  for (int i = 1; i <= MemoryElements; ++i) {
    StartPolyline();
    AddPoint(float(i), 0, 0);
  }
  EndObject();
  // The terminator of 500 elements is entry 501: already in the file.
  EXPECT_EQ(ElementFileOpen, 1);
  EXPECT_EQ(MessageText[0], Cp866("BUF_PUTNA-Открытие файла"));
  std::vector<unsigned char> bytes = FileBytes(ElementFilePath());
  // Entry 500 + k takes records 3k to 3k + 2, in the order start, type, colour. For k = 1 these
  // are records 3 to 5, which end at byte 24.
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(Record(bytes, 3), 501u);  // Start = PointCount + 1
  EXPECT_EQ(Record(bytes, 4), uint32_t(Polyline));
  EXPECT_EQ(Record(bytes, 5), 15u);

  // A 501st element overwrites the record in place with its own start, type and colour.
  StartSegments();
  // Changed between two starts: the element already started is not affected, while the quad, entry
  // 502, records colour 9.
  ObjectColour = 9;
  StartQuad();
  AddPoint(0, 0, 0);
  EndObject();
  bytes = FileBytes(ElementFilePath());
  ASSERT_EQ(bytes.size(), 48u);  // entries 501, 502 and the terminator 503
  // The 500 elements hold one point each, so the next point is 501, negated for the segment list.
  // The quad's start is 501 too, because the segment list got no points.
  EXPECT_EQ(int32_t(Record(bytes, 3)), -501);
  EXPECT_EQ(Record(bytes, 4), uint32_t(SegmentList));
  EXPECT_EQ(Record(bytes, 6), 501u);
  EXPECT_EQ(Record(bytes, 7), uint32_t(Quad));
  EXPECT_EQ(Record(bytes, 8), 9u);
  int start, end, type, colour;
  GetElement(502, start, end, type, colour);
  EXPECT_EQ(start, 501);
  EXPECT_EQ(end, 501);
  EXPECT_EQ(type, Quad);
}

TEST_F(StoreTest, ReadingAPointBeforeTheFileExistsReportsAndKeepsTheValues) {
  Start("k");  // the key that the message waits for
  float x = 7, y = 8, z = 9;
  GetPoint(2001, x, y, z);
  EXPECT_EQ(MessageText[0], Cp866("BUF_GET-Файл не открыт 2001"));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(z, 9);
  EXPECT_EQ(PointFileOpen, 0);  // reading never creates the file
  EXPECT_EQ(RunDirectories(), 0);
}

TEST_F(StoreTest, ReadingAnElementBeforeTheFileExistsReportsAndKeepsTheValues) {
  int start = 1, type = 2, colour = 3;
  // Entry 501 is the first one beyond memory. The three variables hold distinct values beforehand,
  // so a partial write would show.
  GetElementEntry(501, start, type, colour);
  EXPECT_EQ(MessageText[0], Cp866("BUF_GETNA-Файл не открыт"));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(colour, 3);
  EXPECT_EQ(ElementFileOpen, 0);
}

TEST_F(StoreTest, FilesLiveInAPrivateDirectoryAndGoAtShutdown) {
  BeginObject();
  // Elements without points are enough to push entries into the element file; the one started
  // after the loop receives the points, whose 2001st opens the point file.
  for (int i = 1; i <= 501; ++i) StartPolyline();
  StartPolyline();
  for (int i = 1; i <= 2001; ++i) AddPoint(0, 0, 0);
  EndObject();
  // Both paths are kept as copies, so they can still be looked up on disk after the shutdown.
  const fs::path points = PointFilePath(), elements = ElementFilePath();
  ASSERT_TRUE(fs::exists(points));
  ASSERT_TRUE(fs::exists(elements));
  EXPECT_EQ(points.parent_path(), elements.parent_path());
  EXPECT_EQ(points.parent_path().parent_path(), fs::path(dir));
  struct stat st;
  ASSERT_EQ(stat(points.parent_path().c_str(), &st), 0);
  // Only the owner may enter the directory, and below only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(points.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ShutdownStore();
  EXPECT_FALSE(fs::exists(points));
  EXPECT_FALSE(fs::exists(elements));
  EXPECT_FALSE(fs::exists(points.parent_path()));
  EXPECT_EQ(PointFileOpen, 0);
  EXPECT_EQ(ElementFileOpen, 0);
}

TEST_F(StoreTest, ALinkNamedLikeTheFileInTheWorkingFolderIsNotFollowed) {
  // A link named BUF.TMP planted in the working folder must stay alone: the file is made elsewhere.
  const fs::path cwd = fs::current_path();
  // The working folder belongs to the whole process, so it is put back before the checks.
  fs::current_path(dir);
  const fs::path victim = fs::path(dir) / "victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, "BUF.TMP");
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= 2001; ++i) AddPoint(1, 1, 1);
  EndObject();
  fs::current_path(cwd);
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep");
  EXPECT_NE(fs::path(PointFilePath()).parent_path(), fs::path(dir));
}

TEST_F(StoreTest, ASignalRemovesTheFilesAndTheDirectory) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The signal has to end a process, so a child takes it. The child makes its own overflow file,
  // which the parent's store knows nothing about; if it is gone afterwards, the child removed it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BeginObject();
    StartPolyline();
    for (int i = 1; i <= 2001; ++i) AddPoint(1, 1, 1);
    std::string path = PointFilePath();
    (void)!write(pipeFds[1], path.c_str(), path.size());
    close(pipeFds[1]);
    raise(SIGTERM);
    _exit(3);  // not reached
  }
  // With the parent's write end closed, the read returns 0 if the child dies before writing,
  // instead of blocking for ever.
  close(pipeFds[1]);
  char buf[4096] = {};
  // One byte is held back so that the zero-filled buffer always ends the path with a terminator.
  ssize_t n = read(pipeFds[0], buf, sizeof buf - 1);
  close(pipeFds[0]);
  int status = 0;
  // The checks on disk must wait until the child has ended, or they could run before its clean-up.
  waitpid(child, &status, 0);
  // Without a path the check that the file is gone would prove nothing.
  ASSERT_GT(n, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The child must still die of SIGTERM itself, not exit normally after cleaning up.
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(buf));
  EXPECT_EQ(RunDirectories(), 0);
}

TEST_F(StoreTest, ADirectoryThatCannotBeMadeGivesOneMessageAndLosesOnlyThosePoints) {
  OverflowBaseDirectory = dir + "/missing/folder";
  BeginObject();
  StartPolyline();
  // Ten points overflow, so the first failure must also silence the nine after it.
  for (int i = 1; i <= 2010; ++i) AddPoint(float(i), 0, 0);
  EndObject();
  EXPECT_EQ(MessageText[0], Cp866("BUF_PUT-Ошибка создания файла"));
  EXPECT_EQ(PointFileOpen, 0);
  // Cleared so that a second message, from the read or the later AddPoint, would be noticed.
  MessageText[0].clear();
  float x = -1, y = -1, z = -1;
  GetPoint(2005, x, y, z);  // lost: the caller keeps its values, no key is awaited
  EXPECT_EQ(x, -1);
  GetPoint(10, x, y, z);
  EXPECT_EQ(x, 10);
  AddPoint(0, 0, 0);
  EXPECT_EQ(MessageText[0], "");  // one message only
}

TEST_F(StoreTest, AWriteErrorGivesOneMessageAndTheDrawingGoesOn) {
  // A file size limit makes the writes beyond byte 64 fail as on a full disk.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // By the record layout the points 2001 to 2004 end exactly at byte 64 (16 + 4 * 12); point 2005
  // is the first beyond the limit.
  small.rlim_cur = 64;
  // By default SIGXFSZ would kill the process; ignored, it lets the write return an error the
  // store can report.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= 2100; ++i) AddPoint(float(i), 0, 0);
  EndObject();
  // The limit holds for every file the process writes, so it is lifted before the checks can
  // produce output.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(MessageText[0], Cp866("BUF_PUT-Ошибка записи файла"));
  EXPECT_EQ(PointFileOpen, 0);
  // Lost points are still counted, so the numbering of the object stays intact.
  EXPECT_EQ(PointCount, 2100);
  float x = -1, y = -1, z = -1;
  GetPoint(2090, x, y, z);
  EXPECT_EQ(x, -1);
  // Drawing the object neither crashes nor waits for a key.
  DrawObject();
  ShutdownStore();
  EXPECT_EQ(RunDirectories(), 0);
}

TEST_F(StoreTest, InitStoreDeletesTheFilesOfAnEarlierRun) {
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= 2001; ++i) AddPoint(1, 1, 1);
  const fs::path points = PointFilePath();
  ASSERT_TRUE(fs::exists(points));
  // Called without ShutdownStore first: initialising alone has to clear away what is left.
  InitStore();
  EXPECT_FALSE(fs::exists(points));
  EXPECT_EQ(PointFileOpen, 0);
  EXPECT_EQ(ObjectColour, 15);
}

TEST_F(StoreTest, ASmallerLaterObjectLeavesOldRecordsUnread) {
  BeginObject();
  StartPolyline();
  for (int i = 1; i <= 2003; ++i) AddPoint(float(i), 0, 0);
  EndObject();
  BeginObject();
  StartPolyline();
  // Negative x values tell the second object's records from those the first one left behind.
  for (int i = 1; i <= 2001; ++i) AddPoint(-float(i), 0, 0);
  EndObject();
  std::vector<unsigned char> bytes = FileBytes(PointFilePath());
  ASSERT_EQ(bytes.size(), 4u * (3 * 3 + 4));  // records up to 12; never truncated
  EXPECT_EQ(FloatRecord(bytes, 4), -2001.0f);
  // Record 10 is the x of point 2003 (k = 3), which the second object never reached, so the first
  // object's value is still there.
  EXPECT_EQ(FloatRecord(bytes, 10), 2003.0f);
  int start, end, type, colour;
  GetElement(1, start, end, type, colour);
  // The end comes from the second object's own terminator, which keeps readers away from the old
  // records.
  EXPECT_EQ(end, 2001);
}

}  // namespace
