// The DXF export of the picture's objects.
#include "formats/dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

char* PutText(char* p, std::string_view s) { return std::copy(s.begin(), s.end(), p); }

char* PutLineEnd(char* p) {
  *p++ = '\r', *p++ = '\n';
  return p;
}

// A value right-aligned in width, and its line end.
char* PutValue(char* p, std::string_view s, int width) {
  for (int n = width - int(s.size()); n > 0; --n) *p++ = ' ';
  return PutLineEnd(PutText(p, s));
}

// The code line of a group: the code right-aligned in two characters.
char* PutCode(char* p, int code) {
  if (code >= 0 && code < 100) {
    *p++ = code < 10 ? ' ' : char('0' + code / 10);
    *p++ = char('0' + code % 10);
    return PutLineEnd(p);
  }
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  return PutValue(p, {digits, size_t(end - digits)}, 2);
}

char* PutInteger(char* p, int value) {
  return PutLineEnd(std::to_chars(p, p + 12, value).ptr);
}

// Room for a group of a real value: the code line and FixedChars' longest text of a float.
constexpr size_t RealGroupRoom = 64;

// Two decimal digits of 0..99.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A real with 3 decimals right-aligned in 6 characters, as FixedChars writes it: a float times
// 1000 is exact in a double (24 + 10 bits), so rounding that product half to even gives the
// digits FixedChars computes from the binary value. Values too large for that go through
// FixedChars itself.
char* PutReal(char* p, float value) {
  const double scaled = double(value) * 1000.0;
  if (!(std::fabs(scaled) < 1e15)) {
    char buf[FixedCharsRoom];
    return PutValue(p, FixedChars(buf, value, 3), 6);
  }
  constexpr double Shifter = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
  const double rounded = (scaled + Shifter) - Shifter;  // nearest, ties to even
  uint64_t whole = uint64_t(std::fabs(rounded));
  const unsigned thousandths = unsigned(whole % 1000);
  whole /= 1000;
  // The text, at most 19 characters with its blank, ends at text + 32 and goes to p in one
  // copy of 24 bytes (the room of a real's group takes the bytes beyond it).
  char text[56];
  char* const end = text + 32;
  char* d = end - 3;
  d[0] = char('0' + thousandths / 100);
  std::memcpy(d + 1, DigitPairs + 2 * (thousandths % 100), 2);
  *--d = '.';
  for (; whole >= 100; whole /= 100) std::memcpy(d -= 2, DigitPairs + 2 * (whole % 100), 2);
  if (whole >= 10) std::memcpy(d -= 2, DigitPairs + 2 * whole, 2);
  else *--d = char('0' + whole);
  if (rounded != 0 && std::signbit(value)) *--d = '-';
  if (end - d < 6) *--d = ' ';  // "0.000" is the shortest text
  std::memcpy(p, d, 24);
  p += end - d;
  return PutLineEnd(p);
}

// Where the groups of the entities go: the file's buffer, or the text a batch of elements
// makes on the file's writer thread.
struct FileSink {
  char* Room(size_t n);
  void Done(const char* end) { WrittenTo(*DxfFile, end); }
};

struct TextSink {
  std::vector<char>& text;
  size_t used = 0;
  char* Room(size_t n) {
    if (text.size() < used + n) text.resize(std::max(used + n, 2 * text.size()));
    return text.data() + used;
  }
  void Done(const char* end) { used = size_t(end - text.data()); }
};

// The groups of one entity, formatted in place in the sink's room for `room` bytes and handed
// on as a whole.
template <class Sink>
class Groups {
 public:
  Groups(Sink& sink, size_t room) : sink_(sink), start_(sink.Room(room)), p_(start_) {}
  ~Groups() {
    if (start_) sink_.Done(p_);
  }
  explicit operator bool() const { return start_ != nullptr; }
  // Literal groups, line ends included.
  Groups& Lines(std::string_view s) { return p_ = PutText(p_, s), *this; }
  Groups& Integer(int code, int value) { return p_ = PutInteger(PutCode(p_, code), value), *this; }
  Groups& Real(int code, float value) { return p_ = PutReal(PutCode(p_, code), value), *this; }
  Groups& Text(int code, std::string_view value) {
    return p_ = PutLineEnd(PutText(PutCode(p_, code), value)), *this;
  }
  // The three coordinates of a point under the codes base, base + 10 and base + 20.
  Groups& Point(int base, const float (&v)[3]) {
    return Real(base, v[0]).Real(base + 10, v[1]).Real(base + 20, v[2]);
  }

