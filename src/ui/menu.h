// The menu line: item table, on-screen key panel, menu display and run loop, and the key reader
// through which every menu and input routine reads its keys.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keys.h"

// One key code in code page 866 (the codes are named in platform/keys.h). KeyEnter and
// KeyComplete complete a menu, KeyEsc and KeyRefuse refuse it, KeyBackspace is ignored by the
// menu run, KeyCtrlZ is returned to the caller after the Ctrl-Z hook ran.
using MenuKey = unsigned char;

constexpr MenuKey KeyComplete = ']';  // Complete
constexpr MenuKey KeyRefuse = '[';    // Refuse
constexpr MenuKey KeyHandled = 0;     // an extended key the key reader already performed
constexpr MenuKey KeyLeave = '~';     // a menu's answer for leaving the program

// Enter, Esc, '[' or ']': the keys that end a menu level.
inline bool IsCompleteOrRefuse(MenuKey k) {
  return k == KeyEnter || k == KeyEsc || k == KeyRefuse || k == KeyComplete;
}

struct MenuItem {
  std::string Text;        // the item's label in the current language (at most 80 characters)
  std::string NumberText;  // filler spaces and the formatted number, empty for plain items
  int Editable = 0;        // 1: choosing the item starts number entry on Value
  float Value = 0;
};
constexpr int MenuItemSlots = 10;            // 0 = title, 1..9 = items
extern MenuItem MenuItems[MenuItemSlots];
extern int MenuItemCount;                    // items of the running menu

// A button of the on-screen key panel, in window pixels.
struct KeyZoneRecord {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  MenuKey Key = 0;     // returned when clicked (0 for an extended key)
  MenuKey ExtKey = 0;  // the extended code that comes with Key 0
  std::string Label;
  std::string Macro;   // always empty in this system
};
constexpr int MaxKeyZones = 53;
extern KeyZoneRecord KeyZone[MaxKeyZones];
extern int ZoneCount;  // index of the last zone, -1 when empty

// Item n (0 = title) from a BilingualText; plain and non-editable.
void SetMenuItem(int n, const std::string& text);
// As SetMenuItem, with the value shown after the text (width > 0), right-aligned to the
// column; decimals < 1 shows the value rounded to an integer. Not editable.
void SetMenuItemNumber(int n, const std::string& text, float value, int width, int decimals);
// As SetMenuItemNumber, and the item edits its value.
void SetMenuNumberItem(int n, const std::string& text, float value, int width, int decimals);
void MenuItemValue(int n, float& v);
// The value rounded to the nearest integer, ties to even (limited to the 32-bit range).
void MenuItemInteger(int n, int& v);

// Shows items 1..count and returns the key that ended the menu.
void RunMenu(int count, MenuKey& key);
// Draws the text area: the key panel, the title and items 1..MenuItemCount.
void ShowMenu();

// The framework's key reader: mouse zones, view navigation and global hot-keys on the way.
void ReadKey(MenuKey& key);
// The keys the key reader hands to view control are the hot keys of ui/key_commands.h.

void AddZone(int y1, int y2, int x1, int x2, int key, int extKey, const std::string& label);
void LayoutKeyPanel();

void InitMenu();
