// The view: projections between world, view, plane and pixel coordinates, the layout of the
// graphics area into drawing windows, the view slots and the working plane.
#include "draw/projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/text_metrics.h"
#include "platform/driver.h"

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
bool ViewInitialised;

void SetIdentity(double m[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void ResetStoredView(StoredView& v) {
  v.ScaleX = v.ScaleY = 1.0f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v.Matrix[i][j] = i == j ? 1.0f : 0.0f;
}

void LoadStored(const StoredView& v) {
  ViewState.ScaleX = v.ScaleX;
  ViewState.ScaleY = v.ScaleY;
  ViewState.CentreX = v.CentreX;
  ViewState.CentreY = v.CentreY;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ViewState.ViewMatrix[i][j] = v.Matrix[i][j];
  ApplyView();
}

void Store(StoredView& v) {
  v.ScaleX = ViewState.ScaleX;
  v.ScaleY = ViewState.ScaleY;
  v.CentreX = ViewState.CentreX;
  v.CentreY = ViewState.CentreY;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v.Matrix[i][j] = float(ViewState.ViewMatrix[i][j]);
}

double Row(int r, double x, double y, double z) {
  const double* m = ViewState.Projection[r];
  return m[0] * x + m[1] * y + m[2] * z;
}

void SetOrigins() {
  ViewState.OriginX = DrawWindow.Width / 2 - Border;
  ViewState.OriginY = DrawWindow.Height / 2 - Border;
}

// The window rectangle for layout slot n over a graphics area W x H; false for other n.
bool LayoutRect(int n, int w, int h, DrawWindowState& r) {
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
  r.Left = slots[n][0], r.Top = slots[n][1], r.Width = slots[n][2], r.Height = slots[n][3];
  return true;
}

// Erases the window-number label in the top-left corner of the current window.
void EraseWindowLabel() {
  SetWholeWindowViewport();
  GraphicsDriver.SetColor(0);
  for (int y = Border + 1; y <= Border + 9; ++y) GraphicsDriver.Line(Border + 1, y, Border + 24, y);
  GraphicsDriver.SetColor(WindowLabelColour);
}

}  // namespace

void MeasureGraphicsArea() {
  ComputeTextMetrics();
  GraphicsArea.ClientWidth = GraphicsDriver.ClientWidth();
  GraphicsArea.ClientHeight = GraphicsDriver.ClientHeight();
  GraphicsArea.AreaHeight = GraphicsArea.ClientHeight - MenuRowsHeight;
  DrawWindow.Left = DrawWindow.Top = 0;
  DrawWindow.Width = GraphicsArea.ClientWidth - GraphicsArea.PanelWidth;
  DrawWindow.Height = GraphicsArea.AreaHeight;
  SetOrigins();
  DepthSizeHook(GraphicsArea.ClientWidth, GraphicsArea.ClientHeight);
}

int RoundPixel(double v) {
  constexpr double limit = 1e9;
  if (!(v > -limit)) return v != v ? 0 : -int(limit);  // NaN maps to 0
  if (v > limit) return int(limit);
  return int(std::lrint(v));
}

// ---- Projections ----

void WorldToView(float x, float y, float z, float& vx, float& vy) {
  vx = float(Row(0, x, y, z));
  vy = float(Row(1, x, y, z));
}

void WorldToView(float x, float y, float z, float& vx, float& vy, float& vd) {
  vx = float(Row(0, x, y, z));
  vy = float(Row(1, x, y, z));
  vd = float(Row(2, x, y, z));
}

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
  double scale = 1, inverse = 1;
  int Round(double a, float s) {
    if (double(s) != scale) scale = s, inverse = 1 / scale;
    const double q = a * inverse;
    if (std::fabs(q) < 1e8) {
      constexpr double Shifter = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
      const double r = (q + Shifter) - Shifter;        // nearest, ties to even
      if (0.5 - std::fabs(q - r) > 1e-7) return int(r);
    }
    return RoundPixel(a / double(s));
  }
};
ScaleDivisor DivideX, DivideY, DivideZ;
}  // namespace

