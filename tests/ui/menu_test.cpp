// The menu line engine: item texts and numbers, the run loop, mouse zones and the key reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {
int Redraws = 0;
void CountRedraw() { ++Redraws; }
void Extents(float& x1, float& y1, float& x2, float& y2) { x1 = 0, y1 = 0, x2 = 400, y2 = 300; }

// A started framework over the headless backend at 1024 x 768 with the given keys; the
// picture is a counter so that redraws can be seen.
void Start(const std::string& script) {
  StartHeadlessFramework(1024, 768, script);
  InitView();
  Redraws = 0;
  WID_RIS = CountRedraw;
  WID_GRAN = Extents;
}

std::string Click(const KeyZoneRecord& z, const char* kind = "Click") {
  return "{" + std::string(kind) + " " + std::to_string((z.X1 + z.X2) / 2) + " " +
         std::to_string((z.Y1 + z.Y2) / 2) + "}";
}

// The zone of a key, after the panel was laid out.
const KeyZoneRecord& ZoneOf(MenuKey key, MenuKey ext = 0) {
  for (int i = 0; i <= ZoneCount; ++i)
    if (KeyZone[i].Key == key && KeyZone[i].ExtKey == ext) return KeyZone[i];
  throw std::logic_error("no zone");
}

// Lays the panel out once so that zone positions are known before the script is made.
std::string ClickOn(MenuKey key, MenuKey ext = 0, const char* kind = "Click") {
  StartHeadlessFramework(1024, 768, "");
  InitView();
  LayoutKeyPanel();
  return Click(ZoneOf(key, ext), kind);
}

void ThreeItems() {
  SetMenuItem(0, Cp866("Заголовок"));
  for (int i = 1; i <= 3; ++i) SetMenuItem(i, Cp866("Пункт ") + char('0' + i));
}

MenuKey RunItems(int count) {
  MenuKey key = 0;
  RunMenu(count, key);
  return key;
}
}  // namespace

TEST(MenuItems, LanguagePartsOfABilingualText) {
  StartHeadlessFramework();
  const std::string text = Cp866("Вывод на принтер;Print");
  const struct {
    int language;
    const char* shown;
  } cases[] = {{0, "Вывод на принтер"}, {1, "Print"}, {2, "Вывод на принтер"},
               {3, "Вывод на принтер"}};
  for (const auto& c : cases) {
    TextLanguage = c.language;
    SetMenuItem(1, text);
    EXPECT_EQ(MenuItems[1].Text, Cp866(c.shown)) << "language " << c.language;
  }
  TextLanguage = 1;
  SetMenuItem(2, Cp866("Только по-русски"));
  EXPECT_EQ(MenuItems[2].Text, Cp866("Только по-русски"));
  SetMenuItem(3, std::string(100, 'a'));
  EXPECT_EQ(MenuItems[3].Text.size(), 80u);
}

TEST(MenuItems, NumberTextIsPaddedToTheColumnAndRounded) {
  StartHeadlessFramework();
  InitView();  // 1024 x 768: ColumnWidth 306, CharWidth 12, so 25 characters per column
  ASSERT_EQ(ColumnWidth / CharWidth, 25);
  const struct {
    float value;
    int width, decimals;
    const char* number;
  } cases[] = {{2.5f, 6, 0, "     2"},          {3.5f, 6, 0, "     4"},
               {-2.5f, 6, 0, "    -2"},         {2.5f, 6, 3, " 2.500"},
               {0.05f, 6, 3, " 0.050"},         {400.0f, 6, 3, "400.000"},
               {123456789.0f, 6, 3, "123456792.000"}, {7.0f, 6, -1, "     7"}};
  for (const auto& c : cases) {
    SetMenuItemNumber(1, "Item", c.value, c.width, c.decimals);
    const std::string number = c.number;
    const int pad = 25 - 4 - int(number.size()) - 3;
    EXPECT_EQ(MenuItems[1].NumberText, std::string(size_t(pad > 0 ? pad : 0), ' ') + number)
        << c.value << " " << c.width << " " << c.decimals;
    EXPECT_EQ(MenuItems[1].Editable, 0);
  }
  // A long text leaves no room: the number follows the text at once.
  SetMenuItemNumber(2, std::string(30, 'x'), 1.0f, 6, 3);
  EXPECT_EQ(MenuItems[2].NumberText, " 1.000");
  // The title gets one space; width 0 shows no number.
  SetMenuItemNumber(0, "T", 2.0f, 4, 1);
  EXPECT_EQ(MenuItems[0].NumberText, "  2.0");
  SetMenuItemNumber(3, "T", 2.0f, 0, 1);
  EXPECT_EQ(MenuItems[3].NumberText, "");
}

TEST(MenuItems, EditableItemsKeepTheirValueAndRoundToEven) {
  StartHeadlessFramework();
  InitView();
  const struct {
    float value;
    int rounded;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-0.6f, -1}, {0.0f, 0}, {1e20f, INT32_MAX},
               {-1e20f, INT32_MIN}};
  for (const auto& c : cases) {
    SetMenuNumberItem(4, "Count", c.value, 6, 0);
    EXPECT_EQ(MenuItems[4].Editable, 1);
    float v = 0;
    int i = 0;
    MenuItemValue(4, v);
    MenuItemInteger(4, i);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(i, c.rounded) << c.value;
  }
  SetMenuItem(4, "Plain again");
  EXPECT_EQ(MenuItems[4].Editable, 0);
}

