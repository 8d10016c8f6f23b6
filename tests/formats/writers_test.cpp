// The exchange-file writers: UGF, HPGL, DXF, GEO and TRE, line by line, through a picture
// procedure replayed as the file menu replays it.
#include <gmock/gmock.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "model/named_hooks.h"
#include "formats/dxf.h"
#include "formats/geo_tre.h"
#include "formats/hpgl.h"
#include "base/number_text.h"
#include "formats/output_file.h"
#include "formats/ugf.h"
#include "model/pen_path.h"
#include "model/store.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
using testing::ElementsAre;

// WID_RIS is given the plain function RunPicture, and this variable lets that function run a
// lambda with captures. An empty Picture draws nothing, which is how the tests of empty pictures
// work.
std::function<void()> Picture;
void RunPicture() {
  if (Picture) Picture();
}

// One object of one element through the points, output in the given colour.
void OutputElement(void (*start)(), std::initializer_list<Vec3> points, int colour) {
  BeginObject();
  start();
  for (const Vec3& p : points) AddPoint(p.x, p.y, p.z);
  EndObject();
  // The colour is set after the points are in and before the output, so it is the output that
  // picks it up.
  SetColourAndShade(colour);
  OutputObject();
}

void OutputText(const std::string& s, Vec3 p1, Vec3 p2, Vec3 p3, int colour) {
  BeginObject();
  // The first two points run along the baseline and the third gives the height above the first.
  AddText(s, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, 0);
  EndObject();
  SetColourAndShade(colour);
  OutputObject();
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
    // Stopping here matters: npos + 2 wraps round to 1 and the loop would start again near the
    // beginning. The unfinished last line is reported and left out of the result.
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps CR LF as written, which SplitCrLf depends on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a writer into a file of the test's own directory; the script answers its questions.
class WriterTest : public testing::Test {
 protected:
  void Start(const std::string& script) {
    // Picture is left alone, so it may be set before or after this call. A test may start a second
    // run and write again.
    StartHeadlessFramework(1024, 768, script);
    InitView();
    WID_RIS = RunPicture;
  }
  // A picture may capture locals of its test by reference, so it must not outlive the test. The
  // next test also counts on finding it empty.
  void TearDown() override { Picture = nullptr; }

  std::vector<std::string> Write(bool (*writer)(OutputFile&, std::string&)) {
    const std::string path = TestOutputDir() + "/out.txt";
    OutputFile f;
    EXPECT_TRUE(CreateOutputFile(path, f));
    std::string extra;
    EXPECT_TRUE(writer(f, extra));
    // The file is read back only after it has been finished, so the lines seen are those of the
    // completed file. The extra text is not checked.
    EXPECT_TRUE(FinishOutputFile(f));
    return SplitCrLf(ReadAll(path));
  }
};

// The pen devices ask the thickness per colour (Enter keeps them), the pass offset (Enter
// keeps it) and the title (Enter keeps the default).
const char* const PenQuestions = "{Enter}{Enter}{Enter}";

TEST(NumberText, FieldsAreMinimumWidthsWithAPoint) {
  EXPECT_EQ(FixedText(12.5, 5, 2), "12.50");
  EXPECT_EQ(FixedText(3, 5, 2), " 3.00");
  EXPECT_EQ(FixedText(123.456f, 5, 2), "123.46");
  EXPECT_EQ(FixedText(-3.2f, 5, 2), "-3.20");
  EXPECT_EQ(FixedText(-0.001f, 5, 2), " 0.00");
  // The width is a minimum: nine characters come out of a field of six and no digit is cut off.
  EXPECT_EQ(FixedText(12345.6789f, 6, 3), "12345.679");
  EXPECT_EQ(FixedText(1234.5678f, 6, 3), "1234.568");
}

// Exact halves round to the even digit, as std::to_chars rounds the binary value; values
// beyond the quick path's range and more decimals give the same texts.
TEST(NumberText, FixedRoundsTheBinaryValueHalfToEven) {
  // 0.0625 is exact in binary, so it is a true tie and goes to the even 0.062. The double nearest
  // to 0.0005 lies slightly above the tie, so it gives 0.001 and not 0.000.
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.0625, 3, "0.062"},        {0.1875, 3, "0.188"},    {-0.0625, 3, "-0.062"},
      {2.5, 0, "2"},               {3.5, 0, "4"},           {-0.0, 3, "0.000"},
      {-0.0004, 3, "0.000"},       {0.0005, 3, "0.001"},    {0.0015, 3, "0.002"},
      {1e-300, 3, "0.000"},        {5e-324, 2, "0.00"},     {0.125, 2, "0.12"},
      {2147483647.0, 3, "2147483647.000"}, {2147483648.5, 0, "2147483648"},
      {-1234.5678, 3, "-1234.568"}, {0.0625, 4, "0.0625"},  {1.00005, 4, "1.0001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedText(c.value, 0, c.decimals), c.text) << c.value;
    // Enough for the values of the table, the longest of which takes 14 characters. A value such
    // as 1e300 would need a larger buffer.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::fixed, c.decimals);
    std::string expected(buf, r.ptr);
    // std::to_chars keeps the sign of a value that rounds to zero, as in "-0.000", and FixedText
    // drops it. A text made of nothing but minus, zeros and point therefore loses its sign before
    // the comparison.
    if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
      expected.erase(0, 1);
    EXPECT_EQ(FixedText(c.value, 0, c.decimals), expected) << c.value;
  }
}

