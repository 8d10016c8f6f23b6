// The menu line engine: items, key panel zones, menu display, the run loop and the key reader.
#include "ui/menu.h"

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "platform/driver.h"
#include "ui/key_commands.h"
#include "draw/projection.h"

// Keeps the rows of the current menu and the clickable key panel around them, and turns keys and
// clicks into one key for the caller. A caller fills the items first; RunMenu then lays out and
// draws the panel, waits in ReadKey and opens EditNumber for an editable item, whose new number is
// fetched with MenuItemValue or MenuItemInteger. Drawing and hit testing share KeyZone, so the
// layout has to come before both. View keys leave through KeyCommands, which InitKeyCommands must
// fill before the first ReadKey.
MenuItem MenuItems[MenuItemSlots];
int MenuItemCount = 0;
KeyZoneRecord KeyZone[MaxKeyZones];
// Index of the last zone in use, not a count: -1 means no zones, and loops run up to and including
// it.
int ZoneCount = -1;

namespace {
constexpr int MaxMenuTextLength = 80;

int PanelOriginX = 0, PanelOriginY = 0;

bool ValidItem(int n) { return n >= 0 && n < MenuItemSlots; }

void ClipToWindow() {
  GraphicsDriver.SetViewport(0, 0, GraphicsArea.ClientWidth, GraphicsArea.ClientHeight);
}

void Polyline3(int x1, int y1, int x2, int y2, int x3, int y3) {
  GraphicsDriver.MoveTo(x1, y1);
  GraphicsDriver.LineTo(x2, y2);
  GraphicsDriver.LineTo(x3, y3);
}

// The light line runs up the left edge and along the top, the dark one down the right edge and
// along the bottom, so the button looks raised.
void DrawButton(const KeyZoneRecord& z) {
  SetColourAndShade(ButtonLight);
  Polyline3(z.X1 + 1, z.Y2 - 1, z.X1 + 1, z.Y1 + 1, z.X2 - 1, z.Y1 + 1);
  SetColourAndShade(ButtonDark);
  Polyline3(z.X2 - 1, z.Y1 + 1, z.X2 - 1, z.Y2 - 1, z.X1 + 1, z.Y2 - 1);
  SetColourAndShade(TextColour);
  DrawText(z.Label, z.X1 + 4, z.Y2 - 4, CharHeight, CharWidth);
}

// The four open chevrons of the arrow buttons.
void DrawArrowGlyphs() {
  // Same origin and cell size as the navigation grid in LayoutKeyPanel; change both together, or
  // the chevrons leave the buttons they mark.
  const int s = MenuRowsHeight / 3, q = s / 4;
  const int c0 = 3 * ColumnWidth, c1 = c0 + s, c2 = c1 + s, c3 = c2 + s;
  const int r0 = TextAreaTop(), r1 = r0 + s, r2 = r1 + s;
  SetColourAndShade(TextColour);
  Polyline3(c1 - q, r1 + q, c0 + q, r1 + 2 * q, c1 - q, r2 - q);
  Polyline3(c2 + q, r1 + q, c3 - q, r1 + 2 * q, c2 + q, r2 - q);
  Polyline3(c1 + q, r1 - q, c1 + 2 * q, r0 + q, c2 - q, r1 - q);
  Polyline3(c1 + q, r2 + q, c1 + 2 * q, r2 + 3 * q, c2 - q, r2 + q);
}

// The zone under the mouse for a click; false when the click hit no zone.
bool ClickedZone(MenuKey& key, MenuKey& ext) {
  int x, y, buttons;
  GraphicsDriver.GetClientMouse(x, y, buttons);
  bool hit = false;
  for (int i = 1; i <= ZoneCount; ++i) {
    const KeyZoneRecord& z = KeyZone[i];
    // The right and bottom edges are excluded, so a click on an edge shared by two neighbours
    // belongs to one of them.
    if (z.X1 <= x && x < z.X2 && z.Y1 <= y && y < z.Y2) {
      key = z.Key;
      ext = z.ExtKey;
      hit = true;
    }
  }
  return hit;
}

}  // namespace

