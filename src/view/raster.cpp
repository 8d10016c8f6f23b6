// The primitive drawing layer (placeholder until the rasteriser lands).
#include "view/raster.h"

#include "platform/driver.h"

void FillRasterEntries(GraphicsDriverTable&) {}
