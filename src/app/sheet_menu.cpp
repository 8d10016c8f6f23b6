// The sheet-layout menu, its picture and Apply.
#include "app/sheet_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scheme.h"
#include "base/bilingual.h"
#include "base/encoding.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "formats/file_menu.h"
#include "formats/production.h"
#include "formats/production_exports.h"
#include "layout/layout.h"
#include "model/construction.h"
#include "model/named_hooks.h"
#include "model/store.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "ui/redraw.h"
#include "ui/view_control.h"

// Keeps the sheet-layout menu running and draws its picture from three pieces of state:
// SheetParameters, the last Refusal, and the main program's LayoutParameters, reached as P. The
// answer is not cached: the picture, Apply and the production files each get it again through
// CurrentSheetAnswer, so they follow the current inputs. SheetMenu puts DrawSheetPicture in
// WID_RIS while RunSheetMenu loops over keys, and edits are followed by Maximise to show the new
// answer. Part edits and Apply write into P, so they also change the main layout and are followed
// by Recalculate.
SheetInputs SheetParameters;

// Each pair is width first, then length, while the picture draws the length along X.
const StandardSheet StandardSheets[7] = {{1000, 2000}, {1250, 2500}, {1500, 3000}, {1500, 6000},
                                         {2000, 4000}, {1220, 2440}, {1525, 1525}};

