// The key table of the window: a pressed key (keysym, its character, Ctrl, Shift) to the key
// bytes the framework reads. Free of any window system so that it can be tested alone.
#pragma once

#include <string>

// Keysym values (X11 and GDK keyvals) of the keys that the table knows.
namespace Keysym {
constexpr unsigned BackSpace = 0xff08, Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b;
constexpr unsigned Home = 0xff50, Left = 0xff51, Up = 0xff52, Right = 0xff53, Down = 0xff54;
constexpr unsigned PageUp = 0xff55, PageDown = 0xff56, End = 0xff57, Delete = 0xffff;
constexpr unsigned Insert = 0xff63, F1 = 0xffbe, F10 = 0xffc7, IsoLeftTab = 0xfe20;
constexpr unsigned KpEnter = 0xff8d, KpHome = 0xff95, KpLeft = 0xff96, KpUp = 0xff97;
constexpr unsigned KpRight = 0xff98, KpDown = 0xff99, KpPageUp = 0xff9a, KpPageDown = 0xff9b;
constexpr unsigned KpEnd = 0xff9c, KpDelete = 0xff9f;
}  // namespace Keysym

struct KeyStroke {
  unsigned keysym = 0;      // the key as the current layout names it
  char32_t unicode = 0;     // the character it types, 0 for none
  unsigned latinKeysym = 0; // a Latin letter the same physical key types in another group
  bool ctrl = false;
  bool shift = false;
};

// The bytes a key press puts into the key queue: 0 and a code for the extended keys (arrows,
// Home/End, PgUp/PgDn with their Ctrl and Shift rows, Delete), 13/27/8/9 for Enter, Esc,
// Backspace, Tab, 1..26 for Ctrl with a letter, a typed character as its Windows-1251 byte;
// empty for every other key and combination.
std::string KeyBytes(const KeyStroke& key);
