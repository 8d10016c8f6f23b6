// The drawing store: in-memory tables, the overflow files and their clean-up at exit or signal.
#include "model/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "platform/cleanup.h"
#include "platform/driver.h"
#include "draw/raster.h"

float PointX[MemoryPoints + 1];
float PointY[MemoryPoints + 1];
float PointZ[MemoryPoints + 1];
int PointCount = 0;

int ElementStart[MemoryElements + 1];
uint8_t ElementTypeOf[MemoryElements + 1];
uint8_t ElementColour[MemoryElements + 1];
int ElementCount = 0;

TextRecord TextTable[MaxTexts + 1];
int TextCount = 0;

int ObjectColour = 15;
int PointFileOpen = 0;
int ElementFileOpen = 0;
std::string OverflowBaseDirectory;

namespace {

// One overflow file. The paths live in fixed buffers so that the signal handler can remove
// the files without touching the heap.
struct OverflowFile {
  const char* name;    // "BUF.TMP" or "BUFN.TMP"
  const char* putTag;  // prefix of its messages when writing
  const char* getTag;  // and when reading
  int fd = -1;
  bool failed = false;  // an I/O error was reported; the file is no longer used
  char path[4096] = {};
};

OverflowFile PointFile{"BUF.TMP", "BUF_PUT", "BUF_GET"};
OverflowFile ElementFile{"BUFN.TMP", "BUF_PUTNA", "BUF_GETNA"};
char OverflowDir[4096] = {};  // the private directory of this run, empty until made
pid_t OverflowOwner = 0;      // the process that made it; a forked child leaves it alone

// --- clean-up at exit and on a signal -----------------------------------------------------

// Async-signal-safe: only unlink and rmdir on the prepared paths.
void RemoveOverflowFiles() {
  if (getpid() != OverflowOwner) return;
  if (PointFile.path[0]) unlink(PointFile.path);
  if (ElementFile.path[0]) unlink(ElementFile.path);
  if (OverflowDir[0]) rmdir(OverflowDir);
}

// --- the private directory and the files --------------------------------------------------

std::string BaseDirectory() {
  if (!OverflowBaseDirectory.empty()) return OverflowBaseDirectory;
  const char* tmp = getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  return "/tmp";
}

// Makes the run's directory (mode 0700) on first need.
bool EnsureOverflowDir() {
  if (OverflowDir[0]) return true;
  AddExitCleanup(RemoveOverflowFiles);
  std::string templ = BaseDirectory() + "/raskroy-XXXXXX";
  if (templ.size() + 16 >= sizeof OverflowDir) return false;
  std::strcpy(OverflowDir, templ.c_str());
  if (!mkdtemp(OverflowDir)) {
    OverflowDir[0] = 0;
    return false;
  }
  OverflowOwner = getpid();
  return true;
}

// Creates the file inside the private directory, never following an existing name.
bool CreateFile(OverflowFile& f) {
  if (!EnsureOverflowDir()) return false;
  std::snprintf(f.path, sizeof f.path, "%s/%s", OverflowDir, f.name);
  f.fd = open(f.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (f.fd < 0) {
    f.path[0] = 0;
    return false;
  }
  return true;
}

void CloseFile(OverflowFile& f) {
  if (f.fd >= 0) close(f.fd);
  f.fd = -1;
  if (f.path[0]) unlink(f.path);
  f.path[0] = 0;
  f.failed = false;
}

void CloseAllFiles() {
  CloseFile(PointFile);
  CloseFile(ElementFile);
  if (OverflowDir[0]) rmdir(OverflowDir);
  OverflowDir[0] = 0;
  PointFileOpen = 0;
  ElementFileOpen = 0;
}

// After an I/O error the file is given up: one message on line 0, and from then on the
// indices it would hold are lost (writes dropped, reads leave the caller's values).
void GiveUp(OverflowFile& f, int& openFlag, const char* tag, const char* what) {
  CloseFile(f);
  f.failed = true;
  openFlag = 0;
  ShowMessage(0, std::string(tag) + Cp866(what));
}

// Three consecutive 4-byte little-endian records starting at record number `record`.
void Encode(uint32_t v, unsigned char* out) {
  for (int b = 0; b < 4; ++b) out[b] = (unsigned char)(v >> (8 * b));
}
uint32_t Decode(const unsigned char* in) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

bool WriteRecords(int fd, long long record, const uint32_t v[3]) {
  unsigned char buf[12];
  for (int k = 0; k < 3; ++k) Encode(v[k], buf + 4 * k);
  off_t at = off_t(record) * 4;
  size_t done = 0;
  while (done < sizeof buf) {
    ssize_t n = pwrite(fd, buf + done, sizeof buf - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// 1: read; 0: the records lie beyond the end of the file; -1: I/O error.
int ReadRecords(int fd, long long record, uint32_t v[3]) {
  unsigned char buf[12];
  off_t at = off_t(record) * 4;
  size_t done = 0;
  while (done < sizeof buf) {
    ssize_t n = pread(fd, buf + done, sizeof buf - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) return 0;
    done += size_t(n);
  }
  for (int k = 0; k < 3; ++k) v[k] = Decode(buf + 4 * k);
  return 1;
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Opens an overflow file on first use, announcing it on message line 0 first.
bool EnsureOpen(OverflowFile& f, int& openFlag) {
  if (openFlag) return true;
  if (f.failed) return false;
  ShowMessage(0, std::string(f.putTag) + Cp866("-Открытие файла"));
  Pause(500);
  if (!CreateFile(f)) {
    GiveUp(f, openFlag, f.putTag, "-Ошибка создания файла");
    return false;
  }
  openFlag = 1;
  return true;
}

void ResetTables() {
  PointCount = 0;
  ElementCount = 0;
  TextCount = 0;
  ElementStart[0] = 0;
  ElementTypeOf[0] = 0;
  ElementColour[0] = 0;
}

void StartElement(int type, bool negated) {
  ++ElementCount;
  ElementStart[0] = ElementCount;
  int s = PointCount + 1;
  PutElementEntry(ElementCount, negated ? -s : s, type, ObjectColour);
}

}  // namespace

void InitStore() {
  CloseAllFiles();
  ResetTables();
  ObjectColour = 15;
}

void BeginObject() {
  PointCount = 0;
  ElementCount = 0;
  ElementStart[0] = 0;
  TextCount = 0;
  ObjectColour = DrawingColour();
}

void StartPolyline() { StartElement(Polyline, false); }
void StartSegments() { StartElement(SegmentList, true); }
void StartTriangle() { StartElement(Triangle, false); }
void StartQuad() { StartElement(Quad, false); }
void StartQuadStrip() { StartElement(QuadStrip, false); }

void AddPoint(float x, float y, float z) {
  ++PointCount;
  PutPoint(PointCount, x, y, z);
}

void AddPoints(const float* xyz, int count) {
  if (PointCount >= 0 && PointCount + count <= MemoryPoints) {
    for (int k = 0; k < count; ++k) {
      ++PointCount;
      PointX[PointCount] = xyz[3 * k];
      PointY[PointCount] = xyz[3 * k + 1];
      PointZ[PointCount] = xyz[3 * k + 2];
    }
    return;
  }
  for (int k = 0; k < count; ++k) AddPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
}

void EndObject() {
  ElementStart[0] = ElementCount;
  int start = 0, type = 0, colour = 0;
  GetElementEntry(ElementCount, start, type, colour);
  PutElementEntry(ElementCount + 1, PointCount + 1, type, colour);
}

void GetElement(int i, int& start, int& end, int& type, int& colour) {
  GetElementEntry(i, start, type, colour);
  int next = end + 1;  // an unreadable next entry leaves `end` as it was
  int nextType = 0, nextColour = 0;
  GetElementEntry(i + 1, next, nextType, nextColour);
  end = std::abs(next) - 1;
}

void PutPoint(int i, float x, float y, float z) {
  if (i < 0) return;
  if (i <= MemoryPoints) {
    PointX[i] = x;
    PointY[i] = y;
    PointZ[i] = z;
    return;
  }
  if (!EnsureOpen(PointFile, PointFileOpen)) return;
  const uint32_t v[3] = {FloatBits(x), FloatBits(y), FloatBits(z)};
  if (!WriteRecords(PointFile.fd, 3LL * (i - MemoryPoints) + 1, v))
    GiveUp(PointFile, PointFileOpen, PointFile.putTag, "-Ошибка записи файла");
}

void GetPoint(int i, float& x, float& y, float& z) {
  if (i < 0) return;
  if (i <= MemoryPoints) {
    x = PointX[i];
    y = PointY[i];
    z = PointZ[i];
    return;
  }
  if (!PointFileOpen) {
    if (PointFile.failed) return;  // already reported; the point is lost
    char num[16];
    std::snprintf(num, sizeof num, "%4d", i);
    ShowMessage(0, Cp866("BUF_GET-Файл не открыт ") + num);
    WaitForKey();
    return;
  }
  uint32_t v[3];
  int r = ReadRecords(PointFile.fd, 3LL * (i - MemoryPoints) + 1, v);
  if (r < 0) {
    GiveUp(PointFile, PointFileOpen, PointFile.getTag, "-Ошибка чтения файла");
    return;
  }
  if (r == 0) return;
  x = BitsFloat(v[0]);
  y = BitsFloat(v[1]);
  z = BitsFloat(v[2]);
}

void PutElementEntry(int i, int start, int type, int colour) {
  if (i < 0) return;
  if (i <= MemoryElements) {
    ElementStart[i] = start;
    ElementTypeOf[i] = uint8_t(type);
    ElementColour[i] = uint8_t(colour);
    return;
  }
  if (!EnsureOpen(ElementFile, ElementFileOpen)) return;
  const uint32_t v[3] = {uint32_t(start), uint32_t(type), uint32_t(colour)};
  if (!WriteRecords(ElementFile.fd, 3LL * (i - MemoryElements), v))
    GiveUp(ElementFile, ElementFileOpen, ElementFile.putTag, "-Ошибка записи файла");
}

void GetElementEntry(int i, int& start, int& type, int& colour) {
  if (i < 0) return;
  if (i <= MemoryElements) {
    start = ElementStart[i];
    type = ElementTypeOf[i];
    colour = ElementColour[i];
    return;
  }
  if (!ElementFileOpen) {
    if (ElementFile.failed) return;
    ShowMessage(0, Cp866("BUF_GETNA-Файл не открыт"));
    Pause(500);
    return;
  }
  uint32_t v[3];
  int r = ReadRecords(ElementFile.fd, 3LL * (i - MemoryElements), v);
  if (r < 0) {
    GiveUp(ElementFile, ElementFileOpen, ElementFile.getTag, "-Ошибка чтения файла");
    return;
  }
  if (r == 0) return;
  start = int32_t(v[0]);
  type = int32_t(v[1]);
  colour = int32_t(v[2]);
}

int StoredElementCount() { return ElementStart[0]; }

void AddText(const std::string& s, float x1, float y1, float z1, float x2, float y2, float z2,
             float x3, float y3, float z3, int style) {
  if (TextCount < MaxTexts) ++TextCount;
  TextRecord& t = TextTable[TextCount];
  t.String = s.substr(0, MaxObjectTextLength);
  t.X1 = x1, t.Y1 = y1, t.Z1 = z1;
  t.X2 = x2, t.Y2 = y2, t.Z2 = z2;
  t.X3 = x3, t.Y3 = y3, t.Z3 = z3;
  t.TextStyle = uint8_t(style);
  t.Colour = uint8_t(ObjectColour);
}

void SetTextCorners(int i, float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                    float y3, float z3) {
  if (i < 1 || i > MaxTexts) return;
  TextRecord& t = TextTable[i];
  t.X1 = x1, t.Y1 = y1, t.Z1 = z1;
  t.X2 = x2, t.Y2 = y2, t.Z2 = z2;
  t.X3 = x3, t.Y3 = y3, t.Z3 = z3;
}

void GetText(int i, std::string& s, float& x1, float& y1, float& z1, float& x2, float& y2,
             float& z2, float& x3, float& y3, float& z3, int& style) {
  if (i < 1 || i > MaxTexts) return;
  const TextRecord& t = TextTable[i];
  s = t.String;
  x1 = t.X1, y1 = t.Y1, z1 = t.Z1;
  x2 = t.X2, y2 = t.Y2, z2 = t.Z2;
  x3 = t.X3, y3 = t.Y3, z3 = t.Z3;
  style = t.TextStyle;
}

void ShutdownStore() {
  CloseAllFiles();
  ResetTables();
  for (TextRecord& t : TextTable) t.String.clear();
}

std::string PointFilePath() { return PointFile.path; }
std::string ElementFilePath() { return ElementFile.path; }
