// The production writers over hand-made layouts (several blocks, huge counts, interruption,
// write failures), the report's CSV quoting, the checks before writing, and the production
// sub-menu's own paths: a key stops a huge export, the replace question keeps a file.
#include "formats/production.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/printers/production_pdf.h"
#include "base/encoding.h"
#include "formats/file_menu.h"
#include "formats/production_exports.h"
#include "platform/driver.h"
#include "draw/console_text.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The text a writer gives for a layout, and whether it wrote it all.
std::string Written(bool (*write)(std::FILE*, const CutLayout&, InterruptCheck),
                    const CutLayout& layout, InterruptCheck interrupted, bool& all) {
  std::FILE* f = std::tmpfile();
  all = write(f, layout, interrupted);
  // The position the writer leaves behind is taken as the length of the text, so it has to finish
  // at the end of what it wrote. An interrupted writer returns false through all, and its partial
  // text is still handed back for counting.
  std::string s(size_t(std::ftell(f)), '\0');
  std::rewind(f);
  if (!s.empty()) {
    EXPECT_EQ(std::fread(s.data(), 1, s.size(), f), s.size());
  }
  std::fclose(f);
  return s;
}

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// A sheet-like layout: discs in a staggered block with rows of n and n - 1 parts, and a
// second block beside it.
CutLayout TwoBlocks() {
  // Block a has rows of 5, 4 and 5 discs, 14 in total, because the middle row is one short and
  // shifted by half a step. Neighbours in adjacent rows are sqrt(55² + 95²), about 109.8, apart,
  // so discs of diameter 100 do not overlap.
  CutLayout c;
  c.Kind = CutPartKind::Disc;
  c.OutlineLength = 3000;
  c.OutlineWidth = 1500;
  c.Diameter = 100;
  c.HoleDiameter = 20;
  CutBlock a;
  a.X0 = a.Y0 = 10;
  a.StepX = 110;
  a.StepY = 95;
  a.PerRow = 5;
  a.Rows = 3;
  a.OddRowShift = 55;
  a.OddRowDelta = -1;
  a.SizeX = a.SizeY = 100;
  // The copy keeps the shift of 55 but has no short row, so block b holds 3 x 5 = 15 discs. It
  // spans x from 1000 to 1595, clear of block a, which ends at 550.
  CutBlock b = a;
  b.X0 = 1000;
  b.OddRowDelta = 0;
  c.Blocks = {a, b};
  return c;
}

CutLayout Huge() {
  CutLayout c = TwoBlocks();
  // Just the staggered block stays, so its 50000 odd rows are each one part short of 100000. The
  // outline is not enlarged, and the block runs far beyond it.
  c.Blocks.resize(1);
  c.Blocks[0].PerRow = c.Blocks[0].Rows = 100000;  // 10^10 parts
  return c;
}

// Shared by the polls of one run and not reset by StopAtSecondPoll. A test sets it to 0 first; a 2
// left by the previous writer would stop the next one at its first poll.
int Polls = 0;
bool StopAtSecondPoll() { return ++Polls >= 2; }

using Writer = bool (*)(std::FILE*, const CutLayout&, InterruptCheck);
struct WriterCase {
  const char* name;
  Writer write;
  const char* partMark;  // what each disc of the parts adds to the file; nullptr: not counted
};
// The DXF mark includes the layer name, so circles on other layers are not counted. The SVG mark
// matches any circle, holes included, which is why the expected counts differ by writer.
const WriterCase Writers[] = {
    {"dxf", WriteCuttingDxf, "CIRCLE\r\n  8\r\nPARTS"},
    {"svg", WriteProductionSvg, "<circle"},
    {"pdf", WriteProductionPdfWithCairo, nullptr},
};

class ProductionWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ProductionWriterTest, EveryBlockEveryPart) {
  bool all = false;
  const std::string s = Written(GetParam().write, TwoBlocks(), NeverInterrupt, all);
  EXPECT_TRUE(all);
  // Row by row this is 5 + 4 + 5 for the staggered block and 5 + 5 + 5 for the other. The counts
  // below rest on this 29, hence the assertion.
  ASSERT_EQ(PartCount(TwoBlocks()), 14 + 15);
  if (GetParam().partMark) {
    // DXF: parts and holes; SVG: the circles of both groups.
    const size_t perPart = std::string(GetParam().name) == "svg" ? 2 : 1;
    // DXF gives 29 matches, one per disc on the parts layer; SVG gives 58, as the hole of each
    // disc is a circle as well.
    EXPECT_EQ(Count(s, GetParam().partMark), perPart * 29);
  } else {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(s.rfind("%PDF", 0), 0u);
  }
}

