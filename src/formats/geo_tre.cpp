// The GEO and TRE coordinate files.
#include "formats/geo_tre.h"

#include <cmath>
#include <cstdlib>

#include "draw/console_text.h"
#include "formats/file_browser.h"
#include "base/number_text.h"
#include "model/store.h"
#include "model/traversal.h"
#include "draw/raster.h"

// Turns the stored elements of a picture into text lines for two coordinate formats. WriteGeo and
// WriteTre write a title and then replay the picture, which reaches GeoObject or TreObject through
// the outputs that InitGeoTre installs. Those two read the current object's elements and send
// their lines through Put. This pointer is the only link between a writer and the line functions,
// so it is set before the first line and cleared on every return.
OutputFile* GeoTreFile = nullptr;

namespace {
// Without an open file the line is dropped, while GeoPoint still draws on the screen.
void Put(const std::string& line) {
  if (GeoTreFile) WriteLine(*GeoTreFile, line);
}

Vec3 PointOf(int k) {
  Vec3 p{0, 0, 0};
  GetPoint(k, p.x, p.y, p.z);
  return p;
}

// A path point: pen ExportColour starts a path here (and moves on the screen), pen 0 draws.
void GeoPoint(int k, bool move) {
  const Vec3 p = PointOf(k);
  Put(GeoLine(p.x, p.y, p.z, move ? ExportColour : 0));
  if (move) Move3(p.x, p.y, p.z);
  else Line3(p.x, p.y, p.z);
}

void TreTriangle(const Vec3& a, const Vec3& b, const Vec3& c) { Put(TreLine(a, b, c)); }

// Squared length, enough for comparing; in doubles, so large single coordinates do not overflow
// when squared.
double Distance2(const Vec3& p, const Vec3& q) {
  const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
  return dx * dx + dy * dy + dz * dz;
}
}  // namespace

std::string GeoLine(float x, float y, float z, int pen) {
  return FixedText(x, 6, 4) + " " + FixedText(y, 6, 4) + " " + FixedText(z, 6, 4) + " " +
         IntegerText(pen);
}

std::string TreLine(const Vec3& a, const Vec3& b, const Vec3& c) {
  std::string line;
  for (const Vec3* p : {&a, &b, &c})
    for (float v : {p->x, p->y, p->z}) {
      if (!line.empty()) line += " ";
      line += FixedText(v, 7, 4);
    }
  return line + " 0";
}

void GeoObject() {
  const int count = StoredElementCount();
  for (int i = 1; i <= count; ++i) {
    SetColourAndShade(ExportColour);
    int s = 0, e = 0, type = 0, colour = 0;
    // The element's own colour is not written: the pen number comes from ExportColour.
    GetElement(i, s, e, type, colour);
    // The sign of s tells a polyline from a list of pairs; its absolute value is the first point.
    const int a = std::abs(s);
    if (s > 0 && e >= a) {
      GeoPoint(a, true);
      for (int k = a + 1; k <= e; ++k) GeoPoint(k, false);
    } else if (s < 0) {
      // With s = -5 and e = 9 this writes 5-6 and 7-8; the unpaired point 9 is left out.
      for (int k = a; k + 1 <= e; k += 2) {
        GeoPoint(k, true);
        GeoPoint(k + 1, false);
      }
    }
  }
  // The next object of the picture keeps the colour the picture set (the file's end sets 15).
  SetColourAndShade(ExportColour);
}

void TreQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // Corners must follow the outline. Equal diagonals split along b-d, and both splits keep the
  // winding of the quadrilateral.
  if (Distance2(c, a) < Distance2(d, b)) {
    TreTriangle(a, b, c);
    TreTriangle(a, c, d);
  } else {
    TreTriangle(a, b, d);
    TreTriangle(b, c, d);
  }
}

void TreObject() {
  const int count = StoredElementCount();
  for (int i = 1; i <= count; ++i) {
    int s = 0, e = 0, type = 0, colour = 0;
    GetElement(i, s, e, type, colour);
    const int a = std::abs(s);
    if (type == Triangle && a + 2 <= e) {
      TreTriangle(PointOf(a), PointOf(a + 1), PointOf(a + 2));
    } else if (type == Quad && a + 3 <= e) {
      TreQuad(PointOf(a), PointOf(a + 1), PointOf(a + 2), PointOf(a + 3));
    } else if (type == QuadStrip) {
      // Strip points come in pairs across the strip, so the last two are swapped to follow the
      // outline: points 1 to 6 give 1, 2, 4, 3 and 3, 4, 6, 5.
      for (int k = a; k + 3 <= e; k += 2)
        TreQuad(PointOf(k), PointOf(k + 1), PointOf(k + 3), PointOf(k + 2));
    }
  }
}

bool WriteGeo(OutputFile& f, std::string&) {
  const std::string title = AskFileTitle("     X     Y    Z  PenNo");
  GeoTreFile = &f;
  Put(title);
  // On refusal the title is already written; false tells the caller to drop the file.
  if (!ConfirmOutputSize(f, OutputToGeo)) {
    GeoTreFile = nullptr;
    return false;
  }
  ReplayPicture(OutputToGeo);
  SetColourAndShade(15);
  ExportColour = 15;
  Put(" 0 0 0 -1");
  GeoTreFile = nullptr;
  return true;
}

bool WriteTre(OutputFile& f, std::string&) {
  const std::string title = AskFileTitle("  X1   Y1   Z1   X2   Y2   Z2   X3    Y3    Z3  PenNo");
  GeoTreFile = &f;
  Put(title);
  Put(" 0");
  if (!ConfirmOutputSize(f, OutputToTre)) {
    GeoTreFile = nullptr;
    return false;
  }
  ReplayPicture(OutputToTre);
  SetColourAndShade(15);
  ExportColour = 15;
  GeoTreFile = nullptr;
  return true;
}

void InitGeoTre() {
  GeoOutput = GeoObject;
  TreOutput = TreObject;
  GeoTreFile = nullptr;
}
