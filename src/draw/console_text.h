// Console text: stroke-font text in character cells, the four message lines, and number and
// code-page formatting. The metrics and colours it draws with are in text_metrics.h.
#pragma once

#include <cstdint>
#include <string>

#include "draw/text_metrics.h"

// The BilingualText last shown on each message line.
extern std::string MessageText[4];

// Sets the drawing colour through the graphics table, and the shade band of the drawing layer.
void SetColourAndShade(int c);

// Draws s with its lower-left corner at pixel (x, y) of the viewport: the string fills the
// box from (x, y) to (x + length * charWidth, y - charHeight). An empty string draws nothing.
void DrawText(const std::string& s, int x, int y, int charHeight, int charWidth);
// As DrawText, but squeezed into maxWidth pixels when the text is wider.
void DrawTextFitted(const std::string& s, int x, int y, int charHeight, int charWidth,
                    int maxWidth);
// The pixel form of the stroke font's StrokeTo hook: rounds to pixels, then MoveTo or LineTo.
void PixelStrokeTo(float x, float y, float z, int move);

// Shows a BilingualText (code page 866) on message line 0..3; line 0 clears the text area first.
void ShowMessage(int line, const std::string& text);
// Fills the menu rows (and the two pixel rows above them) with BackColour, leaves the
// viewport on the menu rows and selects TextColour.
void ClearTextArea();
// Top of the text area (window pixels) and a viewport on the text rows, origin at its top.
int TextAreaTop();
void ClipToTextArea();
// The viewport back to the current drawing window inside its border.
void ClipToGraphics();
// Waits the given number of milliseconds through the graphics table.
void Pause(int ms);
// Waits for one key and drops it whole: both bytes of an extended key, since a second byte
// left behind would reach the next reader as a letter (Home as 'G', Insert as 'R').
void WaitForKey();
// Reads the answer to a question: a character key as its byte; an extended key as 0, its code
// dropped with it for the same reason.
uint8_t ReadAnswerKey();

// Fixed notation with `decimals` digits right-aligned in `width`; the rounded integer (ties to
// even) when decimals <= 0; empty when width <= 0. Longer than width when it does not fit.
std::string FormatNumber(float value, int width, int decimals);
// The value rounded to the nearest integer, ties to even, held within the 32-bit range (NaN
// gives the lowest value).
int RoundToInt(float v);
// Windows-1251 Cyrillic letters to code page 866; other bytes unchanged.
std::string ToConsoleCodePage(const std::string& s);

// Start-up values of the message lines; can run again.
void InitConsoleText();
