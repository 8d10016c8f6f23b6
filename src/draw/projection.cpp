// The view: projections between world, view, plane and pixel coordinates, the layout of the
// graphics area into drawing windows, the view slots and the working plane.
#include "draw/projection.h"

#include <cmath>
#include <cstring>

#include "draw/text_metrics.h"
#include "platform/driver.h"

// Carries points from world to pixels and back. A world point goes through the rows of
// ViewState.Projection, loses the view centre, is divided by the scale, rounded and added to the
// origin pixel, with y turned over; WorldToPixelDepthMany does the same in vector steps with equal
// results. View operations write ViewState.ViewMatrix and then call ApplyView, because the
// projections read the copy. Layout operations set DrawWindow and from it the origin pixel and the
// driver's viewport. InitProjection has to run first: it installs the hooks that the layout code
// calls without a null test.
GraphicsAreaState GraphicsArea;
DrawWindowState DrawWindow;
ViewStateData ViewState;
StoredView SavedViews[10];
StoredView WindowViews[8];
WorkingPlaneState WorkingPlane;
float CursorX, CursorY, CursorZ;
float CursorStep, CursorStepX, CursorStepY, CursorStepZ;
float GridStep, GridStepX, GridStepY;
int WindowLabelColour;
int ProjectionLanes = 2;
void (*InitViewHook)();
void (*DepthSizeHook)(int width, int height);
void (*RestoreClipHook)();

void NoDepthSize(int, int) {}
void NoClipRestore() {}
void NoSidePanel() {}
void (*SidePanelHook)();

// Index 0 is unused so that view n sits at [n].
const float StandardViews[10][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{0.707107f, 0, 0.707107f}, {0.5f, 0.707107f, -0.5f}, {-0.5f, 0.707107f, 0.5f}},
    {{0.866025f, 0, 0.5f}, {0.25f, 0.866025f, -0.433013f}, {-0.433013f, 0.5f, 0.75f}},
    {{0.866025f, 0, -0.5f}, {-0.25f, 0.866025f, -0.433013f}, {0.433013f, 0.5f, 0.75f}},
    {{0.7071067f, 0.7071067f, 0}, {-0.5f, 0.5f, 0.7071067f}, {0.5f, -0.5f, 0.7071067f}},
    {{0.866025f, 0.5f, 0}, {-0.25f, 0.433013f, 0.866025f}, {0.433013f, -0.75f, 0.5f}},
    {{0.866025f, -0.5f, 0}, {0.25f, 0.433013f, 0.866025f}, {-0.433013f, -0.75f, 0.5f}},
};

