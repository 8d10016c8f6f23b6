// The application's picture: the blank, the parts, the two overall dimensions and the results
// table, each built as a drawing object and output at once.
#pragma once

// WID_RIS of this program: the scheme of the current part kind (1 rectangular, 2 round).
void DrawLayoutScheme();
void DrawRectangularScheme();
void DrawRoundScheme();
// How many objects the scheme outputs: its PictureObjectCount.
double SchemeObjectCount();

// Builds the results table of the current part kind as one object moved by (dx, dy).
void DrawResultsTable(float dx, float dy);
// One rectangle length x width as a closed polyline, moved by (dx, dy); a whole object.
void AddRectangle(float dx, float dy, float length, float width);
// A disc with a hole as two 37-point circles, moved by (dx, dy); a whole object.
void AddRoundPart(float dx, float dy, float outer, float hole);
// The blank's dimensions along X (below) and Y (left) at scale k, values in real millimetres.
void AddBlankDimensions(float k);
