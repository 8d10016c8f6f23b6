// Arcs as polylines, whole-object moves and scalings, and texts placed by anchor and direction.
#include "model/construction.h"

#include <cmath>

#include "model/store.h"

namespace {
using Ext = long double;  // intermediate precision; values carried between steps are single

constexpr int MaxArcSegments = 300;
constexpr int MaxBoxCharacters = 80;

void AddArcPoint(float cx, float cy, float cz, float ux, float uy, float uz, float vx, float vy,
                 float vz, Ext c, Ext s) {
  AddPoint(float(cx + c * ux + s * vx), float(cy + c * uy + s * vy), float(cz + c * uz + s * vz));
}

// Number of chords of an arc: n - 1 points wanted, or one chord per 16*tol of arc length.
int ArcSegments(float r, float a1, float a2, float tol, int n) {
  if (n >= 2) return n - 1;
  Ext q = std::fabs((Ext(a2) - a1) * r / (16 * Ext(tol)));
  // A zero or negative tolerance would divide by zero: take the finest arc instead.
  if (!(tol > 0) || !std::isfinite(double(q)) || q >= MaxArcSegments) return MaxArcSegments;
  int count = int(q) + 4;
  return count > MaxArcSegments ? MaxArcSegments : count;
}

// Applies f to every coordinate of every point (only when there are elements) and every
// text corner of the current object.
template <class F>
void TransformObject(F f) {
  if (ElementCount > 0) {
    for (int i = 1; i <= PointCount; ++i) {
      float x = 0, y = 0, z = 0;
      GetPoint(i, x, y, z);
      f(x, y, z);
      PutPoint(i, x, y, z);
    }
  }
  for (int j = 1; j <= TextCount; ++j) {
    std::string s;
    float x1, y1, z1, x2, y2, z2, x3, y3, z3;
    int style;
    GetText(j, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
    f(x1, y1, z1);
    f(x2, y2, z2);
    f(x3, y3, z3);
    SetTextCorners(j, x1, y1, z1, x2, y2, z2, x3, y3, z3);
  }
}
}  // namespace

void AddArc(float cx, float cy, float cz, float ux, float uy, float uz, float vx, float vy,
            float vz, float r, float a1, float a2, float tol, int n) {
  int segments = ArcSegments(r, a1, a2, tol, n);
  StartPolyline();
  AddArcPoint(cx, cy, cz, ux, uy, uz, vx, vy, vz, r * std::cos(Ext(a1)), r * std::sin(Ext(a1)));
  // Interior points by repeated rotation of the running pair (c, s).
  float da = float((Ext(a2) - a1) / segments);
  float cd = float(std::cos(Ext(da)));
  float sd = float(std::sin(Ext(da)));
  float c = float(r * std::cos(Ext(a1)));
  float s = float(r * std::sin(Ext(a1)));
  for (int k = 2; k <= segments; ++k) {
    float nc = float(Ext(c) * cd - Ext(s) * sd);
    float ns = float(Ext(c) * sd + Ext(s) * cd);
    c = nc;
    s = ns;
    AddArcPoint(cx, cy, cz, ux, uy, uz, vx, vy, vz, c, s);
  }
  AddArcPoint(cx, cy, cz, ux, uy, uz, vx, vy, vz, r * std::cos(Ext(a2)), r * std::sin(Ext(a2)));
}

void MoveObject(float dx, float dy, float dz) {
  TransformObject([&](float& x, float& y, float& z) {
    x += dx;
    y += dy;
    z += dz;
  });
}

void ScaleObject(float cx, float cy, float cz, float k) {
  TransformObject([&](float& x, float& y, float& z) {
    x = float((Ext(x) - cx) * k + cx);
    y = float((Ext(y) - cy) * k + cy);
    z = float((Ext(z) - cz) * k + cz);
  });
}

void PlaceText(const std::string& s, float x, float y, float z, float sa, float ca, float h,
               float w, int style) {
  int m = int(s.size());
  if (m < 1) m = 1;
  if (m > MaxBoxCharacters) m = MaxBoxCharacters;
  Ext length = Ext(w) * m;
  Ext hh = Ext(h) / 2;
  if (ca < 0) {  // a text never runs leftwards: turn the direction by 180 degrees
    sa = -sa;
    ca = -ca;
  }
  float x1 = float(x + hh * sa), y1 = float(y - hh * ca);
  float x2 = float(x + length * ca + hh * sa), y2 = float(y + length * sa - hh * ca);
  float x3 = float(x - hh * sa), y3 = float(y + hh * ca);
  AddText(s, x1, y1, z, x2, y2, z, x3, y3, z, style);
}
