// The application's menus over LayoutParameters, its input-data list and its splash call.
#include "app/menus.h"

#include <vector>

#include "app/sheet_menu.h"
#include "layout/layout.h"
#include "base/encoding.h"
#include "draw/console_text.h"
#include "ui/listing.h"
#include "ui/splash.h"
#include "formats/file_menu.h"
#include "ui/redraw.h"
#include "ui/view_control.h"

namespace {
constexpr int NumberWidth = 6;

// One numbered item of a parameter menu: a number field, an integer field, or (neither) a
// plain item that opens the sub-menu.
struct ParameterItem {
  const char* text;  // UTF-8
  float* number;
  int* integer;
  int decimals;
};

LayoutParametersRecord& P = LayoutParameters;

void SetItems(const char* title, const std::vector<ParameterItem>& items) {
  SetMenuItem(0, Cp866(title));
  for (size_t i = 0; i < items.size(); ++i) {
    const ParameterItem& it = items[i];
    const int n = int(i) + 1;
    if (it.number) SetMenuNumberItem(n, Cp866(it.text), *it.number, NumberWidth, it.decimals);
    else if (it.integer) SetMenuNumberItem(n, Cp866(it.text), float(*it.integer), NumberWidth, 0);
    else SetMenuItem(n, Cp866(it.text));
  }
}

// The item of a digit key, or nullptr for any other key.
const ParameterItem* ItemOfKey(const std::vector<ParameterItem>& items, MenuKey key) {
  const int n = int(key) - '0';
  return n >= 1 && n <= int(items.size()) ? &items[size_t(n - 1)] : nullptr;
}

// Copies an edited value into its field; false for the sub-menu item. A value whose results
// are not finite numbers is refused with a message, and the field keeps its old value.
bool StoreEdited(const ParameterItem& item, MenuKey key) {
  const int n = int(key) - '0';
  const LayoutInputs before = P;
  if (item.number) MenuItemValue(n, *item.number);
  else if (item.integer) MenuItemInteger(n, *item.integer);
  else return false;
  Recalculate();
  if (!FiniteResults(P)) {
    static_cast<LayoutInputs&>(P) = before;
    Recalculate();
    ShowMessage(0, Cp866("Результаты слишком велики, значение не принято;"
                         "The results are too large, the value is refused"));
    WaitForKey();
  }
  Redraw();
  return true;
}

// A sub-menu of number items: edits until a key that is not an item digit.
void RunSubMenu(const std::vector<ParameterItem>& items, MenuKey& key) {
  while (true) {
    SetItems("Толщина, плотность", items);
    RunMenu(int(items.size()), key);
    const ParameterItem* item = ItemOfKey(items, key);
    if (!item || !StoreEdited(*item, key)) return;
  }
}

// Steps shared by the rectangular and the round menu.
void RunParameterMenu(int kind, const std::vector<ParameterItem>& items,
                      const std::vector<ParameterItem>& subItems, MenuKey& key) {
  P.PartKind = kind;
  Recalculate();
  Maximise();
  while (true) {
    SetItems("Раскрой заготовок", items);
    RunMenu(int(items.size()), key);
    const ParameterItem* item = ItemOfKey(items, key);
    if (!item) return;
    if (!StoreEdited(*item, key)) RunSubMenu(subItems, key);
  }
}
}  // namespace

void RectangularMenu(MenuKey& key) {
  const std::vector<ParameterItem> items = {
      {"Размер детали по X", &P.PartLength, nullptr, 3},
      {"Размер детали по Y", &P.PartWidth, nullptr, 3},
      {"Зазор между деталями, мм", &P.Gap, nullptr, 1},
      {"Число рядов по X", nullptr, &P.CountX, 0},
      {"Число рядов по Y", nullptr, &P.CountY, 0},
      {"Зазор по краям, мм", &P.Margin, nullptr, 1},
      {"Толщина, плотность", nullptr, nullptr, 0},
      {"Масштаб", &P.Scale, nullptr, 3}};
  const std::vector<ParameterItem> sub = {
      {"Толщина, мм ", &P.Thickness, nullptr, 3},
      {"Плотность, г/куб.см      ", &P.Density, nullptr, 3}};
  RunParameterMenu(1, items, sub, key);
}

