// Text metrics of the menu rows, from the client size, and the console colours.
#include "draw/text_metrics.h"

#include "platform/driver.h"

int TextDivisor, CharHeight, LineHeight, MenuRowsHeight, ColumnWidth, CharWidth;
int TextColour, BackColour, FrameColour, ButtonLight, ButtonDark;

void InitTextMetrics() {
  TextDivisor = 50;
  CharHeight = 7;
  LineHeight = 2 * CharHeight - 1;
  MenuRowsHeight = 8 * CharHeight;
  ColumnWidth = 0;
  CharWidth = 7;
  TextColour = 15;
  BackColour = 0;
  FrameColour = 9;
  ButtonLight = 9;
  ButtonDark = 9;
}

void ComputeTextMetrics() {
  const int width = GraphicsDriver.ClientWidth();
  const int height = GraphicsDriver.ClientHeight();
  // A divisor of 0 would fault; it is only ever set to 50, so fall back to that.
  const int divisor = TextDivisor > 0 ? TextDivisor : 50;
  CharHeight = height / divisor - 2;
  if (CharHeight < 7) CharHeight = 7;
  LineHeight = 2 * CharHeight - 1;
  MenuRowsHeight = 8 * CharHeight;
  ColumnWidth = (width - MenuRowsHeight) / 3;
  CharWidth = width > 1500 ? 16 : width > 1200 ? 14 : width > 1000 ? 12 : width > 800 ? 10 : 7;
}