namespace {
constexpr int NumberWidth = 6;
constexpr int SheetNumberWidth = 8;  // room for 99999.9 after the label
constexpr float SheetDrawnSize = 250;  // drawing units of the sheet's longer side
constexpr float SheetGap = 10;        // between the table and the sheet below it
constexpr int ColourParts = 10, ColourBlank = 12, ColourTable = 15;

// A reference, not a copy: what this menu stores here is what the main layout uses.
LayoutParametersRecord& P = LayoutParameters;

// The last refusal of a typed sheet size, shown in the picture until the next edit.
std::string Refusal;

// The part of a "Russian;English" UTF-8 text in the current language, in code page 866.
std::string Text(const char* ruEn) { return LanguagePart(Cp866(ruEn)); }

// The three values are doubles, so formats may use only floating conversions and integers are cast
// by the caller. Unused trailing values are ignored, and text beyond 199 characters is cut.
std::string Printf(const char* format, double a, double b = 0, double c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// Counts bytes, which equal columns only because callers pass text already converted to code page
// 866. A longer string is left uncut and pushes the rest of its row to the right.
std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The arrangements that one pair of counts and a row shift can describe, which is all
// ApplySheetAnswer can hand to the main layout.
bool Uniform(SheetArrangement k) {
  return k == SheetArrangement::Grid || k == SheetArrangement::TurnedGrid ||
         k == SheetArrangement::SquareGrid || k == SheetArrangement::StaggeredRows;
}

// Counts of 10 and 4 with a second block of 3 and 2 give "10 x 4 + 3 x 2"; staggered rows of 10
// and 4 with a shift of 0.5 give "10 x 4, 0.50". The second block appears only when both of its
// counts are above zero.
std::string CountsText(const SheetCandidate& c) {
  std::string s = Printf("%.0f x %.0f", c.CountX, c.CountY);
  if (c.SecondCountX > 0 && c.SecondCountY > 0)
    s += Printf(" + %.0f x %.0f", c.SecondCountX, c.SecondCountY);
  if (c.Arrangement == SheetArrangement::StaggeredRows) s += Printf(", %.2f", c.RowShift);
  return s;
}

void Line(const std::string& text) { AddTableLine(1, text, 0, 0, 0); }

// Adds lines to an object the caller has already begun. The heading and any refusal or error come
// first, so they show even when there are no candidates and the table stops early.
void AnswerTable(const SheetAnswer& a) {
  const SheetInputs& s = SheetParameters;
  AddTableLine(2, Text("    Раскрой листа;    Sheet layout"), 0, 0, 0);
  Line(Text("Лист;Sheet") + Printf(" %.1f x %.1f", s.Length, s.Width) +
       Text(" мм, деталей нужно; mm, parts wanted") + Printf(" %.0f", double(s.Wanted)));
  if (!Refusal.empty()) Line(Refusal);
  if (a.Error != SheetError::None) Line(SheetErrorText(a.Error));
  if (a.Candidates.empty()) return;
  Line(Text("  Расположение        Лист     Число              Деталей  Использ.,%;"
            "  Arrangement         Sheet    Counts             Parts    Use,%"));
  for (size_t i = 0; i < a.Candidates.size(); ++i) {
    const SheetCandidate& c = a.Candidates[i];
    Line(std::string(int(i) == a.Best ? "* " : "  ") +
         Padded(Text(SheetArrangementName(c.Arrangement)), 20) +
         Padded(Text(c.Across ? "поперек;across" : "вдоль;along"), 9) +
         Padded(CountsText(c), 18) + Printf("%8.0f %9.1f", double(c.Parts), c.MaterialUse));
  }
  if (a.Best < 0) return;
  if (a.LastSheetParts == 0)
    Line(Text("Листов;Sheets") + Printf(" %.0f, ", double(a.Sheets)) +
         Text("все полные;all full"));
  else
    Line(Text("Листов;Sheets") + Printf(" %.0f, ", double(a.Sheets)) +
         Text("полных;full") + Printf(" %.0f, ", double(a.FullSheets)) +
         Text("на последнем;on the last") + Printf(" %.0f", double(a.LastSheetParts)));
}

// The current object scaled to the picture's sheet, moved to its place, output.
void PlaceAndOutput(float k, float bottom) {
  // Scaling goes before the move, because bottom is already in drawing units and must not be
  // multiplied by k.
  ScaleObject(0, 0, 0, k);
  MoveObject(0, bottom, 0);
  OutputObject();
}

// The sheet's outline and the best arrangement, the sheet's top edge at `top`.
void SheetAndParts(const SheetAnswer& a, float top) {
  const SheetInputs& s = SheetParameters;
  // Written as a negated test so that NaN is turned away along with zero and negative sizes,
  // before the division below.
  if (!(s.Length > 0 && s.Width > 0)) return;
  // A sheet of 2500 x 1250 gives k = 250 / 2500 = 0.1, so it is drawn 250 x 125 and its bottom
  // edge lies 125 below top.
  const float k = float(SheetDrawnSize / std::max(s.Length, s.Width));
  const float bottom = top - k * float(s.Width);
  SetColourAndShade(ColourBlank);
  AddRectangle(0, 0, float(s.Length), float(s.Width));
  PlaceAndOutput(k, bottom);
  // The parts lie inside the outline: the extents need only the outline.
  if (a.Best < 0 || OutputMode == OutputToExtents) return;
  const CutLayout& c = a.Candidates[size_t(a.Best)].Layout;
  SetColourAndShade(ColourParts);
  ForEachPart(c, [&](double x, double y, double sx, double sy) {
    // Returning false ends the part loop, so a key press need not wait for a sheet full of parts.
    // Other output modes skip this test and get every part.
    if (OutputMode == OutputToScreen && GraphicsDriver.KeyPressed()) return false;
    // ForEachPart gives a corner and a size, but a disc is placed by its centre, hence the half
    // sizes: x = 10 with sx = 40 puts the centre at 30.
    if (c.Kind == CutPartKind::Disc)
      AddRoundPart(float(x + sx / 2), float(y + sy / 2), float(c.Diameter), float(c.HoleDiameter));
    else
      AddRectangle(float(x), float(y), float(sx), float(sy));
    // The same k and bottom as for the outline keep each part in its place on the sheet.
    PlaceAndOutput(k, bottom);
    return true;
  });
}

// Sheet sizes are taken only finite and positive; a refused value keeps the old one.
void StoreSheetSize(int item, double& size) {
  // The menu edits a float while the size is a double, so the value goes through a local copy and
  // reaches size only after the test below.
  float v = float(size);
  MenuItemValue(item, v);
  Refusal.clear();
  if (std::isfinite(v) && v > 0) size = v;
  else Refusal = SheetErrorText(SheetError::SheetSize);
}

void StandardSheetMenu(MenuKey& key) {
  SetMenuItem(0, Cp866("Стандартный лист;Standard sheet"));
  for (int i = 0; i < 7; ++i)
    SetMenuItem(i + 1, Printf("%.0f x %.0f", StandardSheets[i].Width, StandardSheets[i].Length));
  RunMenu(7, key);
  // Key '2' gives n = 2 and takes entry 1, 1250 x 2500. A key outside '1' to '7' leaves the sheet
  // as it was.
  const int n = int(key) - '0';
  if (n < 1 || n > 7) return;
  SheetParameters.Width = StandardSheets[n - 1].Width;
  SheetParameters.Length = StandardSheets[n - 1].Length;
  Refusal.clear();
}

// The part kind, its sizes, the gap and the margin: the same fields as the parameter menus.
void PartMenu(MenuKey& key) {
  while (true) {
    const bool round = P.PartKind == 2;
    SetMenuItem(0, Cp866("Деталь;Part"));
    SetMenuNumberItem(1, Cp866("Тип деталей "), float(P.PartKind), NumberWidth, 0);
    // Items 2 and 3 edit different fields for round and rectangular parts. The references are
    // bound again on each pass, so a changed part kind takes effect at once.
    float& a = round ? P.PartDiameter : P.PartLength;
    float& b = round ? P.HoleDiameter : P.PartWidth;
    SetMenuNumberItem(2, Cp866(round ? "Диаметр детали, мм   " : "Размер детали по X"), a,
                      NumberWidth, 3);
    SetMenuNumberItem(3, Cp866(round ? "Диаметр отверстия, мм" : "Размер детали по Y"), b,
                      NumberWidth, 3);
    SetMenuNumberItem(4, Cp866("Зазор между деталями, мм"), P.Gap, NumberWidth, 3);
    SetMenuNumberItem(5, Cp866("Зазор по краям, мм"), P.Margin, NumberWidth, 3);
    RunMenu(5, key);
    switch (key) {
      case '1': MenuItemInteger(1, P.PartKind); break;
      case '2': MenuItemValue(2, a); break;
      case '3': MenuItemValue(3, b); break;
      case '4': MenuItemValue(4, P.Gap); break;
      case '5': MenuItemValue(5, P.Margin); break;
      default: return;
    }
    // The main layout's results must match the edited part before anything is drawn.
    Recalculate();
    Maximise();
  }
}

// The sheet's production files: the best arrangement on the whole sheet as the blank.
std::vector<ReportRow> SheetRows() {
  return SheetReportRows(LayoutParameters, SheetParameters, CurrentSheetAnswer());
}

std::string SheetRefusal(std::string& warning) {
  warning.clear();
  const SheetAnswer a = CurrentSheetAnswer();
  if (a.Error != SheetError::None) {
    // The error text holds both languages, so the "no file written" clause is added to each half
    // separately: "A;B" becomes "A, файл не записан;B, no file written". Converting first keeps
    // the joined pieces in one code page.
    const std::string e = Cp866(SheetErrorTexts(a.Error));
    return TextPart(e, 0) + Cp866(", файл не записан;") + TextPart(e, 1) + ", no file written";
  }
  return CutLayoutRefusal(CurrentSheetCutLayout());
}

void Apply() {
  const SheetAnswer a = CurrentSheetAnswer();
  // The test also does the work: ApplySheetAnswer changes the main layout here. With no best
  // candidate it is not called; the message appears only when it returns false.
  if (a.Best < 0 || ApplySheetAnswer(a)) return;
  ShowMessage(0, Cp866("Основная схема показывает лучший однородный раскрой, файлы раскроя листа - "
                       "весь ответ;The main layout shows the best uniform arrangement, the "
                       "sheet's production files the whole answer"));
  ShowMessage(1, Cp866(" Нажмите любую клавишу;Press any key"));
  WaitForKey();
}
}  // namespace

const char* SheetErrorTexts(SheetError e) {
  switch (e) {
    case SheetError::None: return "";
    case SheetError::SheetSize:
      return "Размеры листа должны быть конечными и положительными;"
             "Sheet sizes must be finite and positive";
    case SheetError::Wanted:
      return "Число деталей должно быть больше нуля;The parts wanted must be above zero";
    case SheetError::PartKind:
      return "Тип деталей должен быть 1 или 2;The part kind must be 1 or 2";
    case SheetError::PartSize:
      return "Размеры детали должны быть положительными, зазоры - не отрицательными;"
             "Part sizes must be positive, the gap and margin not negative";
    case SheetError::NoRoom:
      return "Зазор по краям не оставляет места на листе;The margin leaves no room on the sheet";
    case SheetError::PartTooLarge:
      return "Деталь больше листа: не помещается ни одной;"
             "The part is larger than the sheet: none fits";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::string SheetErrorText(SheetError e) { return Text(SheetErrorTexts(e)); }

// Holds functions rather than results, so the production menu gets the layout and rows for the
// inputs at the time of the call.
const ProductionSource SheetProduction = {"Файлы раскроя листа;Sheet cutting files",
                                          CurrentSheetCutLayout, SheetRows, SheetRefusal};

SheetAnswer CurrentSheetAnswer() { return CalculateSheet(LayoutParameters, SheetParameters); }

CutLayout CurrentSheetCutLayout() {
  const SheetAnswer a = CurrentSheetAnswer();
  // Without a best candidate the result still carries the sheet's outline, but no parts are added
  // to it.
  if (a.Best >= 0) return a.Candidates[size_t(a.Best)].Layout;
  CutLayout none;
  none.OutlineLength = SheetParameters.Length;
  none.OutlineWidth = SheetParameters.Width;
  return none;
}

bool ApplySheetAnswer(const SheetAnswer& a) {
  int best = -1;
  for (int i = 0; i < int(a.Candidates.size()); ++i) {
    const SheetCandidate& c = a.Candidates[size_t(i)];
    // Best may point to an arrangement the main layout cannot show, so the search runs again over
    // the uniform candidates that hold at least one part.
    if (c.Parts > 0 && Uniform(c.Arrangement) &&
        (best < 0 || BetterCandidate(c, a.Candidates[size_t(best)])))
      best = i;
  }
  if (best < 0) return false;
  const SheetCandidate& c = a.Candidates[size_t(best)];
  // The main layout's x is the blank's length: a turned grid swaps the part's sides.
  if (c.Arrangement == SheetArrangement::TurnedGrid) std::swap(P.PartLength, P.PartWidth);
  P.CountX = c.CountX;
  P.CountY = c.CountY;
  // The shift is written for round parts only; a rectangular part leaves the stored value alone.
  if (P.PartKind == 2) P.RowShift = c.RowShift;
  Recalculate();
  // False here still means that the layout was changed, but to a candidate other than the answer's
  // best.
  return best == a.Best;
}

void DrawSheetPicture() {
  const SheetAnswer a = CurrentSheetAnswer();
  NewPicture();
  SetColourAndShade(ColourTable);
  BeginObject();
  // The table starts from the origin in every picture; otherwise it would continue from wherever
  // the last text ended.
  TextLineX = 0;
  TextLineY = 0;
  AnswerTable(a);
  EndObject();
  OutputObject();
  // The sheet is placed from TextLineY as the table left it, so the table has to be built first.
  SheetAndParts(a, TextLineY - SheetGap);
}

namespace {
void RunSheetMenu(MenuKey& key) {
  // A refusal from an earlier visit must not show in the first picture.
  Refusal.clear();
  Maximise();
  while (true) {
    SheetInputs& s = SheetParameters;
    SetMenuItem(0, Cp866("Раскрой листа;Sheet layout"));
    SetMenuNumberItem(1, Cp866("Длина листа, мм;Sheet length, mm"), float(s.Length), SheetNumberWidth, 1);
    SetMenuNumberItem(2, Cp866("Ширина листа, мм;Sheet width, mm"), float(s.Width), SheetNumberWidth, 1);
    SetMenuItem(3, Cp866("Стандартный лист;Standard sheet"));
    SetMenuNumberItem(4, Cp866("Число деталей;Parts wanted"), float(s.Wanted), NumberWidth, 0);
    SetMenuItem(5, Cp866("Деталь;Part"));
    SetMenuItem(6, Cp866("Применить;Apply"));
    SetMenuItem(7, Cp866(SheetProduction.Title));
    RunMenu(7, key);
    if (key == '1') StoreSheetSize(1, s.Length);
    else if (key == '2') StoreSheetSize(2, s.Width);
    else if (key == '3') StandardSheetMenu(key);
    else if (key == '4') {
      int wanted = 0;
      MenuItemInteger(4, wanted);
      s.Wanted = wanted;
    } else if (key == '5') {
      PartMenu(key);  // it shows every edit itself
      continue;
    } else if (key == '6') Apply();
    else if (key == '7') ProductionMenu(key, SheetProduction);
    else return;
    Maximise();
  }
}
}  // namespace

void SheetMenu(MenuKey& key) {
  {
    // The inner block ends the swap before the Maximise below; in one common scope that call would
    // still find the sheet's picture installed.
    const ScopedSwap picture(WID_RIS, DrawSheetPicture);
    RunSheetMenu(key);
  }
  Maximise();  // the main picture again
}

void InitSheetMenu() {
  SheetParameters = SheetInputs{};
  Refusal.clear();
}
