// The PDF-folder printer: every sheet becomes a numbered one-page PDF file in a folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "backends/printers/cups_printer.h"
#include "backends/printers/pdf_page.h"
#include "print/printer.h"

namespace {
// A4 paper, all of it printable, at a common laser printer's resolution.
constexpr double FolderDpi = 600;
const PdfMedia FolderMedia{210, 297, 0, 0};

std::string Folder;
std::string Title;

bool FolderQuery(PrinterCaps& caps) {
  caps.DpiX = caps.DpiY = static_cast<float>(FolderDpi);
  caps.PageDotsX = static_cast<float>(std::floor(FolderMedia.WidthMm / 25.4 * FolderDpi));
  caps.PageDotsY = static_cast<float>(std::floor(FolderMedia.LengthMm / 25.4 * FolderDpi));
  return true;
}

bool FolderBeginPage(const std::string& title, PrinterCaps& caps) {
  if (PdfPageOpen()) PdfPageEnd();
  FolderQuery(caps);
  Title = title;
  PdfPageBegin(FolderMedia, FolderDpi, FolderDpi);
  return true;
}

// The first free name title-NNN.pdf, so that earlier prints are never overwritten.
std::filesystem::path NextFile() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(Folder, ec);
  for (int n = 1;; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "-%03d.pdf", n);
    fs::path p = fs::path(Folder) / (Title + name);
    if (!fs::exists(p, ec)) return p;
  }
}

// Errors of writing the file are not reported, as with a printer.
void FolderEndPage() {
  if (!PdfPageOpen()) return;
  const std::string pdf = PdfPageEnd();
  const std::filesystem::path path = NextFile();
  if (FILE* f = std::fopen(path.c_str(), "wbx")) {
    std::fwrite(pdf.data(), 1, pdf.size(), f);
    std::fclose(f);
  }
}
void FolderCancelPage() {
  if (PdfPageOpen()) PdfPageEnd();
}
}  // namespace

void UsePdfFolderPrinter(const std::string& folder) {
  if (PdfPageOpen()) PdfPageEnd();
  Folder = folder;
  PrinterBackend = {
      .Name = "pdf-folder",
      .Query = FolderQuery,
      .BeginPage = FolderBeginPage,
      .ClipRect = PdfPageClip,
      .MoveTo = PdfPageMoveTo,
      .LineTo = PdfPageLineTo,
      .EndPage = FolderEndPage,
      .CancelPage = FolderCancelPage,
  };
}
