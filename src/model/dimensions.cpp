// Dimension lines: geometry along the dimension direction B and its left normal N, z = 0.
#include "model/dimensions.h"

#include <cmath>
#include <cstdio>

#include "model/store.h"

float DimTextHeight = 5.0f;

namespace {
constexpr float ExtensionOvershoot = 2;
constexpr float ShortDimension = 12;  // below this length the arrows point inward
constexpr float ShortExtension = 8;   // and the line runs this far beyond both ends
constexpr float IntegralTolerance = 0.01f;
constexpr float ShrunkShift = 0.1f;

struct Pt {
  float x, y;
};
Pt Along(Pt p, float t, Pt dir) { return {p.x + t * dir.x, p.y + t * dir.y}; }

void Segment(Pt a, Pt b) {
  StartPolyline();
  AddPoint(a.x, a.y, 0);
  AddPoint(b.x, b.y, 0);
}

// The value L / scale: a whole number without blanks when it is within 0.01 of one,
// otherwise one decimal in at least 3 characters; then the kind's prefix and text1.
std::string ValueText(float v, int kind, const std::string& text1, int text1Place) {
  char buf[64];
  float whole = std::nearbyint(v);
  if (std::fabs(v - whole) < IntegralTolerance)
    std::snprintf(buf, sizeof buf, "%.0f", double(whole));
  else
    std::snprintf(buf, sizeof buf, "%3.1f", double(v));
  std::string s = buf;
  if (kind == 1) s = "@" + s;
  if (kind == 2) s = "M" + s;
  if (kind == 3 || kind == 4) s = "R" + s;
  if (text1Place == 1) s += text1;
  if (text1Place == 2) s = text1 + s;
  return s;
}
}  // namespace

void InitDimensions() { DimTextHeight = 5.0f; }

void AddDimension(const std::string& text1, const std::string& text2, float x1, float y1, float x2,
                  float y2, float sa, float ca, float offset, float shift, float scale, float,
                  float, int kind, int text1Place) {
  float h = DimTextHeight;
  if (scale == 0) scale = 1;
  const Pt b{ca, sa};   // direction of the dimension line
  const Pt n{-sa, ca};  // its left normal
  Pt p1{x1, y1}, p2{x2, y2};
  float length = (x2 - x1) * ca + (y2 - y1) * sa;
  float d = (x2 - x1) * sa - (y2 - y1) * ca;
  float offset2 = offset + d;
  const float length0 = length;
  if (length < 0) {  // the dimension always runs along B
    length = -length;
    std::swap(p1, p2);
    offset2 = offset;
    offset = offset + d;
  }
  const bool radius = kind == 3 || kind == 4;
  if (radius) {  // the line passes through the centre and ends at the point on the circle
    offset = 0;
    offset2 = (p2.x - p1.x) * sa - (p2.y - p1.y) * ca;
    if (length0 < 0) {
      offset = -offset2;
      offset2 = 0;
    }
  }
  const Pt e1 = Along(p1, offset, n);
  const Pt e2 = Along(p2, offset2, n);

  const std::string s = ValueText(length / scale, kind, text1, text1Place);
  float w = h * float(s.size());
  if (h * float(text2.size()) > w) w = h * float(text2.size());

  const bool shortLine = std::fabs(length) < ShortDimension && kind != 3;
  float t1 = shortLine ? -ShortExtension : 0;
  if (length / 2 + shift < t1) t1 = length / 2 + shift;
  float t2 = shortLine ? length + ShortExtension : length;
  if (length < length / 2 + shift + w) t2 = length / 2 + shift + w;
  Segment(Along(e1, t1, b), Along(e1, t2, b));

  const float arrow = shortLine ? -h : h;
  const float half = h / 5;
  if (!radius) {
    float e = offset > 0 ? ExtensionOvershoot : offset < 0 ? -ExtensionOvershoot : 0;
    Segment(p1, Along(e1, e, n));
    float f = offset2 > 0 ? ExtensionOvershoot : offset2 < 0 ? -ExtensionOvershoot : 0;
    Segment(p2, Along(e2, f, n));
  }
  if (!radius || length0 < 0) {
    Segment(Along(Along(e1, arrow, b), half, n), e1);
    Segment(e1, Along(Along(e1, arrow, b), -half, n));
  }
  if (!radius || length0 > 0) {
    Segment(Along(Along(e2, -arrow, b), half, n), e2);
    Segment(e2, Along(Along(e2, -arrow, b), -half, n));
  }

  // A value longer than a centred dimension is squeezed into its length.
  int m = s.empty() ? 1 : int(s.size());
  w = h * float(m);
  if (shift == 0 && length < w) {
    h = length / float(m);
    w = length;
    shift = ShrunkShift;
  }
  const Pt mid{(e1.x + e2.x) / 2, (e1.y + e2.y) / 2};
  const Pt t = Along(Along(mid, shift - w / 2, b), 2 * half, n);
  const Pt tEnd = Along(t, w, b), tUp = Along(t, h, n);
  AddText(s, t.x, t.y, 0, tEnd.x, tEnd.y, 0, tUp.x, tUp.y, 0, 0);
  if (!text2.empty()) {
    float w2 = h * float(text2.size());
    const Pt u = Along(Along(mid, shift, b), -(2 * half + h), n);
    const Pt uEnd = Along(u, w2, b), uUp = Along(u, h, n);
    AddText(text2, u.x, u.y, 0, uEnd.x, uEnd.y, 0, uUp.x, uUp.y, 0, 0);
  }
  EndObject();
}