namespace {
// Set by the first InitView and cleared by InitProjection, after which InitView does its work
// again.
bool ViewInitialised;

void SetIdentity(double m[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// The centre is left alone; InitProjection zeroes the whole slot before it calls this.
void ResetStoredView(StoredView& v) {
  v.ScaleX = v.ScaleY = 1.0f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v.Matrix[i][j] = i == j ? 1.0f : 0.0f;
}

// A slot holds no depth scale or depth centre, so ScaleZ and CentreZ keep their current values.
void LoadStored(const StoredView& v) {
  ViewState.ScaleX = v.ScaleX;
  ViewState.ScaleY = v.ScaleY;
  ViewState.CentreX = v.CentreX;
  ViewState.CentreY = v.CentreY;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ViewState.ViewMatrix[i][j] = v.Matrix[i][j];
  ApplyView();
}

// The matrix is narrowed to single precision, so a recalled view matches the stored one to about
// seven digits.
void Store(StoredView& v) {
  v.ScaleX = ViewState.ScaleX;
  v.ScaleY = ViewState.ScaleY;
  v.CentreX = ViewState.CentreX;
  v.CentreY = ViewState.CentreY;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v.Matrix[i][j] = float(ViewState.ViewMatrix[i][j]);
}

// The order of the additions matters: Rounded repeats it lane by lane, and another order here
// could change the last bit and with it a pixel.
double Row(int r, double x, double y, double z) {
  const double* m = ViewState.Projection[r];
  return m[0] * x + m[1] * y + m[2] * z;
}

// The origin counts from the inset viewport of SetWindowViewport, which starts Border pixels
// inside the window: a width of 800 gives 800 / 2 - 1 = 399. Run it after each change of
// DrawWindow's size.
void SetOrigins() {
  ViewState.OriginX = DrawWindow.Width / 2 - Border;
  ViewState.OriginY = DrawWindow.Height / 2 - Border;
}

// The window rectangle for layout slot n over a graphics area W x H; false for other n.
bool LayoutRect(int n, int w, int h, DrawWindowState& r) {
  // On false r is untouched, so the window keeps its previous rectangle.
  if (n < 1 || n > 7) return false;
  // Left, Top, Width, Height: one window; two (a wide left and a narrow right); four quadrants.
  const int slots[8][4] = {{0, 0, 0, 0},
                           {0, 0, w, h - 1},
                           {0, 0, 5 * w / 8 - 2, h - 1},
                           {5 * w / 8, 0, 3 * w / 8, h - 1},
                           {0, 0, w / 2 - 2, h / 2 - 2},
                           {w / 2, 0, w / 2, h / 2 - 2},
                           {0, h / 2, w / 2 - 2, h / 2},
                           {w / 2, h / 2, w / 2, h / 2}};
  // Over 800 x 600, slot 2 is 498 wide from x = 0 and slot 3 is 300 wide from 5 * 800 / 8 = 500,
  // which leaves a two-pixel gap. WindowNo is left to the caller.
  r.Left = slots[n][0], r.Top = slots[n][1], r.Width = slots[n][2], r.Height = slots[n][3];
  return true;
}

// Erases the window-number label in the top-left corner of the current window.
void EraseWindowLabel() {
  // The label's coordinates count from the window's own corner, so the viewport must cover the
  // whole window. It stays that way on return, with the label colour selected.
  SetWholeWindowViewport();
  GraphicsDriver.SetColor(0);
  for (int y = Border + 1; y <= Border + 9; ++y) GraphicsDriver.Line(Border + 1, y, Border + 24, y);
  GraphicsDriver.SetColor(WindowLabelColour);
}

}  // namespace

void MeasureGraphicsArea() {
  // Comes first so that MenuRowsHeight is current when AreaHeight is derived from it below.
  ComputeTextMetrics();
  GraphicsArea.ClientWidth = GraphicsDriver.ClientWidth();
  GraphicsArea.ClientHeight = GraphicsDriver.ClientHeight();
  GraphicsArea.AreaHeight = GraphicsArea.ClientHeight - MenuRowsHeight;
  DrawWindow.Left = DrawWindow.Top = 0;
  DrawWindow.Width = GraphicsArea.ClientWidth - GraphicsArea.PanelWidth;
  DrawWindow.Height = GraphicsArea.AreaHeight;
  SetOrigins();
  // Sized by the whole client area, panel and menu rows included, because viewports are placed in
  // client coordinates with PanelWidth added.
  DepthSizeHook(GraphicsArea.ClientWidth, GraphicsArea.ClientHeight);
}

int RoundPixel(double v) {
  // 1e9 leaves an int more than 1.1e9 of headroom, so adding the origin pixel to a held result
  // does not overflow.
  constexpr double limit = 1e9;
  // Written as a negated comparison because NaN compares false and so lands in this branch too.
  if (!(v > -limit)) return v != v ? 0 : -int(limit);  // NaN maps to 0
  if (v > limit) return int(limit);
  // Ties go to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return int(std::lrint(v));
}

// ---- Projections ----

void WorldToView(float x, float y, float z, float& vx, float& vy) {
  WorldToView(ViewState.Projection, x, y, z, vx, vy);
}

// Reads nothing from ViewState, so a caller can keep projecting through one matrix while the view
// changes.
void WorldToView(const double (&projection)[3][3], float x, float y, float z, float& vx,
                 float& vy) {
  const double* r0 = projection[0];
  const double* r1 = projection[1];
  vx = float(r0[0] * double(x) + r0[1] * double(y) + r0[2] * double(z));
  vy = float(r1[0] * double(x) + r1[1] * double(y) + r1[2] * double(z));
}

void WorldToView(float x, float y, float z, float& vx, float& vy, float& vd) {
  vx = float(Row(0, x, y, z));
  vy = float(Row(1, x, y, z));
  vd = float(Row(2, x, y, z));
}

// Multiplies by the transpose, which is the inverse only while the rows are unit vectors at right
// angles. A scale folded into the matrix would break this.
void ViewToWorld(float vx, float vy, float vd, float& x, float& y, float& z) {
  const auto& m = ViewState.Projection;
  x = float(m[0][0] * vx + m[1][0] * vy + m[2][0] * vd);
  y = float(m[0][1] * vx + m[1][1] * vy + m[2][1] * vd);
  z = float(m[0][2] * vx + m[1][2] * vy + m[2][2] * vd);
}

namespace {
// RoundPixel(a / scale) without a division for nearly every point: a * (1 / scale) lies within
// 3 ulps of the quotient a / scale, so wherever it is not within 1e-7 of a half-integer both
// round to the same integer; near one, and for large, infinite or undefined values, the
// quotient is taken after all.
struct ScaleDivisor {
  // Invariant: inverse is 1 / scale. Inverse() renews both together, so a run of points at one
  // scale costs a single division.
  double scale = 1, inverse = 1;
  double Inverse(float s) {
    // A scale of zero gives an infinite inverse; the product is then infinite or NaN, fails the
    // range test in Round and ends in RoundPixel.
    if (double(s) != scale) scale = s, inverse = 1 / scale;
    return inverse;
  }
  int Round(double a, float s) {
    const double q = a * Inverse(s);
    // Below 1e8 the spacing of doubles is at most 1.5e-8, so an error of 3 ulps stays under the
    // 1e-7 margin tested below. NaN fails this comparison as well.
    if (std::fabs(q) < 1e8) {
      constexpr double Shifter = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
      // At the size of Shifter neighbouring doubles are 1 apart, so the sum drops the fraction.
      // The compiler must keep both operations as written; relaxed floating-point options could
      // cancel them and leave r equal to q.
      const double r = (q + Shifter) - Shifter;        // nearest, ties to even
      // For q = 3.4, r is 3 and 0.5 - 0.4 = 0.1 passes. For q = 3.5 the difference is 0, so the
      // true quotient decides.
      if (0.5 - std::fabs(q - r) > 1e-7) return int(r);
    }
    return RoundPixel(a / double(s));
  }
};
// One per axis, so that differing scales do not push each other's inverse out between x, y and
// depth.
ScaleDivisor DivideX, DivideY, DivideZ;
}  // namespace

// View y runs up and pixel y down, hence the subtraction: with OriginY 299 and ScaleY 0.5, a point
// 10 above the centre lands on row 299 - 20 = 279.
static void ViewDoubleToPixel(double vx, double vy, int& px, int& py) {
  px = DivideX.Round(vx - ViewState.CentreX, ViewState.ScaleX) + ViewState.OriginX;
  py = ViewState.OriginY - DivideY.Round(vy - ViewState.CentreY, ViewState.ScaleY);
}

// Hands the row sums on as doubles. Going through WorldToView and ViewToPixel rounds them to float
// first and can end one pixel away.
void WorldToPixel(float x, float y, float z, int& px, int& py) {
  ViewDoubleToPixel(Row(0, x, y, z), Row(1, x, y, z), px, py);
}

// The reference for the vector code, which falls back to it and must agree with it bit for bit; a
// change to the arithmetic here belongs in Rounded too.
void WorldToPixelDepth(float x, float y, float z, int& px, int& py, int& pz) {
  ViewDoubleToPixel(Row(0, x, y, z), Row(1, x, y, z), px, py);
  pz = DivideZ.Round(Row(2, x, y, z) - ViewState.CentreZ, ViewState.ScaleZ) + ViewState.OriginZ;
}

namespace {
// W points at a time in the compiler's vector types: every lane does exactly the scalar
// operations, in the same order (and no fused multiply-add, which the instruction sets used
// here do not have). The helpers are always inlined, so no vector crosses a call: GCC's note
// on how a call would pass a wide one does not apply (it comes at the end of the file, so it
// is off from here on).
#pragma GCC diagnostic ignored "-Wpsabi"
template <int W>
struct Lanes {
  // vector_size counts bytes: with W = 4, Floats and Ints take 16 bytes, Doubles and Longs 32.
  typedef float Floats __attribute__((vector_size(4 * W)));
  typedef double Doubles __attribute__((vector_size(8 * W)));
  typedef long long Longs __attribute__((vector_size(8 * W)));
  typedef int Ints __attribute__((vector_size(4 * W)));
};

// The view as one batch sees it, with index 0 for x, 1 for y and 2 for depth.
struct ProjectionConstants {
  double m[3][3], inverse[3], centre[3];
  int origin[3];
};

// Copying through memcpy puts no alignment demand on p. Widening float to double is exact, as in
// the scalar path.
template <int W>
[[gnu::always_inline]] inline typename Lanes<W>::Doubles Load(const float* p) {
  typename Lanes<W>::Floats f;
  std::memcpy(&f, p, sizeof f);
  return __builtin_convertvector(f, typename Lanes<W>::Doubles);
}

// Row c of the view less the centre, over the scale: ScaleDivisor::Round's fast path without
// branches (the quotient a * inverse rounded by adding and subtracting 1.5 * 2^52); `fast`
// keeps all ones in the lanes where that is the exact result.
template <int W, class D = typename Lanes<W>::Doubles, class L = typename Lanes<W>::Longs>
[[gnu::always_inline]] inline D Rounded(const ProjectionConstants& k, int c, D x, D y, D z,
                                        L& fast) {
  constexpr double Shifter = 6755399441055744.0;
  // Everything but the sign bit: masking a double's bits with this gives its absolute value.
  const L magnitude = L{} + 0x7fffffffffffffffLL;
  // The centre is subtracted after the full row sum, as in the scalar path; folding it in earlier
  // would round differently.
  const D q = (k.m[c][0] * x + k.m[c][1] * y + k.m[c][2] * z - k.centre[c]) * k.inverse[c];
  const D r = (q + Shifter) - Shifter;
  // Casts between vectors of equal size reinterpret the bits and convert nothing.
  const D absQ = (D)((L)q & magnitude), absOff = (D)((L)(q - r) & magnitude);
  // A vector comparison yields all ones or zero in each lane, so the and-ing carries a failure on
  // one axis through to the end. NaN fails both tests.
  fast &= (absQ < 1e8) & (0.5 - absOff > 1e-7);
  return r;
}

// Call it only when the fast flags hold for the whole step: the values are then at most 1e8 in
// size and fit an int. With down set they are subtracted from the origin, which turns y over.
template <int W, class D = typename Lanes<W>::Doubles>
[[gnu::always_inline]] inline void Store(int* to, D r, int origin, bool down) {
  using I = typename Lanes<W>::Ints;
  const I p = down ? origin - __builtin_convertvector(r, I) : __builtin_convertvector(r, I) + origin;
  std::memcpy(to, &p, sizeof p);
}

// Points 0.. of x, y, z in steps of W while W of them remain; returns the first one left. A
// step with a lane that the fast path may not give exactly projects its points one by one.
template <int W>
[[gnu::always_inline]] inline int ProjectLanes(const ProjectionConstants& k, const float* x,
                                               const float* y, const float* z, int n, int* px,
                                               int* py, int* pz) {
  int i = 0;
  for (; i + W <= n; i += W) {
    const auto X = Load<W>(x + i), Y = Load<W>(y + i), Z = Load<W>(z + i);
    typename Lanes<W>::Longs fast = {};
    // Zero minus one sets every bit of a lane, the starting value for the and-ing in Rounded.
    fast -= 1;
    const auto qx = Rounded<W>(k, 0, X, Y, Z, fast), qy = Rounded<W>(k, 1, X, Y, Z, fast),
               qz = Rounded<W>(k, 2, X, Y, Z, fast);
    bool all;
    if constexpr (W == 2)
      all = (fast[0] & fast[1]) != 0;
    else
      all = (fast[0] & fast[1] & fast[2] & fast[3]) != 0;
    if (all) {
      Store<W>(px + i, qx, k.origin[0], false);
      Store<W>(py + i, qy, k.origin[1], true);
      Store<W>(pz + i, qz, k.origin[2], false);
    } else {
      // Lanes that passed are projected again along with the failing one; the scalar path gives
      // them the same pixels.
      for (int j = i; j < i + W; ++j) WorldToPixelDepth(x[j], y[j], z[j], px[j], py[j], pz[j]);
    }
  }
  return i;
}

int ProjectNarrow(const ProjectionConstants& k, const float* x, const float* y, const float* z,
                  int n, int* px, int* py, int* pz) {
  return ProjectLanes<2>(k, x, y, z, n, px, py, pz);
}

// Holds AVX2 instructions, so it may run only where the processor has them; WorldToPixelDepthMany
// enters it when ProjectionLanes is 4. The avx2 target does not bring in fused multiply-add, which
// would alter the rounding.
[[gnu::target("avx2")]] int ProjectWide(const ProjectionConstants& k, const float* x,
                                        const float* y, const float* z, int n, int* px, int* py,
                                        int* pz) {
  static_assert(sizeof(Lanes<4>::Doubles) == 32);
  return ProjectLanes<4>(k, x, y, z, n, px, py, pz);
}
}  // namespace

void WorldToPixelDepthMany(const float* x, const float* y, const float* z, int n, int* px, int* py,
                           int* pz) {
  const ViewStateData& v = ViewState;
  ProjectionConstants k;
  std::memcpy(k.m, v.Projection, sizeof k.m);
  // Taken from the same divisors as the scalar path, so both multiply by the identical inverse.
  k.inverse[0] = DivideX.Inverse(v.ScaleX);
  k.inverse[1] = DivideY.Inverse(v.ScaleY);
  k.inverse[2] = DivideZ.Inverse(v.ScaleZ);
  k.centre[0] = v.CentreX, k.centre[1] = v.CentreY, k.centre[2] = v.CentreZ;
  k.origin[0] = v.OriginX, k.origin[1] = v.OriginY, k.origin[2] = v.OriginZ;
  int i = ProjectionLanes == 4 ? ProjectWide(k, x, y, z, n, px, py, pz)
                                : ProjectNarrow(k, x, y, z, n, px, py, pz);
  // Points short of a full step: with n = 11 and four lanes, two steps cover 0 to 7 and this loop
  // does 8 to 10.
  for (; i < n; ++i) WorldToPixelDepth(x[i], y[i], z[i], px[i], py[i], pz[i]);
}

void ViewToPixel(float vx, float vy, int& px, int& py) { ViewDoubleToPixel(vx, vy, px, py); }

// Gives the view point that falls exactly on the pixel, without a half-pixel shift: with OriginX
// 399, ScaleX 0.5 and CentreX 10, px = 419 gives 20 * 0.5 + 10 = 20.
void PixelToView(int px, int py, float& vx, float& vy) {
  vx = float(double(px - ViewState.OriginX) * ViewState.ScaleX + ViewState.CentreX);
  vy = float(ViewState.CentreY - double(py - ViewState.OriginY) * ViewState.ScaleY);
}

// Heights count from PlaneOrigin; PlaneDepth plays no part here or in WorldToPlane.
void PlaneToWorld(float u, float v, float w, float& x, float& y, float& z) {
  const auto& a = WorkingPlane.PlaneAxes;
  const Vec3& o = WorkingPlane.PlaneOrigin;
  x = float(o.x + u * a[0][0] + v * a[1][0] + w * a[2][0]);
  y = float(o.y + u * a[0][1] + v * a[1][1] + w * a[2][1]);
  z = float(o.z + u * a[0][2] + v * a[1][2] + w * a[2][2]);
}

// Undoes PlaneToWorld by taking dot products with the axes, which works only while they are unit
// vectors at right angles.
void WorldToPlane(float x, float y, float z, float& u, float& v, float& w) {
  const auto& a = WorkingPlane.PlaneAxes;
  const Vec3& o = WorkingPlane.PlaneOrigin;
  double dx = double(x) - o.x, dy = double(y) - o.y, dz = double(z) - o.z;
  u = float(dx * a[0][0] + dy * a[0][1] + dz * a[0][2]);
  v = float(dx * a[1][0] + dy * a[1][1] + dz * a[1][2]);
  w = float(dx * a[2][0] + dy * a[2][1] + dz * a[2][2]);
}

void PlaneToPixel(float u, float v, float w, int& px, int& py) {
  float x, y, z;
  PlaneToWorld(u, v, w, x, y, z);
  WorldToPixel(x, y, z, px, py);
}

void ProjectOnPlane(float x, float y, float z, float& px, float& py, float& pz) {
  const double* n = WorkingPlane.PlaneAxes[2];
  const Vec3& o = WorkingPlane.PlaneOrigin;
  // k is the signed distance from the plane through PlaneOrigin: with normal (0, 0, 1), origin z 5
  // and point z 12 it is 7, and taking it off gives z = 5.
  double k = (double(x) - o.x) * n[0] + (double(y) - o.y) * n[1] + (double(z) - o.z) * n[2];
  px = float(x - n[0] * k);
  py = float(y - n[1] * k);
  pz = float(z - n[2] * k);
}

void PixelToPlane(int px, int py, float& u, float& v, float& w) {
  // w is input and output at once: the wanted height is kept in h, and the final WorldToPlane
  // overwrites w.
  float h = w, vx, vy, x0, y0, z0;
  PixelToView(px, py, vx, vy);
  ViewToWorld(vx, vy, 0, x0, y0, z0);
  const double* n = WorkingPlane.PlaneAxes[2];
  const double* d = ViewState.ViewMatrix[2];
  // The cosine of the angle between the plane's normal and the line of sight, both being unit
  // vectors.
  double k = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
  float x, y, z;
  // 0.01 corresponds to a line of sight about 0.6 degrees off the plane; nearer than that,
  // dividing by k would throw the point far away.
  if (std::fabs(k) > 0.01) {
    // Solves normal . (p0 + t * d) = PlaneDepth + h for t: looking along the normal with
    // PlaneDepth 5, h 2 and p0 at height 0, t is 7. The w returned equals h only while PlaneDepth
    // matches normal . PlaneOrigin.
    double t = (WorkingPlane.PlaneDepth + h - (n[0] * x0 + n[1] * y0 + n[2] * z0)) / k;
    x = float(x0 + t * d[0]);
    y = float(y0 + t * d[1]);
    z = float(z0 + t * d[2]);
  } else {
    // Seen edge-on: no intersection to speak of; take the plane origin's depth instead.
    const Vec3& o = WorkingPlane.PlaneOrigin;
    double e = (x0 - o.x) * d[0] + (y0 - o.y) * d[1] + (z0 - o.z) * d[2];
    ViewToWorld(vx, vy, float(e), x, y, z);
  }
  WorldToPlane(x, y, z, u, v, w);
}

float WindowWidthMm() { return DrawWindow.Width * ViewState.ScaleX; }

// Must see the first point before ExtentAdd, which merely widens the box. The box is in view
// coordinates, as FitView expects.
void ExtentStart(float x, float y, float z, float& xmin, float& ymin, float& xmax, float& ymax) {
  WorldToView(x, y, z, xmin, ymin);
  xmax = xmin;
  ymax = ymin;
}

void ExtentAdd(float x, float y, float z, float& xmin, float& ymin, float& xmax, float& ymax) {
  float vx, vy;
  WorldToView(x, y, z, vx, vy);
  if (vx < xmin) xmin = vx;
  if (vy < ymin) ymin = vy;
  if (vx > xmax) xmax = vx;
  if (vy > ymax) ymax = vy;
}

// ---- View and window operations ----

void ApplyView() {
  // Needed after any write to ViewMatrix; until then points project with the old orientation.
  std::memcpy(ViewState.Projection, ViewState.ViewMatrix, sizeof ViewState.Projection);
}

// Multiplies from the left, so the turn is about the screen's axes and not the world's. For axis 3
// with s = 1 and c = 0 on the identity, world X ends up pointing up the screen. s and c must be
// the sine and cosine of one angle, or the rows lose their unit length.
void RotateView(int axis, double s, double c) {
  if (axis < 1 || axis > 3) return;
  double r[3][3] = {{c, 0, 0}, {0, c, 0}, {0, 0, c}};
  r[axis - 1][axis - 1] = 1;
  switch (axis) {
    case 1:
      r[1][2] = -s, r[2][1] = s;
      break;
    case 2:
      r[0][2] = -s, r[2][0] = s;
      break;
    case 3:
      r[0][1] = -s, r[1][0] = s;
      break;
  }
  // A separate result, because the sums still need the old rows.
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += r[i][k] * ViewState.ViewMatrix[k][j];
      m[i][j] = sum;
    }
  std::memcpy(ViewState.ViewMatrix, m, sizeof m);
  ApplyView();
}

// Fills the caller's matrix and nothing more; when that is ViewState.ViewMatrix, ApplyView must
// follow.
void LoadStandardView(int n, double matrix[3][3]) {
  if (n < 1 || n > 9) return;  // there are nine standard views; other numbers load nothing
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) matrix[i][j] = StandardViews[n][i][j];
}