TEST(NumberText, IgnoresTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string returned by the first, so it is copied before
  // the locale changes.
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FixedText(2.5, 6, 3), " 2.500");
  // The locale belongs to the process, and leaving the comma in force could affect later tests.
  // The skip above needs no such step, as neither locale was set by then.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(WriterTest, UgfOfAnEmptyPictureIsTitleAndEndLine) {
  Start(PenQuestions);
  // The questions are answered even for an empty picture. Pen -1 marks the end line.
  EXPECT_THAT(Write(WriteUgf), ElementsAre("     X     Y  PenNo", " 0.00  0.00 -1"));
}

TEST_F(WriterTest, UgfTitleIsEditable) {
  // The first two Enter keys keep the thicknesses and the offset. Five Backspaces match the five
  // letters of PenNo, which PLAN then replaces.
  Start("{Enter}{Enter}{Ctrl-A}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}PLAN{Enter}");
  EXPECT_THAT(Write(WriteUgf), ElementsAre("     X     Y  PLAN", " 0.00  0.00 -1"));
}

TEST_F(WriterTest, UgfRectangleIsFiveMovesAndThickCopiesFollow) {
  Start(PenQuestions);
  Picture = [] {
    // The first point of a path carries the colour and the points after it carry 0, which is how a
    // new path is told from a continued one.
    OutputElement(StartPolyline, {{0, 0, 0}, {12.5, 0, 0}, {12.5, 3, 0}, {0, 3, 0}, {0, 0, 0}},
                  12);
  };
  EXPECT_THAT(Write(WriteUgf),
              ElementsAre("     X     Y  PenNo", " 0.00  0.00 12", "12.50  0.00 0",
                          "12.50  3.00 0", " 0.00  3.00 0", " 0.00  0.00 0", " 0.00  0.00 -1"));

  // Thickness 1 for colour 12 (Right x4 from 15 is not needed: move left from 15 to 12).
  Start("{Left}{Left}{Left}{Up}{Enter}{Enter}{Enter}");
  Picture = [] {
    OutputElement(StartPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
                  12);
  };
  auto lines = Write(WriteUgf);
  ASSERT_EQ(lines.size(), 2u + 5 * 3);
  EXPECT_EQ(lines[6], " 0.25  0.25 12");  // the copy inside (left of anticlockwise travel)
  EXPECT_EQ(lines[10], " 0.25  0.25 0");  // closed: back at the first corner
  EXPECT_EQ(lines[11], "-0.25 -0.25 12");  // the copy outside
}

