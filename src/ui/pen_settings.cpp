// The pen settings dialog: the colour chooser with a thickness per colour, then the pass offset.
#include "ui/pen_settings.h"

#include "base/encoding.h"
#include "model/pen_path.h"
#include "model/traversal.h"
#include "ui/colour_chooser.h"
#include "ui/edit.h"

void PenSettings(int& result) {
  int colour = 15;
  ChooseColour(Cp866("Толщина"), 1, colour, PenThickness);
  EditNumber(Cp866("Смещение на один проход для толстых линий"), PassOffset, result);
  MarkerSize = 1.0f;
  PathPenColour = 15;
}