// Kind 0 changes the orientation alone, while kinds 1 and 2 also bring back scale and centre.
// Numbers out of range change nothing.
void RecallView(int kind, int n) {
  if (kind == 0) {
    if (n < 1 || n > 9) return;
    LoadStandardView(n, ViewState.ViewMatrix);
    ApplyView();
  } else if (kind == 1) {
    if (n > 0 && n < 10) LoadStored(SavedViews[n]);
  } else if (kind == 2) {
    if (n > 0 && n < 8) LoadStored(WindowViews[n]);
  }
}

void StoreView(int kind, int n) {
  if (kind == 1 && n > 0 && n < 10) Store(SavedViews[n]);
  if (kind == 2 && n > 0 && n < 8) Store(WindowViews[n]);
}

void SetWholeWindowViewport() {
  int x = GraphicsArea.PanelWidth + DrawWindow.Left;
  GraphicsDriver.SetViewport(x, DrawWindow.Top, x + DrawWindow.Width,
                             DrawWindow.Top + DrawWindow.Height - 1);
}

void SetWindowViewport() {
  int x = GraphicsArea.PanelWidth + DrawWindow.Left;
  GraphicsDriver.SetViewport(x + Border, DrawWindow.Top + Border, x + DrawWindow.Width - Border,
                             DrawWindow.Top + DrawWindow.Height - Border);
}

