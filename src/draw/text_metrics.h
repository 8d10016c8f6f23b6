// The text metrics of the menu rows and the console colours. The projection measures the
// graphics area with them; console text draws with them.
#pragma once

// Text metrics in pixels, recomputed by ComputeTextMetrics whenever the graphics area is
// measured.
extern int TextDivisor;     // 50 for the bottom-line menu style
extern int CharHeight;      // ClientHeight div TextDivisor - 2, at least 7
extern int LineHeight;      // 2 * CharHeight - 1; baselines are LineHeight + 1 apart
extern int MenuRowsHeight;  // 8 * CharHeight: the menu rows at the bottom of the window
extern int ColumnWidth;     // (ClientWidth - MenuRowsHeight) div 3
extern int CharWidth;       // 7, 10, 12, 14 or 16 by the client width

// Console colours (indices of the 16-colour palette).
extern int TextColour;
extern int BackColour;
extern int FrameColour;
extern int ButtonLight;
extern int ButtonDark;

// Metrics from the graphics table's ClientWidth and ClientHeight.
void ComputeTextMetrics();

// Start-up values of the metrics and colours; can run again.
void InitTextMetrics();
