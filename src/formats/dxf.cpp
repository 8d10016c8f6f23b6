// The DXF export of the picture's objects.
#include "formats/dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "draw/console_text.h"
#include "formats/file_browser.h"
#include "base/plane_geometry.h"
#include "base/number_text.h"
#include "model/store.h"
#include "model/traversal.h"

OutputFile* DxfFile = nullptr;

namespace {
// The header part as literal lines. The texts of the entities are Windows-1251, so the header
// declares that code page: without it readers decode them as another code page.
const char* const DxfHeaderLines[] = {
    "999", "DXF created from CAD/CAM Zarnitsa", "0", "SECTION", "2", "HEADER",
    "9", "$ACADVER", "1", "AC1006",
    "9", "$DWGCODEPAGE", "3", "ANSI_1251",
    "9", "$INSBASE", "10", "0.0", "20", "0.0", "30", "0.0",
    "9", "$EXTMIN", "10", "0.0", "20", "0.0",
    "9", "$EXTMAX", "10", "1000.0", "20", "1000.0",
    "0", "ENDSEC",
    "0", "SECTION", "2", "TABLES",
    "0", "TABLE", "2", "LTYPE", "70", "1",
    "0", "LTYPE", "2", "CONTINUOUS", "70", "64", "3", "Solid line", "72", "65", "73", "0",
    "40", "0.000000",
    "0", "ENDTAB",
    "0", "TABLE", "2", "LAYER", "70", "6",
    "0", "LAYER", "2", "1", "70", "64", "62", "7", "6", "CONTINUOUS",
    "0", "LAYER", "2", "2", "70", "64", "62", "7", "6", "CONTINUOUS",
    "0", "ENDTAB",
    "0", "TABLE", "2", "STYLE", "70", "0",
    "0", "ENDTAB",
    "0", "ENDSEC",
    "0", "SECTION", "2", "BLOCKS", "0", "ENDSEC",
};

void Put(std::string_view line) {
  if (DxfFile) WriteLine(*DxfFile, line);
}

char* PutPadded(char* p, std::string_view s, int width) {
  for (int n = width - int(s.size()); n > 0; --n) *p++ = ' ';
  return std::copy(s.begin(), s.end(), p);
}

char* PutLineEnd(char* p) {
  *p++ = '\r', *p++ = '\n';
  return p;
}

// A group: the code right-aligned in two characters on one line, the value right-aligned in
// width on the next, handed to the file in one piece (a long text after its code line).
void PutGroup(int code, std::string_view value, int width = 0) {
  if (!DxfFile) return;
  char digits[24];
  const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, code).ptr;
  char line[FixedCharsRoom + 64];
  char* p = PutLineEnd(PutPadded(line, {digits, size_t(digitsEnd - digits)}, 2));
  if (value.size() > FixedCharsRoom) {
    WriteText(*DxfFile, {line, size_t(p - line)});
    return WriteLine(*DxfFile, value);
  }
  p = PutLineEnd(PutPadded(p, value, width));
  WriteText(*DxfFile, {line, size_t(p - line)});
}

void DxfPoint(int base, int k) {
  float x = 0, y = 0, z = 0;
  GetPoint(k, x, y, z);
  DxfGroup(base, x);
  DxfGroup(base + 10, y);
  DxfGroup(base + 20, z);
}

void DxfLine(int k1, int k2) {
  DxfGroup(0, "LINE");
  DxfGroup(62, ExportColour);
  DxfGroup(8, 1);
  DxfPoint(10, k1);
  DxfPoint(11, k2);
}