void SetWindow(int n) {
  // Has to come before the new layout, since it finds the label through the old window rectangle.
  EraseWindowLabel();
  int w = GraphicsArea.ClientWidth - GraphicsArea.PanelWidth;
  LayoutRect(n, w, GraphicsArea.AreaHeight, DrawWindow);
  SetOrigins();
  ViewState.PanStepX = DrawWindow.Width / 4;
  ViewState.PanStepY = DrawWindow.Height / 4;
  SetWindowViewport();
  // The single window keeps the view in force. The view being left is not stored here, so a caller
  // that wants it back must call StoreView first.
  if (n != 1) RecallView(2, n);
  DrawWindow.WindowNo = n;
}

void FitView(float x1, float y1, float x2, float y2) {
  // A window narrower than the margin would divide by zero or a negative width.
  int w = DrawWindow.Width - 7 > 0 ? DrawWindow.Width - 7 : 1;
  int h = DrawWindow.Height - 7 > 0 ? DrawWindow.Height - 7 : 1;
  float sx = (x2 - x1) / w;
  float sy = (y2 - y1) / h;
  float aspect = ViewState.Aspect;
  // Takes the coarser scale so that both directions fit: an extent of 200 x 50 in 200 x 100 usable
  // pixels gives sx = 1 and sy = 0.5, and sy becomes 1.
  if (aspect * sy < sx) sy = sx / aspect;
  // An extent of a single point gives zero both ways; 1 keeps the later divisions by the scale
  // defined.
  if (sy == 0) sy = 1;
  ViewState.ScaleY = sy;
  ViewState.ScaleX = sy * aspect;
  // Depth shares the scale of x, so a depth step and a sideways step of equal length count the
  // same number of units.
  ViewState.ScaleZ = ViewState.ScaleX;
  ViewState.CentreX = (x1 + x2) / 2;
  ViewState.CentreY = (y1 + y2) / 2;
}