TEST_F(WriterTest, UgfWidensFieldsForLargeAndNegativeNumbers) {
  // 123.46 needs six characters, so its field grows past the usual five and pushes the rest of the
  // line to the right.
  EXPECT_EQ(UgfLine(123.456f, -3.2f, 5), "123.46 -3.20 5");
  EXPECT_EQ(UgfLine(0, 0, -1), " 0.00  0.00 -1");
}

TEST_F(WriterTest, UgfTextsAreStrokes) {
  Start(PenQuestions);
  // The letter becomes two strokes, one of three points and a crossbar of two. Each begins with
  // colour 14, as a path of its own does.
  Picture = [] { OutputText("A", {0, 0, 0}, {7, 0, 0}, {0, 7, 0}, 14); };
  EXPECT_THAT(Write(WriteUgf),
              ElementsAre("     X     Y  PenNo", " 1.00  0.00 14", " 4.00  7.00 0", " 5.00  0.00 0",
                          " 2.00  2.00 14", " 5.00  2.00 0", " 0.00  0.00 -1"));
}

TEST_F(WriterTest, HpglFirstLineTruncatesTheExtents) {
  // If 100 gives at least 4019 units, 50 gives at least 2009.5, which rounding would turn into
  // 2010. The expected 2009 shows that the fraction is cut off.
  EXPECT_EQ(HpglFirstLine(0, 0, 100, 50), "IN;IW0,0,4019,2009;IP0,0,4019,2009;SP1;");
}

TEST_F(WriterTest, HpglPolylineSelectsTheObjectColourAndTruncatesTowardZero) {
  // Colour 15 (the pen the whole plot is drawn with) one pass pair thick, 0.01 apart: the pass
  // 0.01 below the extents gives Y = 0, not -1.
  Start("{Up}{Enter}0.01{Enter}");
  // The thickness set for colour 15 gives both objects three passes, although they are in 12 and
  // 9. The pen selected is still the object's own, repeated for each pass. The two lines together
  // span 100 by 50, hence the extents on the first line.
  Picture = [] {
    OutputElement(StartPolyline, {{0, 0, 0}, {10, 0, 0}}, 12);
    OutputElement(StartPolyline, {{0, 50, 0}, {100, 50, 0}}, 9);
  };
  EXPECT_THAT(Write(WritePlt),
              ElementsAre("IN;IW0,0,4019,2009;IP0,0,4019,2009;SP1;",  //
                          "SP12;", "PU 0,0;", "PD 401,0;",            // the line
                          "SP12;", "PU 0,0;", "PD 401,0;",            // 0.01 above
                          "SP12;", "PU 0,0;", "PD 401,0;",            // 0.01 below
                          "SP9;", "PU 0,2009;", "PD 4019,2009;",      //
                          "SP9;", "PU 0,2010;", "PD 4019,2010;",      //
                          "SP9;", "PU 0,2009;", "PD 4019,2009;",      //
                          "PU0,0;SP0;"));
  // The export has to leave PenPoint on the UGF routine, or the next pen path would go through
  // whatever was left there.
  EXPECT_EQ(PenPoint, UgfPenPoint);
}

TEST_F(WriterTest, HpglOfAnEmptyPictureKeepsThePreviousExtents) {
  Start("{Enter}{Enter}");
  // An empty picture supplies no extents, so the values set here have to come through to the first
  // line unchanged.
  ExtMinX = 0, ExtMinY = 0, ExtMaxX = 100, ExtMaxY = 50;
  EXPECT_THAT(Write(WritePlt),
              ElementsAre("IN;IW0,0,4019,2009;IP0,0,4019,2009;SP1;", "PU0,0;SP0;"));
}