static void ViewDoubleToPixel(double vx, double vy, int& px, int& py) {
  px = DivideX.Round(vx - ViewState.CentreX, ViewState.ScaleX) + ViewState.OriginX;
  py = ViewState.OriginY - DivideY.Round(vy - ViewState.CentreY, ViewState.ScaleY);
}

void WorldToPixel(float x, float y, float z, int& px, int& py) {
  ViewDoubleToPixel(Row(0, x, y, z), Row(1, x, y, z), px, py);
}

void WorldToPixelDepth(float x, float y, float z, int& px, int& py, int& pz) {
  ViewDoubleToPixel(Row(0, x, y, z), Row(1, x, y, z), px, py);
  pz = DivideZ.Round(Row(2, x, y, z) - ViewState.CentreZ, ViewState.ScaleZ) + ViewState.OriginZ;
}

namespace {
// Two points at a time in the compiler's vector types (SSE2's registers): every lane does
// exactly the scalar operations, in the same order.
typedef float Floats2 __attribute__((vector_size(8)));
typedef double Doubles2 __attribute__((vector_size(16)));
typedef long long Longs2 __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Doubles2 Load2(const float* p) {
  Floats2 f;
  std::memcpy(&f, p, sizeof f);
  return __builtin_convertvector(f, Doubles2);
}

// ScaleDivisor::Round's fast path, lane by lane without branches: the quotients a * inverse
// rounded to integers, and in `fast` all ones for the lanes where that is the exact result.
[[gnu::always_inline]] inline Doubles2 RoundedQuotients(Doubles2 a, double inverse, Longs2& fast) {
  constexpr double Shifter = 6755399441055744.0;
  const Longs2 magnitude = Longs2{} + 0x7fffffffffffffffLL;
  const Doubles2 q = a * inverse;
  const Doubles2 r = (q + Shifter) - Shifter;
  const Doubles2 absQ = (Doubles2)((Longs2)q & magnitude);
  const Doubles2 absOff = (Doubles2)((Longs2)(q - r) & magnitude);
  fast &= (absQ < 1e8) & (0.5 - absOff > 1e-7);
  return r;
}
}  // namespace

void WorldToPixelDepthMany(const float* x, const float* y, const float* z, int n, int* px, int* py,
                           int* pz) {
  const ViewStateData& v = ViewState;
  // Locals, so that the stores of the results need not reload them.
  const double m00 = v.Projection[0][0], m01 = v.Projection[0][1], m02 = v.Projection[0][2];
  const double m10 = v.Projection[1][0], m11 = v.Projection[1][1], m12 = v.Projection[1][2];
  const double m20 = v.Projection[2][0], m21 = v.Projection[2][1], m22 = v.Projection[2][2];
  const double ix = 1 / double(v.ScaleX), iy = 1 / double(v.ScaleY), iz = 1 / double(v.ScaleZ);
  const double cx = v.CentreX, cy = v.CentreY, cz = v.CentreZ;
  const int ox = v.OriginX, oy = v.OriginY, oz = v.OriginZ;
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const Doubles2 X = Load2(x + i), Y = Load2(y + i), Z = Load2(z + i);
    Longs2 fast = Longs2{} - 1;
    const Doubles2 qx = RoundedQuotients(m00 * X + m01 * Y + m02 * Z - cx, ix, fast);
    const Doubles2 qy = RoundedQuotients(m10 * X + m11 * Y + m12 * Z - cy, iy, fast);
    const Doubles2 qz = RoundedQuotients(m20 * X + m21 * Y + m22 * Z - cz, iz, fast);
    if (fast[0] & fast[1]) {
      px[i] = int(qx[0]) + ox, px[i + 1] = int(qx[1]) + ox;
      py[i] = oy - int(qy[0]), py[i + 1] = oy - int(qy[1]);
      pz[i] = int(qz[0]) + oz, pz[i + 1] = int(qz[1]) + oz;
    } else {
      WorldToPixelDepth(x[i], y[i], z[i], px[i], py[i], pz[i]);
      WorldToPixelDepth(x[i + 1], y[i + 1], z[i + 1], px[i + 1], py[i + 1], pz[i + 1]);
    }
  }
  if (i < n) WorldToPixelDepth(x[i], y[i], z[i], px[i], py[i], pz[i]);
}

