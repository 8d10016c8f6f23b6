// The DXF export: group-code text of format version AC1006 with a fixed header, tables, an
// empty blocks section and one entity per element and text, in world coordinates.
#pragma once

#include <string>

#include "formats/output_file.h"

// The whole file. Returns true.
bool WriteDxf(OutputFile& f, std::string& extra);
// Comment, header, tables and blocks sections.
void WriteDxfHeader();
// The entities of the current object (output mode 4).
void WriteDxfObject();

// One group: the code right-aligned in 2 characters, then the value; integers without leading
// blanks, reals with 3 decimals in at least 6 characters, strings unchanged.
void DxfGroup(int code, const std::string& value);
void DxfGroup(int code, const char* value);
void DxfGroup(int code, int value);
void DxfGroup(int code, float value);

// Code page 866 Cyrillic letters to Windows-1251; other bytes unchanged.
std::string ToWindowsCyrillic(const std::string& s);

// Height and angle (degrees, 0 <= angle < 360) of a text with baseline P1 -> P2 and top P3.
void DxfTextGeometry(float x1, float y1, float x2, float y2, float x3, float y3, float& height,
                     float& angle);

extern OutputFile* DxfFile;  // while WriteDxf runs

// WriteDxfObject as the drawing model's DXF output, no file open; can run again.
void InitDxf();
