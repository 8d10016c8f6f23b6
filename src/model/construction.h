// Building operations on the current object of the drawing store: arcs, moves, scaling, texts.
#pragma once

#include <string>

// Starts a polyline and adds the arc C + r*cos(a)*U + r*sin(a)*V for a from a1 to a2: n points
// when n >= 2, otherwise a count that grows with the arc length over 16*tol (at most 301).
void AddArc(float cx, float cy, float cz, float ux, float uy, float uz, float vx, float vy,
            float vz, float r, float a1, float a2, float tol, int n);
// Adds (dx, dy, dz) to every point (when the object has elements) and every text corner.
void MoveObject(float dx, float dy, float dz);
// Replaces every point and text corner q by c + (q - c)*k.
void ScaleObject(float cx, float cy, float cz, float k);
// ScaleObject followed by MoveObject(dx, dy, dz), in one pass with the same results.
void ScaleAndMoveObject(float cx, float cy, float cz, float k, float dx, float dy, float dz);
// Adds a text h high and w per character long (at most 80 characters counted), anchored at the
// middle of its left edge, along the direction whose sine and cosine are (sa, ca).
void PlaceText(const std::string& s, float x, float y, float z, float sa, float ca, float h,
               float w, int style);
