// The state of the drawing layer that its entries set and its line walkers read.
#pragma once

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

