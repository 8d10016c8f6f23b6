// The pen path: the current object as a stream of pen moves in view coordinates, with dashes
// for the dim colours, thick lines as parallel passes, point diamonds and stroke-font texts.
#pragma once

#include <vector>

// Receives every pen move: pen > 0 lifts the pen, moves to (x, y) and takes pen number pen;
// pen <= 0 draws a line to (x, y). The UGF writer installs its own in its init; the HPGL writer
// and the printer put theirs in while they run. NoPenPoint drops the moves.
extern void (*PenPoint)(float x, float y, int pen);
void NoPenPoint(float x, float y, int pen);

extern int PenThickness[16];  // extra pass pairs for the lines of each pen (colour)
extern float PassOffset;      // distance between neighbouring passes, drawing units
// The print scale, paper mm per drawing unit, set by the print dialog and kept after printing;
// PassOffset is divided by it, so that thick passes stay one pass offset apart on paper.
extern float PassScale;
extern float MarkerSize;      // half-diagonal of the diamond drawn for a single point
// The pen moves of the diamond drawn for a single point at (x, y): the first with pen, the rest
// with the pen down (0), each given to move(x, y, pen).
template <class F>
void MarkerMoves(float x, float y, int pen, F&& move) {
  const float d = MarkerSize;
  move(x - d, y, pen);
  move(x, y - d, 0);
  move(x + d, y, 0);
  move(x, y + d, 0);
  move(x - d, y, 0);
}
extern int TextPen;           // pen of the text being stroked

// Alternating dash and gap lengths of the dim colours, drawing units.
constexpr int DashCount = 2;
extern const float DashPattern[DashCount + 1];  // [1], [2]; slot 0 unused

// All elements, then all texts of the current object, as pen moves with pen PenColour.
void PenPath();

// One projected polyline W[1..n] (slot 0 unused), dashed for pens 0..7, with thick passes.
void DashedPolyline(int pen, int n, const float* wx, const float* wy);
// Parallel copy of P[1..n] at distance d to the left of the direction of travel (negative d:
// to the right); the result goes into qx, qy from slot 1 on, m is its point count (0 when the
// polyline has no extent).
void OffsetPolyline(int n, const float* px, const float* py, float d, int& m,
                    std::vector<float>& qx, std::vector<float>& qy);
// Text j of the object through the stroke font as pen moves.
void PenText(int j, int pen);
// The stroke font's StrokeTo while PenText runs.
void PenStroke(float x, float y, float z, int move);

// Start values of the pen settings, PenPoint := NoPenPoint, and PenPath as the writer of
// output mode 2 (run after InitTraversal). Can run again.
void InitPenPath();
