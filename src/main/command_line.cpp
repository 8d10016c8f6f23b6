// Parsing of the command line (window, headless run with a key script, exports, help,
// version) and the exports of a drawing file without a display.
#include "main/command_line.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/sheet_menu.h"
#include "base/bilingual.h"
#include "base/encoding.h"
#include "formats/file_menu.h"
#include "platform/window.h"
#include "ui/listing.h"

namespace {
// Whether the run has --sheet: its production files are then those of the whole sheet.
bool SheetApplied = false;

// Takes part 1 of a "Русский;English" text and falls back to part 0 when there is no English, so a
// message is not lost for want of a translation. The result is converted from CP866 to UTF-8 for
// the terminal.
std::string EnglishText(const std::string& bilingual) {
  const std::string english = TextPart(bilingual, 1);
  return Utf8FromCp866(english.empty() ? TextPart(bilingual, 0) : english);
}

// The outcome of a written export as the command line tells it.
bool ExportWritten(ExportResult result, const OutputFile& f, std::string& error) {
  // Written returns at once; the other outcomes set the error text and share the return of false
  // below. The two failures of the file system add the system's reason from the error number kept
  // in f.
  switch (result) {
    case ExportResult::Written: return true;
    case ExportResult::Stopped: error = "stopped"; break;
    case ExportResult::NotAvailable: error = "not written"; break;
    case ExportResult::CannotCreate:
      error = std::string("cannot create: ") + std::strerror(f.Error);
      break;
    case ExportResult::CannotWrite:
      error = std::string("write error: ") + std::strerror(f.Error);
      break;
  }
  return false;
}

// A production file of the current layout, or of the sheet after --sheet, after the same
// checks as in the menus: a refusal is the error, a warning goes to stderr.
bool WriteProduction(const char* extension, const std::string& path, std::string& error) {
  // RunExports sets SheetApplied before it writes the first file, so all production files of one
  // run come from the same source.
  const ProductionSource& source = SheetApplied ? SheetProduction : CurrentLayoutProduction;
  std::string warning;
  // One call yields both texts. The refusal is tested first, so a warning is printed only when the
  // file is then going to be written.
  const std::string refusal = source.Refusal(warning);
  if (!refusal.empty()) {
    error = EnglishText(refusal);
    return false;
  }
  if (!warning.empty()) std::fprintf(stderr, "raskroy: warning: %s\n", EnglishText(warning).c_str());
  OutputFile f;
  // ExportWritten takes f by reference and its body starts after the write has returned, so it
  // sees the error number that the write left there.
  return ExportWritten(WriteProductionFile(extension, source, path, f), f, error);
}
// This wrapper and the three after it fix the extension, which gives WriteProduction the signature
// that the write field of ExportFormatTable needs.
bool WriteCutDxf(const std::string& path, std::string& error) {
  return WriteProduction(".DXF", path, error);
}
bool WriteSvg(const std::string& path, std::string& error) {
  return WriteProduction(".SVG", path, error);
}
bool WritePdf(const std::string& path, std::string& error) {
  return WriteProduction(".PDF", path, error);
}
bool WriteCsv(const std::string& path, std::string& error) {
  return WriteProduction(".CSV", path, error);
}
}  // namespace

// The one list of formats: FindFormat, the usage text and the list of names in the error message
// all read it. A row has either a menuExtension, written by WriteExportFile, or its own write
// function; RunExports looks at menuExtension first. ExportsAvailable refuses a row with neither.
const std::vector<ExportFormatRow> ExportFormatTable = {
    {.name = "ugf", .description = "the plot file .UGF", .menuExtension = ".UGF"},
    {.name = "plt", .description = "the HPGL plotter file .PLT", .menuExtension = ".PLT"},
    {.name = "dxf", .description = "the DXF drawing .DXF", .menuExtension = ".DXF"},
    {.name = "geo", .description = "the X,Y,Z coordinates .GEO", .menuExtension = ".GEO"},
    {.name = "tre", .description = "the triangles .TRE", .menuExtension = ".TRE"},
    {.name = "cut-dxf", .description = "the cutting DXF at 1:1 in mm", .write = WriteCutDxf},
    {.name = "svg", .description = "the drawing at 1:1 as SVG", .write = WriteSvg},
    {.name = "pdf", .description = "the drawing at 1:1 as a one-page PDF", .write = WritePdf},
    {.name = "csv", .description = "the report of inputs, results and quote figures as CSV",
     .write = WriteCsv},
};

