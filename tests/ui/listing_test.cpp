// The input-data listing: defaults, the written file, reading it back, unreadable files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "layout/layout.h"
#include "app/menus.h"
#include "base/bilingual.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/listing.h"
#include "platform/driver.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
// Puts the input-data listing through its paces: the text of single numbers, the defaults, a
// written file, reading it back, and the rollback after a failed read. Tests set the global inputs
// through P, run the listing over a real file in the test output directory, then compare bytes or
// fields. Writing and reading go through the one hook that Start installs, so the order of lines
// is the same both ways. Start has to run before Write or Read, because it also sets the directory
// they use.
LayoutParametersRecord& P = LayoutParameters;

class ListingTest : public ::testing::Test {
 protected:
  // The script answers the key wait after a failed read.
  void Start(const std::string& script = "") {
    StartHeadlessFramework(1024, 768, script);
    InitView();
    // Set again at each Start, so a test that wants a listing of its own must replace the hook
    // after calling Start.
    InputListingHook = ListInputData;
    dir = TestOutputDir();
  }
  // The title is empty, so the file begins with a blank line. Binary mode keeps CR LF as written,
  // and closing before the return flushes the bytes for whoever reads the path next.
  std::string Write(const std::string& name) {
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::string title;
    WriteInputData(f, title);
    std::fclose(f);
    return path;
  }
  bool Read(const std::string& path, std::string& title) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // The name given here is only what the failure message shows: it stays PLAN.SRZ whatever path
    // was opened. The result is held so that the file is closed on failure too.
    const bool ok = ReadInputData(f, title, "PLAN.SRZ");
    std::fclose(f);
    return ok;
  }
  std::string dir;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void PutFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a test opens it for reading.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Inputs set away from every default, so that any change by a read shows.
void SetOddInputs() {
  P.PartKind = 2, P.CountY = 7, P.CountX = 9;
  // The ten numbers run from 11 to 20 in a fixed order that ExpectOddInputs relies on.
  P.PartLength = 11, P.PartWidth = 12, P.PartDiameter = 13, P.HoleDiameter = 14;
  P.RowShift = 15, P.Thickness = 16, P.Gap = 17, P.Margin = 18, P.Density = 19, P.Scale = 20;
}

void ExpectOddInputs() {
  EXPECT_EQ(P.PartKind, 2);
  EXPECT_EQ(P.CountY, 7);
  EXPECT_EQ(P.CountX, 9);
  // Same order as in SetOddInputs: entry i must hold 11 + i, so HoleDiameter at i = 3 is 14. Whole
  // numbers this small are exact in a float, so plain equality works.
  const float numbers[] = {P.PartLength, P.PartWidth, P.PartDiameter, P.HoleDiameter,
                           P.RowShift,   P.Thickness, P.Gap,          P.Margin,
                           P.Density,    P.Scale};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(numbers[i], float(11 + i)) << "number " << i;
}

// The file Save writes right after start-up.
std::string DefaultFile() {
  const char* lines[] = {"",
                         "1",
                         "  1 Тип деталей ",
                         "  3 Число деталей в ряду ",
                         "  4 Число рядов ",
                         " 400.000 Длина детали, мм ",
                         " 200.000 Ширина детали, мм",
                         " 400.000 Диаметр детали, мм ",
                         " 200.000 Диаметр отверстия, мм",
                         " 120.000 Смещение рядов, мм",
                         "  2.0000 Толщина, мм",
                         "  10.000 Зазор между деталями, мм",
                         "  5.0000 Зазор по краям, мм",
                         "  2.7000 Плотность, г/куб.см",
                         " 0.050000 Масштаб"};
  std::string all;
  for (const char* l : lines) all += Cp866(l) + "\r\n";
  return all;
}
}  // namespace

// Smaller magnitudes get more decimals: 400 has 3, 2.7 has 4, 0.5 has 5 and 0.005 has 7. The sign
// plays no part in the choice, and a long number widens the text instead of being cut, as
// -1234.500 does with nine characters. The last case ends in .703 because the nearest float to
// 123456.7 is 123456.703125.
TEST(ListingNumberText, WidthAndDecimalsByMagnitude) {
  const struct {
    float v;
    const char* text;
  } cases[] = {{0.0f, "0.000000000000"}, {5e-7f, "0.000000500000"}, {5e-6f, " 0.0000050000"},
               {5e-5f, " 0.000050000"},   {5e-4f, " 0.00050000"},     {0.005f, " 0.0050000"},
               {0.05f, " 0.050000"},     {0.5f, " 0.50000"},        {-0.5f, "-0.50000"},
               {2.7f, "  2.7000"},       {10.0f, "  10.000"},       {400.0f, " 400.000"},
               {-1234.5f, "-1234.500"},  {123456.7f, "123456.703"}};
  for (const auto& c : cases) EXPECT_EQ(ListingNumberText(c.v), c.text) << c.v;
}