void RoundMenu(MenuKey& key) {
  const std::vector<ParameterItem> items = {
      {"Диаметр детали, мм   ", &P.PartDiameter, nullptr, 3},
      {"Сдвиг рядов, мм", &P.RowShift, nullptr, 3},
      {"Зазор между деталями, мм", &P.Gap, nullptr, 3},
      {"Число рядов по X", nullptr, &P.CountX, 0},
      {"Число рядов по Y", nullptr, &P.CountY, 0},
      {"Зазор по краям, мм", &P.Margin, nullptr, 3},
      {"Толщина, плотность, отверстие", nullptr, nullptr, 0},
      {"Масштаб", &P.Scale, nullptr, 3}};
  const std::vector<ParameterItem> sub = {
      {"Толщина, мм ", &P.Thickness, nullptr, 3},
      {"Плотность, г/куб.см      ", &P.Density, nullptr, 3},
      {"Диаметр отверстия, мм", &P.HoleDiameter, nullptr, 3}};
  RunParameterMenu(2, items, sub, key);
}

void MainMenu(MenuKey& key) {
  Recalculate();
  Maximise();
  while (true) {
    SetMenuItem(0, Cp866("Раскрой заготовок"));
    SetMenuItem(1, Cp866("Файл"));
    SetMenuItem(2, Cp866("Прямоугольные детали"));
    SetMenuItem(3, Cp866("Круглые детали"));
    SetMenuItem(4, Cp866("Раскрой листа;Sheet layout"));
    RunMenu(4, key);
    // Whatever key a sub-menu ends with (Esc included) leads back to this menu; only the file
    // menu's '~' and this menu's own Esc leave it, Esc once unsaved inputs are saved or given
    // up.
    if (key == '1') {
      FileMenu(key);
      Recalculate();
      Maximise();
      if (key == KeyLeave) return;
    } else if (key == '2') {
      RectangularMenu(key);
    } else if (key == '3') {
      RoundMenu(key);
    } else if (key == '4') {
      SheetMenu(key);
    } else if (key == KeyEsc) {
      if (AskSaveBeforeLeaving()) return;
    }
  }
}

void ListInputData(std::FILE* file, std::string& title) {
  const LayoutInputs& d = DefaultLayoutInputs;
  int version = 1;
  ListHeader(file, version, title);
  ListInteger(file, Cp866("Тип деталей "), P.PartKind, d.PartKind);
  if (P.PartKind != 1 && P.PartKind != 2) RefuseListedValue();  // 1 rectangular, 2 round
  ListInteger(file, Cp866("Число деталей в ряду "), P.CountY, d.CountY);
  ListInteger(file, Cp866("Число рядов "), P.CountX, d.CountX);
  ListNumber(file, Cp866("Длина детали, мм "), P.PartLength, d.PartLength);
  ListNumber(file, Cp866("Ширина детали, мм"), P.PartWidth, d.PartWidth);
  ListNumber(file, Cp866("Диаметр детали, мм "), P.PartDiameter, d.PartDiameter);
  ListNumber(file, Cp866("Диаметр отверстия, мм"), P.HoleDiameter, d.HoleDiameter);
  ListNumber(file, Cp866("Смещение рядов, мм"), P.RowShift, d.RowShift);
  ListNumber(file, Cp866("Толщина, мм"), P.Thickness, d.Thickness);
  ListNumber(file, Cp866("Зазор между деталями, мм"), P.Gap, d.Gap);
  ListNumber(file, Cp866("Зазор по краям, мм"), P.Margin, d.Margin);
  ListNumber(file, Cp866("Плотность, г/куб.см"), P.Density, d.Density);
  ListNumber(file, Cp866("Масштаб"), P.Scale, d.Scale);
}

void ShowSplash() { Splash(Cp866(" Объекты "), 2.1f, 2004); }
