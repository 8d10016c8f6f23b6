// The lines of the results table and of the quote figures, as values: one list that the
// screen's table and the production report both read, so that they cannot disagree.
#pragma once

#include <vector>

#include "layout/layout.h"
#include "layout/quote_figures.h"

struct TableLineValue {
  const char* Key;    // name of the quantity in the production report
  const char* Label;  // UTF-8; the table's labels keep their aligning blanks
  const char* Unit;   // of Value, in the report
  double Value;       // as the table shows it (areas in cm2); single precision for the table
  int Decimals;       // on the screen
  bool GapBefore;     // a group of the table starts here
};

// The value lines of the results table of the inputs' part kind (1 rectangular, otherwise
// round), in the table's order, without its title.
std::vector<TableLineValue> ResultsTableLines(const LayoutInputs& in, const LayoutResults& r);

// The lines of the quote figures; their labels are "Русский;English;Polski" texts (the Polish
// letters composed with the stroke font's "~").
std::vector<TableLineValue> QuoteFigureLines(const QuoteFigures& q);
// Title of the figures' group, in the same three languages.
extern const char* const QuoteFiguresTitle;
