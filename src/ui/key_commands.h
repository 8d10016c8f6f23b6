// The hot keys: one table of the keys that the menu's key reader and the cursor loop pass to
// view control, the command of each, and which of the two readers takes it. The readers sit
// below view control and the grid, so they reach them through KeyCommands, which view control
// and the grid fill in their inits.
#pragma once

#include <cstddef>
#include <cstdint>

// What a hot key does; view control runs it.
enum class ViewCommand : uint8_t {
  None,  // passed to view control, which has no command for it
  MaximiseAll,
  DeleteLast,
  ScreenPlane,
  NextWindow,
  NextTextLanguage,
  Overlays,
  ToggleFilled,
  RedrawAll,
  StoreView,
  CtrlZ,
  ArrowsRotate15,
  ArrowsRotate5,
  ArrowsPan4,
  ArrowsPan8,
  OneWindow,
  TwoWindows,
  FourWindows,
  NextColourScheme,
  NoSidePanel,
  Maximise,
  Redraw,
  RecallView,
  Zoom,
  Depth,
};

struct HotKey {
  uint8_t key;
  ViewCommand command;
  bool inMenu;        // the menu's key reader passes it to view control
  bool inCursorLoop;  // the cursor loop passes it to view control
};
extern const HotKey HotKeys[];
extern const size_t HotKeyCount;

// The row of a key, nullptr for a key that is no hot key.
const HotKey* FindHotKey(uint8_t key);
bool IsMenuHotKey(uint8_t key);
bool IsCursorLoopHotKey(uint8_t key);
// The keys of the step menus (grid step in a menu, cursor step in the cursor loop): X in both
// cases and the Cyrillic letter on its key.
bool IsStepKey(uint8_t key);

struct KeyCommandTable {
  void (*ViewKey)(unsigned char key);           // runs the command of a hot key
  void (*ViewExtendedKey)(unsigned char code);  // an arrow, Ctrl-arrow or page key in a menu
  void (*ZoomPanKey)(unsigned char code);       // a page or Ctrl-arrow key in the cursor loop
  void (*GridStep)();                           // the grid step command
};
extern KeyCommandTable KeyCommands;

// Defaults: the key does nothing.
void NoKeyCommand(unsigned char key);
void NoCommand();

void InitKeyCommands();  // every entry to its default; can run again
