// The pen path: elements and texts of the current object as pen moves for the pen devices.
#include "model/pen_path.h"

#include <cmath>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "base/plane_geometry.h"
#include "base/scoped_swap.h"
#include "model/store.h"
#include "model/traversal.h"
#include "draw/projection.h"
#include "draw/stroke_font.h"

void (*PenPoint)(float x, float y, int pen);
int PenThickness[16];
float PassOffset = 0.25f;
float PassScale = 1.0f;
float MarkerSize = 0.0f;
int TextPen = 0;
const float DashPattern[DashCount + 1] = {0.0f, 4.0f, 2.0f};

namespace {
// Closed polylines: first and last point closer than this in x and in y.
constexpr float CloseTolerance = 0.0001f;

float LastStrokeX = 0, LastStrokeY = 0;

// The piece being collected by DashedPolyline, points from slot 1 on.
std::vector<float> PieceX(1), PieceY(1);

void StartPiece(float x, float y) {
  PieceX.assign(1, 0.0f);
  PieceY.assign(1, 0.0f);
  PieceX.push_back(x);
  PieceY.push_back(y);
}

void AppendPiece(float x, float y) {
  PieceX.push_back(x);
  PieceY.push_back(y);
}

int Thickness(int pen) { return pen >= 0 && pen < 16 ? PenThickness[pen] : 0; }

// Points 1..m as one stroke: a pen-up move to the first, then lines.
void EmitPolyline(int m, const float* x, const float* y, int pen) {
  if (m < 1) return;
  PenPoint(x[1], y[1], pen);
  for (int k = 2; k <= m; ++k) PenPoint(x[k], y[k], 0);
}

// Points 1..m as one stroke, then its thick passes on both sides.
void EmitStroke(int m, const float* x, const float* y, int pen) {
  EmitPolyline(m, x, y, pen);
  float t = 0;
  std::vector<float> qx, qy;
  int q = 0;
  for (int pass = 1; pass <= Thickness(pen); ++pass) {
    t += PassOffset / PassScale;
    OffsetPolyline(m, x, y, t, q, qx, qy);
    EmitPolyline(q, qx.data(), qy.data(), pen);
    OffsetPolyline(m, x, y, -t, q, qx, qy);
    EmitPolyline(q, qx.data(), qy.data(), pen);
  }
}

// The finished piece as a stroke.
void FlushPiece(int pen) { EmitStroke(int(PieceX.size()) - 1, PieceX.data(), PieceY.data(), pen); }

// One segment of a polyline as a line a*x - b*y + c = 0 (a, b) unit, shifted left by d.
struct OffsetLine {
  float a = 0, b = 0, c = 0;
};

OffsetLine LineOf(float x1, float y1, float x2, float y2, float d) {
  OffsetLine l;
  float length = 0;
  LineThroughSingle(x1, y1, x2, y2, l.a, l.b, l.c, length);
  l.c += d;
  return l;
}

bool Coincide(float x1, float y1, float x2, float y2) {
  return std::fabs(x1 - x2) < CloseTolerance && std::fabs(y1 - y2) < CloseTolerance;
}

// The corner where the shifted lines `before` and `after` meet at vertex (x, y); when they are
// parallel, the vertex shifted along the normal of the line before.
void Corner(const OffsetLine& before, const OffsetLine& after, float x, float y, float d,
            float& qx, float& qy) {
  const double det = double(before.a) * after.b - double(after.a) * before.b;
  if (det == 0) {
    qx = x - d * before.a;
    qy = y + d * before.b;
    return;
  }
  qx = float((double(after.c) * before.b - double(before.c) * after.b) / det);
  qy = float((double(before.a) * after.c - double(after.a) * before.c) / det);
}

void PushPoint(std::vector<float>& qx, std::vector<float>& qy, float x, float y) {
  qx.push_back(x);
  qy.push_back(y);
}
}  // namespace

