// The cursor loop: a crosshair in the working plane moved by exact steps or by the mouse, the
// coordinate box in the lower-right corner, and the step menu.
#pragma once

#include <string>

// View coordinates of the last point the loop returned (for callers that pick near it).
extern float CursorViewX, CursorViewY;
// Rotation of the crosshair in the plane, in radians, with its sine and cosine.
extern float CursorAngle, CursorSin, CursorCos;

// Draws the cursor at a plane-local point; drawing it twice erases it (XOR).
extern void (*CursorShape)(float u, float v, float w);
// The default shape: two perpendicular lines across the window and the link to the plane.
void CrosshairShape(float u, float v, float w);

// Runs the cursor until a key it does not handle itself; returns the cursor's world point and
// that key. A left click ends it with Space, a right click with Enter, at the mouse.
void CursorLoop(float& x, float& y, float& z, unsigned char& key);
// CursorStep and the three arrow steps := v when v > 0; otherwise nothing.
void SetCursorSteps(float v);
// The step menu: the value is set by a digit (fixed values or typed); the key stays in key.
void StepMenu(const std::string& title, float& value, unsigned char& key);
// The plane-local and world coordinates of a plane point in the lower-right corner.
void CoordinateDisplay(float u, float v, float w);

// Start-up values; can run again.
void InitCursor();
