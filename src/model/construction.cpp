// Arcs as polylines, whole-object moves and scalings, and texts placed by anchor and direction.
#include "model/construction.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "model/store.h"

namespace {
using Ext = long double;  // intermediate precision; values carried between steps are single

constexpr int MaxArcSegments = 300;
constexpr int MaxBoxCharacters = 80;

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
// text corner of the current object. Points held in memory are changed in place in one pass.
template <class F>
void TransformObject(F f) {
  if (ElementCount > 0) {
    const int inMemory = PointCount < MemoryPoints ? PointCount : MemoryPoints;
    float* const xs = PointX;
    float* const ys = PointY;
    float* const zs = PointZ;
    for (int i = 1; i <= inMemory; ++i) f(xs[i], ys[i], zs[i]);
    for (int i = inMemory + 1; i <= PointCount; ++i) {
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

// c + (q - c)*k for one coordinate, rounded once to single. About the origin every step is
// exact in double (a product of two singles has at most 48 bits), so double gives the same
// single as the intermediate precision, faster.
inline float Scaled(float q, float c, float k) {
  if (c == 0) return float((double(q) - c) * k + c);
  return float((Ext(q) - c) * k + c);
}

// The points of the arcs built last: a picture of many equal parts asks for the same arcs
// again and again, and the cosines and sines of each cost more than the rest of the part.
// An arc's points depend only on its arguments, so a stored arc gives exactly the same ones.
struct ArcArguments {
  float values[13];
  int n;
  bool operator==(const ArcArguments& o) const {
    return n == o.n && std::memcmp(values, o.values, sizeof values) == 0;
  }
};
struct StoredArc {
  ArcArguments arguments;
  std::vector<float> xyz;  // the points in order, three coordinates each
};
constexpr int StoredArcCount = 4;
StoredArc StoredArcs[StoredArcCount];
int StoredArcsUsed = 0, NextStoredArc = 0;

void ComputeArc(std::vector<float>& xyz, float cx, float cy, float cz, float ux, float uy, float uz,
                float vx, float vy, float vz, float r, float a1, float a2, float tol, int n) {
  auto add = [&](Ext c, Ext s) {
    xyz.insert(xyz.end(), {float(cx + c * ux + s * vx), float(cy + c * uy + s * vy),
                           float(cz + c * uz + s * vz)});
  };
  int segments = ArcSegments(r, a1, a2, tol, n);
  add(r * std::cos(Ext(a1)), r * std::sin(Ext(a1)));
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
    add(c, s);
  }
  add(r * std::cos(Ext(a2)), r * std::sin(Ext(a2)));
}
}  // namespace

void AddArc(float cx, float cy, float cz, float ux, float uy, float uz, float vx, float vy,
            float vz, float r, float a1, float a2, float tol, int n) {
  const ArcArguments arguments{{cx, cy, cz, ux, uy, uz, vx, vy, vz, r, a1, a2, tol}, n};
  const StoredArc* arc = nullptr;
  for (int i = 0; i < StoredArcsUsed && !arc; ++i)
    if (StoredArcs[i].arguments == arguments) arc = &StoredArcs[i];
  if (!arc) {
    StoredArc& slot = StoredArcs[NextStoredArc];
    NextStoredArc = (NextStoredArc + 1) % StoredArcCount;
    if (StoredArcsUsed < StoredArcCount) ++StoredArcsUsed;
    slot.arguments = arguments;
    slot.xyz.clear();
    ComputeArc(slot.xyz, cx, cy, cz, ux, uy, uz, vx, vy, vz, r, a1, a2, tol, n);
    arc = &slot;
  }
  StartPolyline();
  AddPoints(arc->xyz.data(), int(arc->xyz.size() / 3));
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
    x = Scaled(x, cx, k);
    y = Scaled(y, cy, k);
    z = Scaled(z, cz, k);
  });
}

void ScaleAndMoveObject(float cx, float cy, float cz, float k, float dx, float dy, float dz) {
  if (cx == 0 && cy == 0 && cz == 0) {
    // About the origin: the steps of Scaled in double, which the compiler can do four at once.
    const double kd = k;
    TransformObject([=](float& x, float& y, float& z) {
      x = float((double(x) - cx) * kd + cx) + dx;
      y = float((double(y) - cy) * kd + cy) + dy;
      z = float((double(z) - cz) * kd + cz) + dz;
    });
    return;
  }
  TransformObject([&](float& x, float& y, float& z) {
    x = Scaled(x, cx, k) + dx;
    y = Scaled(y, cy, k) + dy;
    z = Scaled(z, cz, k) + dz;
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
