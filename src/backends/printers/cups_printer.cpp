// The CUPS printer, a plugin of its own: the default destination, its resolution and media,
// one PDF job per sheet.
#include "print/printer.h"

#include <cups/cups.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/printers/pdf_page.h"

namespace {
// When the destination names no resolution.
constexpr double DefaultDpi = 600;

// The default destination with the settings a sheet is printed with.
struct CupsTarget {
  cups_dest_t* Dest = nullptr;
  cups_dinfo_t* Info = nullptr;
  double DpiX = DefaultDpi, DpiY = DefaultDpi;
  PdfMedia Media;
  double AreaWidthMm = 0, AreaLengthMm = 0;
  std::string MediaName;  // empty: the job names no media
  std::string Title;
};

CupsTarget Open;  // the printer of the page being drawn
// The printer, paper and copies of the window's print dialog; empty name: the default one.
std::string ChosenPrinter;
double ChosenWidthMm = 0, ChosenLengthMm = 0;
int ChosenCopies = 1;

void Close(CupsTarget& t) {
  if (t.Info) cupsFreeDestInfo(t.Info);
  if (t.Dest) cupsFreeDests(1, t.Dest);
  t = CupsTarget{};
}

// A resolution option given as text, "600dpi" or "600x300dpi" (or dpcm).
bool ParseResolution(const char* s, double& x, double& y) {
  int a = 0, b = 0;
  char unit[8] = "";
  if (std::sscanf(s, "%dx%d%7s", &a, &b, unit) == 3) {
  } else if (std::sscanf(s, "%d%7s", &a, unit) == 2) {
    b = a;
  } else {
    return false;
  }
  if (a <= 0 || b <= 0) return false;
  const double f = std::strcmp(unit, "dpcm") == 0 ? 2.54 : 1.0;
  x = a * f;
  y = b * f;
  return true;
}

void ReadResolution(CupsTarget& t) {
  const char* user = cupsGetOption("printer-resolution", t.Dest->num_options, t.Dest->options);
  if (user && ParseResolution(user, t.DpiX, t.DpiY)) return;
  ipp_attribute_t* a = cupsFindDestDefault(CUPS_HTTP_DEFAULT, t.Dest, t.Info,
                                           "printer-resolution");
  if (!a || ippGetValueTag(a) != IPP_TAG_RESOLUTION) return;
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  const int x = ippGetResolution(a, 0, &y, &units);
  if (x <= 0 || y <= 0) return;
  const double f = units == IPP_RES_PER_CM ? 2.54 : 1.0;
  t.DpiX = x * f;
  t.DpiY = y * f;
}

// The first entry of the destination's media list with the given size (hundredths of mm).
bool MediaOfSize(const CupsTarget& t, int width, int length, cups_size_t& size) {
  const int n = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, t.Dest, t.Info, CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < n; ++i)
    if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, t.Dest, t.Info, i, CUPS_MEDIA_FLAGS_DEFAULT,
                                &size) &&
        std::abs(size.width - width) <= 10 && std::abs(size.length - length) <= 10)
      return true;
  return false;
}

// The media of a name, with the size the name itself gives where it has one: CUPS's own
// lookups by name and by size answer 17 x 11 inch for the custom sizes that a queue's
// PageSize gives ("custom_148.52x209.9mm_148.52x209.9mm" for A5). The margins come from the
// queue's entry of that size (none when it lists no such entry); the job names the media as
// the queue does.
bool MediaByName(const CupsTarget& t, const char* name, cups_size_t& size) {
  bool found = cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, t.Dest, t.Info, name,
                                      CUPS_MEDIA_FLAGS_DEFAULT, &size);
  const pwg_media_t* pwg = pwgMediaForPWG(name);
  if (!pwg || pwg->width <= 0 || pwg->length <= 0) return found;
  if (found && std::abs(size.width - pwg->width) <= 10 && std::abs(size.length - pwg->length) <= 10)
    return true;
  if (!MediaOfSize(t, pwg->width, pwg->length, size)) {
    std::memset(&size, 0, sizeof size);
    size.width = pwg->width;
    size.length = pwg->length;
  }
  std::snprintf(size.media, sizeof size.media, "%s", name);
  return true;
}

