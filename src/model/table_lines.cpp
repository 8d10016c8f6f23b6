// Table text lines built with PlaceText; the caller positions the block through the cursor.
#include "model/table_lines.h"

#include "draw/console_text.h"
#include "model/construction.h"

float TextLineX = 0;
float TextLineY = 0;
float TableTextHeight = 5.0f;

void InitTableLines() {
  TextLineX = 0;
  TextLineY = 0;
  TableTextHeight = 5.0f;
}

void AddTableLine(float k, const std::string& label, float value, int width, int decimals) {
  if (k < 0.001f) k = 1;
  std::string s = label + " " + FormatNumber(value, width, decimals);
  float h = k * TableTextHeight;
  PlaceText(s, TextLineX, TextLineY, 0, 0, 1, h, 0.8f * h, 0);
  TextLineY = TextLineY - 1.8f * TableTextHeight * k;
}