TEST_P(ProductionWriterTest, AnInterruptStopsAHugeLayoutAtOnce) {
  Polls = 0;
  bool all = true;
  const std::string s = Written(GetParam().write, Huge(), StopAtSecondPoll, all);
  EXPECT_FALSE(all);
  // The first poll lets the writer go on and the second stops it. A third would mean that it kept
  // working after being told to stop.
  EXPECT_EQ(Polls, 2);
  if (GetParam().partMark) {
    // One polling interval of parts lies between the two answers. For SVG the number is not
    // doubled, so the stop has to come while the parts are being written, before any circle of a
    // hole.
    EXPECT_EQ(Count(s, GetParam().partMark), size_t(InterruptPollParts));
  }
}

TEST_P(ProductionWriterTest, AFullDiskIsAFailure) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  // Without a buffer a write reaches the device at once and fails there. With one, this small
  // output could sit in memory until fclose, too late for the result and ferror checked below. The
  // call has to precede any other use of the stream.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_FALSE(GetParam().write(full, TwoBlocks(), NeverInterrupt));
  EXPECT_TRUE(std::ferror(full));
  std::fclose(full);
}

// The name becomes the suffix of the test name, as in EveryBlockEveryPart/dxf, so it has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Writers, ProductionWriterTest, ::testing::ValuesIn(Writers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProductionDxf, AHoleOfZeroIsNoHoleAndNoLayer) {
  CutLayout c = TwoBlocks();
  c.HoleDiameter = 0;
  bool all = false;
  const std::string s = Written(WriteCuttingDxf, c, NeverInterrupt, all);
  EXPECT_EQ(Count(s, "HOLES"), 0u);
  // The same layout with holes would have a second circle for each disc; 29 leaves just the
  // outlines.
  EXPECT_EQ(Count(s, "CIRCLE"), 29u);
  // Group 40 is the radius of a circle. The search starts at ENTITIES because the same group code
  // may mean something else in the header.
  EXPECT_EQ(Count(s.substr(s.find("ENTITIES")), " 40\r\n0\r\n"), 0u) << "no circle of radius 0";
}

TEST(ProductionDxf, TurnedRectanglesKeepTheirSides) {
  CutLayout c;
  c.OutlineLength = 1000;
  c.OutlineWidth = 500;
  CutBlock b;
  // With a single part the steps between parts have no effect and stay at their defaults.
  b.PerRow = b.Rows = 1;
  b.X0 = 7;
  b.Y0 = 3;
  b.SizeX = 200;  // a 300 x 200 part turned a quarter
  b.SizeY = 300;
  c.Blocks = {b};
  bool all = false;
  const std::string s = Written(WriteCuttingDxf, c, NeverInterrupt, all);
  // The far corner is X0 + SizeX = 7 + 200 = 207 and Y0 + SizeY = 3 + 300 = 303. Swapped sides
  // would give 307 and 203.
  EXPECT_NE(s.find(" 10\r\n207\r\n 20\r\n303\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("$EXTMAX\r\n 10\r\n1000\r\n 20\r\n500\r\n"), std::string::npos);
}

TEST(ProductionNumbers, FixedWithoutTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{205, "205"},         {392.0459061, "392.045906"}, {-0.5, "-0.5"},
               {0.0000001, "0"},     {-0.0000001, "0"},          {1e9 + 0.25, "1000000000.25"},
               {0.05f, "0.05"}};
  // The cases fix six decimals at most, no exponent for large values and no minus sign on a value
  // that rounds to zero. 0.05f is slightly more than 0.05 as a double, and rounding hides that.
  for (const auto& c : cases) EXPECT_EQ(MmText(c.value), c.text) << c.value;
}

TEST(ProductionCsv, Rfc4180Fields) {
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(WriteProductionCsv(f, {{"a", "Длина, мм", "1.5", "mm"},
                                     {"b", "say \"hi\"", "2", ""},
                                     {"c", "two\nlines", "-3", "%"}}));
  std::string s(size_t(std::ftell(f)), '\0');
  std::rewind(f);
  ASSERT_EQ(std::fread(s.data(), 1, s.size(), f), s.size());
  std::fclose(f);
  // A comma, a quote or a line break puts the field in quotes, and inner quotes are doubled. The
  // line break inside a field stays a bare LF while records end in CR LF. The byte order mark
  // comes once, before the header.
  EXPECT_EQ(s,
            "\xEF\xBB\xBFkey,label,value,unit\r\n"
            "a,\"Длина, мм\",1.5,mm\r\n"
            "b,\"say \"\"hi\"\"\",2,\r\n"
            "c,\"two\nlines\",-3,%\r\n");
}

TEST(ProductionCsv, ReportRowsFollowTheTable) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartKind = 2;
  const std::vector<ReportRow> rows = LayoutReportRows(in, CalculateRound(in));
  // An assertion, because rows 0 and 1 are indexed below.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0].Key, "part_kind");
  EXPECT_EQ(rows[1].Key, "part_diameter");
  EXPECT_EQ(rows[1].Label, "Диаметр детали, мм");  // the table's label without its blanks
  EXPECT_EQ(rows.back().Key, "pierce_count");
  EXPECT_EQ(rows.back().Value, "24");
}