void OffsetPolyline(int n, const float* px, const float* py, float d, int& m,
                    std::vector<float>& qx, std::vector<float>& qy) {
  qx.assign(1, 0.0f);
  qy.assign(1, 0.0f);
  m = 0;
  // Repeated points carry no direction: work on the polyline without them.
  std::vector<float> x(1, 0.0f), y(1, 0.0f);
  for (int i = 1; i <= n; ++i)
    if (x.size() == 1 || px[i] != x.back() || py[i] != y.back()) PushPoint(x, y, px[i], py[i]);
  const int k = int(x.size()) - 1;
  if (k < 2) return;
  const bool closed = Coincide(x[1], y[1], x[k], y[k]);
  float cx = 0, cy = 0;
  if (closed) {
    // The line before the first point is the closing segment from the last point that differs
    // from the first one.
    int j = k - 1;
    while (j > 1 && Coincide(x[j], y[j], x[1], y[1])) --j;
    if (j <= 1) return;  // every point lies on the first one
    Corner(LineOf(x[j], y[j], x[1], y[1], d), LineOf(x[1], y[1], x[2], y[2], d), x[1], y[1], d,
           cx, cy);
  } else {
    const OffsetLine first = LineOf(x[1], y[1], x[2], y[2], d);
    cx = x[1] - d * first.a;
    cy = y[1] + d * first.b;
  }
  PushPoint(qx, qy, cx, cy);
  for (int i = 2; i <= k - 1; ++i) {
    float vx = 0, vy = 0;
    Corner(LineOf(x[i - 1], y[i - 1], x[i], y[i], d), LineOf(x[i], y[i], x[i + 1], y[i + 1], d),
           x[i], y[i], d, vx, vy);
    PushPoint(qx, qy, vx, vy);
  }
  if (closed) {
    PushPoint(qx, qy, qx[1], qy[1]);
  } else {
    const OffsetLine last = LineOf(x[k - 1], y[k - 1], x[k], y[k], d);
    PushPoint(qx, qy, x[k] - d * last.a, y[k] + d * last.b);
  }
  m = int(qx.size()) - 1;
}

void DashedPolyline(int pen, int n, const float* wx, const float* wy) {
  SetColourAndShade(pen);
  if (n < 1) return;
  if (pen > 7) return EmitStroke(n, wx, wy, pen);  // solid: the polyline is the piece
  StartPiece(wx[1], wy[1]);
  // The pattern starts in the middle of the first dash.
  int drawing = 1, k = 1;
  float boundary = DashPattern[1] / 2, total = 0, pos = 0;
  float qx = wx[1], qy = wy[1];
  bool lastHadBoundary = false;
  for (int j = 2; j <= n; ++j) {
    float a = 0, b = 0, c = 0, len = 0;
    LineThroughSingle(wx[j - 1], wy[j - 1], wx[j], wy[j], a, b, c, len);
    const float ux = len > 0 ? b : 0.0f, uy = len > 0 ? a : 0.0f;  // unit direction
    total += len;
    lastHadBoundary = false;
    if (boundary < total) {
      lastHadBoundary = true;
      while (boundary <= total) {
        qx += (boundary - pos) * ux;
        qy += (boundary - pos) * uy;
        pos = boundary;
        if (drawing > 0) {
          AppendPiece(qx, qy);  // the dash ends here
          FlushPiece(pen);
        } else {
          StartPiece(qx, qy);  // a dash starts here
        }
        drawing = -drawing;
        k = k % DashCount + 1;
        boundary += DashPattern[k];
      }
    }
    qx = wx[j];
    qy = wy[j];
    pos = total;
    if (drawing > 0) AppendPiece(wx[j], wy[j]);
  }
  if (drawing > 0 && lastHadBoundary) AppendPiece(wx[n], wy[n]);
  if (drawing > 0) FlushPiece(pen);
}

