// Output of the current object to the destination chosen by OutputMode: the screen, the
// extents, or (after the screen) the pen path and the export writers.
#pragma once

#include <string>

// Destinations of OutputObject, by their numbers; OutputMode holds one of them, and any other
// value outputs nothing. OutputToScreen except while a replay runs.
enum OutputDestination : int {
  OutputToScreen = 0,
  OutputToExtents = 1,
  OutputToPenPath = 2,  // the UGF file and the printer
  OutputToGeo = 3,
  OutputToDxf = 4,
  OutputToTre = 5,
  OutputToHpgl = 7,
};
extern int OutputMode;

// Pen number of the pen path, captured from the drawing colour when an object is output in
// mode 2 (the name PenColour is taken by the framebuffer's selected pen).
extern int PathPenColour;
// Colour read by the GEO, DXF, TRE and HPGL writers, captured the same way in modes 3..7.
extern int ExportColour;

// Extents state of mode 1: the rectangle in view coordinates of the current view.
extern int FirstExtent;
extern float ExtMinX, ExtMinY, ExtMaxX, ExtMaxY;

// The dispatcher, called through this procedure variable (start-up sets DispatchObject).
extern void (*OutputObject)();
void DispatchObject();

// Writers of the current object for the export modes, each run after the screen output with
// the colour captured above. Their owners install them; the defaults do nothing.
extern void (*PenPathOutput)();  // mode 2: the pen path (UGF file, printer)
extern void (*GeoOutput)();      // mode 3
extern void (*DxfOutput)();      // mode 4
extern void (*TreOutput)();      // mode 5
extern void (*HpglOutput)();     // mode 7: the HPGL pen path
void NoObjectWriter();

// An export that draws its own trace of each object over the object's picture right after it
// (the HPGL writer) answers here, before the object's elements are drawn, whether that trace
// puts exactly the pixels of their drawing, in one colour, and which. DrawObject then draws
// the elements in that colour (putting the picture's colour back after them) and sets
// ObjectRetraced when it drew all of them: the screen then shows what the trace would leave,
// and the trace need not be drawn. NoRetrace, the default, answers false.
extern bool (*RetraceObject)(int& colour);
bool NoRetrace(int& colour);
extern bool ObjectRetraced;

// Screen output of the current object; stops before the next element or text when a key
// is waiting (the key is left in the queue). Lines and points wholly outside the clip
// rectangle are not drawn; the pen is left where drawing them would have left it.
void DrawObject();
// A text through the stroke font into the parallelogram of three pixel corners
// (start and end of the baseline, upper-left corner), viewport pixels.
void DrawTextBox(const std::string& s, int x1, int y1, int x2, int y2, int x3, int y3, int style);

// Widens the rectangle (x1, y1) lower-left, (x2, y2) upper-right by the current object.
void AddObjectExtents(float& x1, float& y1, float& x2, float& y2);
// Runs the picture procedure once with every object going to the destination of `mode`, then
// puts back the destination it found (the screen outside a replay): how every export and the
// extents replay the picture.
void ReplayPicture(int mode);
// Replays the whole picture in mode 1 and returns its view-space rectangle; WID_GRAN.
void ObjectExtents(float& x1, float& y1, float& x2, float& y2);

// Stopping a long output. On the screen and in the extents a waiting key stops the picture's
// loops as it stops DrawObject (the key stays queued). In an export or a print only Esc stops
// it (taken from the queue; other keys typed meanwhile are dropped) or a close request of the
// window (left posted, so the close question follows); OutputStopped then stays set until the
// next StartOutput. While a sample runs (OutputObjectLimit above 0) the output also stops once
// ObjectsOutput, the count of objects dispatched, reaches the limit.
extern bool OutputStopped;
extern long long ObjectsOutput, OutputObjectLimit;
bool OutputStopRequested();
// Clears OutputStopped, the object count and the limit before an export or a print.
void StartOutput();
// How many objects the picture outputs in full; 0 when the picture cannot tell. The
// application installs its own; sized exports and prints use it.
extern double (*PictureObjectCount)();
double UnknownObjectCount();

// OutputMode 0, colours 15, extents 0, the writers to their defaults, OutputObject to the
// dispatcher and WID_GRAN to ObjectExtents. Can run again.
void InitTraversal();

// Start-up of the drawing model (store, dimensions, table lines, traversal; the pen path,
// which sits on the traversal, starts after it with InitPenPath).
// Runs after the named hooks are set to their defaults and before the writers install
// themselves.
void InitDrawingModel();
