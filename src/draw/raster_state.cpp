// The state of the drawing layer.
#include "draw/raster_state.h"

int ClipLeft, ClipTop, ClipRight, ClipBottom;
int OriginLeft, OriginTop;
int CurrentColor, XorMode, LineStyle, DepthMode, DepthEnabled;
int PenX, PenY, PenZ;
