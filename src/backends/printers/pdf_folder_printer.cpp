// The PDF-folder printer: every sheet becomes a numbered one-page PDF file in a folder; and
// the PDF-file printer: every sheet a page of one file.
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
PdfMedia Media = FolderMedia;  // the folder's A4, or the paper of the PDF file

bool FolderQuery(PrinterCaps& caps) {
  caps.DpiX = caps.DpiY = static_cast<float>(FolderDpi);
  caps.PageDotsX = static_cast<float>(std::floor(Media.WidthMm / 25.4 * FolderDpi));
  caps.PageDotsY = static_cast<float>(std::floor(Media.LengthMm / 25.4 * FolderDpi));
  return true;
}

bool FolderBeginPage(const std::string& title, PrinterCaps& caps) {
  if (PdfPageOpen()) PdfPageEnd();
  FolderQuery(caps);
  Title = title;
  PdfPageBegin(Media, FolderDpi, FolderDpi);
  return true;
}

void FilePageEnd() { PdfPageEnd(); }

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
  Media = FolderMedia;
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

void UsePdfFilePrinter(const std::string& path, double widthMm, double lengthMm) {
  if (PdfPageOpen()) PdfPageEnd();
  Media = FolderMedia;
  if (widthMm > 0 && lengthMm > 0) Media.WidthMm = widthMm, Media.LengthMm = lengthMm;
  PdfDocumentBegin(path);
  PrinterBackend = {
      .Name = "pdf-file",
      .Query = FolderQuery,
      .BeginPage = FolderBeginPage,
      .ClipRect = PdfPageClip,
      .MoveTo = PdfPageMoveTo,
      .LineTo = PdfPageLineTo,
      .EndPage = FilePageEnd,
  };
}

bool EndPdfFilePrinter() { return PdfDocumentEnd(); }
