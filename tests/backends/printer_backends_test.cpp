// The printer backends: PDF files in a folder, and CUPS without a server.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/printers/cups_printer.h"
#include "print/print.h"
#include "support/test_support.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing PDF shows up as a failed
// comparison and not as an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The search text also matches "/Type /Pages", the page tree, so the twelfth character decides: a
// one-page file with one tree has two hits and counts 1. This needs page objects stored
// uncompressed and spelt with one space.
int CountPages(const std::string& pdf) {
  int n = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
  return n;
}

// A grey map rendered by pdftoppm: width, height and one byte per pixel.
struct GreyMap {
  int w = 0, h = 0;
  std::string px;
  // The cast keeps white at 255 where char is signed; it would be -1 otherwise. The position is
  // not range-checked.
  int at(int x, int y) const { return static_cast<unsigned char>(px[y * w + x]); }
};

// Writes render.pgm beside the PDF, replacing an earlier one, and reads it back. False means the
// tool failed, the format is not binary grey, or the pixels ended early.
bool Render(const fs::path& pdf, int dpi, GreyMap& out) {
  const fs::path base = pdf.parent_path() / "render";
  const std::string cmd = "pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" +
                          pdf.string() + "' '" + base.string() + "'";
  if (std::system(cmd.c_str()) != 0) return false;
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> out.w >> out.h >> maxv;
  // Reading maxv stops before the single white-space byte that ends the header; left in place, it
  // would shift every pixel by one.
  in.get();
  out.px.assign(static_cast<size_t>(out.w) * out.h, '\0');
  in.read(out.px.data(), out.px.size());
  return magic == "P5" && in.good();
}

class PdfFolderPrinterTest : public FrameworkTest {};

TEST_F(PdfFolderPrinterTest, EverySheetIsANewOnePagePdfFile) {
  const fs::path dir = fs::path(TestOutputDir()) / "sheets";
  fs::create_directories(dir);
  // Number 001 is taken before printing starts, so the new sheets must begin at 002 and leave this
  // text alone.
  std::ofstream(dir / "PrnDoc-001.pdf") << "an earlier print";
  UsePdfFolderPrinter(dir.string());
  QueryPrinter();
  EXPECT_FLOAT_EQ(DpiX, 600);
  // 210 mm / 25.4 * 600 is 4960.6 and 297 mm gives 7015.7; both are cut to whole dots.
  EXPECT_FLOAT_EQ(PageDotsX, 4960);  // A4 at 600 dpi, all of it printable
  EXPECT_FLOAT_EQ(PageDotsY, 7015);

  LayoutSheets(0, 0, 300, 100, 1, 0, 0);  // two sheets across
  ASSERT_EQ(SheetTotal, 2);
  // The same full line is sent for each sheet, and each BeginSheet and EndSheet pair makes one
  // file.
  for (int i = 0; i < SheetTotal; ++i) {
    BeginSheet();
    PrintPenPoint(10, 50, 15);
    PrintPenPoint(290, 50, 0);
    EndSheet();
  }
  EXPECT_EQ(ReadAll(dir / "PrnDoc-001.pdf"), "an earlier print");
  for (const char* name : {"PrnDoc-002.pdf", "PrnDoc-003.pdf"}) {
    const std::string pdf = ReadAll(dir / name);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name;
    EXPECT_EQ(CountPages(pdf), 1) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "PrnDoc-004.pdf"));
}

TEST_F(PdfFolderPrinterTest, LinesLieAtTheirDotsAndStopAtTheSheetEdge) {
  // Rendering needs an outside program, so a machine without it skips the test instead of failing.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  const fs::path dir = fs::path(TestOutputDir());
  UsePdfFolderPrinter(dir.string());
  QueryPrinter();
  SheetWidth = 38.1f;  // 1.5 inch: the clip ends at dot 900
  LayoutSheets(0, 0, 10, 10, 1, 0, 0);
  BeginSheet();
  // Drawing units are mm at scale 1: from 1 inch to 2 inches across, 1 inch down.
  PrintPenPoint(25.4f, 10 - 25.4f, 15);
  // The drawing's top is at y = 10, so 10 - 25.4 lies one inch down the sheet, which is row 100 at
  // 100 dpi.
  PrintPenPoint(50.8f, 10 - 25.4f, 0);
  EndSheet();

  GreyMap g;
  ASSERT_TRUE(Render(dir / "PrnDoc-001.pdf", 100, g));
  EXPECT_EQ(g.w, 827);  // A4 at 100 dpi
  EXPECT_EQ(g.h, 1170);
  // Takes the darkest of seven rows around row 100, so a line a few pixels off still counts; 255
  // is blank paper.
  auto darkest = [&](int x) {
    int v = 255;
    for (int y = 97; y <= 103; ++y) v = std::min(v, g.at(x, y));
    return v;
  };
  EXPECT_LT(darkest(110), 200) << "the line at 1.1 inch";
  EXPECT_LT(darkest(145), 200) << "the line at 1.45 inch";
  EXPECT_EQ(darkest(155), 255) << "clipped beyond 1.5 inch";
  EXPECT_EQ(darkest(90), 255) << "nothing before 1 inch";
}

// CUPS pointed at a server that does not exist: the dialog's not-found path.
class CupsWithoutServerTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    for (const char* v : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
      const char* old = std::getenv(v);
      // An unset variable is kept apart from an empty one, and the value is copied because setenv
      // may invalidate the pointer from getenv.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("CUPS_SERVER", (TestOutputDir() + "/no-such-cupsd.sock").c_str(), 1);
    // Either variable could name a default destination, and the tests need there to be none.
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    cupsSetServer(nullptr);  // read CUPS_SERVER again
  }
  // Puts the environment back first and then makes CUPS read it again, so later tests do not keep
  // the dead server.
  void TearDown() override {
    for (auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    cupsSetServer(nullptr);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CupsWithoutServerTest, NoDefaultDestinationIsNoPrinter) {
  UseCupsPrinter();
  QueryPrinter();
  // A resolution below 2 is how the absence of a printer shows after QueryPrinter.
  EXPECT_LT(DpiX, 2);
  LayoutSheets(0, 0, 10, 10, 1, 0, 0);
  BeginSheet();  // goes nowhere, quietly
  PrintPenPoint(0, 0, 1);
  PrintPenPoint(5, 5, 0);
  EndSheet();
  EXPECT_EQ(SheetRow, 2);
}

TEST_F(CupsWithoutServerTest, TheFolderSettingChoosesThePdfFolder) {
  const std::string dir = TestOutputDir() + "/out";
  setenv(PrintToDirVariable, dir.c_str(), 1);
  InstallPrinterBackend();
  // Removed before the query: the folder was chosen at installation, and QueryPrinter must not
  // need the variable any more.
  unsetenv(PrintToDirVariable);
  QueryPrinter();
  EXPECT_FLOAT_EQ(DpiX, 600);
  InstallPrinterBackend();
  QueryPrinter();
  EXPECT_LT(DpiX, 2) << "without the setting: CUPS, which has no server here";
}
}  // namespace