// ---- Graphics area and start-up ----

void ResizeGraphicsArea() {
  GraphicsDriver.PrepareScreen();
  MeasureGraphicsArea();
  SetWholeWindowViewport();
  GraphicsDriver.SetScheme(GraphicsDriver.GetScheme());
  // Follows the viewport call because the hook InitRaster installs passes the current clip
  // rectangle to the device.
  RestoreClipHook();
  // Done while the viewport spans the whole window: the raster entry clears just the rows of the
  // clip rectangle.
  GraphicsDriver.ClearDepth();
  GraphicsDriver.SetColor(FrameColour);
  int r = DrawWindow.Width - 2, b = DrawWindow.Height - 3;
  GraphicsDriver.MoveTo(0, 0);
  GraphicsDriver.LineTo(r, 0);
  GraphicsDriver.LineTo(r, b);
  GraphicsDriver.LineTo(0, b);
  GraphicsDriver.LineTo(0, 0);
  SetWindowViewport();
  SidePanelHook();
}

void InitGraphicsArea() {
  GraphicsDriver.OpenGraphics();
  MeasureGraphicsArea();
  ViewState.OriginZ = 0;
  ViewState.Aspect = 1.0f;
  ResizeGraphicsArea();
  // Set after the frame is drawn, which uses pixel coordinates and needs no scale or centre.
  ViewState.CentreX = ViewState.CentreY = ViewState.CentreZ = 0;
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1.0f;
  WindowLabelColour = 15;
}