TEST_F(ListingTest, ResetSetsEveryListedInputAndNothingElse) {
  Start();
  SetOddInputs();
  P.BlankMass = 77.0f;
  ResetInputData();
  EXPECT_EQ(P.PartKind, 1);
  EXPECT_EQ(P.CountY, 3);
  EXPECT_EQ(P.CountX, 4);
  EXPECT_EQ(P.PartLength, 400.0f);
  EXPECT_EQ(P.PartWidth, 200.0f);
  EXPECT_EQ(P.PartDiameter, 400.0f);
  EXPECT_EQ(P.HoleDiameter, 200.0f);
  EXPECT_EQ(P.RowShift, 120.0f);
  EXPECT_EQ(P.Thickness, 2.0f);
  EXPECT_EQ(P.Gap, 10.0f);
  EXPECT_EQ(P.Margin, 5.0f);
  EXPECT_EQ(P.Density, 2.7f);
  EXPECT_EQ(P.Scale, 0.05f);
  EXPECT_EQ(P.BlankMass, 77.0f);  // results are the caller's
}

TEST_F(ListingTest, TheDefaultsAreWrittenByteForByte) {
  Start();
  ResetInputData();
  EXPECT_EQ(FileBytes(Write("PLAN.SRZ")), DefaultFile());
}

TEST_F(ListingTest, WriteThenReadRestoresTheShownValues) {
  Start();
  // A negative count is read back as it stands; of the integers, the tests here expect only the
  // part kind to be refused for its value.
  P.PartKind = 2, P.CountY = -1, P.CountX = 1234;
  P.PartLength = 123.4567f, P.PartWidth = -0.5f, P.PartDiameter = 0.0f;
  P.HoleDiameter = 1e-7f, P.RowShift = 98765.43f, P.Thickness = 0.00123456f;
  P.Gap = 3.14159f, P.Margin = 0.0625f, P.Density = 7.85f, P.Scale = 1.0f;
  // The file is written here directly because Write has no way to pass a title.
  std::string title = Cp866("Заголовок");
  const std::string path = dir + "/ROUND.SRZ";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  WriteInputData(f, title);
  std::fclose(f);
  // Puts other values in place first, so a match after the read can only come from the file.
  ResetInputData();
  std::string readTitle = "old";
  ASSERT_TRUE(Read(path, readTitle));
  EXPECT_EQ(readTitle, title);
  EXPECT_EQ(P.PartKind, 2);
  EXPECT_EQ(P.CountY, -1);
  EXPECT_EQ(P.CountX, 1234);
  EXPECT_EQ(P.PartLength, 123.457f);  // written with 3 decimals
  EXPECT_EQ(P.PartWidth, -0.5f);
  EXPECT_EQ(P.PartDiameter, 0.0f);
  EXPECT_EQ(P.HoleDiameter, 1e-7f);
  EXPECT_EQ(P.RowShift, 98765.43f);
  EXPECT_EQ(P.Thickness, 0.0012346f);  // 7 decimals below 0.01
  EXPECT_EQ(P.Gap, 3.1416f);
  EXPECT_EQ(P.Margin, 0.0625f);
  EXPECT_EQ(P.Density, 7.85f);
  EXPECT_EQ(P.Scale, 1.0f);
}

TEST_F(ListingTest, ReadingIgnoresLabelsAndAcceptsLfAndFreeFormat) {
  Start();
  // Bare LF endings, a leading tab, an exponent, a plus sign and a trailing point are all
  // accepted: the sixth line gives 100, the seventh 200 and the eighth 400.
  std::string file = "T\n1\n2\n3 x\n4\n\t1e2 label\n+200.\n 4.0e+2\n200\n120\n2\n10\n5\n2.7\n0.05\n";
  PutFile(dir + "/FREE.SRZ", file);
  SetOddInputs();
  std::string title;
  ASSERT_TRUE(Read(dir + "/FREE.SRZ", title));
  EXPECT_EQ(title, "T");
  EXPECT_EQ(P.PartKind, 2);
  EXPECT_EQ(P.CountY, 3);
  EXPECT_EQ(P.CountX, 4);
  EXPECT_EQ(P.PartLength, 100.0f);
  EXPECT_EQ(P.PartWidth, 200.0f);
  EXPECT_EQ(P.PartDiameter, 400.0f);
}

