// Plane geometry shared by the drawing model and the exporters: direction angle, line equation.
#pragma once

// The direction angle of (dx, dy) in [0, 2*pi); a zero vector gives 1.5*pi.
void AngleOf(double dy, double dx, double& a);
// AngleOf on the values widened to double, the result narrowed to single.
void AngleOfSingle(float dy, float dx, float& a);

// The line through two points as a*x - b*y + c = 0 with (a, b) normalised: a = y2 - y1,
// b = x2 - x1, length = sqrt(a^2 + b^2); only when length > 0 are a and b divided by the
// length and c set to y1*b - x1*a (otherwise c keeps its value).
void LineThrough(double x1, double y1, double x2, double y2, double& a, double& b, double& c,
                 double& length);
// LineThrough in double, the results narrowed to single.
void LineThroughSingle(float x1, float y1, float x2, float y2, float& a, float& b, float& c,
                       float& length);