// The value of the row of this key; "" when there is none.
std::string RowValue(const std::vector<ReportRow>& rows, const std::string& key) {
  // A missing row and a row with an empty value both give "", so a test expecting a text also
  // proves that the row exists.
  for (const ReportRow& r : rows)
    if (r.Key == key) return r.Value;
  return "";
}

TEST(ProductionCsv, SheetRowsCountBeyond32Bits) {
  // 1 x 1 mm parts without gaps on a 100 m square sheet: 10^10 parts, three sheets exactly.
  LayoutInputs in = DefaultLayoutInputs;
  in.PartLength = in.PartWidth = 1;
  in.Gap = in.Margin = 0;
  // The wanted 3 x 10^10 parts, like the 10^10 per sheet, exceed what 32 bits can hold.
  const SheetInputs sheet{100000, 100000, 30000000000};
  const std::vector<ReportRow> rows = SheetReportRows(in, sheet, CalculateSheet(in, sheet));
  EXPECT_EQ(RowValue(rows, "parts_per_sheet"), "10000000000");
  EXPECT_EQ(RowValue(rows, "pierce_count"), "10000000000");
  // 10^10 parts with a perimeter of 4 mm make 4 x 10^10 mm, reported as 40000000 m.
  EXPECT_EQ(RowValue(rows, "cut_length"), "40000000");
  EXPECT_EQ(RowValue(rows, "material_use"), "100");
  EXPECT_EQ(RowValue(rows, "sheets_needed"), "3");
  EXPECT_EQ(RowValue(rows, "full_sheets"), "3");
  // The division leaves no remainder, so the last sheet counts as full and is not reported as a
  // partial one.
  EXPECT_EQ(RowValue(rows, "last_sheet_parts"), "0");
}

TEST(ProductionCsv, SheetRowsWhereNothingFitsEndAtTheSheet) {
  LayoutInputs in = DefaultLayoutInputs;
  in.PartLength = 3000;
  const SheetInputs sheet;
  const std::vector<ReportRow> rows = SheetReportRows(in, sheet, CalculateSheet(in, sheet));
  ASSERT_FALSE(rows.empty());
  // The input rows are still reported, but no result row follows the size of the sheet.
  EXPECT_EQ(rows.back().Key, "sheet_width");
  EXPECT_EQ(RowValue(rows, "part_length"), "3000");
}

class ProductionFramework : public FrameworkTest {};

TEST_F(ProductionFramework, WithoutTheBackendPdfIsNotAvailable) {
  // InstallProductionPdf, which the menu fixture calls, is not called after this.
  InitProduction();
  std::FILE* f = std::tmpfile();
  EXPECT_FALSE(WriteProductionPdf(f, TwoBlocks(), NeverInterrupt));
  EXPECT_EQ(std::ftell(f), 0);
  // The refusal writes no byte and leaves the error flag clear, so it can be told from a failed
  // write.
  EXPECT_FALSE(std::ferror(f));
  std::fclose(f);
  EXPECT_EQ(MessageText[0], Cp866("Вывод PDF в этой версии недоступен;PDF output is not available"));
}

