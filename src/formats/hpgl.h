// The HPGL plotter file .PLT: an initialisation line sized to the picture, pen-select, pen-up
// and pen-down instructions from the pen path, and a closing line.
#pragma once

#include <string>

#include "formats/output_file.h"

constexpr double PlotterUnit = 0.02488;  // drawing units per plotter unit
extern float PlotScale;                  // 1.0 at the start of every export

// The whole file (pen settings, extents, the picture). Returns true.
bool WritePlt(OutputFile& f, std::string& extra);
// The PenPoint of this device: one instruction line, and the trace on the screen.
void HpglPenPoint(float x, float y, int pen);
// Output of one object in output mode 7 through the pen path.
void HpglObject();

// Plotter units of a view coordinate against the extents' lower-left corner, truncated
// toward zero.
long long PlotterX(float x);
long long PlotterY(float y);
// The first line for extents (x1, y1) - (x2, y2).
std::string HpglFirstLine(float x1, float y1, float x2, float y2);

extern OutputFile* HpglFile;  // while WritePlt runs

// HpglObject as the drawing model's HPGL output, no file open, PlotScale 1; can run again.
void InitHpgl();