namespace {
// --sheet: the sheet menu's sheet and parts wanted, then its Apply.
bool ApplySheet(double length, double width, int parts, std::string& error) {
  // CurrentSheetAnswer takes no arguments, so the sheet must be stored in SheetParameters before
  // it is called.
  SheetParameters.Length = length;
  SheetParameters.Width = width;
  // Zero stands for no --parts and leaves the wanted number as it was.
  if (parts > 0) SheetParameters.Wanted = parts;
  const SheetAnswer answer = CurrentSheetAnswer();
  if (answer.Error != SheetError::None || answer.Best < 0) {
    error = "no part fits the sheet";
    return false;
  }
  // A false result here is not a failure: the run goes on with a notice that the layout and the
  // production files differ in what they show.
  if (!ApplySheetAnswer(answer))
    std::fprintf(stderr,
                 "raskroy: --sheet: the layout shows the best uniform arrangement; the production "
                 "files (cut-dxf, svg, pdf, csv) show the whole answer\n");
  return true;
}
}  // namespace

// RunExports reaches ApplySheet through this pointer. ExportsAvailable treats a null pointer as
// --sheet being unavailable.
bool (*ApplySheetHook)(double, double, int, std::string&) = ApplySheet;

namespace {
// The whole file; false when it cannot be opened or a read fails (a directory opens, but
// every read of it fails, and must not pass for an empty script).
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  text.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart and must
  // be asked before the file is closed. After a failure, text may hold the part already read.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The number must take up the whole text: "12a" stops at the "a" and is refused, as are an empty
// text, a leading blank or plus sign, and a value too big for int. Zero and negative values fail v
// > 0. A value above the limit is still stored in v, so callers must heed the result.
bool WholeNumber(const std::string& t, int& v, int limit) {
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && p == t.data() + t.size() && v > 0 && v <= limit;
}

// Accepts decimals and exponents, such as 1250.5 or 1e3, with a point whatever the locale.
// from_chars also reads "inf" and "nan"; the two range tests refuse them, since infinity is not
// below 1e9 and comparisons with NaN are false.
bool PositiveNumber(const std::string& t, double& v) {
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && p == t.data() + t.size() && v > 0 && v < 1e9;
}

// Splits at the first small x: "1024x768" gives 1024 and 768, while "1024x768x2" leaves "768x2",
// which WholeNumber refuses. Each side may be at most 16384 pixels.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  return WholeNumber(s.substr(0, x), w, 16384) && WholeNumber(s.substr(x + 1), h, 16384);
}

// Unlike ParseSize this takes a capital X too and allows fractions: "2500X1250.5" gives 2500 and
// 1250.5 mm.
bool ParseSheet(const std::string& s, double& length, double& width) {
  size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  return PositiveNumber(s.substr(0, x), length) && PositiveNumber(s.substr(x + 1), width);
}

// The match is exact, capitals included. The pointer refers to the table itself and stays valid
// for the whole run; null means an unknown name.
const ExportFormatRow* FindFormat(const std::string& name) {
  for (const ExportFormatRow& row : ExportFormatTable)
    if (name == row.name) return &row;
  return nullptr;
}