TEST(RunMenu, DigitsWithoutItemsZeroAndBackspaceStayInTheMenu) {
  Start("7{Backspace}0{PgDn}9{Left}2");
  ThreeItems();
  EXPECT_EQ(RunItems(3), '2');
  Start("7");
  ThreeItems();
  EXPECT_THROW(RunItems(3), std::runtime_error);  // '7' shows the menu again and waits
}

TEST(RunMenu, KeysThatEndTheMenuComeBackAsThemselves) {
  for (const auto& [script, key] : std::initializer_list<std::pair<const char*, MenuKey>>{
           {"{Enter}", 13}, {"{Esc}", 27}, {"[", '['}, {"]", ']'}, {"~", '~'},
           {"F", 'F'}, {"1", '1'}, {"{Ctrl-Z}", 26}}) {
    Start(script);
    ThreeItems();
    EXPECT_EQ(RunItems(3), key) << script;
  }
}

TEST(RunMenu, EditableItemIsRefusedOrConfirmed) {
  // Refused (Esc or '['): the menu is shown again, the value kept.
  for (const char* refuse : {"{Esc}", "["}) {
    Start(std::string("142") + refuse + "{Enter}");
    ThreeItems();
    SetMenuNumberItem(1, "Length", 5.0f, 6, 3);
    EXPECT_EQ(RunItems(3), 13) << refuse;
    EXPECT_EQ(MenuItems[1].Value, 5.0f);
  }
  // Confirmed: the digit comes back with the new value.
  Start("142{Enter}");
  ThreeItems();
  SetMenuNumberItem(1, "Length", 5.0f, 6, 3);
  EXPECT_EQ(RunItems(3), '1');
  EXPECT_EQ(MenuItems[1].Value, 42.0f);
  // An empty entry confirmed: the digit with the old value.
  Start("1{Enter}");
  ThreeItems();
  SetMenuNumberItem(1, "Length", 5.0f, 6, 3);
  EXPECT_EQ(RunItems(3), '1');
  EXPECT_EQ(MenuItems[1].Value, 5.0f);
}

TEST(RunMenu, ClicksOnTheItemZonesAndTheTitle) {
  std::string click2 = ClickOn('2');
  Start(click2);
  ThreeItems();
  EXPECT_EQ(RunItems(3), '2');

  // Zone 0 (the title) is not clickable: a click there is a plain Space.
  StartHeadlessFramework(1024, 768, "");
  InitView();
  LayoutKeyPanel();
  const std::string title = Click(KeyZone[0]);
  Start(title);
  ThreeItems();
  EXPECT_EQ(RunItems(3), ' ');

  // A right click anywhere is Enter.
  Start(Click(KeyZone[0], "RClick"));
  ThreeItems();
  EXPECT_EQ(RunItems(3), 13);

  // A click on an item beyond the menu's count shows the menu again.
  Start(ClickOn('5') + "3");
  ThreeItems();
  EXPECT_EQ(RunItems(3), '3');

  // The letter buttons give their letters.
  Start(ClickOn('Q'));
  ThreeItems();
  EXPECT_EQ(RunItems(3), 'Q');
}

TEST(RunMenu, ArrowButtonsActOnTheViewAndTheMenuStaysOpen) {
  const std::string up = ClickOn(0, 73);
  Start(up + "1");
  ThreeItems();
  const float scale = ViewState.ScaleX;
  EXPECT_EQ(RunItems(3), '1');
  EXPECT_FLOAT_EQ(ViewState.ScaleX, scale / 1.5f);
  EXPECT_EQ(Redraws, 1);

  // 'R' goes to the hot-key dispatcher (a redraw); the menu is shown again.
  const std::string r = ClickOn('R');
  Start(r + "2");
  ThreeItems();
  EXPECT_EQ(RunItems(3), '2');
  EXPECT_EQ(Redraws, 1);

  // The wheel zooms like the Up and Dn buttons.
  Start("{WheelDown}3");
  ThreeItems();
  const float before = ViewState.ScaleX;
  EXPECT_EQ(RunItems(3), '3');
  EXPECT_FLOAT_EQ(ViewState.ScaleX, before * 1.5f);
}

TEST(RunMenu, HotKeysRunAndTheMenuGoesOn) {
  // Ctrl-K: the next language, and the menu waits for the next key.
  Start("{Ctrl-K}{Ctrl-K}1");
  ThreeItems();
  EXPECT_EQ(RunItems(3), '1');
  EXPECT_EQ(TextLanguage, 2);
  // Ctrl-D reports the undefined WID_DELLAST and waits for a key, then the menu again.
  Start("{Ctrl-D}x2");
  ThreeItems();
  EXPECT_EQ(RunItems(3), '2');
  EXPECT_EQ(LanguagePart(MessageText[0]), Cp866("Не определена процедура WID_DELLAST"));
}

TEST(ShowMenu, DrawsTheTextAreaOnly) {
  Start("");
  ThreeItems();
  MenuItemCount = 3;
  std::fill(ShadowMap.begin(), ShadowMap.end(), 0u);
  ShowMenu();
  // Something is drawn in the text area, nothing above it.
  int drawnBelow = 0, drawnAbove = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; x += 2) {
      const bool lit = ShadowAt(x, y) != 0;
      (y >= GraphicsArea.AreaHeight - 2 ? drawnBelow : drawnAbove) += lit;
    }
  EXPECT_GT(drawnBelow, 500);
  EXPECT_EQ(drawnAbove, 0);
  EXPECT_EQ(ZoneCount, 30);  // title, nine items, twelve letters, nine navigation buttons
}