void InitMenu() {
  for (MenuItem& item : MenuItems) item = MenuItem();
  MenuItemCount = 0;
  for (KeyZoneRecord& z : KeyZone) z = KeyZoneRecord();
  ZoneCount = -1;
  PanelOriginX = PanelOriginY = 0;
}

// Makes the item plain text: an earlier number and its editable mark are dropped, but Value is
// left as it was.
void SetMenuItem(int n, const std::string& text) {
  if (!ValidItem(n)) return;
  MenuItems[n].Text = LanguagePart(text, MaxMenuTextLength);
  MenuItems[n].NumberText.clear();
  MenuItems[n].Editable = 0;
}

void SetMenuItemNumber(int n, const std::string& text, float value, int width, int decimals) {
  SetMenuItem(n, text);
  if (!ValidItem(n) || width <= 0) return;
  // A number wider than the field is shown whole: cutting it would show a different number.
  const std::string s = FormatNumber(value, width, decimals < 1 ? 0 : decimals);
  int p = 1;
  // Pads so that numbers end at the right of the column; the 3 is the " n " prefix that ShowMenu
  // adds. With 30 characters to a column, a text of 10 and a number of 8, p is 30 - 10 - 8 - 3 =
  // 9.
  if (n > 0) p = ColumnWidth / CharWidth - int(MenuItems[n].Text.size()) - int(s.size()) - 3;
  std::string numberText(size_t(p < 1 ? 0 : p), ' ');
  numberText += s;
  if (numberText.size() > MaxMenuTextLength) numberText = s;
  MenuItems[n].NumberText = numberText;
}

// Value and Editable are set last because SetMenuItem, called underneath, clears Editable.
void SetMenuNumberItem(int n, const std::string& text, float value, int width, int decimals) {
  SetMenuItemNumber(n, text, value, width, decimals);
  if (!ValidItem(n)) return;
  MenuItems[n].Value = value;
  MenuItems[n].Editable = 1;
}

// For an index out of range v keeps what the caller had in it.
void MenuItemValue(int n, float& v) {
  if (ValidItem(n)) v = MenuItems[n].Value;
}

void MenuItemInteger(int n, int& v) {
  if (ValidItem(n)) v = RoundToInt(MenuItems[n].Value);
}

// Coordinates are relative to the panel origin. Once the table is full, further zones are dropped
// silently.
void AddZone(int y1, int y2, int x1, int x2, int key, int extKey, const std::string& label) {
  if (ZoneCount + 1 >= MaxKeyZones) return;
  KeyZoneRecord& z = KeyZone[++ZoneCount];
  z.X1 = x1 + PanelOriginX;
  z.X2 = x2 + PanelOriginX;
  z.Y1 = y1 + PanelOriginY;
  z.Y2 = y2 + PanelOriginY;
  z.Key = MenuKey(key);
  z.ExtKey = MenuKey(extKey);
  z.Label = label.substr(0, MaxMenuTextLength);
  z.Macro.clear();
}

void LayoutKeyPanel() {
  const int L = LineHeight, C = ColumnWidth, s = MenuRowsHeight / 3, cell = 2 * (C / 24);
  ZoneCount = -1;
  PanelOriginX = 0;
  PanelOriginY = TextAreaTop();
  AddZone(-1, L, 0, 2 * C, KeyEnter, 0, "");
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) {
      // Each row starts where the one above ends: with L = 15 the rows span 15..31, 31..47 and
      // 47..63.
      const int y1 = row == 0 ? L : (row + 1) * (L + 1) - 1;
      // Digits run down the columns, so column 1, row 2 gives '6'. These zones are added right
      // after the title, hence zone i carries digit i, which ShowMenu relies on to place item i.
      AddZone(y1, (row + 2) * (L + 1) - 1, column * C, (column + 1) * C,
              '1' + 3 * column + row, 0, "");
    }
  const std::string letters = "FPLAMSNTWQJ/";
  for (int k = 0; k < int(letters.size()); ++k)
    AddZone(-1, L, 2 * C + k * cell, 2 * C + (k + 1) * cell, letters[k], 0,
            std::string(1, letters[k]));
  struct NavButton {
    int key, ext;
    const char* label;
  };
  // Key 0 stands for an extended key whose code is in ext. The four entries with an empty label
  // get their chevrons from DrawArrowGlyphs.
  const NavButton grid[3][3] = {{{'B', 0, "B"}, {0, ExtUp, ""}, {0, ExtPgUp, "Up"}},
                                {{0, ExtLeft, ""}, {'R', 0, "R"}, {0, ExtRight, ""}},
                                {{'Z', 0, "Z"}, {0, ExtDown, ""}, {0, ExtPgDn, "Dn"}}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const NavButton& b = grid[row][column];
      AddZone(row * s, (row + 1) * s, 3 * C + column * s, 3 * C + (column + 1) * s, b.key, b.ext,
              b.label);
    }
}

