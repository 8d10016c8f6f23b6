// The grid: XOR-drawn single-pixel knots of the working plane at multiples of the grid step,
// and the grid-step command of the menus.
#pragma once

// Smallest average knot spacing in pixels across the window width (the density test).
extern int GridMinPx;

// Draws (or, drawn a second time, removes) the knots in XOR mode with the given colour; draws
// nothing when the knots would be two pixels apart or less, or denser than GridMinPx.
void DrawGrid(int colour);
// GridStep, GridStepX, GridStepY := v; the cursor steps := v when v > 0.
void SetGridStep(float v);
// The grid-step key (X) of the menus: the step menu, then the grid drawn with the new step.
void GridStepCommand();

// Start-up values; installs DrawGrid as the redraw's grid hook. Can run again.
void InitGrid();
