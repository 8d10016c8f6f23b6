// Table text lines: a label and a formatted number as a text, with a line cursor moving down.
#pragma once

#include <string>

extern float TextLineX;        // left edge of the next line
extern float TextLineY;        // middle of the next line
extern float TableTextHeight;  // text height at spacing 1 (5.0; the application sets 4.0)

void InitTableLines();

// Adds label + " " + FormatNumber(value, width, decimals) as a horizontal text k times the
// table text height (k below 0.001 taken as 1) and lowers TextLineY by 1.8 heights times k.
void AddTableLine(float k, const std::string& label, float value, int width, int decimals);
