// The program's command line: the window or a headless run with a key script, each with a
// drawing file read at the start; exports of a drawing file without a display; help, version.
#pragma once

#include <string>
#include <vector>

#include "backends/headless/headless.h"

// One --export FORMAT OUT.
struct ExportRequest {
  std::string format;
  std::string path;
};

struct CommandLine {
  enum Action { Window, Headless, Export, Help, Version, Error } action = Window;
  HeadlessOptions headless;
  std::string file;  // the drawing file (.SRZ) read at the start; empty for none
  std::vector<ExportRequest> exports;
  bool sheet = false;  // --sheet LxW given
  double sheetLength = 0, sheetWidth = 0;
  int parts = 0;      // --parts N; 0 when not given
  std::string error;  // one line naming the problem, for Error (a usage error: exit code 2)
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string UsageText();

// A format of --export. A row with a menuExtension writes what the output menu writes (through
// the same writer); otherwise write makes the file, false with a one-line message; a row with
// neither is not in this build.
struct ExportFormatRow {
  const char* name;           // as given on the command line
  const char* description;    // for --help
  const char* menuExtension = nullptr;  // ".DXF" and the like
  bool (*write)(const std::string& path, std::string& error) = nullptr;
};
extern const std::vector<ExportFormatRow> ExportFormatTable;

// The sheet layout of --sheet LxW [--parts N] applied to the inputs before the exports; false
// with a one-line message. nullptr: --sheet is not in this build.
extern bool (*ApplySheetHook)(double length, double width, int parts, std::string& error);

// Whether every export and --sheet of the command line can be done by this build; otherwise
// a one-line message (a usage error).
bool ExportsAvailable(const CommandLine& cl, std::string& error);
// Whether the drawing file can be opened for reading; otherwise a message naming it.
bool DrawingFileReadable(const std::string& path, std::string& error);
// Reads the drawing file into the started program as the window's Open does; a file that
// cannot be read is told on stderr with its line.
bool LoadDrawingFile(const std::string& path);
// --sheet and the exports, in order, each told on stderr when it fails; the exit code (0, or 1
// after the first failure).
int RunExports(const CommandLine& cl);
