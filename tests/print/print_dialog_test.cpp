// The print dialog as a user drives it: scale from the printed size, sheet sizes cut to the
// printer, the not-found path, the print of every sheet and a refused pen-settings question.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/traversal.h"
#include "platform/window.h"
#include "backends/printers/recording_printer.h"
#include "print/print.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
float PictureWidth = 400, PictureHeight = 300;
int Pictures = 0;

// The picture: one diagonal, which reaches the pen device whenever the output mode is 2.
void Picture() {
  ++Pictures;
  if (OutputMode == 2) {
    PenPoint(0, PictureHeight, 15);
    PenPoint(PictureWidth, 0, 0);
  }
}
void Extents(float& x1, float& y1, float& x2, float& y2) {
  x1 = 0, y1 = 0, x2 = PictureWidth, y2 = PictureHeight;
}
void OtherDevice(float, float, int) {}

class PrintDialogTest : public ::testing::Test {
 protected:
  // A started framework with the given keys and a printer of the given resolution and area.
  void Start(const std::string& keys, PrinterCaps caps = {600, 600, 6000, 8000},
             bool printer = true) {
    StartHeadlessFramework(1024, 768, keys);
    InitView();
    WID_RIS = Picture;
    WID_GRAN = Extents;
    Pictures = 0;
    UseRecordingPrinter(caps, printer);
  }
  // Runs the dialog on the picture's extents; the key that ended it.
  MenuKey Dialog() {
    float x1 = 0, y1 = 0, x2 = PictureWidth, y2 = PictureHeight;
    MenuKey key = 0;
    PrintDialog(x1, y1, x2, y2, PassScale, ShiftX, ShiftY, key);
    return key;
  }
  void TearDown() override { PictureWidth = 400, PictureHeight = 300; }
};

TEST_F(PrintDialogTest, ScaleFollowsTheSizeOrScaleTyped) {
  const struct {
    const char* keys;
    float scale;
  } cases[] = {
      {"1100{Enter}{Esc}", 0.25f},  // "Размер по X" 100 on a picture 400 wide
      {"2150{Enter}{Esc}", 0.5f},   // "Размер по Y" 150 on a picture 300 high
      {"32,5{Enter}{Esc}", 2.5f},
      {"30{Enter}{Esc}", 1.0f},  // a scale of zero would print nothing: refused
      {"1-40{Enter}{Esc}", 1.0f},
      {"1{Esc}{Esc}", 1.0f},  // entry refused
  };
  for (const auto& c : cases) {
    Start(c.keys);
    EXPECT_EQ(Dialog(), 27) << c.keys;
    EXPECT_FLOAT_EQ(PassScale, c.scale) << c.keys;
    EXPECT_FLOAT_EQ(PassScale, c.scale) << "the same variable";
  }
}

TEST_F(PrintDialogTest, SheetSizesAreCutBackToThePrintableArea) {
  // 300 dpi, 2244 x 3000 dots printable: 189.99 x 254 mm.
  const PrinterCaps narrow{300, 300, 2244, 3000};
  const float printableWidth = 2244 * (25.4f / 300);
  const struct {
    const char* keys;
    float width, length;
  } cases[] = {
      {"{Esc}", printableWidth, 254},
      {"7500{Enter}{Esc}", printableWidth, 254},
      {"7100{Enter}{Esc}", 100, 254},
      {"70{Enter}{Esc}", printableWidth, 254},  // no sheet at all: the old size stays
      {"8120.5{Enter}{Esc}", printableWidth, 120.5f},
      {"8{Esc}{Esc}", printableWidth, 254},
  };
  for (const auto& c : cases) {
    Start(c.keys, narrow);
    Dialog();
    EXPECT_FLOAT_EQ(SheetWidth, c.width) << c.keys;
    EXPECT_FLOAT_EQ(SheetLength, c.length) << c.keys;
  }
}

TEST_F(PrintDialogTest, ItemsShowTheLayoutOfTheSheetsThatWillPrint) {
  PictureWidth = 400;  // 2 sheets of 203.2 but 3 of 190 mm
  Start("6{Esc}", {600, 600, 4488, 8000});
  ASSERT_EQ(Dialog(), 27);
  // The items as last shown, before '6' turned the picture.
  const MenuItem* item = MenuItems;
  EXPECT_EQ(item[0].Text + item[0].NumberText, Cp866("Вывод на принтер. DPI= 600"));
  EXPECT_EQ(item[1].NumberText.substr(item[1].NumberText.size() - 6), " 400.0");
  EXPECT_EQ(item[3].NumberText.substr(item[3].NumberText.size() - 6), " 1.000");
  EXPECT_EQ(item[6].Text, Cp866("Ось X - по длине листа "));
  EXPECT_EQ(AxisSwap, 1);
  // Turned: 300 across (2 sheets of 190), 400 down (2 sheets of 278.1).
  EXPECT_EQ(item[7].NumberText.substr(item[7].NumberText.size() - 6), "     2");
  EXPECT_EQ(item[8].NumberText.substr(item[8].NumberText.size() - 6), "     2");

  Start("{Esc}", {600, 600, 4488, 8000});
  Dialog();
  EXPECT_EQ(MenuItems[6].Text, Cp866("Ось X - по ширине принтера "));
  EXPECT_EQ(MenuItems[7].NumberText.substr(MenuItems[7].NumberText.size() - 6), "     3");
  EXPECT_EQ(MenuItems[8].NumberText.substr(MenuItems[8].NumberText.size() - 6), "     2");
}

