// The pen settings of the pen devices: a thickness per colour and the pass offset.
#pragma once

// Asks the thickness of each colour and the pass offset; result -1 when the offset entry was
// refused. Leaves MarkerSize 1 and PathPenColour 15.
void PenSettings(int& result);