TEST_F(ListingTest, AnUnreadableFileChangesNothingAndNamesTheLine) {
  const std::string full = DefaultFile();
  // The default file cut after line 8, and with a letter for the number of line 6.
  std::string early;
  size_t pos = 0;
  for (int line = 0; line < 8; ++line) pos = full.find("\r\n", pos) + 2;
  early = full.substr(0, pos);
  std::string letter = full;
  letter.replace(letter.find(" 400.000"), 8, "    abc ");
  std::string noVersion = full;
  noVersion.replace(noVersion.find("\r\n1\r\n"), 5, "\r\nx\r\n");
  // Part kinds other than 1 and 2, and a line no input-data file has (a /dev/zero would give
  // one without end).
  std::string kind3 = full, kind0 = full, longLine = full;
  kind3.replace(kind3.find("  1 "), 4, "  3 ");
  kind0.replace(kind0.find("  1 "), 4, " -1 ");
  longLine.replace(longLine.find(" 200.000"), 8, std::string(100000, '2'));
  const struct {
    const char* name;
    std::string bytes;
    int line;
  } cases[] = {{"early", early, 9}, {"letter", letter, 6}, {"empty", "", 1},
               {"version", noVersion, 2}, {"integer", "\r\n1\r\n1\r\nthree\r\n", 4},
               {"kind 3", kind3, 3},      {"kind -1", kind0, 3},
               {"long line", longLine, 7}};
  for (const auto& c : cases) {
    Start("x");
    PutFile(dir + "/BAD.SRZ", c.bytes);
    SetOddInputs();
    std::string title = "kept";
    EXPECT_FALSE(Read(dir + "/BAD.SRZ", title)) << c.name;
    // In most cases good lines come before the bad one, such as part kind 1 where the odd value is
    // 2. Finding the odd values here therefore shows that inputs already read were put back.
    ExpectOddInputs();
    EXPECT_EQ(title, "kept") << c.name;
    EXPECT_EQ(LanguagePart(MessageText[0]),
              Cp866("Не прочитан файл PLAN.SRZ, строка ") + std::to_string(c.line))
        << c.name;
    // The message holds both languages, so switching the language shows the other half without a
    // second read.
    TextLanguage = 1;
    EXPECT_EQ(LanguagePart(MessageText[0]),
              "Cannot read file PLAN.SRZ, line " + std::to_string(c.line));
  }
}

// The header's version is the listing's local: a failed read rolls back the inputs but never
// writes to the version after the listing has returned (its place may hold anything by then).
int VersionPlace = 1;
float Length = 400;
void ListingThatReusesItsVersion(std::FILE* file, std::string& title) {
  ListHeader(file, VersionPlace, title);
  ListNumber(file, "Length", Length, 400);
  // Runs after a failed read as well. With the file below, the version 5 is read, abc fails as
  // Length, and then 77 is stored; a rollback that still held a reference to the version would
  // overwrite it.
  VersionPlace = 77;  // the place of the local, used for something else after the return
}

TEST_F(ListingTest, AFailedReadDoesNotWriteToTheVersionAfterTheListing) {
  Start("x");
  // Must follow Start, which installs the usual listing.
  InputListingHook = ListingThatReusesItsVersion;
  PutFile(dir + "/BAD.SRZ", "\r\n5\r\nabc\r\n");
  std::string title;
  EXPECT_FALSE(Read(dir + "/BAD.SRZ", title));
  EXPECT_EQ(VersionPlace, 77);
  EXPECT_EQ(Length, 400);
}

TEST_F(ListingTest, AGoodReadAfterABadOneWorks) {
  // One key is enough: the failed read takes it, and the good read must not wait for another.
  Start("x");
  PutFile(dir + "/BAD.SRZ", "\r\n1\r\n");
  PutFile(dir + "/GOOD.SRZ", DefaultFile());
  SetOddInputs();
  std::string title;
  EXPECT_FALSE(Read(dir + "/BAD.SRZ", title));
  EXPECT_TRUE(Read(dir + "/GOOD.SRZ", title));
  EXPECT_EQ(P.CountX, 4);
  EXPECT_EQ(P.Scale, 0.05f);
}

// The key that answers the message is taken whole: the second byte of Home would otherwise
// reach the next menu as 'G', a hot-key of its own.
TEST_F(ListingTest, AnExtendedKeyAnswersTheMessageWhole) {
  // Home arrives as two bytes, a 0 and then its code. Taking just the first would leave the second
  // queued, and KeyPressed would report it.
  Start("{Home}");
  PutFile(dir + "/BAD.SRZ", "");
  std::string title;
  EXPECT_FALSE(Read(dir + "/BAD.SRZ", title));
  EXPECT_FALSE(GraphicsDriver.KeyPressed());
}
