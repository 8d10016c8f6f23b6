// The redraw pipeline: the picture through WID_RIS, then the framework's overlays.
#pragma once

// Menu style that decides the side panel and text size of a new picture: 0 bottom-line menu
// (the only style of this program), 1 narrow panel, other values a wide panel.
extern int MenuType;

// Hides the pointer, runs WID_RIS, draws the overlays and the shown cursor, shows the pointer.
void Redraw();
// Redraw, then the menu line is shown again (or the line editor that waits for a key); the
// window's repaint hook. Asked for while a redraw or an export replays the picture, it is
// requested again for after the replay.
void RepaintAll();
// Prepares the current window for a new picture: sizes, cleared window and depth, frame, the
// double rule above the menu rows and the window label. The first step of every WID_RIS.
void NewPicture();
// The small label in the window's top-left corner (also drawn by the window-layout commands).
void DrawWindowLabel();
// Axes icon, grid and (XOR) working-plane axes over the picture.
void DrawOverlays();
// Three arrows from pixel (cx, cy) along the projected world axes, lengthPx long on screen.
void AxesIcon(int cx, int cy, int lengthPx);
// The same for the axes of the working plane, labelled Xr, Yr, Zr.
void PlaneAxesIcon(int cx, int cy, int lengthPx);

// The overlays as Ctrl-N and Ctrl-Q call them (DrawOverlays by default).
extern void (*OverlayHook)();
// The grid over the picture with the given colour; the grid module installs it (the default
// draws nothing).
extern void (*GridHook)(int colour);
void NoGrid(int colour);
// How RepaintAll shows the menu line again (ShowMenu of the menu engine).
extern void (*MenuRedisplayHook)();
// Draws, over a new picture, the cursor that a running cursor loop shows: the picture wiped
// it, and the loop's next drawing must still remove it. The cursor module installs it; the
// default draws nothing.
extern void (*ShownCursorHook)();
void NoShownCursor();

// Start-up values; can run again.
void InitRedraw();
