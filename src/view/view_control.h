// View control: the view commands of single keys and of the extended (arrow, page) keys that
// the menu key reader performs on the way. This is the place where the view commands go;
// the commands not yet here (saved views, window layouts, zoom window, depth, colour schemes,
// framework toggles) only redraw the picture for now.
#pragma once

// 1: arrows rotate and Ctrl-arrows pan; 0: arrows pan and Ctrl-arrows rotate.
extern int ArrowsRotate;
// One rotation step (15 degrees).
extern double RotStepSin, RotStepCos;

// The view command bound to a one-byte key; keys without a command do nothing.
void ViewKey(unsigned char key);
// Arrows, Ctrl- and Shift-arrows, PgUp and PgDn in a menu; always ends with a redraw.
void ViewExtendedKey(unsigned char code);
// Fits the view to the whole drawing (WID_GRAN), stores it for the window and redraws.
void Maximise();
// The grid-step key (X) of the menus.
void GridStepCommand();

void InitViewControl();
