// A one-page PDF in memory, drawn with cairo in printer dots.
#include "backends/printers/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace {
// Draws one page at a time through cairo, either into memory or as the next page of an open
// document file. PdfPageBegin sets up the context, the move, line and clip calls build and stroke
// paths in it, and PdfPageEnd finishes the page and returns its bytes, which are empty for a
// document page. The state is global, so a new page or document first ends the one still open.
constexpr double PointsPerMm = 72.0 / 25.4;

cairo_surface_t* Surface = nullptr;
cairo_t* Cr = nullptr;
std::string Bytes;
bool PathHasLine = false;
cairo_surface_t* Document = nullptr;  // the file of PdfDocumentBegin

cairo_status_t Append(void*, const unsigned char* data, unsigned int length) {
  Bytes.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A dot is a cell of the printer's raster; lines run through the cell centres.
double Centre(int v) { return v + 0.5; }

// Must run before the path or the clip changes, so that waiting lines are drawn under the clip
// they were made for.
void StrokePending() {
  if (PathHasLine) cairo_stroke(Cr);
  cairo_new_path(Cr);
  PathHasLine = false;
}
}  // namespace

bool PdfPageOpen() { return Cr != nullptr; }

void PdfPageBegin(const PdfMedia& media, double dpiX, double dpiY) {
  if (Cr) PdfPageEnd();
  Bytes.clear();
  if (Document) {
    cairo_pdf_surface_set_size(Document, media.WidthMm * PointsPerMm,
                               media.LengthMm * PointsPerMm);
    // The extra reference balances the destroy in PdfPageEnd, so the document outlives its pages.
    Surface = cairo_surface_reference(Document);
  } else {
    Surface = cairo_pdf_surface_create_for_stream(Append, nullptr, media.WidthMm * PointsPerMm,
                                                  media.LengthMm * PointsPerMm);
  }
  Cr = cairo_create(Surface);
  cairo_translate(Cr, media.LeftMm * PointsPerMm, media.TopMm * PointsPerMm);
  // Scaling comes after the margin shift, which is in points. At 600 dpi one dot is 0.12 point,
  // and the line width of 1 is one dot.
  cairo_scale(Cr, 72.0 / dpiX, 72.0 / dpiY);
  cairo_set_source_rgb(Cr, 0, 0, 0);
  cairo_set_line_width(Cr, 1.0);
  cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(Cr);
  PathHasLine = false;
}

void PdfPageClip(int x1, int y1, int x2, int y2) {
  if (!Cr) return;
  StrokePending();
  cairo_rectangle(Cr, x1, y1, x2 - x1, y2 - y1);
  cairo_clip(Cr);
}

void PdfPageMoveTo(int x, int y) {
  if (!Cr) return;
  StrokePending();
  cairo_move_to(Cr, Centre(x), Centre(y));
}

void PdfPageLineTo(int x, int y) {
  if (!Cr) return;
  // A line with no point before it starts at the centre of dot (0, 0).
  if (!cairo_has_current_point(Cr)) cairo_move_to(Cr, 0.5, 0.5);
  cairo_line_to(Cr, Centre(x), Centre(y));
  PathHasLine = true;
}

std::string PdfPageEnd() {
  if (!Cr) return std::string();
  StrokePending();
  cairo_show_page(Cr);
  cairo_destroy(Cr);
  Cr = nullptr;
  // Finishing makes cairo write the rest of the PDF through Append, so it must precede taking
  // Bytes. A document stays unfinished for further pages.
  if (Surface != Document) cairo_surface_finish(Surface);
  cairo_surface_destroy(Surface);
  Surface = nullptr;
  std::string out;
  out.swap(Bytes);
  return out;
}

bool PdfDocumentBegin(const std::string& path) {
  if (Cr) PdfPageEnd();
  if (Document) PdfDocumentEnd();
  Document = cairo_pdf_surface_create(path.c_str(), 210 * PointsPerMm, 297 * PointsPerMm);
  if (cairo_surface_status(Document) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(Document);
  Document = nullptr;
  return false;
}

bool PdfDocumentEnd() {
  if (Cr) PdfPageEnd();
  if (!Document) return false;
  cairo_surface_finish(Document);
  // Read after finishing, which can itself fail in writing, and before the surface is released.
  const bool ok = cairo_surface_status(Document) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(Document);
  Document = nullptr;
  return ok;
}
