// View control: the view commands of single keys and of the extended (arrow, page) keys that
// every key reader performs on the way, the zoom window, the saved-view and depth dialogs and
// the one-, two- and four-window layouts.
#pragma once

#include <string>

// 1: arrows rotate and Ctrl-arrows pan; 0: arrows pan and Ctrl-arrows rotate.
extern int ArrowsRotate;
// One rotation step: 15 degrees, 5 after "<".
extern double RotStepSin, RotStepCos;
// The pan step is the window's width and height divided by this: 4 after ".", 8 after ">".
extern int PanDivisor;
// First corner of the zoom window, in viewport pixels.
extern int ZoomCornerX, ZoomCornerY;

// The view command bound to a one-byte key; keys without a command do nothing.
void ViewKey(unsigned char key);
// Arrows, Ctrl- and Shift-arrows, PgUp and PgDn in a menu; always ends with a redraw.
void ViewExtendedKey(unsigned char code);
// The view keys among the extended keys of the cursor loop: PgUp and PgDn zoom, the
// Ctrl-arrows pan whatever the arrow mode; other codes change nothing. No redraw.
void ZoomPanKey(unsigned char code);
// PanStepX and PanStepY for the current window. Every window layout and picture sets them
// to a quarter again, so a pan takes its step from PanDivisor at the time it is made.
void ApplyPanStep();
// Fits the view to the whole drawing (WID_GRAN), stores it for the window and redraws.
void Maximise();
// Two cursor picks of a rectangle, in view coordinates ordered x1 <= x2, y1 <= y2. key is
// the key that ended the last pick; Enter, Esc, '[' or ']' mean the window was cancelled.
void ZoomWindow(float& x1, float& y1, float& x2, float& y2, unsigned char& key);
// V: a digit recalls a saved view, 0 and a digit a standard view.
void RecallViewDialog();
// Ctrl-V: a digit stores the view as that saved view and as that window's view.
void StoreViewDialog();
// G: moves the working plane along its normal to a typed depth.
void DepthDialog();
// Nine small axes icons of the saved (kind 1) or standard (kind 0) views in the menu rows.
void ViewIcons(int kind);

// The two cursor shapes of the zoom window (plane-local point of the cursor).
void ZoomFirstCornerShape(float u, float v, float w);
void ZoomSecondCornerShape(float u, float v, float w);

void InitViewControl();