void InitView() {
  if (ViewInitialised) return;
  // Set before the work, so a nested call returns at once.
  ViewInitialised = true;
  InitGraphicsArea();
  for (int n = 1; n <= 9; ++n) ResetStoredView(SavedViews[n]);
  for (int n = 1; n <= 7; ++n) ResetStoredView(WindowViews[n]);
  // The live matrix serves as scratch space to fill slot 7, and the identity is put back right
  // after. InitGraphicsArea must have set the scales and centre by now, since StoreView copies
  // them as well.
  LoadStandardView(4, ViewState.ViewMatrix);
  ApplyView();
  StoreView(2, 7);  // window 7 of the four-window layout starts in the axonometric view 4
  SetIdentity(ViewState.ViewMatrix);
  SetIdentity(WorkingPlane.PlaneAxes);
  ApplyView();
  ViewState.PanStepX = DrawWindow.Width / 4;
  ViewState.PanStepY = DrawWindow.Height / 4;
  WorkingPlane.PlaneOrigin = {0, 0, 0};
  WorkingPlane.PlaneDepth = 0;
  CursorX = CursorY = CursorZ = 0;
  GridStep = GridStepX = GridStepY = 10;
  CursorStep = CursorStepX = CursorStepY = CursorStepZ = 10;
  GraphicsDriver.SetScheme(GraphicsDriver.GetScheme());
}

