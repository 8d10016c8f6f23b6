// Sheet tiling of a print: counts, orientation, origin, sheet order, dots and clip rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/printers/recording_printer.h"
#include "print/print.h"
#include "print/printer.h"
#include "support/test_support.h"

namespace {
// 25.4 dpi makes one dot one millimetre, so expected dots read as paper millimetres.
const PrinterCaps MillimetreDots{25.4f, 25.4f, 1000, 1000};

class SheetLayoutTest : public FrameworkTest {};

struct CountCase {
  const char* what;
  float width, height, scale;
  int axisSwap;
  int sheetsX, sheetsY;
};

TEST_F(SheetLayoutTest, SheetCountsRoundWithTheTolerance) {
  const CountCase cases[] = {
      {"500 x 300 at scale 1", 500, 300, 1, 0, 3, 2},
      {"exactly one sheet wide and long", 203.2f, 278.1f, 1, 0, 1, 1},
      {"1.02 sheets wide", 203.2f * 1.02f, 10, 1, 0, 2, 1},
      {"half the scale halves the counts", 1000, 600, 0.5f, 0, 3, 2},
      {"an empty picture is one sheet", 0, 0, 1, 0, 1, 1},
      {"turned: 300 x 100 lies 100 across, 300 down", 300, 100, 1, 1, 1, 2},
      {"not turned: 300 x 100 lies 300 across", 300, 100, 1, 0, 2, 1},
  };
  for (const CountCase& c : cases) {
    AxisSwap = c.axisSwap;
    LayoutSheets(0, 0, c.width, c.height, c.scale, 0, 0);
    EXPECT_EQ(SheetsX, c.sheetsX) << c.what;
    EXPECT_EQ(SheetsY, c.sheetsY) << c.what;
    EXPECT_EQ(SheetTotal, c.sheetsX * c.sheetsY) << c.what;
  }
}

TEST_F(SheetLayoutTest, SheetCountStaysDefinedForWildSizes) {
  EXPECT_EQ(SheetCount(100, 0), 1);
  EXPECT_EQ(SheetCount(100, -5), 1);
  EXPECT_EQ(SheetCount(-100, 200), 1);
  EXPECT_EQ(SheetCount(NAN, 200), 1);
  EXPECT_GE(SheetCount(1e30f, 1), 1);
  EXPECT_LE(static_cast<long long>(SheetCount(1e30f, 1)) * SheetCount(1e30f, 1), 2147483647LL);
}

TEST_F(SheetLayoutTest, OriginIsTheTopLeftOfTheTurnedExtents) {
  LayoutSheets(300, 100, -20, -40, 1, 0, 0);  // corners given in either order
  EXPECT_FLOAT_EQ(OrgX, -20);
  EXPECT_FLOAT_EQ(OrgY, 100);

  AxisSwap = 1;  // (x, y) -> (-y, x): x from -100 to 40, y from -20 to 300
  LayoutSheets(-20, -40, 300, 100, 1, 0, 0);
  EXPECT_FLOAT_EQ(OrgX, -100);
  EXPECT_FLOAT_EQ(OrgY, 300);
  EXPECT_EQ(SheetColumn, 1);
  EXPECT_EQ(SheetRow, 1);
}

TEST_F(SheetLayoutTest, TurnForPrintTurnsOnlyWhenSwapped) {
  float x = 3, y = 7;
  TurnForPrint(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 7);
  AxisSwap = 1;
  TurnForPrint(x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 3);
}

TEST_F(SheetLayoutTest, QueryPrinterReadsTheResolutionOrReportsNoPrinter) {
  QueryPrinter();  // the framework starts with no printer
  EXPECT_LT(DpiX, 2) << "the dialog's not-found test";
  EXPECT_FLOAT_EQ(DotX, 25.4f / DpiX);

  UseRecordingPrinter({300, 1200, 2400, 13000});
  QueryPrinter();
  EXPECT_FLOAT_EQ(DpiX, 300);
  EXPECT_FLOAT_EQ(DpiY, 1200);
  EXPECT_FLOAT_EQ(DotX, 25.4f / 300);
  EXPECT_FLOAT_EQ(DotY, 25.4f / 1200);
  EXPECT_FLOAT_EQ(PageDotsX, 2400);
  EXPECT_FLOAT_EQ(PageDotsY, 13000);
}

// Prints the two points of a line crossing the picture on every sheet of the layout.
void PrintLineOnEverySheet(float x1, float y1, float x2, float y2) {
  for (int sheet = 1; sheet <= SheetTotal; ++sheet) {
    BeginSheet();
    PrintPenPoint(x1, y1, 15);
    PrintPenPoint(x2, y2, 0);
    EndSheet();
  }
}

TEST_F(SheetLayoutTest, EverySheetIsOneJobShowingItsWindowOfThePrint) {
  UseRecordingPrinter(MillimetreDots);
  QueryPrinter();
  LayoutSheets(0, 0, 500, 300, 1, 0, 0);  // 3 x 2 sheets of 203.2 x 278.1
  PrintLineOnEverySheet(0, 300, 450, 20);

  ASSERT_EQ(RecordedSheets.size(), 6u);
  // Row by row: the sheet offsets step by the sheet width across, then by the length down.
  const float offX[] = {0, 203.2f, 406.4f, 0, 203.2f, 406.4f};
  const float offY[] = {0, 0, 0, 278.1f, 278.1f, 278.1f};
  for (int i = 0; i < 6; ++i) {
    const RecordedSheet& s = RecordedSheets[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(s.Title, "PrnDoc");
    EXPECT_TRUE(s.Ended);
    ASSERT_TRUE(s.Clipped);
    EXPECT_EQ(s.ClipX1, 0);
    EXPECT_EQ(s.ClipY1, 0);
    EXPECT_EQ(s.ClipX2, 203);  // round(203.2 mm / 1 mm)
    EXPECT_EQ(s.ClipY2, 278);
    ASSERT_EQ(s.Moves.size(), 2u);
    EXPECT_FALSE(s.Moves[0].Draw);
    EXPECT_TRUE(s.Moves[1].Draw);
    EXPECT_EQ(s.Moves[0].X, std::lround(0 - offX[i]));
    EXPECT_EQ(s.Moves[0].Y, std::lround(0 - offY[i]));
    EXPECT_EQ(s.Moves[1].X, static_cast<int>(std::nearbyint(450 - offX[i])));
    EXPECT_EQ(s.Moves[1].Y, static_cast<int>(std::nearbyint(280 - offY[i])));
  }
  EXPECT_EQ(SheetRow, 3);  // past the last row
  EXPECT_EQ(SheetColumn, 1);
}

TEST_F(SheetLayoutTest, DotsFollowScaleShiftsAndTurn) {
  UseRecordingPrinter(MillimetreDots);
  QueryPrinter();
  PassScale = 0.5f;
  ShiftX = 10;
  ShiftY = 5;
  LayoutSheets(-100, -50, 300, 150, PassScale, ShiftX, ShiftY);  // OrgX -100, OrgY 150
  BeginSheet();
  PrintPenPoint(-100, 150, 3);  // the top-left corner lands on the shifts
  PrintPenPoint(100, 50, 0);    // 200 right, 100 down at half scale
  PrintPenPoint(1, 150, -1);    // 50.5 + 10: 60.5 rounds to the even 60
  EndSheet();

  AxisSwap = 1;  // turned: x from -150 to 50, y from -100 to 300; OrgX -150, OrgY 300
  LayoutSheets(-100, -50, 300, 150, PassScale, ShiftX, ShiftY);
  BeginSheet();
  PrintPenPoint(300, 150, 1);  // turned to (-150, 300), the top-left corner
  PrintPenPoint(0, 0, 0);      // turned to (0, 0): 75 right, 150 down
  EndSheet();

  ASSERT_EQ(RecordedSheets.size(), 2u);
  const auto& a = RecordedSheets[0].Moves;
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].X, 10);
  EXPECT_EQ(a[0].Y, 5);
  EXPECT_EQ(a[1].X, 110);
  EXPECT_EQ(a[1].Y, 55);
  EXPECT_EQ(a[2].X, 60);
  EXPECT_TRUE(a[2].Draw) << "pen 0 and below draw";
  const auto& b = RecordedSheets[1].Moves;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].X, 10);
  EXPECT_EQ(b[0].Y, 5);
  EXPECT_EQ(b[1].X, 85);
  EXPECT_EQ(b[1].Y, 155);
}