// The header lines, the ones the DXF of every picture begins with.
std::vector<std::string> DxfOfEmptyPicture() {
  // Picture is not cleared here; the caller has to have none set for the file to be empty.
  StartHeadlessFramework();
  WID_RIS = RunPicture;
  const std::string path = TestOutputDir() + "/empty.dxf";
  OutputFile f;
  EXPECT_TRUE(CreateOutputFile(path, f));
  std::string extra;
  WriteDxf(f, extra);
  EXPECT_TRUE(FinishOutputFile(f));
  return SplitCrLf(ReadAll(path));
}

TEST_F(WriterTest, DxfOfAnEmptyPictureIsHeaderAndEmptyEntities) {
  auto lines = DxfOfEmptyPicture();
  // 102 literal header lines plus the four that declare the code page of the texts.
  ASSERT_EQ(lines.size(), 106u + 8);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 14),
              ElementsAre("999", "DXF created from CAD/CAM Zarnitsa", "0", "SECTION", "2",
                          "HEADER", "9", "$ACADVER", "1", "AC1006", "9", "$DWGCODEPAGE", "3",
                          "ANSI_1251"));
  EXPECT_THAT(std::vector<std::string>(lines.end() - 8, lines.end()),
              ElementsAre(" 0", "SECTION", " 2", "ENTITIES", " 0", "ENDSEC", " 0", "EOF"));
  EXPECT_EQ(lines[105], "ENDSEC");  // the blocks section closes the header part
}

class DxfEntityTest : public WriterTest {
 protected:
  // The entity lines of a picture (between ENTITIES and ENDSEC).
  std::vector<std::string> Entities() {
    // The script is empty because the DXF writer asks no questions.
    Start("");
    auto lines = Write(WriteDxf);
    // The start depends on the length of the header, which the empty picture test pins down. If
    // the header grows, this 110 and the one in the DXF colour test have to change with it.
    return std::vector<std::string>(lines.begin() + 110, lines.end() - 4);
  }
};

TEST_F(DxfEntityTest, OnePointPolylineIsAPoint) {
  Picture = [] { OutputElement(StartPolyline, {{1, 2, 0}}, 12); };
  EXPECT_THAT(Entities(), ElementsAre(" 0", "POINT", "62", "12", " 8", "1", "10", " 1.000", "20",
                                      " 2.000", "30", " 0.000"));
}

TEST_F(DxfEntityTest, TwoPointPolylineIsALine) {
  // A LINE takes 18 lines: six for the type, colour and layer, then six for each of its two ends,
  // with groups 10, 20, 30 and 11, 21, 31.
  Picture = [] { OutputElement(StartPolyline, {{1, 2, 3}, {-3.2f, 12.5f, 12345.6789f}}, 7); };
  EXPECT_THAT(Entities(), ElementsAre(" 0", "LINE", "62", "7", " 8", "1", "10", " 1.000", "20",
                                      " 2.000", "30", " 3.000", "11", "-3.200", "21", "12.500",
                                      "31", "12345.679"));
}

TEST_F(DxfEntityTest, ClosedRectangleIsOnePolylineOfFiveVertices) {
  Picture = [] {
    OutputElement(StartPolyline, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 15);
  };
  auto e = Entities();
  EXPECT_THAT(std::vector<std::string>(e.begin(), e.begin() + 8),
              ElementsAre(" 0", "POLYLINE", "66", "1", "62", "15", " 8", "1"));
  EXPECT_EQ(std::count(e.begin(), e.end(), "VERTEX"), 5);
  EXPECT_THAT(std::vector<std::string>(e.begin() + 8, e.begin() + 18),
              ElementsAre(" 0", "VERTEX", " 8", "1", "10", " 0.000", "20", " 0.000", "30",
                          " 0.000"));
  EXPECT_THAT(std::vector<std::string>(e.end() - 2, e.end()), ElementsAre(" 0", "SEQEND"));
  // The polyline opens with 8 lines, each vertex takes 10 and the closing SEQEND takes 2. The
  // repeated first point is written as a fifth vertex.
  EXPECT_EQ(e.size(), 8u + 5 * 10 + 2);
}