void PenText(int j, int pen) {
  TextPen = pen;
  std::string s;
  float x1, y1, z1, x2, y2, z2, x3, y3, z3;
  int style = 0;
  GetText(j, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  if (s.empty()) return;
  Vec3 p1{0, 0, 0}, p2{0, 0, 0}, p3{0, 0, 0};
  WorldToView(x1, y1, z1, p1.x, p1.y);
  WorldToView(x2, y2, z2, p2.x, p2.y);
  WorldToView(x3, y3, z3, p3.x, p3.y);
  // The screen's text output uses the pixel form of StrokeTo again afterwards.
  ScopedSwap stroke(StrokeTo, PenStroke);
  StrokeText(s, p1, p2, p3, style);
}

void PenStroke(float x, float y, float z, int move) {
  PenPoint(x, y, move != 0 ? TextPen : 0);
  const int thickness = Thickness(TextPen);
  if (move == 0 && thickness > 0) {
    const float lx = LastStrokeX, ly = LastStrokeY;
    PenPoint(lx, ly, TextPen);
    PenPoint(x, y, 0);
    float ux = x - lx, uy = y - ly;
    const float length = std::sqrt(ux * ux + uy * uy);
    if (length > 0) {
      ux /= length;
      uy /= length;
      float t = 0;
      for (int pass = 1; pass <= thickness; ++pass) {
        t += PassOffset / PassScale;
        PenPoint(lx - uy * t, ly + ux * t, TextPen);
        PenPoint(x - uy * t, y + ux * t, 0);
        PenPoint(lx + uy * t, ly - ux * t, TextPen);
        PenPoint(x + uy * t, y - ux * t, 0);
      }
    }
  }
  LastStrokeX = x;
  LastStrokeY = y;
}

namespace {
// The projected points of the element being output, from slot 1 on (kept from one object to
// the next, so that their room is not made again for every object).
std::vector<float> PathX(1), PathY(1);
}  // namespace

void PenPath() {
  const int count = StoredElementCount();
  std::vector<float>& wx = PathX;
  std::vector<float>& wy = PathY;
  for (int i = 1; i <= count; ++i) {
    int s = 0, e = 0, type = 0, colour = 0;
    GetElement(i, s, e, type, colour);
    const int a = std::abs(s);
    if (s > 0) {
      wx.assign(1, 0.0f);
      wy.assign(1, 0.0f);
      for (int k = a; k <= e; ++k) {
        float x, y, z, vx, vy;
        GetPoint(k, x, y, z);
        WorldToView(x, y, z, vx, vy);
        PushPoint(wx, wy, vx, vy);
      }
      const int n = int(wx.size()) - 1;
      if (n > 1) {
        DashedPolyline(PathPenColour, n, wx.data(), wy.data());
      } else if (n == 1) {
        MarkerMoves(wx[1], wy[1], PathPenColour, PenPoint);
      }
    } else if (s < 0) {
      for (int k = a; k + 1 <= e; k += 2) {
        float pair[2][3], px[3], py[3];
        GetPoint(k, pair[0][0], pair[0][1], pair[0][2]);
        GetPoint(k + 1, pair[1][0], pair[1][1], pair[1][2]);
        WorldToView(pair[0][0], pair[0][1], pair[0][2], px[1], py[1]);
        WorldToView(pair[1][0], pair[1][1], pair[1][2], px[2], py[2]);
        DashedPolyline(PathPenColour, 2, px, py);
      }
    }
  }
  for (int j = 1; j <= TextCount; ++j) PenText(j, PathPenColour);
}

void NoPenPoint(float, float, int) {}

void InitPenPath() {
  PenPoint = NoPenPoint;
  for (int& t : PenThickness) t = 0;
  PassOffset = 0.25f;
  PassScale = 1.0f;
  MarkerSize = 0.0f;
  TextPen = 0;
  LastStrokeX = LastStrokeY = 0;
  PenPathOutput = PenPath;
}