TEST(ProductionChecks, WhatWritesNoFileAndWhatWarns) {
  // Two negative counts are a case of their own because -2 x -2 = 4 would pass a check of the
  // product alone. Sides of 1e20 each fit a float, but their product of 1e40 does not.
  const struct {
    const char* name;
    void (*change)(LayoutInputs&);
    bool refused, warned;
  } cases[] = {
      {"defaults", [](LayoutInputs&) {}, false, false},
      {"no columns", [](LayoutInputs& in) { in.CountX = 0; }, true, false},
      {"both counts below 0", [](LayoutInputs& in) { in.CountX = in.CountY = -2; }, true, false},
      {"a blank of no finite area",
       [](LayoutInputs& in) { in.PartLength = in.PartWidth = 1e20f; }, true, false},
      {"a part of no length", [](LayoutInputs& in) { in.PartLength = 0; }, true, false},
      {"a disc of no diameter",
       [](LayoutInputs& in) {
         in.PartKind = 2;
         in.PartDiameter = 0;
         in.HoleDiameter = 0;
       },
       true, false},
      {"overlapping discs",
       [](LayoutInputs& in) {
         in.PartKind = 2;
         in.Gap = -50;
       },
       false, true},
      {"a hole of 0 is fine",
       [](LayoutInputs& in) {
         in.PartKind = 2;
         in.HoleDiameter = 0;
       },
       false, false},
  };
  for (const auto& c : cases) {
    LayoutInputs in = DefaultLayoutInputs;
    c.change(in);
    // The calculation has to match PartKind, since the layout and the refusal are worked out from
    // both the inputs and these results.
    const LayoutResults r = in.PartKind == 2 ? CalculateRound(in) : CalculateRectangular(in);
    // A text is put in beforehand to show that ProductionRefusal clears the warning when there is
    // none; otherwise the unwarned cases would fail.
    std::string warning = "old";
    const std::string refusal = ProductionRefusal(in, r, CutLayoutOf(in, r), warning);
    EXPECT_EQ(!refusal.empty(), c.refused) << c.name;
    EXPECT_EQ(!warning.empty(), c.warned) << c.name;
  }
}

// The production sub-menu run in a directory of its own over the current layout.
class ProductionMenuTest : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so it is put back after each test. File
  // names typed in the menu are relative and land in the test's own directory.
  void SetUp() override {
    saved_ = fs::current_path();
    fs::current_path(TestOutputDir());
  }
  void TearDown() override { fs::current_path(saved_); }
  MenuKey Run(const std::string& script, int countX, int countY) {
    StartHeadlessFramework(1024, 768, script + "Q");
    InstallProductionPdf();
    // The counts are set after the framework starts and before Recalculate, so the menu sees
    // results that belong to them.
    LayoutParameters.CountX = countX;
    LayoutParameters.CountY = countY;
    Recalculate();
    MenuKey key = 0;
    ProductionMenu(key);
    // The Q appended to the script marks its end. If the menu read too few keys, another key comes
    // out here; if it read too many, the Q is gone.
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q') << "keys left over or missing";
    return key;
  }
  static bool NoFilesHere() { return fs::is_empty(fs::current_path()); }
  fs::path saved_;
};

TEST_F(ProductionMenuTest, AKeyStopsAHugeExportAndLeavesNoFile) {
  // 2 * 10^9 parts: only the key ends this writer in time.
  for (const char* item : {"1", "2", "3"}) {
    // The first Esc interrupts the writer and the second leaves the menu, whose last key is
    // returned. The product of the counts, 2000000000, still fits a 32-bit int.
    EXPECT_EQ(Run(std::string(item) + "huge{Enter}{Early}{Esc}{Esc}", 50000, 40000), KeyEsc);
    EXPECT_EQ(MessageText[0], Cp866("Вывод прерван;Output interrupted")) << item;
    EXPECT_TRUE(NoFilesHere()) << item;
  }
}

TEST_F(ProductionMenuTest, AnsweringNoToTheReplaceQuestionKeepsTheFile) {
  { std::ofstream("old.CSV") << "keep"; }
  // The name is typed without an extension, yet it has to meet the existing old.CSV for the
  // question to come up and take the n.
  EXPECT_EQ(Run("4old{Enter}n{Esc}", 4, 3), KeyEsc);
  std::ifstream in("old.CSV");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "keep");
}

TEST_F(ProductionMenuTest, NoPartsNoFileAndTheReason) {
  EXPECT_EQ(Run("1{Enter}{Esc}", 0, 3), KeyEsc);  // Enter: after the message
  // Code page 866 has one byte per letter, so 20 bytes reach just into the second "деталей". The
  // count that ends the message is left out of the comparison.
  EXPECT_EQ(MessageText[0].substr(0, 20), Cp866("Нет деталей: число деталей 0").substr(0, 20));
  EXPECT_TRUE(NoFilesHere());
}

}  // namespace