TEST_F(PrintDialogTest, WithoutAPrinterTheDialogGoesOnAt600DpiAnd203By278) {
  Start("x{Esc}", {}, false);  // 'x' answers the message
  EXPECT_EQ(Dialog(), 27);
  EXPECT_EQ(MessageText[0], Cp866(" *** Принтер не найден;*** Printer not found"));
  EXPECT_FLOAT_EQ(DpiX, 600);
  EXPECT_FLOAT_EQ(DpiY, 600);
  EXPECT_NEAR(SheetWidth, 203, 1e-3);
  EXPECT_NEAR(SheetLength, 278, 1e-3);
  EXPECT_EQ(MenuItems[0].NumberText, " 600");
}

TEST_F(PrintDialogTest, OutputPrintsEverySheetAsAJobOfItsOwn) {
  PictureWidth = 500;  // 3 x 2 sheets
  Start("9{Enter}{Enter}");  // Output; the pen colours and the pass offset as they are
  PenPoint = OtherDevice;
  MenuKey key = 0;
  PrintDrawing(key);
  EXPECT_EQ(key, '9');
  ASSERT_EQ(RecordedSheets.size(), 6u);
  for (const RecordedSheet& s : RecordedSheets) {
    EXPECT_EQ(s.Title, "PrnDoc");
    EXPECT_TRUE(s.Ended);
    EXPECT_EQ(s.ClipX2, 4800);
    EXPECT_EQ(s.ClipY2, 6569);
    ASSERT_EQ(s.Moves.size(), 2u);
  }
  // The diagonal starts at the top-left of the first sheet and ends on the last row.
  EXPECT_EQ(RecordedSheets[0].Moves[0].X, 0);
  EXPECT_EQ(RecordedSheets[0].Moves[0].Y, 0);
  EXPECT_EQ(RecordedSheets[5].Moves[1].X, 2211);  // 500 - 2 x 203.2 = 93.6 mm at 600 dpi
  EXPECT_EQ(RecordedSheets[5].Moves[1].Y, 517);   // 300 - 278.1 = 21.9 mm: 517.3 dots
  EXPECT_EQ(Pictures, 1 + 6) << "the redraw of the dialog, then one per sheet";
  EXPECT_FLOAT_EQ(PassOffset, 25.4f / 600) << "one printer dot";
  EXPECT_EQ(OutputMode, 0);
  EXPECT_EQ(PenPoint, &OtherDevice);
  EXPECT_EQ(MessageText[1], Cp866(" Вывод чертежа на принтер;Print"));
}

TEST_F(PrintDialogTest, ARefusedPenSettingsQuestionCancelsThePrint) {
  // Output; colours confirmed; the pass offset refused; the dialog again, left with Esc.
  Start("9{Enter}{Esc}{Esc}");
  PenPoint = OtherDevice;
  EXPECT_EQ(Dialog(), 27);
  EXPECT_TRUE(RecordedSheets.empty());
  EXPECT_EQ(Pictures, 0);
  EXPECT_EQ(OutputMode, 0);
  EXPECT_EQ(PenPoint, &OtherDevice);
}

// More than 20 sheets print only after the user agrees to their number; Esc while a sheet is
// drawn drops that sheet and prints no more, and the message line says so.
int StopAtPicture = 0;
void PictureStoppedByEsc() {
  Picture();
  if (Pictures == StopAtPicture) PushKeyByte(27);
  if (OutputMode == 2 && OutputStopRequested()) return;
  if (OutputMode == 2) PenPoint(PictureWidth, PictureHeight, 0);
}

TEST_F(PrintDialogTest, ManySheetsAreAskedForAndEscStopsThePrint) {
  PictureWidth = 2000;  // 10 x 2 sheets at scale 1, 20 x 3 at scale 2
  StopAtPicture = 0;
  Start("9{Enter}{Enter}");
  Dialog();
  EXPECT_EQ(RecordedSheets.size(), 20u) << "20 sheets print without a question";
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    Start(std::string("32{Enter}9{Enter}{Enter}") + answer + "{Esc}");
    WID_RIS = PictureStoppedByEsc;
    StopAtPicture = 3;  // the third sheet
    if (*answer == 'n') {
      EXPECT_EQ(Dialog(), 27) << "No returns to the dialog";
      EXPECT_EQ(MessageText[0], Cp866("Листов для печати: 60. Печатать? (Y/N);"
                                      "Sheets to print: 60. Print them? (Y/N)"));
      EXPECT_TRUE(RecordedSheets.empty());
      continue;
    }
    EXPECT_EQ(Dialog(), '9');  // the last Esc answers the message
    EXPECT_EQ(MessageText[0], Cp866("Печать прервана;Printing stopped"));
    ASSERT_EQ(RecordedSheets.size(), 2u) << "the stopped third sheet is dropped";
    for (const RecordedSheet& sheet : RecordedSheets) EXPECT_TRUE(sheet.Ended);
    EXPECT_EQ(OutputMode, 0);
  }
}

TEST_F(PrintDialogTest, ShiftsMoveThePictureOnTheSheet) {
  PictureWidth = 100;
  PictureHeight = 50;
  Start("425,4{Enter}512,7{Enter}9{Enter}{Enter}");
  Dialog();
  EXPECT_FLOAT_EQ(ShiftX, 25.4f);
  EXPECT_FLOAT_EQ(ShiftY, 12.7f);
  ASSERT_EQ(RecordedSheets.size(), 1u);
  EXPECT_EQ(RecordedSheets[0].Moves[0].X, 600);
  EXPECT_EQ(RecordedSheets[0].Moves[0].Y, 300);
}
}  // namespace