void DxfElement(int i) {
  int s = 0, e = 0, type = 0, colour = 0;
  GetElement(i, s, e, type, colour);
  const int a = std::abs(s);
  if (s > 0 && a == e) {
    DxfGroup(0, "POINT");
    DxfGroup(62, ExportColour);
    DxfGroup(8, 1);
    DxfPoint(10, a);
  } else if (s > 0 && a + 1 == e) {
    DxfLine(a, a + 1);
  } else if (s > 0 && e > a) {
    DxfGroup(0, "POLYLINE");
    DxfGroup(66, 1);
    DxfGroup(62, ExportColour);
    DxfGroup(8, 1);
    for (int k = a; k <= e; ++k) {
      DxfGroup(0, "VERTEX");
      DxfGroup(8, 1);
      DxfPoint(10, k);
    }
    DxfGroup(0, "SEQEND");
  } else if (s < 0) {
    for (int k = a; k + 1 <= e; k += 2) DxfLine(k, k + 1);
  }
  // An element without points (its end before its start) writes nothing.
}

void DxfText(int j) {
  std::string s;
  float x1, y1, z1, x2, y2, z2, x3, y3, z3;
  int style = 0;
  GetText(j, s, x1, y1, z1, x2, y2, z2, x3, y3, z3, style);
  float height = 0, angle = 0;
  DxfTextGeometry(x1, y1, x2, y2, x3, y3, height, angle);
  DxfGroup(0, "TEXT");
  DxfGroup(62, ExportColour);
  DxfGroup(8, 1);
  DxfGroup(10, x1);
  DxfGroup(20, y1);
  DxfGroup(30, z1);
  DxfGroup(40, height);
  DxfGroup(50, angle);
  DxfGroup(1, ToWindowsCyrillic(s));
}
}  // namespace

void DxfGroup(int code, const std::string& value) { PutGroup(code, value); }

void DxfGroup(int code, const char* value) { PutGroup(code, value); }

void DxfGroup(int code, int value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  PutGroup(code, {digits, size_t(end - digits)});
}

void DxfGroup(int code, float value) {
  char buf[FixedCharsRoom];
  PutGroup(code, FixedChars(buf, value, 3), 6);
}

std::string ToWindowsCyrillic(const std::string& s) {
  std::string out = s;
  for (char& ch : out) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b <= 0xAF) ch = char(b + 0x40);
    else if (b >= 0xE0 && b <= 0xEF) ch = char(b + 0x10);
    else if (b == 0xF0) ch = char(0xA8);
    else if (b == 0xF1) ch = char(0xB8);
  }
  return out;
}

void DxfTextGeometry(float x1, float y1, float x2, float y2, float x3, float y3, float& height,
                     float& angle) {
  float a = 0, b = 0, c = 0, length = 0;
  LineThroughSingle(x1, y1, x2, y2, a, b, c, length);
  if (length > 0) {
    height = float(double(b) * y3 - double(a) * x3 - double(c));
    float radians = 0;
    AngleOfSingle(a, b, radians);
    angle = float(double(radians) * 180.0 / M_PI);
    if (angle >= 360.0f) angle -= 360.0f;
  } else {
    // A baseline without length has no direction: the text stands upright, as high as the
    // distance to its top corner.
    height = float(std::hypot(double(x3) - x1, double(y3) - y1));
    angle = 0;
  }
}

void WriteDxfHeader() {
  for (const char* line : DxfHeaderLines) Put(line);
}

void WriteDxfObject() {
  const int count = StoredElementCount();
  for (int i = 1; i <= count; ++i) {
    SetColourAndShade(ExportColour);
    DxfElement(i);
  }
  for (int j = 1; j <= TextCount; ++j) DxfText(j);
  // The picture often sets one colour for several objects: the next object must find it
  // again, not the white that the file's end restores.
  SetColourAndShade(ExportColour);
}

bool WriteDxf(OutputFile& f, std::string&) {
  DxfFile = &f;
  WriteDxfHeader();
  DxfGroup(0, "SECTION");
  DxfGroup(2, "ENTITIES");
  if (!ConfirmOutputSize(f, OutputToDxf)) {
    DxfFile = nullptr;
    return false;
  }
  ReplayPicture(OutputToDxf);
  SetColourAndShade(15);
  DxfGroup(0, "ENDSEC");
  DxfGroup(0, "EOF");
  DxfFile = nullptr;
  return true;
}

void InitDxf() {
  DxfOutput = WriteDxfObject;
  DxfFile = nullptr;
}