// The default media: the user's option, else the destination's media-default; only when
// neither is known, cupsGetDestMediaDefault (which answers US letter on queues without one).
void ReadMedia(CupsTarget& t) {
  cups_size_t size;
  std::memset(&size, 0, sizeof size);
  const char* name = cupsGetOption("media", t.Dest->num_options, t.Dest->options);
  bool found = ChosenWidthMm > 0 && ChosenLengthMm > 0 &&
               cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, t.Dest, t.Info,
                                      int(std::lround(ChosenWidthMm * 100)),
                                      int(std::lround(ChosenLengthMm * 100)),
                                      CUPS_MEDIA_FLAGS_DEFAULT, &size);
  if (!found && !name) {
    ipp_attribute_t* a = cupsFindDestDefault(CUPS_HTTP_DEFAULT, t.Dest, t.Info, "media");
    if (a) name = ippGetString(a, 0, nullptr);
  }
  found = found || (name && MediaByName(t, name, size));
  if (!found)
    found = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, t.Dest, t.Info, CUPS_MEDIA_FLAGS_DEFAULT,
                                    &size);
  if (!found || size.width <= 0 || size.length <= 0) {
    // Nothing known about the paper: the dialog's fallback area on A4.
    t.Media = PdfMedia{};
    t.AreaWidthMm = 203;
    t.AreaLengthMm = 278;
    return;
  }
  t.MediaName = size.media;
  t.Media.WidthMm = size.width / 100.0;
  t.Media.LengthMm = size.length / 100.0;
  t.Media.LeftMm = size.left / 100.0;
  t.Media.TopMm = size.top / 100.0;
  t.AreaWidthMm = (size.width - size.left - size.right) / 100.0;
  t.AreaLengthMm = (size.length - size.top - size.bottom) / 100.0;
}

bool OpenDefault(CupsTarget& t) {
  Close(t);
  t.Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT,
                            ChosenPrinter.empty() ? nullptr : ChosenPrinter.c_str(), nullptr);
  if (!t.Dest) return false;
  t.Info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, t.Dest);
  if (!t.Info) {
    Close(t);
    return false;
  }
  ReadResolution(t);
  ReadMedia(t);
  return true;
}

void CapsOf(const CupsTarget& t, PrinterCaps& caps) {
  caps.DpiX = static_cast<float>(t.DpiX);
  caps.DpiY = static_cast<float>(t.DpiY);
  caps.PageDotsX = static_cast<float>(std::floor(t.AreaWidthMm / 25.4 * t.DpiX));
  caps.PageDotsY = static_cast<float>(std::floor(t.AreaLengthMm / 25.4 * t.DpiY));
}

bool CupsQuery(PrinterCaps& caps) {
  CupsTarget t;
  const bool ok = OpenDefault(t);
  if (ok) CapsOf(t, caps);
  Close(t);
  return ok;
}

bool CupsBeginPage(const std::string& title, PrinterCaps& caps) {
  if (PdfPageOpen()) PdfPageEnd();
  if (!OpenDefault(Open)) return false;
  Open.Title = title;
  CapsOf(Open, caps);
  PdfPageBegin(Open.Media, Open.DpiX, Open.DpiY);
  return true;
}

// Sends the finished page as one job; errors of the print system are not reported.
void Submit(const std::string& title, const std::string& pdf) {
  cups_option_t* options = nullptr;
  int count = 0;
  if (!Open.MediaName.empty())
    count = cupsAddOption("media", Open.MediaName.c_str(), count, &options);
  if (ChosenCopies > 1)
    count = cupsAddOption("copies", std::to_string(ChosenCopies).c_str(), count, &options);
  int job = 0;
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, Open.Dest, Open.Info, &job, title.c_str(), count,
                        options) == IPP_STATUS_OK &&
      job > 0) {
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, Open.Dest, Open.Info, job, title.c_str(),
                              CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE) {
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size());
      if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, Open.Dest, Open.Info) != IPP_STATUS_OK)
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, Open.Dest, job);
    } else {
      cupsCancelDestJob(CUPS_HTTP_DEFAULT, Open.Dest, job);
    }
  }
  cupsFreeOptions(count, options);
}

void CupsEndPage() {
  if (!PdfPageOpen()) return;
  const std::string pdf = PdfPageEnd();
  if (Open.Dest) Submit(Open.Title, pdf);
  Close(Open);
}
void CupsCancelPage() {
  if (PdfPageOpen()) PdfPageEnd();
  Close(Open);
}
}  // namespace

// The entry of the CUPS plugin: fills table with the CUPS printer, closing a page left open.
extern "C" void RaskroyCupsPrinter(PrinterBackendTable* table) {
  if (PdfPageOpen()) PdfPageEnd();
  Close(Open);
  *table = {
      .Name = "cups",
      .Query = CupsQuery,
      .BeginPage = CupsBeginPage,
      .ClipRect = PdfPageClip,
      .MoveTo = PdfPageMoveTo,
      .LineTo = PdfPageLineTo,
      .EndPage = CupsEndPage,
      .CancelPage = CupsCancelPage,
  };
}

// The second entry of the CUPS plugin: the destination, paper and copies of the prints that
// follow; an empty name is the default destination, a size of 0 its default paper.
extern "C" void RaskroyCupsChoose(const char* name, double widthMm, double lengthMm, int copies) {
  ChosenPrinter = name ? name : "";
  ChosenWidthMm = widthMm;
  ChosenLengthMm = lengthMm;
  ChosenCopies = copies;
}
