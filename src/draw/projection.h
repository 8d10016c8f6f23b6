// The view: orthographic projection, graphics-area layout, drawing windows, view slots and the
// working plane.
#pragma once

#include "base/vector.h"

// The graphics area: pixels of the client area, origin at its top-left, y downwards. The menu
// rows below it are MenuRowsHeight high (text_metrics.h).
struct GraphicsAreaState {
  int ClientWidth, ClientHeight;  // as last read from the graphics table
  int PanelWidth;                 // side button panel (0 unless the menu type shows one)
  int AreaHeight;                 // ClientHeight - MenuRowsHeight
};
extern GraphicsAreaState GraphicsArea;
constexpr int Border = 1;  // inset of the drawing viewport inside its window

// The current drawing window, relative to the graphics area (which starts at x = PanelWidth).
struct DrawWindowState {
  int Left, Top, Width, Height;
  int WindowNo;  // 1 one window; 2, 3 two windows; 4..7 four windows
};
extern DrawWindowState DrawWindow;

// The view. Rows of ViewMatrix: screen X axis, screen Y axis (up), depth axis (towards the
// viewer), each a unit vector in world coordinates.
struct ViewStateData {
  double ViewMatrix[3][3];
  double Projection[3][3];          // the copy every projection reads; refreshed by ApplyView
  float ScaleX, ScaleY, ScaleZ;     // mm per pixel
  float CentreX, CentreY, CentreZ;  // view-space point shown at the origin pixel; CentreZ 0
  int OriginX, OriginY, OriginZ;    // pixel of the centre, relative to the viewport; OriginZ 0
  float Aspect;                     // ScaleX / ScaleY kept by FitView; always 1
  int PanStepX, PanStepY;           // pan step in pixels
};
extern ViewStateData ViewState;

// A stored view: scales, centre and the matrix as singles.
struct StoredView {
  float ScaleX, ScaleY, CentreX, CentreY;
  float Matrix[3][3];
};
extern StoredView SavedViews[10];            // 1..9, stored by the user
extern StoredView WindowViews[8];            // 1..7, last view of each window layout slot
extern const float StandardViews[10][3][3];  // 1..9: top, side, front and axonometric views

// The working plane in which the cursor moves. Rows of PlaneAxes: local X, local Y, normal.
struct WorkingPlaneState {
  double PlaneAxes[3][3];
  Vec3 PlaneOrigin;  // world point of local (0, 0, 0)
  float PlaneDepth;  // signed offset of the plane along its normal
};
extern WorkingPlaneState WorkingPlane;

// Cursor position and steps of the cursor and grid; they live here because InitView sets them.
extern float CursorX, CursorY, CursorZ;
extern float CursorStep, CursorStepX, CursorStepY, CursorStepZ;
extern float GridStep, GridStepX, GridStepY;

extern int WindowLabelColour;  // 15

// Projections. Pixel results are relative to the current viewport; Round is to nearest, ties to
// even. Pixel conversions do not clip (results are held within +-1e9).
void WorldToView(float x, float y, float z, float& vx, float& vy);
// WorldToView through a copy of ViewState.Projection, with exactly its results.
void WorldToView(const double (&projection)[3][3], float x, float y, float z, float& vx,
                 float& vy);
void WorldToView(float x, float y, float z, float& vx, float& vy, float& vd);
void ViewToWorld(float vx, float vy, float vd, float& x, float& y, float& z);
void WorldToPixel(float x, float y, float z, int& px, int& py);
void WorldToPixelDepth(float x, float y, float z, int& px, int& py, int& pz);
// WorldToPixelDepth of points 0..n-1 of x, y, z at once, with exactly its results: the loop
// over the points has no branches, and the few points whose quotient lies too near a rounding
// tie (or beyond the fast range) are projected again one by one.
void WorldToPixelDepthMany(const float* x, const float* y, const float* z, int n, int* px, int* py,
                           int* pz);
// Points per step of WorldToPixelDepthMany: 4 where the processor has AVX2, else 2 (set by
// InitProjection; a test may take 2 on any processor).
extern int ProjectionLanes;
void ViewToPixel(float vx, float vy, int& px, int& py);
void PixelToView(int px, int py, float& vx, float& vy);
void PlaneToWorld(float u, float v, float w, float& x, float& y, float& z);
void WorldToPlane(float x, float y, float z, float& u, float& v, float& w);
void PlaneToPixel(float u, float v, float w, int& px, int& py);
void ProjectOnPlane(float x, float y, float z, float& px, float& py, float& pz);
// The plane point under pixel (px, py) at height w (the w passed in) above the plane; when the
// plane is seen edge-on, the point at the plane origin's depth (w then changes).
void PixelToPlane(int px, int py, float& u, float& v, float& w);
float WindowWidthMm();
void ExtentStart(float x, float y, float z, float& xmin, float& ymin, float& xmax, float& ymax);
void ExtentAdd(float x, float y, float z, float& xmin, float& ymin, float& xmax, float& ymax);

// Round to nearest, ties to even, held within +-1e9 so that far points stay valid integers.
int RoundPixel(double v);

// View and window operations.
void ApplyView();
void RotateView(int axis, double s, double c);  // axis 1 screen X, 2 screen Y, 3 line of sight
void LoadStandardView(int n, double matrix[3][3]);
void RecallView(int kind, int n);  // kind 0 standard, 1 saved, 2 window view
void StoreView(int kind, int n);   // kind 1 saved, 2 window view
void SetWindow(int n);
void FitView(float x1, float y1, float x2, float y2);

// Re-reads the client size and the text metrics and lays out one window over the whole
// graphics area (Left = Top = 0); the depth buffer grows to the client size.
void MeasureGraphicsArea();

// Viewport of the current window inside its border, and of the whole window.
void SetWindowViewport();
void SetWholeWindowViewport();

// Start-up: opens the device, measures the area and draws the empty frame.
void InitGraphicsArea();
// Re-measures the client area after a size change and draws the empty window frame.
void ResizeGraphicsArea();
// One-time view initialisation (a second call does nothing).
void InitView();
extern void (*InitViewHook)();  // InitView; the file menu calls it through this hook
// The drawing layer's side of the graphics area, installed by its init: the depth buffer grows
// to the measured client size, and a resize gives the device its clip rectangle again.
extern void (*DepthSizeHook)(int width, int height);
extern void (*RestoreClipHook)();
void NoDepthSize(int width, int height);
void NoClipRestore();

// Draws the side button panel after a resize. This program's menus show no side panel, so
// the default, NoSidePanel, draws nothing.
extern void (*SidePanelHook)();
void NoSidePanel();

// Start-up values of this module (before InitView); can run again.
void InitProjection();
