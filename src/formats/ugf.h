// The native plot file .UGF: a title line, one line per pen move of the pen path, an end line.
#pragma once

#include <string>

#include "formats/output_file.h"

// The whole file: pen settings, the title (editable), the picture's pen moves, the end line.
// Returns true (the file menu then checks the file for write errors).
bool WriteUgf(OutputFile& f, std::string& extra);
// The pen-path output of this file: the move's line, then its trace on the screen.
void UgfPenPoint(float x, float y, int pen);
// The trace of a pen move over the picture on the screen: pen > 0 moves, otherwise draws.
void TracePenMove(float x, float y, int pen);
// One pen-move line: x and y with 2 decimals in at least 5 characters, then the pen number.
void WriteUgfPoint(float x, float y, int pen);
// The text of one pen-move line, without its line end.
std::string UgfLine(float x, float y, int pen);

// The file the UGF lines go to while WriteUgf runs (nullptr otherwise: nothing is written).
extern OutputFile* UgfFile;

// UgfPenPoint as the pen path's PenPoint, no file open; can run again.
void InitUgf();
