// The primitive drawing layer: clipping, origin, colour schemes, XOR, line styles, depth buffer.
#pragma once

struct GraphicsDriverTable;

// Puts the drawing layer's operations into their entries of the graphics table.
void FillRasterEntries(GraphicsDriverTable& table);