void ShowMenu() {
  LayoutKeyPanel();
  ClearTextArea();
  // With the viewport at the client area's corner, zone coordinates are also the client mouse
  // coordinates ClickedZone compares; the graphics clip is put back at the end.
  ClipToWindow();
  for (int i = 0; i <= ZoneCount; ++i) DrawButton(KeyZone[i]);
  DrawArrowGlyphs();
  SetColourAndShade(TextColour);
  const KeyZoneRecord& title = KeyZone[0];
  DrawTextFitted("         " + MenuItems[0].Text + MenuItems[0].NumberText, title.X1 + 1,
                 title.Y2 - 5, CharHeight, CharWidth, 2 * (ColumnWidth - CharWidth));
  for (int i = 1; i <= MenuItemCount && i < MenuItemSlots && i <= ZoneCount; ++i) {
    const KeyZoneRecord& z = KeyZone[i];
    DrawTextFitted(std::string(" ") + char('0' + i) + " " + MenuItems[i].Text +
                       MenuItems[i].NumberText,
                   z.X1 + 1, z.Y2 - 5, CharHeight, CharWidth, ColumnWidth - CharWidth);
  }
  ClipToGraphics();
  SetColourAndShade(15);
}

void RunMenu(int count, MenuKey& key) {
  if (count < 0) count = 0;
  if (count > MenuItemSlots - 1) count = MenuItemSlots - 1;
  MenuItemCount = count;
  while (true) {
    ShowMenu();  // lays the key panel out first, so clicks meet the zones as drawn
    // These two keys changed nothing in the menu line, so the wait goes on without drawing it
    // again.
    do ReadKey(key);
    while (key == KeyBackspace || key == KeyHandled);
    const int n = int(key) - '0';
    // '0' is what ReadKey leaves after a view or grid command, so the menu is redrawn; digits
    // beyond count do the same. Keys that are not digits fall through and are returned to the
    // caller.
    if (n == 0 || (n > count && n <= 9)) continue;
    if (n >= 1 && n <= count && MenuItems[n].Editable == 1) {
      int result = 0;
      EditNumber(MenuItems[n].Text, MenuItems[n].Value, result);
      // A refused entry reopens the menu. A stored or empty one returns the item's digit; only
      // Value can have changed, so the caller sets the item again to show a new number.
      if (result == -1) continue;
    }
    SetColourAndShade(15);
    return;
  }
}

void ReadKey(MenuKey& key) {
  GraphicsDriver.ShowPointer();
  key = GraphicsDriver.ReadKeyByte();
  MenuKey ext = 0;
  // A hit replaces the click by the zone's key, which is then treated as if typed; a miss leaves
  // the key as it was read.
  if (key == KeyCtrlE || key == MouseLeftKey) ClickedZone(key, ext);
  GraphicsDriver.HidePointer();
  if (key == KeySpace) return;
  if (key == KeyExtended) {
    // A clicked arrow already brought its code; from the keyboard the code is still waiting as a
    // second byte and must be taken here, or it would be read as the next key.
    if (ext == 0) ext = GraphicsDriver.ReadRawKeyByte();
    KeyCommands.ViewExtendedKey(ext);
    key = KeyHandled;
    return;
  }
  if (IsStepKey(key)) {
    KeyCommands.GridStep();
    key = '0';
    return;
  }
  if (IsMenuHotKey(key)) {
    KeyCommands.ViewKey(key);
    // Ctrl-Z is kept, so after view control has had it RunMenu also ends and hands it to the
    // caller.
    if (key != KeyCtrlZ) key = '0';
  }
}
