// The recording printer: keeps the title, clip rectangle and dot moves of every sheet.
#include "backends/printers/recording_printer.h"

// Keeps one entry per begun page in a list that outlives the page, so a caller can inspect the
// output after printing. Beginning a page appends an entry, and the clip and pen calls fill in the
// last one until the page is ended or cancelled. UseRecordingPrinter has to run first: it empties
// the list and puts these functions into PrinterBackend.
std::vector<RecordedSheet> RecordedSheets;
int RecordedQueries = 0;

namespace {
PrinterCaps RecorderCaps;
bool RecorderPresent = true;
bool PageOpen = false;

bool RecQuery(PrinterCaps& caps) {
  ++RecordedQueries;
  caps = RecorderPresent ? RecorderCaps : PrinterCaps{};
  return RecorderPresent;
}

bool RecBeginPage(const std::string& title, PrinterCaps& caps) {
  // Beginning a page counts as a query too: one Query followed by one BeginPage leaves
  // RecordedQueries at 2.
  if (!RecQuery(caps)) return false;
  RecordedSheets.push_back(RecordedSheet{});
  RecordedSheets.back().Title = title;
  RecordedSheets.back().Caps = caps;
  PageOpen = true;
  return true;
}

void RecClip(int x1, int y1, int x2, int y2) {
  if (!PageOpen) return;
  RecordedSheet& s = RecordedSheets.back();
  s.Clipped = true;
  s.ClipX1 = x1, s.ClipY1 = y1, s.ClipX2 = x2, s.ClipY2 = y2;
}

void RecMove(int x, int y) {
  if (PageOpen) RecordedSheets.back().Moves.push_back({false, x, y});
}

void RecLine(int x, int y) {
  if (PageOpen) RecordedSheets.back().Moves.push_back({true, x, y});
}

void RecEnd() {
  if (PageOpen) RecordedSheets.back().Ended = true;
  PageOpen = false;
}

void RecCancel() {
  // A cancelled sheet leaves the list entirely; only its query stays counted.
  if (PageOpen) RecordedSheets.pop_back();
  PageOpen = false;
}
}  // namespace

void UseRecordingPrinter(const PrinterCaps& caps, bool present) {
  RecordedSheets.clear();
  RecordedQueries = 0;
  RecorderCaps = caps;
  RecorderPresent = present;
  PageOpen = false;
  PrinterBackend = {
      .Name = "recorder",
      .Query = RecQuery,
      .BeginPage = RecBeginPage,
      .ClipRect = RecClip,
      .MoveTo = RecMove,
      .LineTo = RecLine,
      .EndPage = RecEnd,
      .CancelPage = RecCancel,
  };
}
