// The drawing store: points, elements and texts of the one object being built, with the points
// beyond 2000 and the element entries beyond 500 kept in the overflow files BUF.TMP and BUFN.TMP.
#pragma once

#include <cstdint>
#include <string>

// Sizes of the in-memory tables (all tables are 1-based).
constexpr int MemoryPoints = 2000;   // points 1..2000 in memory, the rest in BUF.TMP
constexpr int MemoryElements = 500;  // entries 0..500 in memory, the rest in BUFN.TMP
constexpr int MaxTexts = 124;        // texts of one object
constexpr int MaxObjectTextLength = 120;   // characters kept of a text

// Element types.
enum ElementType : int {
  Polyline = 1,     // a connected line through all points
  SegmentList = 2,  // consecutive pairs, each a separate segment; Start stored negated
  Triangle = 3,     // the first three points, filled
  Quad = 4,         // the first four points in order, filled
  QuadStrip = 5,    // pairs along two edges; two consecutive pairs form a filled quad
};

// One text of the object: the string and three corners of its box.
struct TextRecord {
  std::string String;  // at most MaxObjectTextLength characters, code page 866
  float X1, Y1, Z1;    // start of the baseline (lower-left corner)
  float X2, Y2, Z2;    // end of the baseline (lower-right corner)
  float X3, Y3, Z3;    // upper-left corner
  uint8_t TextStyle;   // character set handed to the stroke font, 0 or 1
  uint8_t Colour;      // ObjectColour when the text was added; no output reads it
};

// The point table: X, Y, Z of points 1..MemoryPoints (slot 0 carries no point).
extern float PointX[MemoryPoints + 1];
extern float PointY[MemoryPoints + 1];
extern float PointZ[MemoryPoints + 1];
extern int PointCount;

// The element table, entries 0..MemoryElements. Entry 0's Start holds a copy of ElementCount;
// entry ElementCount + 1 is the terminator written by EndObject.
extern int ElementStart[MemoryElements + 1];
extern uint8_t ElementTypeOf[MemoryElements + 1];
extern uint8_t ElementColour[MemoryElements + 1];
extern int ElementCount;

// The text table, records 1..MaxTexts.
extern TextRecord TextTable[MaxTexts + 1];
extern int TextCount;

// Colour written into new elements and texts: 15 at start, the drawing colour at BeginObject.
extern int ObjectColour;

// Set once the overflow file has been created (and stays open until the end of the run).
extern int PointFileOpen;
extern int ElementFileOpen;

// Where the private directory of the overflow files is made: empty for $TMPDIR, or /tmp.
extern std::string OverflowBaseDirectory;

// Start-up of the store: empties the tables, closes and deletes overflow files of an earlier
// run in this process, clears both file flags, ObjectColour := 15. Can run again.
void InitStore();

// A new, empty object; ObjectColour := the current drawing colour.
void BeginObject();
// Element starts: each adds an element whose points are the ones added after it.
void StartPolyline();
void StartSegments();
void StartTriangle();
void StartQuad();
void StartQuadStrip();
void AddPoint(float x, float y, float z);
void AddPoints(const float* xyz, int count);  // count points, three coordinates each
// Writes the terminator entry; the object must be ended before it is read. May run again.
void EndObject();

// Element i: signed start, last point (|next start| - 1), type and colour.
void GetElement(int i, int& start, int& end, int& type, int& colour);
void GetPoint(int i, float& x, float& y, float& z);
void PutPoint(int i, float x, float y, float z);
void GetElementEntry(int i, int& start, int& type, int& colour);
void PutElementEntry(int i, int start, int type, int colour);
// The element count the output walks use: the Start of entry 0.
int StoredElementCount();

// Adds a text (the 125th and later replace text 124); the string is cut to 120 characters.
void AddText(const std::string& s, float x1, float y1, float z1, float x2, float y2, float z2,
             float x3, float y3, float z3, int style);
void SetTextCorners(int i, float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                    float y3, float z3);
void GetText(int i, std::string& s, float& x1, float& y1, float& z1, float& x2, float& y2,
             float& z2, float& x3, float& y3, float& z3, int& style);

// At program end: releases the tables, closes and deletes the overflow files and their
// directory. Also runs at process exit and when the process is ended by a signal.
void ShutdownStore();

// Full paths of the overflow files once they exist (empty before); for diagnostics and tests.
std::string PointFilePath();
std::string ElementFilePath();