TEST_F(DxfEntityTest, SegmentListOfFivePointsIsTwoLines) {
  Picture = [] {
    // Points are taken in pairs, 0-1 and 2-3; the fifth has no partner and is dropped.
    OutputElement(StartSegments, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 10);
  };
  auto e = Entities();
  EXPECT_EQ(std::count(e.begin(), e.end(), "LINE"), 2);
  EXPECT_EQ(e.size(), 2u * 18);
  // The first coordinate value sits at offset 7 of an entity, after the type, colour, layer and
  // the group code 10.
  EXPECT_EQ(e[18 + 7], " 2.000");  // the second line starts at point 3
}

// The DXF writer formats its reals itself: every coordinate must read as FixedText writes it
// (3 decimals from the binary value, half to even, at least 6 wide): ties, carries, signs of
// values that round to zero, values beyond the fast path, non-finite ones and a spread of
// magnitudes.
TEST_F(DxfEntityTest, CoordinatesAreFixedTextOfTheirBinaryValue) {
  std::vector<float> values = {0.0625f, 0.1875f, -0.0625f, -0.1875f, 2.0625f, -0.0004f, -0.0f,
                               0.0005f, 999.9995f, -999.9996f, 9.9995f, 123456.789f, 1e9f,
                               -2.5e12f, 3.4e38f, -3.4e38f, 1e-30f, 16777215.5f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(14);
  for (int i = 0; i < 3000; ++i) {
    const float mantissa = std::uniform_real_distribution<float>(-1, 1)(random);
    // The exponent runs from -15 to 34, so the values range from tiny fractions that round to zero
    // up to about 1.7 x 10^10, beyond 32-bit integers.
    values.push_back(std::ldexp(mantissa, int(random() % 50) - 15));
  }
  Picture = [&] {
    BeginObject();
    StartPolyline();
    // The negated y tests the sign handling of the same digits, and the third in z adds values
    // with long binary fractions.
    for (float v : values) AddPoint(v, -v, v / 3);
    EndObject();
    OutputObject();
  };
  const auto e = Entities();
  // The exact count shows that no point is dropped, not even a non-finite one, and it keeps the
  // indexes below in range.
  ASSERT_EQ(e.size(), 8u + values.size() * 10 + 2);
  for (size_t i = 0; i < values.size(); ++i) {
    const float v = values[i];
    // Within the ten lines of a vertex the values of x, y and z are at offsets 5, 7 and 9, each
    // after its group code. The assertions stop at the first mismatch instead of reporting
    // thousands.
    const size_t at = 8 + i * 10;
    ASSERT_EQ(e[at + 5], FixedText(v, 6, 3)) << "x of " << v;
    ASSERT_EQ(e[at + 7], FixedText(-v, 6, 3)) << "y of " << v;
    ASSERT_EQ(e[at + 9], FixedText(v / 3, 6, 3)) << "z of " << v;
  }
}

TEST_F(DxfEntityTest, TextHeightAngleAndWindowsCyrillic) {
  Picture = [] {
    OutputText(Cp866("Длина"), {0, 0, 5}, {10, 0, 5}, {0, 4, 5}, 14);
    // The baseline points straight down, an angle of -90 degrees that is written as 270. The third
    // point lies 4 away, so the height is 4 whatever the direction.
    OutputText("B", {0, 0, 0}, {0, -10, 0}, {4, 0, 0}, 14);
  };
  std::string dlina;
  // The picture holds the text in code page 866 and the file has it in 1251, so the expected bytes
  // are made by a separate conversion from UTF-8.
  ASSERT_TRUE(Cp1251FromUtf8("Длина", dlina));
  EXPECT_THAT(Entities(),
              ElementsAre(" 0", "TEXT", "62", "14", " 8", "1", "10", " 0.000", "20", " 0.000",
                          "30", " 5.000", "40", " 4.000", "50", " 0.000", " 1", dlina,  //
                          " 0", "TEXT", "62", "14", " 8", "1", "10", " 0.000", "20", " 0.000",
                          "30", " 0.000", "40", " 4.000", "50", "270.000", " 1", "B"));
}

TEST(DxfText, WindowsCyrillicOfEveryRussianLetter) {
  // The whole alphabet is needed because code page 866 splits the small letters into two ranges
  // and keeps Ё and ё apart from both, so one offset cannot convert them.
  const char* const letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  std::string expected;
  ASSERT_TRUE(Cp1251FromUtf8(letters, expected));
  EXPECT_EQ(ToWindowsCyrillic(Cp866(letters)), expected);
  EXPECT_EQ(ToWindowsCyrillic("AZaz09 .-"), "AZaz09 .-");
}

TEST(DxfText, GeometryOfAZeroLengthBaselineIsUpright) {
  // Starting from -1 shows that both results are set even when the baseline gives no direction.
  // The height is the distance from (1, 1) to (1, 4).
  float height = -1, angle = -1;
  DxfTextGeometry(1, 1, 1, 1, 1, 4, height, angle);
  EXPECT_FLOAT_EQ(height, 3);
  EXPECT_FLOAT_EQ(angle, 0);
}

TEST_F(WriterTest, GeoListsPathPointsWithPenNumbers) {
  Start("{Enter}");
  Picture = [] {
    OutputElement(StartPolyline, {{0, 0, 0}, {10.5f, 2, 0}}, 12);
    // The third point has no partner and does not reach the file, as in the DXF segment list.
    OutputElement(StartSegments, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 9);
    OutputText("X", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 9);  // texts are not written
  };
  EXPECT_THAT(Write(WriteGeo),
              ElementsAre("     X     Y    Z  PenNo", "0.0000 0.0000 0.0000 12",
                          "10.5000 2.0000 0.0000 0", "1.0000 1.0000 1.0000 9",
                          "2.0000 2.0000 2.0000 0", " 0 0 0 -1"));
}

TEST_F(WriterTest, TreOfPolylinesIsTitleAndZeroLine) {
  Start("{Enter}");
  // TRE holds triangles, and a polyline has no faces to give.
  Picture = [] { OutputElement(StartPolyline, {{0, 0, 0}, {1, 1, 0}}, 12); };
  EXPECT_THAT(Write(WriteTre),
              ElementsAre("  X1   Y1   Z1   X2   Y2   Z2   X3    Y3    Z3  PenNo", " 0"));
}

TEST_F(WriterTest, TreSplitsQuadsAlongTheShorterDiagonal) {
  Start("{Enter}");
  Picture = [] {
    // Equal diagonals: A B D and B C D.
    OutputElement(StartQuad, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 12);
    // A-C shorter than B-D: A B C and A C D.
    OutputElement(StartQuad, {{0, 0, 0}, {2, -1, 0}, {1, 0, 0}, {2, 1, 0}}, 12);
    // A triangle is written as it stands. Its -2.5 fills the column that a leading blank takes up
    // in positive numbers.
    OutputElement(StartTriangle, {{-2.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 12);
  };
  auto lines = Write(WriteTre);
  // The title is checked by another test. The last column is 0 for these faces even though they
  // are drawn in colour 12.
  EXPECT_THAT(lines,
              ElementsAre(testing::_, " 0",
                          " 0.0000  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  1.0000  0.0000 0",
                          " 1.0000  0.0000  0.0000  1.0000  1.0000  0.0000  0.0000  1.0000  0.0000 0",
                          " 0.0000  0.0000  0.0000  2.0000 -1.0000  0.0000  1.0000  0.0000  0.0000 0",
                          " 0.0000  0.0000  0.0000  1.0000  0.0000  0.0000  2.0000  1.0000  0.0000 0",
                          "-2.5000  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  1.0000  0.0000 0"));
}

TEST_F(WriterTest, TreQuadStripOfSixPointsIsFourTriangles) {
  Start("{Enter}");
  Picture = [] {
    OutputElement(StartQuadStrip,
                  {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}, 12);
  };
  // Six points make two quads that share the middle pair, and each quad gives two triangles. The
  // title and the zero line add two.
  EXPECT_EQ(Write(WriteTre).size(), 2u + 4);
}

TEST_F(WriterTest, ARunEndedInsideAnExportLeavesNoFileAfterTheNextStart) {
  // The pen questions are answered; the picture then waits for a key the script does not hold.
  Start(PenQuestions);
  // Reading past the end of the script throws, which ends the run in the middle of WriteUgf.
  Picture = [] { GraphicsDriver.ReadKeyByte(); };
  OutputFile f;
  ASSERT_TRUE(CreateOutputFile(TestOutputDir() + "/out.txt", f));
  std::string extra;
  EXPECT_ANY_THROW(WriteUgf(f, extra));
  // The exception skips the point where the writer would let go of the file, so the pointer still
  // refers to this test's local variable.
  EXPECT_EQ(UgfFile, &f);
  Start("");
  EXPECT_EQ(UgfFile, nullptr) << "a later pen path would write into the dead file";
  // The file is still open here, and it is given up once nothing points to it any more.
  AbandonOutputFile(f);
}

TEST_F(WriterTest, WritersPutTheModeBackAndRestoreTheScreenColour) {
  Start("{Enter}");
  Picture = [] {
    // Checked inside the picture, because mode 3 holds just while the GEO writer replays it.
    EXPECT_EQ(OutputMode, 3);
    OutputElement(StartPolyline, {{0, 0, 0}, {1, 1, 0}}, 12);
  };
  Write(WriteGeo);
  EXPECT_EQ(OutputMode, 0);
  // The object was in 12, so 15 shows that the colour was put back after the export.
  EXPECT_EQ(ExportColour, 15);
}
}  // namespace

namespace {
// Two objects after one colour change, as the layout scheme draws its parts.
void TwoPartsInOneColour() {
  // Set once, before both objects. A writer that resets the colour after an object would lose it
  // for the second.
  SetColourAndShade(10);
  for (float x : {0.0f, 20.0f}) {
    BeginObject();
    StartPolyline();
    AddPoint(x, 0, 0), AddPoint(x + 10, 0, 0), AddPoint(x + 10, 5, 0);
    EndObject();
    OutputObject();
  }
}

TEST_F(WriterTest, ObjectsSharingOneColourKeepItInTheDxf) {
  Start("");
  Picture = TwoPartsInOneColour;
  auto lines = Write(WriteDxf);
  std::vector<std::string> colours;
  // The scan starts at the first entity, since the header may contain a 62 of its own. Coordinates
  // cannot be mistaken for the group code, as they are written with three decimals.
  for (size_t i = 110; i + 1 < lines.size(); ++i)
    if (lines[i] == "62") colours.push_back(lines[i + 1]);
  EXPECT_THAT(colours, ElementsAre("10", "10"));
}

TEST_F(WriterTest, ObjectsSharingOneColourKeepItInTheGeo) {
  Start("{Enter}");
  Picture = TwoPartsInOneColour;
  auto lines = Write(WriteGeo);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "0.0000 0.0000 0.0000 10");
  EXPECT_EQ(lines[4], "20.0000 0.0000 0.0000 10");
}

TEST_F(WriterTest, ObjectsSharingOneColourKeepItInTheHpglPenSelect) {
  Start("{Enter}{Enter}");
  Picture = TwoPartsInOneColour;
  auto lines = Write(WritePlt);
  // The kept thickness gives one pass per part, hence one pen selection for each of the two.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "SP10;"), 2);
  EXPECT_EQ(GraphicsDriver.GetColor(), 15);
}
}  // namespace
