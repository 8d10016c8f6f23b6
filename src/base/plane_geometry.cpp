// Direction angle and line equation, in double precision and in the single-precision forms
// whose results the exporters write into files.
#include "base/plane_geometry.h"

#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

void AngleOf(double dy, double dx, double& a) {
  if (dx == 0) {
    a = dy > 0 ? Pi / 2 : 1.5 * Pi;
    return;
  }
  // The arctangent is kept in single precision, as the written files expect.
  float t = float(std::atan(dy / dx));
  if (dx > 0) {
    a = dy >= 0 ? double(t) : 2 * Pi + double(t);
  } else {
    a = double(t) + double(float(Pi));
  }
}

void AngleOfSingle(float dy, float dx, float& a) {
  double r = 0;
  AngleOf(dy, dx, r);
  a = float(r);
}

void LineThrough(double x1, double y1, double x2, double y2, double& a, double& b, double& c,
                 double& length) {
  a = y2 - y1;
  b = x2 - x1;
  length = std::sqrt(a * a + b * b);
  if (length > 0) {
    a /= length;
    b /= length;
    c = y1 * b - x1 * a;
  }
}

void LineThroughSingle(float x1, float y1, float x2, float y2, float& a, float& b, float& c,
                       float& length) {
  double da = 0, db = 0, dc = c, dl = 0;
  LineThrough(x1, y1, x2, y2, da, db, dc, dl);
  a = float(da);
  b = float(db);
  c = float(dc);
  length = float(dl);
}
