// The primitive drawing layer: clipping, origin, colour schemes, XOR, line styles, depth buffer,
// and the world-space moves, lines, markers and facets drawn through it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector.h"
#include "platform/framebuffer.h"

struct GraphicsDriverTable;

// Puts the drawing layer's operations into their entries of the graphics table.
void FillRasterEntries(GraphicsDriverTable& table);

// Rasteriser state. Clip rectangle in client pixels, inclusive; the origin is added to every
// incoming coordinate.
extern int ClipLeft, ClipTop, ClipRight, ClipBottom;
extern int OriginLeft, OriginTop;
extern int CurrentColor;      // after the colour-scheme mapping
extern int XorMode;           // 0 or 1
extern int LineStyle;         // 0 solid, 2 dotted, other values dashed
extern int DepthMode;         // per call: > 0 depth test, 0 no test, < 0 nothing drawn
extern int DepthEnabled;      // what the depth-tested entries copy into DepthMode (1 here)
extern int PenX, PenY, PenZ;  // last point of a move or line, viewport-relative

// Depth buffer over client pixels; larger is nearer. At least 3000 x 2000, grown with the
// framebuffer; stored in 8 x 8 tiles, so read it with DepthAt. Pixels outside it are drawn
// without a depth test. Only the drawing layer writes it: it keeps track of the tiles written
// since the last clear, and a clear fills only those.
constexpr int32_t ClearedDepth = -32760;
constexpr int32_t NoDepth = 32760;  // depth of the depth-less entry points
extern LargeCells DepthBuffer;  // read with DepthAt: unfilled tiles hold no depth
extern int DepthWidth, DepthHeight;
int32_t DepthAt(int x, int y);  // ClearedDepth outside the buffer
void EnsureDepthSize(int w, int h);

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
void MoveView3(float vx, float vy, float vd);  // view coordinates
void LineView3(float vx, float vy, float vd);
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
