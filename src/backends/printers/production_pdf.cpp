// The production PDF: one vector page of the outline and the parts at 1:1, in the colours of
// the layers, y upwards from the outline's lower-left corner as in the DXF.
#include "backends/printers/production_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

namespace {
constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double LineWidthMm = 0.25;

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  std::FILE* f = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

void StrokeIn(cairo_t* cr, const ProductionLayer& layer) {
  unsigned rgb = 0;
  std::sscanf(layer.Rgb, "#%06x", &rgb);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
  cairo_stroke(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double diameter) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, diameter / 2, 0, 2 * M_PI);
}
}  // namespace

bool WriteProductionPdfWithCairo(std::FILE* f, const CutLayout& layout,
                                 InterruptCheck interrupted) {
  const double m = ProductionPdfMarginMm;
  const double l = layout.OutlineLength, w = layout.OutlineWidth;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      WriteToFile, f, (l + 2 * m) * PointsPerMm, (w + 2 * m) * PointsPerMm);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "raskroy cutting layout");
  cairo_t* cr = cairo_create(surface);
  // Millimetres, origin at the outline's lower-left corner, y upwards.
  cairo_scale(cr, PointsPerMm, PointsPerMm);
  cairo_translate(cr, m, m + w);
  cairo_scale(cr, 1, -1);
  cairo_set_line_width(cr, LineWidthMm);
  cairo_rectangle(cr, 0, 0, l, w);
  StrokeIn(cr, BlankLayer);
  const bool disc = layout.Kind == CutPartKind::Disc;
  const bool holes = HasHoles(layout);
  // Parts are stroked in batches, so that a path never grows with the number of parts; a
  // failed write ends the walk at the next batch.
  int64_t inPath = 0;
  auto flush = [&](const ProductionLayer& layer) {
    if (inPath > 0) StrokeIn(cr, layer);
    inPath = 0;
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  };
  bool all = ForEachPartUntil(layout, interrupted, [&](double x, double y, double sx, double sy) {
    if (disc) Circle(cr, x + sx / 2, y + sy / 2, layout.Diameter);
    else cairo_rectangle(cr, x, y, sx, sy);
    return ++inPath < 1024 || flush(PartsLayer);
  });
  flush(PartsLayer);
  if (all && holes) {
    all = ForEachPartUntil(layout, interrupted, [&](double x, double y, double sx, double sy) {
      Circle(cr, x + sx / 2, y + sy / 2, layout.HoleDiameter);
      return ++inPath < 1024 || flush(HolesLayer);
    });
    flush(HolesLayer);
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return all && written;
}

void InstallProductionPdf() { WriteProductionPdf = WriteProductionPdfWithCairo; }