std::string FormatNames() {
  std::string names;
  for (const ExportFormatRow& row : ExportFormatTable)
    names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

// The values start at 1000, above all character codes, so they cannot collide with 'h' or with the
// ':' and '?' that getopt_long returns for errors.
enum Option { OptHeadless = 1000, OptSize, OptKeys, OptKeysFile, OptScreenshot, OptLoad,
              OptExport, OptSheet, OptParts, OptVersion };

// The null third field makes getopt_long return the fourth as its result, and the row of zeros
// ends the list. An option can declare just one value here, so ParseCommandLine fetches the second
// value of --export itself.
const option LongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, OptVersion},
    {"headless", no_argument, nullptr, OptHeadless},
    {"size", required_argument, nullptr, OptSize},
    {"keys", required_argument, nullptr, OptKeys},
    {"keys-file", required_argument, nullptr, OptKeysFile},
    {"screenshot", required_argument, nullptr, OptScreenshot},
    {"load", required_argument, nullptr, OptLoad},
    {"export", required_argument, nullptr, OptExport},
    {"sheet", required_argument, nullptr, OptSheet},
    {"parts", required_argument, nullptr, OptParts},
    {nullptr, 0, nullptr, 0},
};
}  // namespace

std::string UsageText() {
  std::string formats;
  for (const ExportFormatRow& row : ExportFormatTable) {
    std::string name = std::string("    ") + row.name;
    // Pads the name to a 14-character column: four blanks and "cut-dxf" make 11, so three more
    // follow. A name of ten characters would touch its description and a longer one would be cut.
    name.resize(14, ' ');
    formats += name + row.description + "\n";
  }
  return std::string(
             "Usage: raskroy [FILE.SRZ]       run in a window (needs a display)\n"
             "       raskroy --headless [--size WxH] [--keys SCRIPT | --keys-file FILE]\n"
             "                          [--screenshot OUT.png] [FILE.SRZ]\n"
             "       raskroy --load FILE.SRZ [--sheet LxW [--parts N]]\n"
             "                          --export FORMAT OUT [--export FORMAT OUT ...]\n"
             "       raskroy --help | --version\n\n"
             "FILE.SRZ is read at the start as the window's File > Open reads it.\n\n"
             "Headless runs keep the screen in memory and take the keys from a script.\n"
             "  --size WxH        client area in pixels (default 1024x768)\n"
             "  --keys SCRIPT     the key script itself\n"
             "  --keys-file FILE  read the key script from FILE\n"
             "  --screenshot OUT  save the screen as a PNG when the run ends\n\n"
             "Exports run without a display and write each OUT as the file menu writes it:\n"
             "  --load FILE.SRZ   the input data to read (or give FILE.SRZ without --load)\n"
             "  --export FORMAT OUT  write OUT in FORMAT; may be given several times:\n") +
         formats +
         "  --sheet LxW       first the sheet menu's Apply of the best arrangement on an\n"
         "                    L x W mm sheet\n"
         "  --parts N         with --sheet: the parts wanted\n"
         "  Every question a writer asks in the menu is answered as Enter answers it: the pen\n"
         "  thicknesses stay 0 and the pass offset 0.25 (ugf, plt), the title stays the\n"
         "  proposed column header (ugf, geo, tre). The picture is the one the window shows\n"
         "  right after Open, at the --size of the screen.\n"
         "  Exit status: 0 done, 1 a file could not be read or written (OUT is then not\n"
         "  created), 2 a usage error.\n\n"
         "Settings from the environment:\n"
         "  RASKROY_PRINT_TO_DIR=FOLDER  printed sheets become PDF files in FOLDER\n"
         "  RASKROY_WINDOW_TRACE=FILE    the window logs every key byte it queues\n\n" +
         KeyScriptSyntax;
}

