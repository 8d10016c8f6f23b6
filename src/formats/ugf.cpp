// The native plot file .UGF written from the pen path.
#include "formats/ugf.h"

#include "formats/file_browser.h"
#include "base/number_text.h"
#include "model/pen_path.h"
#include "ui/pen_settings.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "draw/projection.h"

// The pen-path callback takes no file argument, so it finds its output only through this pointer.
// While it is null, UgfPenPoint still traces on the screen.
OutputFile* UgfFile = nullptr;

std::string UgfLine(float x, float y, int pen) {
  return FixedText(x, 5, 2) + " " + FixedText(y, 5, 2) + " " + IntegerText(pen);
}

void WriteUgfPoint(float x, float y, int pen) {
  if (UgfFile) WriteLine(*UgfFile, UgfLine(x, y, pen));
}

void TracePenMove(float x, float y, int pen) {
  int px = 0, py = 0;
  ViewToPixel(x, y, px, py);
  if (pen > 0) GraphicsDriver.MoveTo(px, py);
  else GraphicsDriver.LineTo(px, py);
}

void UgfPenPoint(float x, float y, int pen) {
  WriteUgfPoint(x, y, pen);
  TracePenMove(x, y, pen);
}

bool WriteUgf(OutputFile& f, std::string&) {
  PenPoint = UgfPenPoint;
  int result = 0;
  PenSettings(result);  // a refused offset does not stop the file
  const std::string title = AskFileTitle("     X     Y  PenNo");
  UgfFile = &f;
  WriteLine(f, title);
  if (!ConfirmOutputSize(f, OutputToPenPath)) {
    // PenPoint stays UgfPenPoint after this return, so a pointer left set would send later pen
    // moves to this file.
    UgfFile = nullptr;
    return false;
  }
  ReplayPicture(OutputToPenPath);
  // Written directly, not through UgfPenPoint: TracePenMove takes pen -1 as drawing and would add
  // a stroke to the origin on the screen.
  WriteUgfPoint(0, 0, -1);
  UgfFile = nullptr;
  return true;
}

void InitUgf() {
  PenPoint = UgfPenPoint;
  UgfFile = nullptr;
}