void InitProjection() {
  ProjectionLanes = __builtin_cpu_supports("avx2") ? 4 : 2;
  ViewInitialised = false;
  InitViewHook = InitView;
  // Do-nothing defaults spare the callers a null test. InitRaster installs its own depth and clip
  // hooks, so it has to run after this function or they are lost.
  DepthSizeHook = NoDepthSize;
  RestoreClipHook = NoClipRestore;
  SidePanelHook = NoSidePanel;
  GraphicsArea = {1, 1, 0, 1};
  DrawWindow = {0, 0, 1, 1, 1};
  // Zeroes the centre, origin and pan steps. The divisors need no reset, as they compare their
  // stored scale on each use.
  ViewState = ViewStateData{};
  SetIdentity(ViewState.ViewMatrix);
  ApplyView();
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1.0f;
  ViewState.Aspect = 1.0f;
  // Zeroing first clears the centre, which ResetStoredView does not touch; slot 0 is included
  // here, unlike in InitView.
  for (auto& v : SavedViews) v = StoredView{}, ResetStoredView(v);
  for (auto& v : WindowViews) v = StoredView{}, ResetStoredView(v);
  WorkingPlane = WorkingPlaneState{};
  SetIdentity(WorkingPlane.PlaneAxes);
  CursorX = CursorY = CursorZ = 0;
  GridStep = GridStepX = GridStepY = 10;
  CursorStep = CursorStepX = CursorStepY = CursorStepZ = 10;
  WindowLabelColour = 15;
}