// Works in two stages. The loop gathers options and checks each by itself; the rules about
// combinations come after it, because options may stand in any order. The action is then chosen:
// help, version, export, window or headless. A bad option met in the loop is an error even when
// --help is also given.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  auto fail = [&](const std::string& why) {
    cl.action = CommandLine::Error;
    cl.error = why;
    return cl;
  };
  std::vector<char*> args;
  // getopt_long reorders the array it scans, so it gets a copy of the pointers and the caller's
  // argv keeps its order. Code below must index args, not argv, since optind refers to the
  // reordered copy.
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  bool headless = false, haveKeys = false, haveSize = false, haveShot = false, help = false,
       version = false, haveParts = false;
  std::string script;
  optind = 0;  // a fresh scan each call
  // Stops getopt_long from printing its own messages; the texts come from fail instead.
  opterr = 0;
  int c;
  // The leading colon makes a missing value come back as ':' and not as '?', which lets the two
  // cases below give different messages.
  while ((c = getopt_long(argc, args.data(), ":h", LongOptions, nullptr)) != -1) {
    // optarg is null for an option without a value, and a std::string must not be built from null.
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case 'h': help = true; break;
      case OptVersion: version = true; break;
      case OptHeadless: headless = true; break;
      case OptSize:
        if (haveSize) return fail("--size given twice");
        if (!ParseSize(value, cl.headless.width, cl.headless.height))
          return fail("bad --size '" + value + "': expected WxH with positive whole numbers");
        haveSize = true;
        break;
      case OptKeys:
      case OptKeysFile:
        // The flag is shared by both options, so giving either of them twice is refused as well.
        if (haveKeys) return fail("give only one of --keys and --keys-file");
        if (c == OptKeys) script = value;
        else if (!ReadWholeFile(value, script))
          return fail("cannot read the key script file '" + value + "'");
        haveKeys = true;
        break;
      case OptScreenshot:
        if (haveShot) return fail("--screenshot given twice");
        if (value.empty()) return fail("--screenshot needs a file name");
        cl.headless.screenshot = value;
        haveShot = true;
        break;
      case OptLoad:
        if (!cl.file.empty()) return fail("give only one drawing file");
        if (value.empty()) return fail("--load needs a file name");
        cl.file = value;
        break;
      case OptExport: {
        // The second value, OUT, is the word after FORMAT.
        if (optind >= argc) return fail("--export needs FORMAT and OUT");
        // Moving optind past OUT keeps the scan from taking it for an option or for the drawing
        // file. The test above ensures that there is such a word.
        const std::string out = args[size_t(optind++)];
        if (!FindFormat(value))
          return fail("unknown export format '" + value + "' (one of " + FormatNames() + ")");
        if (out.empty()) return fail("--export " + value + " needs a file name");
        cl.exports.push_back({value, out});
        break;
      }
      case OptSheet:
        if (cl.sheet) return fail("--sheet given twice");
        if (!ParseSheet(value, cl.sheetLength, cl.sheetWidth))
          return fail("bad --sheet '" + value + "': expected LxW in mm, positive numbers");
        cl.sheet = true;
        break;
      case OptParts:
        if (haveParts) return fail("--parts given twice");
        if (!WholeNumber(value, cl.parts, 1000000))
          return fail("bad --parts '" + value + "': expected a positive whole number");
        haveParts = true;
        break;
      case ':':
        // optind has already moved on, so the option that lacks its value is the word before it.
        return fail(std::string(args[size_t(optind - 1)]) + " needs a value");
      default:
        return fail("unknown option '" + std::string(args[size_t(optind - 1)]) +
                    "' (see raskroy --help)");
    }
  }
  // Help and version are settled before the combination rules, so "--help --parts 5" shows the
  // help and does not complain about a missing --sheet.
  if (help) {
    cl.action = CommandLine::Help;
    return cl;
  }
  if (version) {
    cl.action = CommandLine::Version;
    return cl;
  }
  // getopt_long has moved the words that are not options to the end, starting at optind. A file
  // already named by --load makes one here an error, as does a second such word.
  for (int i = optind; i < argc; ++i) {
    if (!cl.file.empty()) return fail("give only one drawing file");
    cl.file = args[size_t(i)];
  }
  if (haveParts && !cl.sheet) return fail("--parts needs --sheet");
  if (!cl.exports.empty()) {
    // --size is not refused here, because the exported picture depends on the size of the screen.
    if (headless || haveKeys || haveShot)
      return fail("--export runs without a screen: no --headless, --keys or --screenshot");
    if (cl.file.empty()) return fail("--export needs a drawing file (--load FILE.SRZ)");
    // Goes with the promise in UsageText that a writer's questions are answered as Enter answers
    // them.
    cl.headless.enterWhenDone = true;
    cl.action = CommandLine::Export;
    return cl;
  }
  if (cl.sheet) return fail("--sheet needs --export");
  if (!headless) {
    if (haveKeys || haveSize || haveShot)
      return fail("--size, --keys, --keys-file and --screenshot need --headless");
    cl.action = CommandLine::Window;
    return cl;
  }
  std::string error;
  // The script is parsed last, when the run is known to be headless, so a mistake in it is
  // reported like other command-line errors. Without --keys or --keys-file the text is empty.
  if (!ParseKeyScript(script, cl.headless.script, error)) return fail(error);
  cl.action = CommandLine::Headless;
  return cl;
}

