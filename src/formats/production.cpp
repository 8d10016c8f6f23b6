// Production files of a layout: cutting DXF, SVG, CSV report, and the hook of the PDF writer.
#include "formats/production.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "base/bilingual.h"
#include "base/encoding.h"
#include "base/number_text.h"
#include "layout/quote_figures.h"
#include "layout/results_table.h"
#include "draw/console_text.h"

// Turns a cut layout into a DXF or SVG drawing and turns calculated results into CSV report rows.
// Both drawing writers draw the blank first, then visit the parts through ForEachPartUntil, which
// polls for an interruption, and send each shape to the stream through Put. The first failed write
// or interruption ends the work with false, leaving a partial document in the stream. Reports take
// two steps: a row builder gathers key, label, value and unit, then WriteProductionCsv quotes and
// writes them. PDF output goes through a replaceable function pointer that starts at a fallback.
const ProductionLayer BlankLayer{"BLANK", 1, "#ff0000"};
const ProductionLayer PartsLayer{"PARTS", 3, "#00a000"};
const ProductionLayer HolesLayer{"HOLES", 5, "#0000ff"};

bool NeverInterrupt() { return false; }

// The kind is tested as well as the diameter, so a hole diameter set on a rectangular layout draws
// nothing. The DXF layer table, the DXF circles and the SVG holes group all depend on this one
// answer and so agree.
bool HasHoles(const CutLayout& layout) {
  return layout.Kind == CutPartKind::Disc && layout.HoleDiameter > 0;
}

// The check runs before part 0 and then once every InterruptPollParts parts, so its cost stays
// small on large layouts. An interruption and a visit that returns false look the same to the
// caller.
bool ForEachPartUntil(const CutLayout& layout, InterruptCheck interrupted,
                      const std::function<bool(double, double, double, double)>& visit) {
  int64_t n = 0;
  return ForEachPart(layout, [&](double x, double y, double sx, double sy) {
    if (n++ % InterruptPollParts == 0 && interrupted()) return false;
    return visit(x, y, sx, sy);
  });
}

// Six decimals with the trailing zeros cut: 2.500000 becomes "2.5". The zeros are cut only when
// there is a point, since otherwise 100 would turn into 1.
std::string MmText(double value) {
  std::string s = FixedText(value, 0, 6);
  const size_t point = s.find('.');
  if (point != std::string::npos) {
    size_t end = s.find_last_not_of('0');
    // For 40.000000 the last character that is not a zero is the point itself; stepping back one
    // drops it too and leaves "40".
    if (end == point) --end;
    s.erase(end + 1);
  }
  // A tiny negative value such as -0.0000001 rounds to -0.000000 and is cut to "-0".
  return s == "-0" ? "0" : s;
}