TEST_F(SheetLayoutTest, ClipRectangleIsTheSheetInPrinterDots) {
  UseRecordingPrinter({600, 300, 4800, 3300});
  QueryPrinter();
  LayoutSheets(0, 0, 100, 100, 1, 0, 0);
  BeginSheet();
  EndSheet();
  SheetWidth = 150;
  SheetLength = 200;
  BeginSheet();
  EndSheet();
  ASSERT_EQ(RecordedSheets.size(), 2u);
  EXPECT_EQ(RecordedSheets[0].ClipX2, 4800);  // 203.2 mm at 600 dpi
  EXPECT_EQ(RecordedSheets[0].ClipY2, 3285);  // 278.1 mm at 300 dpi: 3284.6
  EXPECT_EQ(RecordedSheets[1].ClipX2, 3543);  // 150 mm: 3543.3
  EXPECT_EQ(RecordedSheets[1].ClipY2, 2362);  // 200 mm: 2362.2
}

TEST_F(SheetLayoutTest, APrinterThatDoesNotAnswerKeepsTheLayoutResolution) {
  UseRecordingPrinter({300, 300, 2400, 3300});
  QueryPrinter();
  LayoutSheets(0, 0, 100, 100, 1, 0, 0);
  UseRecordingPrinter({}, false);  // gone before the sheet
  BeginSheet();
  PrintPenPoint(0, 100, 1);
  EndSheet();
  EXPECT_TRUE(RecordedSheets.empty());
  EXPECT_FLOAT_EQ(DpiX, 300);
  EXPECT_EQ(SheetColumn, 1);  // one sheet across: on to the next row
  EXPECT_EQ(SheetRow, 2);
}

TEST_F(SheetLayoutTest, HugeDotCoordinatesStayInRange) {
  UseRecordingPrinter(MillimetreDots);
  QueryPrinter();
  LayoutSheets(0, 0, 1, 1, 1, 0, 0);
  PassScale = 1e30f;
  BeginSheet();
  PrintPenPoint(1e10f, -1e10f, 1);
  PrintPenPoint(-1e10f, NAN, 0);
  EndSheet();
  ASSERT_EQ(RecordedSheets.size(), 1u);
  const auto& m = RecordedSheets[0].Moves;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_GT(m[0].X, 1000000);
  EXPECT_GT(m[0].Y, 1000000);
  EXPECT_LT(m[1].X, -1000000);
}
}  // namespace