void ViewToPixel(float vx, float vy, int& px, int& py) { ViewDoubleToPixel(vx, vy, px, py); }

void PixelToView(int px, int py, float& vx, float& vy) {
  vx = float(double(px - ViewState.OriginX) * ViewState.ScaleX + ViewState.CentreX);
  vy = float(ViewState.CentreY - double(py - ViewState.OriginY) * ViewState.ScaleY);
}

void PlaneToWorld(float u, float v, float w, float& x, float& y, float& z) {
  const auto& a = WorkingPlane.PlaneAxes;
  const Vec3& o = WorkingPlane.PlaneOrigin;
  x = float(o.x + u * a[0][0] + v * a[1][0] + w * a[2][0]);
  y = float(o.y + u * a[0][1] + v * a[1][1] + w * a[2][1]);
  z = float(o.z + u * a[0][2] + v * a[1][2] + w * a[2][2]);
}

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
  double k = (double(x) - o.x) * n[0] + (double(y) - o.y) * n[1] + (double(z) - o.z) * n[2];
  px = float(x - n[0] * k);
  py = float(y - n[1] * k);
  pz = float(z - n[2] * k);
}

void PixelToPlane(int px, int py, float& u, float& v, float& w) {
  float h = w, vx, vy, x0, y0, z0;
  PixelToView(px, py, vx, vy);
  ViewToWorld(vx, vy, 0, x0, y0, z0);
  const double* n = WorkingPlane.PlaneAxes[2];
  const double* d = ViewState.ViewMatrix[2];
  double k = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
  float x, y, z;
  if (std::fabs(k) > 0.01) {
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
  std::memcpy(ViewState.Projection, ViewState.ViewMatrix, sizeof ViewState.Projection);
}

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

void LoadStandardView(int n, double matrix[3][3]) {
  if (n < 1 || n > 9) return;  // there are nine standard views; other numbers load nothing
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) matrix[i][j] = StandardViews[n][i][j];
}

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
  EraseWindowLabel();
  int w = GraphicsArea.ClientWidth - GraphicsArea.PanelWidth;
  LayoutRect(n, w, GraphicsArea.AreaHeight, DrawWindow);
  SetOrigins();
  ViewState.PanStepX = DrawWindow.Width / 4;
  ViewState.PanStepY = DrawWindow.Height / 4;
  SetWindowViewport();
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
  if (aspect * sy < sx) sy = sx / aspect;
  if (sy == 0) sy = 1;
  ViewState.ScaleY = sy;
  ViewState.ScaleX = sy * aspect;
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
  RestoreClipHook();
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
  ViewState.CentreX = ViewState.CentreY = ViewState.CentreZ = 0;
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1.0f;
  WindowLabelColour = 15;
}

void InitView() {
  if (ViewInitialised) return;
  ViewInitialised = true;
  InitGraphicsArea();
  for (int n = 1; n <= 9; ++n) ResetStoredView(SavedViews[n]);
  for (int n = 1; n <= 7; ++n) ResetStoredView(WindowViews[n]);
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
  ViewInitialised = false;
  InitViewHook = InitView;
  DepthSizeHook = NoDepthSize;
  RestoreClipHook = NoClipRestore;
  SidePanelHook = NoSidePanel;
  GraphicsArea = {1, 1, 0, 1};
  DrawWindow = {0, 0, 1, 1, 1};
  ViewState = ViewStateData{};
  SetIdentity(ViewState.ViewMatrix);
  ApplyView();
  ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1.0f;
  ViewState.Aspect = 1.0f;
  for (auto& v : SavedViews) v = StoredView{}, ResetStoredView(v);
  for (auto& v : WindowViews) v = StoredView{}, ResetStoredView(v);
  WorkingPlane = WorkingPlaneState{};
  SetIdentity(WorkingPlane.PlaneAxes);
  CursorX = CursorY = CursorZ = 0;
  GridStep = GridStepX = GridStepY = 10;
  CursorStep = CursorStepX = CursorStepY = CursorStepZ = 10;
  WindowLabelColour = 15;
}