namespace {
// Writes text to f; false once a write did not go through.
bool Put(std::FILE* f, const std::string& text) {
  // The stream is buffered, so true means only that it took the text; an error can still appear
  // when it is flushed or closed.
  return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

// ---- DXF R12 ----
// One group: the code right-aligned in three characters, then the value, CR LF after each.
std::string Group(int code, const std::string& value) {
  // Group(0, "SECTION") gives "  0", CR LF, "SECTION", CR LF.
  return PadLeft(IntegerText(code), 3) + "\r\n" + value + "\r\n";
}
std::string Group(int code, double value) { return Group(code, MmText(value)); }
std::string IntGroup(int code, long long value) { return Group(code, IntegerText(value)); }

std::string Point(double x, double y) { return Group(10, x) + Group(20, y) + Group(30, 0.0); }

// Builds everything before the ENTITIES section, which WriteCuttingDxf opens itself. The blank's
// corner lies at the origin, so the extents and limits come straight from the outline size.
std::string DxfHeader(const CutLayout& layout) {
  const double l = layout.OutlineLength, w = layout.OutlineWidth;
  std::string s = Group(999, "raskroy cutting layout, mm");
  s += Group(0, "SECTION") + Group(2, "HEADER");
  s += Group(9, "$ACADVER") + Group(1, "AC1009");
  s += Group(9, "$INSBASE") + Point(0, 0);
  s += Group(9, "$EXTMIN") + Point(std::min(0.0, l), std::min(0.0, w));
  s += Group(9, "$EXTMAX") + Point(std::max(0.0, l), std::max(0.0, w));
  s += Group(9, "$LIMMIN") + Group(10, 0.0) + Group(20, 0.0);
  s += Group(9, "$LIMMAX") + Group(10, l) + Group(20, w);
  s += Group(9, "$LUNITS") + IntGroup(70, 2);   // decimal
  s += Group(9, "$LUPREC") + IntGroup(70, 4);
  s += Group(9, "$INSUNITS") + IntGroup(70, 4);  // millimetres
  s += Group(9, "$MEASUREMENT") + IntGroup(70, 1);  // metric
  s += Group(0, "ENDSEC");
  s += Group(0, "SECTION") + Group(2, "TABLES");
  s += Group(0, "TABLE") + Group(2, "LTYPE") + IntGroup(70, 1);
  s += Group(0, "LTYPE") + Group(2, "CONTINUOUS") + IntGroup(70, 0) + Group(3, "Solid line") +
       IntGroup(72, 65) + IntGroup(73, 0) + Group(40, 0.0);
  s += Group(0, "ENDTAB");
  // The colour text stays empty because only the SVG groups use it.
  const ProductionLayer zero{"0", 7, ""};
  const ProductionLayer* layers[] = {&zero, &BlankLayer, &PartsLayer, &HolesLayer};
  // The loop below takes the first layerCount entries, so HolesLayer has to stay last in the array
  // to be the one left out.
  const int layerCount = HasHoles(layout) ? 4 : 3;
  s += Group(0, "TABLE") + Group(2, "LAYER") + IntGroup(70, layerCount);
  for (int i = 0; i < layerCount; ++i)
    s += Group(0, "LAYER") + Group(2, layers[i]->Name) + IntGroup(70, 0) +
         IntGroup(62, layers[i]->Aci) + Group(6, "CONTINUOUS");
  s += Group(0, "ENDTAB");
  s += Group(0, "ENDSEC");
  s += Group(0, "SECTION") + Group(2, "BLOCKS") + Group(0, "ENDSEC");
  return s;
}

// The corners run round from (x, y): x 10, y 20, sx 30, sy 5 give (10, 20), (40, 20), (40, 25),
// (10, 25). The closed flag draws the last side, so the first corner is not repeated. SEQEND must
// end the vertex list.
std::string DxfRectangle(const ProductionLayer& layer, double x, double y, double sx,
                         double sy) {
  std::string s = Group(0, "POLYLINE") + Group(8, layer.Name) + IntGroup(66, 1) + Point(0, 0) +
                  IntGroup(70, 1);  // closed
  const double xs[] = {x, x + sx, x + sx, x}, ys[] = {y, y, y + sy, y + sy};
  for (int i = 0; i < 4; ++i) s += Group(0, "VERTEX") + Group(8, layer.Name) + Point(xs[i], ys[i]);
  return s + Group(0, "SEQEND") + Group(8, layer.Name);
}

// Group 40 of a CIRCLE is the radius, hence the halved diameter.
std::string DxfCircle(const ProductionLayer& layer, double cx, double cy, double diameter) {
  return Group(0, "CIRCLE") + Group(8, layer.Name) + Point(cx, cy) + Group(40, diameter / 2);
}

// ---- SVG ----
std::string SvgGroupStart(const char* id, const ProductionLayer& layer) {
  // Opens the group only; the caller writes the closing tag. Fill and stroke are set here once,
  // and the shapes inside inherit them.
  return std::string("  <g id=\"") + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
         layer.Name + "\" fill=\"none\" stroke=\"" + layer.Rgb + "\" stroke-width=\"0.25\">\n";
}

// The layout's y runs upward and SVG's downward, so the rectangle's upper edge becomes its SVG y.
// With an outline width of 600, y 10 and sy 100 give 600 - 110 = 490.
std::string SvgRect(double x, double y, double sx, double sy, double outlineWidth) {
  return "    <rect x=\"" + MmText(x) + "\" y=\"" + MmText(outlineWidth - (y + sy)) +
         "\" width=\"" + MmText(sx) + "\" height=\"" + MmText(sy) + "\"/>\n";
}

// A centre is mirrored without regard to the diameter: cy 60 in a width of 600 gives 540.
std::string SvgCircle(double cx, double cy, double diameter, double outlineWidth) {
  return "    <circle cx=\"" + MmText(cx) + "\" cy=\"" + MmText(outlineWidth - cy) + "\" r=\"" +
         MmText(diameter / 2) + "\"/>\n";
}

// ---- CSV ----
std::string CsvField(const std::string& s) {
  // A field with a comma, quote or line break is put in quotes and its own quotes are doubled: a"b
  // becomes "a""b". Labels such as "Длина листа, мм" need this for their comma.
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string Trimmed(const char* label) {
  std::string s = label;
  // For a label of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

void AddRows(std::vector<ReportRow>& rows, const std::vector<TableLineValue>& lines) {
  for (const TableLineValue& l : lines)
    rows.push_back({l.Key, Trimmed(TextPart(l.Label, 0).c_str()), MmText(l.Value), l.Unit});
}
}  // namespace

bool WriteCuttingDxf(std::FILE* f, const CutLayout& layout, InterruptCheck interrupted) {
  if (!Put(f, DxfHeader(layout))) return false;
  if (!Put(f, Group(0, "SECTION") + Group(2, "ENTITIES"))) return false;
  if (!Put(f, DxfRectangle(BlankLayer, 0, 0, layout.OutlineLength, layout.OutlineWidth)))
    return false;
  const bool holes = HasHoles(layout);
  const bool all = ForEachPartUntil(layout, interrupted, [&](double x, double y, double sx,
                                                             double sy) {
    if (layout.Kind == CutPartKind::Rectangle) return Put(f, DxfRectangle(PartsLayer, x, y, sx, sy));
    // The visited rectangle is the disc's cell: x 10 and sx 50 put the centre at 35. The diameters
    // come from the layout, not from the cell.
    const double cx = x + sx / 2, cy = y + sy / 2;
    std::string s = DxfCircle(PartsLayer, cx, cy, layout.Diameter);
    if (holes) s += DxfCircle(HolesLayer, cx, cy, layout.HoleDiameter);
    return Put(f, s);
  });
  // The closing groups are written only after a full pass, so an interrupted drawing has no EOF.
  return all && Put(f, Group(0, "ENDSEC") + Group(0, "EOF"));
}

bool WriteProductionSvg(std::FILE* f, const CutLayout& layout, InterruptCheck interrupted) {
  // The size in millimetres and the viewBox use the same numbers, which makes one drawing unit one
  // millimetre.
  const double l = layout.OutlineLength, w = layout.OutlineWidth;
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
      "width=\"" + MmText(l) + "mm\" height=\"" + MmText(w) + "mm\" viewBox=\"0 0 " + MmText(l) +
      " " + MmText(w) + "\">\n";
  head += "  <title>raskroy cutting layout, mm</title>\n";
  head += SvgGroupStart("blank", BlankLayer) + SvgRect(0, 0, l, w, w) + "  </g>\n";
  head += SvgGroupStart("parts", PartsLayer);
  if (!Put(f, head)) return false;
  const bool disc = layout.Kind == CutPartKind::Disc;
  bool all = ForEachPartUntil(layout, interrupted, [&](double x, double y, double sx, double sy) {
    return Put(f, disc ? SvgCircle(x + sx / 2, y + sy / 2, layout.Diameter, w)
                       : SvgRect(x, y, sx, sy, w));
  });
  if (!all || !Put(f, "  </g>\n")) return false;
  // The holes take a second pass over the parts because they belong in a group of their own,
  // written after the parts group is closed.
  if (HasHoles(layout)) {
    if (!Put(f, SvgGroupStart("holes", HolesLayer))) return false;
    all = ForEachPartUntil(layout, interrupted, [&](double x, double y, double sx, double sy) {
      return Put(f, SvgCircle(x + sx / 2, y + sy / 2, layout.HoleDiameter, w));
    });
    if (!all || !Put(f, "  </g>\n")) return false;
  }
  return Put(f, "</svg>\n");
}

bool (*WriteProductionPdf)(std::FILE*, const CutLayout&, InterruptCheck) = ProductionPdfNotAvailable;

// Stands in the hook while no PDF writer is set: it tells the user, writes nothing and reports
// failure.
bool ProductionPdfNotAvailable(std::FILE*, const CutLayout&, InterruptCheck) {
  ShowMessage(0, Cp866("Вывод PDF в этой версии недоступен;PDF output is not available"));
  return false;
}

std::vector<ReportRow> LayoutReportRows(const LayoutInputs& in, const LayoutResults& r) {
  std::vector<ReportRow> rows;
  rows.push_back({"part_kind", "Тип деталей", IntegerText(in.PartKind), ""});
  AddRows(rows, ResultsTableLines(in, r));
  rows.push_back({"scale", "Масштаб", MmText(in.Scale), ""});
  AddRows(rows, QuoteFigureLines(QuoteFiguresOf(in, r)));
  return rows;
}

// Part figures are calculated anew from the inputs, so they match the results table. Without a
// chosen arrangement the report ends after the input rows.
std::vector<ReportRow> SheetReportRows(const LayoutInputs& in, const SheetInputs& sheet,
                                       const SheetAnswer& a) {
  const LayoutResults part = in.PartKind == 2 ? CalculateRound(in) : CalculateRectangular(in);
  const std::vector<TableLineValue> table = ResultsTableLines(in, part);
  // The table's rows of these keys, in the table's order.
  auto tableRows = [&](std::initializer_list<std::string_view> keys) {
    // A key that the table lacks simply gives no row, so one list can name the keys of both
    // rectangular and round parts.
    std::vector<TableLineValue> lines;
    for (const TableLineValue& l : table)
      if (std::find(keys.begin(), keys.end(), l.Key) != keys.end()) lines.push_back(l);
    return lines;
  };
  std::vector<ReportRow> rows;
  auto add = [&](const char* key, const char* label, double value, const char* unit = "") {
    rows.push_back({key, label, MmText(value), unit});
  };
  rows.push_back({"part_kind", "Тип деталей", IntegerText(in.PartKind), ""});
  AddRows(rows, tableRows({"part_length", "part_width", "part_diameter", "hole_diameter",
                           "thickness", "density", "gap", "margin"}));
  add("sheet_length", "Длина листа, мм", sheet.Length, "mm");
  add("sheet_width", "Ширина листа, мм", sheet.Width, "mm");
  // A negative Best must return here, before it is used as an index.
  if (a.Best < 0) return rows;
  const SheetCandidate& c = a.Candidates[size_t(a.Best)];
  rows.push_back({"arrangement", "Расположение", TextPart(SheetArrangementName(c.Arrangement), 0),
                  ""});
  rows.push_back({"orientation", "Заготовка на листе", c.Across ? "поперек" : "вдоль", ""});
  add("count_x", "Число деталей по длине заготовки", c.CountX);
  add("count_y", "Число рядов", c.CountY);
  add("second_count_x", "Второй блок: число по длине заготовки", c.SecondCountX);
  add("second_count_y", "Второй блок: число рядов", c.SecondCountY);
  if (in.PartKind == 2) add("row_shift", "Сдвиг рядов, мм", c.RowShift, "mm");
  add("parts_per_sheet", "Деталей на листе", double(c.Parts));
  AddRows(rows, tableRows({"part_area", "part_mass"}));
  // Dividing by 1000 turns cubic millimetres into cubic centimetres: 1000 x 2000 x 2 mm gives
  // 4000, and at density 7.85 the sheet weighs 31400 g.
  const double area = sheet.Length * sheet.Width;
  // In the single precision of the blank's mass in the results table.
  const double mass = float(double(in.Density) * float(area * in.Thickness / 1000));
  add("sheet_mass", "Масса листа, г", mass, "g");
  AddRows(rows, QuoteFigureLines(
                    QuoteFiguresOfParts(in, c.Parts, part.PartArea, part.PartMass, area, mass)));
  add("parts_wanted", "Деталей нужно", double(sheet.Wanted));
  add("sheets_needed", "Листов нужно", double(a.Sheets));
  add("full_sheets", "Полных листов", double(a.FullSheets));
  add("last_sheet_parts", "Деталей на последнем листе", double(a.LastSheetParts));
  return rows;
}

bool WriteProductionCsv(std::FILE* f, const std::vector<ReportRow>& rows) {
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Cyrillic
  // labels. The header line is written even when there are no rows.
  std::string s = "\xEF\xBB\xBFkey,label,value,unit\r\n";
  for (const ReportRow& row : rows)
    s += CsvField(row.Key) + "," + CsvField(row.Label) + "," + CsvField(row.Value) + "," +
         CsvField(row.Unit) + "\r\n";
  return Put(f, s);
}

// Puts the fallback back, so a PDF writer has to be set after this call, not before it.
void InitProduction() { WriteProductionPdf = ProductionPdfNotAvailable; }
