// The primitive drawing layer: clipping, origin, colour schemes, XOR, line styles, depth buffer,
// and the world-space moves, lines, markers and facets drawn through it. Its state is in
// raster_state.h, the depth buffer in depth_buffer.h, the pixel loops in line_walk.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector.h"
#include "draw/depth_buffer.h"
#include "draw/raster_state.h"

struct GraphicsDriverTable;

// Puts the drawing layer's operations into their entries of the graphics table.
void FillRasterEntries(GraphicsDriverTable& table);

// Shading of filled facets. The framework defaults are ShadeBase 0, ShadeLevels 12, BandSize 0.
extern int ShadeBase, ShadeLevels, BandSize;
extern int ShadeBand;  // 0..7, set with the drawing colour
extern int ShadeMode;  // 0 outlines, 1 filled

// Colour c as SetColor shows it on colour scheme `scheme`.
int SchemeColour(int scheme, int c);

// The colour last given to SetColor, before the colour scheme's mapping: what the drawing
// records and exports, so that files and prints do not change with the screen background.
int DrawingColour();

// World-space drawing. Move3 and Line3 are hooks; by default they project with
// WorldToPixelDepth and call DepthMoveTo / DepthLineTo.
extern void (*Move3)(float x, float y, float z);
extern void (*Line3)(float x, float y, float z);
void DepthMove3(float x, float y, float z);
void DepthLine3(float x, float y, float z);
// DepthMove3 to point 0 of x, y, z and DepthLine3 to each of points 1..n-1, with the same
// calls of the graphics table; the points are projected together (WorldToPixelDepthMany).
void DepthPolyline3(const float* x, const float* y, const float* z, int n);
void MoveView3(float vx, float vy, float vd);  // view coordinates
void LineView3(float vx, float vy, float vd);
// True when the world-space moves and lines put the pixels that MoveTo and LineTo put at the
// pixels WorldToPixel gives, wherever no depth test hides them: the default Move3 and Line3,
// no XOR, solid lines, the drawing layer's own entries.
bool WorldLinesArePlainLines();
// True when every depth cell inside the clip rectangle holds the cleared depth.
bool DepthClearedInClip();
// True when the box x1..x2, y1..y2, z1..z2 (world coordinates), widened by reach pixels, projects
// wholly outside the drawing layer's clip rectangle. The projection is linear and its rounding
// monotonic, so the box's corners bound the pixels of everything inside it.
bool WorldBoxOutsideClip(float x1, float y1, float z1, float x2, float y2, float z2, int reach);
// Marker of half-size 4 pixels: kind 1 cross, 2 square, any other a diamond.
void PointMarker(int kind, float x, float y, float z);
void ShadedTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3);
void ShadedQuad(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4);
// Colour of a facet with unit normal n; 0 means do not draw.
void ShadeColour(float nx, float ny, float nz, int& colour);

// Start-up values of the drawing layer; can run again.
void InitRaster();