// Goes through all requests without writing anything, so a run can be refused before its first
// file exists. RunExports relies on a true result: it calls the hook and dereferences the format
// row without testing for null.
bool ExportsAvailable(const CommandLine& cl, std::string& error) {
  if (cl.sheet && !ApplySheetHook) {
    error = "--sheet is not available in this build";
    return false;
  }
  for (const ExportRequest& e : cl.exports) {
    const ExportFormatRow* row = FindFormat(e.format);
    if (!row || (!row->menuExtension && !row->write)) {
      error = "export format '" + e.format + "' is not available in this build";
      return false;
    }
  }
  return true;
}

bool DrawingFileReadable(const std::string& path, std::string& error) {
  struct stat st;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // A directory can be opened for reading, so opening alone proves too little. fstat asks about
  // the file already open, not about the path a second time.
  const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  std::fclose(f);
  if (!regular) error = path + ": not a regular file";
  return regular;
}

// Starts from a new drawing and then reads the file. On failure, a line number other than 0 from
// FailedInputLine points to bad input data; 0 is reported as a file that cannot be opened.
bool LoadDrawingFile(const std::string& path) {
  NewDrawingHook();
  if (OpenDrawingFile(path)) return true;
  if (const int line = FailedInputLine())
    std::fprintf(stderr, "raskroy: %s:%d: cannot read the input data at this line\n",
                 path.c_str(), line);
  else
    std::fprintf(stderr, "raskroy: %s: cannot open the file\n", path.c_str());
  return false;
}

// Returns the exit status: 0 when all exports are written, 1 at the first failure. Exports run in
// the order given; those after a failure are not tried, and those already written stay.
int RunExports(const CommandLine& cl) {
  std::string error;
  SheetApplied = cl.sheet;
  // The sheet is applied once, before the loop, so the exports that follow all start from the same
  // applied state.
  if (cl.sheet && !ApplySheetHook(cl.sheetLength, cl.sheetWidth, cl.parts, error)) {
    std::fprintf(stderr, "raskroy: --sheet %gx%g: %s\n", cl.sheetLength, cl.sheetWidth,
                 error.c_str());
    return 1;
  }
  for (const ExportRequest& e : cl.exports) {
    const ExportFormatRow& row = *FindFormat(e.format);
    bool ok = true;
    if (row.menuExtension) {
      // A fresh OutputFile for each export keeps an earlier file's error number out of this one's
      // message.
      OutputFile f;
      ok = ExportWritten(WriteExportFile(row.menuExtension, e.path, f), f, error);
    } else {
      ok = row.write(e.path, error);
    }
    if (!ok) {
      std::fprintf(stderr, "raskroy: %s: %s\n", e.path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
