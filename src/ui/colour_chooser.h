// The colour chooser: the 16 palette colours as swatches in the text area, a marker moved with
// the arrows, and an integer value per colour (the pen thickness of the pen devices).
#pragma once

#include <string>

// colour: on entry the colour marked first; on return the chosen colour 0..15, or -1 when the
// user refused. values is changed in place (when withValues != 0), also when the user refuses.
void ChooseColour(const std::string& label, int withValues, int& colour, int values[16]);
