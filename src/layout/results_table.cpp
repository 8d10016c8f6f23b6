// The results table's lines and the quote figures' lines as values.
#include "layout/results_table.h"

// Kind 2 takes the round lines and any other value the rectangular ones, so an invalid kind still
// yields a table. The lines are appended in display order: moving a call moves the line on the
// screen and in the report.
std::vector<TableLineValue> ResultsTableLines(const LayoutInputs& in, const LayoutResults& r) {
  const bool round = in.PartKind == 2;
  std::vector<TableLineValue> lines;
  // The value passes through a float parameter before it lands in the double field, so readers of
  // the list get the table's single-precision figure.
  auto add = [&](const char* key, const char* label, const char* unit, float value, int decimals,
                 bool gap = false) {
    lines.push_back({key, label, unit, value, decimals, gap});
  };
  if (round) {
    add("part_diameter", "Диаметр детали, мм         ", "mm", in.PartDiameter, 1);
    add("hole_diameter", "Диаметр отверстия, мм      ", "mm", in.HoleDiameter, 1);
  } else {
    add("part_length", "Длина детали, мм         ", "mm", in.PartLength, 1);
    add("part_width", "Ширина детали, мм        ", "mm", in.PartWidth, 1);
  }
  add("thickness", "Толщина, мм              ", "mm", in.Thickness, 3);
  add("density", "Плотность, г/куб.см      ", "g/cm3", in.Density, 3);
  // Areas are kept in mm2 and shown in cm2: 12500 mm2 becomes 125.0. The final true starts a new
  // group of the table here.
  add("part_area", "Площадь одной детали, кв.см ", "cm2", float(r.PartArea / 100.0), 1, true);
  add("part_volume", "Объем одной детали, куб.см  ", "cm3", r.PartVolume, 1);
  add("part_mass", "Масса одной детали, г             ", "g", r.PartMass, 1);
  add("gap", "Зазор между деталями, мм    ", "mm", in.Gap, 1, true);
  add("margin", "Зазор по краям, мм          ", "mm", in.Margin, 1);
  add("count_y", "Число деталей в ряду    ", "", float(in.CountY), 0);
  add("count_x", "Число рядов             ", "", float(in.CountX), 0);
  add("part_count", "Число деталей               ", "", float(r.PartCount), 0);
  // The product is formed in double and rounded to float once at the end.
  add("parts_mass", "Масса всех деталей, г             ", "g",
      float(double(r.PartCount) * r.PartMass), 1);
  if (round) {
    add("step_x", "Шаг по X, мм             ", "mm", r.StepX, 1, true);
    add("step_y", "Шаг по Y, мм             ", "mm", r.StepY, 1);
    add("row_shift", "Сдвиг рядов, мм          ", "mm", in.RowShift, 1);
  }
  add("blank_length", "Длина заготовки, мм         ", "mm", r.BlankLength, 1, true);
  add("blank_width", "Ширина заготовки, мм        ", "mm", r.BlankWidth, 1);
  add("blank_area", "Площадь заготовки, кв.см    ", "cm2", float(r.BlankArea / 100.0), 1);
  add("blank_volume", "Объем заготовки, куб.см     ", "cm3", r.BlankVolume, 1);
  add("blank_mass", "Масса заготовки, г                ", "g", r.BlankMass, 1);
  return lines;
}

const char* const QuoteFiguresTitle = "Для расчета цены;For a quote;Do wyceny";

std::vector<TableLineValue> QuoteFigureLines(const QuoteFigures& q) {
  // These lines are built directly and not through a float, so mass, length and percentage keep
  // double precision. The braces follow the field order of TableLineValue: key, label, unit,
  // value, decimals, gap.
  return {
      {"material_use", "Использование материала, %;Material use, %;Wykorzystanie materia~lu, %",
       "%", q.MaterialUse, 1, false},
      {"waste_mass", "Масса отходов, г;Waste mass, g;Masa odpad~ow, g", "g", q.WasteMass, 1,
       false},
      {"cut_length", "Длина реза, м;Cut length, m;D~lugo~s~c ci~ecia, m", "m", q.CutLength, 3,
       false},
      {"pierce_count", "Число врезок;Pierces;Liczba przebi~c", "", double(q.PierceCount), 0,
       false},
  };
}