 private:
  Sink& sink_;
  char* const start_;
  char* p_;
};

constexpr size_t EntityRoom = 64;  // an entity's groups besides its reals

// The entities of element s..e in colour: a point, a line, a polyline of vertices, or the
// lines of a segment list. points(k, v) gives point k. Without points it writes nothing.
template <class Sink, class Points>
void PutElement(Sink& sink, int s, int e, int colour, Points points) {
  const int a = std::abs(s);
  float v[3], w[3];
  auto line = [&](int k) {
    points(k, v), points(k + 1, w);
    if (Groups g{sink, EntityRoom + 6 * RealGroupRoom})
      g.Lines(" 0\r\nLINE\r\n").Integer(62, colour).Lines(" 8\r\n1\r\n").Point(10, v).Point(11, w);
  };
  if (s > 0 && a == e) {
    points(a, v);
    if (Groups g{sink, EntityRoom + 3 * RealGroupRoom})
      g.Lines(" 0\r\nPOINT\r\n").Integer(62, colour).Lines(" 8\r\n1\r\n").Point(10, v);
  } else if (s > 0 && a + 1 == e) {
    line(a);
  } else if (s > 0 && e > a) {
    if (Groups g{sink, EntityRoom})
      g.Lines(" 0\r\nPOLYLINE\r\n66\r\n1\r\n").Integer(62, colour).Lines(" 8\r\n1\r\n");
    for (int k = a; k <= e; ++k) {
      points(k, v);
      if (Groups g{sink, EntityRoom + 3 * RealGroupRoom})
        g.Lines(" 0\r\nVERTEX\r\n 8\r\n1\r\n").Point(10, v);
    }
    if (Groups g{sink, EntityRoom}) g.Lines(" 0\r\nSEQEND\r\n");
  } else if (s < 0) {
    for (int k = a; k + 1 <= e; k += 2) line(k);
  }
}

void StoredPoint(int k, float (&v)[3]) { GetPoint(k, v[0], v[1], v[2]); }

// Elements whose entities the file's writer thread formats: each with its colour and a copy
// of its points, from start on in points.
struct Batch {
  struct Element {
    int s, e, colour;
    size_t start;
  };
  std::vector<Element> elements;
  std::vector<float> points;
};
Batch Pending;
constexpr size_t BatchPoints = 16384;

void WriteBatch() {
  if (Pending.elements.empty()) return;
  WriteMade(*DxfFile, [batch = std::move(Pending)](std::vector<char>& text) {
    TextSink sink{text};
    for (const Batch::Element& el : batch.elements) {
      const float* const first = batch.points.data() + el.start;
      const int a = std::abs(el.s);
      PutElement(sink, el.s, el.e, el.colour, [&](int k, float (&v)[3]) {
        const float* p = first + 3 * size_t(k - a);
        v[0] = p[0], v[1] = p[1], v[2] = p[2];
      });
    }
    return sink.used;
  });
  Pending = Batch{};
}

char* FileSink::Room(size_t n) {
  WriteBatch();  // the elements before go first
  return TextRoom(*DxfFile, n);
}

void TextGroup(int code, std::string_view value) {
  if (!DxfFile) return;
  FileSink sink;
  if (Groups g{sink, EntityRoom + value.size()}) g.Text(code, value);
}

void DxfElement(int i) {
  int s = 0, e = 0, type = 0, colour = 0;
  GetElement(i, s, e, type, colour);
  const int a = std::abs(s);
  if (!DxfFile || e < a) return;
  if (DxfFile->Counting) {
    FileSink sink;
    return PutElement(sink, s, e, ExportColour, StoredPoint);
  }
  // Gathered for the writer thread: the element and a copy of its points.
  Pending.elements.push_back({s, e, ExportColour, Pending.points.size()});
  for (int k = a; k <= e; ++k) {
    float v[3];
    StoredPoint(k, v);
    Pending.points.insert(Pending.points.end(), v, v + 3);
  }
  if (Pending.points.size() >= 3 * BatchPoints) WriteBatch();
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

void DxfGroup(int code, const std::string& value) { TextGroup(code, value); }

void DxfGroup(int code, const char* value) { TextGroup(code, value); }

void DxfGroup(int code, int value) {
  if (!DxfFile) return;
  FileSink sink;
  if (Groups g{sink, EntityRoom}) g.Integer(code, value);
}

void DxfGroup(int code, float value) {
  if (!DxfFile) return;
  FileSink sink;
  if (Groups g{sink, RealGroupRoom}) g.Real(code, value);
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
  Pending = Batch{};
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
