// Console text output and the message lines (declarations the drawing model needs; the console's owner extends this).
#pragma once

#include <string>

// Shows a BilingualText (code page 866) on message line 0..3; line 0 clears the text area first.
void ShowMessage(int line, const std::string& text);
// Waits the given number of milliseconds through the graphics table.
void Pause(int ms);
// Fixed notation with `decimals` digits right-aligned in `width`; the rounded integer when
// decimals <= 0; empty when width <= 0.
std::string FormatNumber(float value, int width, int decimals);
// Sets the drawing colour through the graphics table, and the shade band of the drawing layer.
void SetColour(int c);
// Draws s with its lower-left corner at pixel (x, y) in cells charHeight high, charWidth wide.
void DrawText(const std::string& s, int x, int y, int charHeight, int charWidth);
