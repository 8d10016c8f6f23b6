// A printer that records every sheet instead of printing it (for tests).
#pragma once

#include <string>
#include <vector>

#include "print/printer.h"

struct RecordedMove {
  bool Draw;  // false: pen up and move; true: line from the previous position
  int X, Y;
};

struct RecordedSheet {
  std::string Title;
  PrinterCaps Caps;
  bool Clipped = false;
  int ClipX1 = 0, ClipY1 = 0, ClipX2 = 0, ClipY2 = 0;
  std::vector<RecordedMove> Moves;
  bool Ended = false;
};

extern std::vector<RecordedSheet> RecordedSheets;
extern int RecordedQueries;  // how often the printer was asked for its settings

// Installs the recorder as the printer: present = false behaves as no default printer
// (Query and BeginPage answer false, nothing is recorded).
void UseRecordingPrinter(const PrinterCaps& caps, bool present = true);
