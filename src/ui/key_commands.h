// The commands the key readers run for keys that view control and the grid own. The menu's key
// reader and the cursor loop sit below those modules, so they reach them through this table;
// view control and the grid install their entries in their inits.
#pragma once

struct KeyCommandTable {
  void (*ViewKey)(unsigned char key);           // a plain view key (letters, control keys)
  void (*ViewExtendedKey)(unsigned char code);  // an arrow, Ctrl-arrow or page key in a menu
  void (*ZoomPanKey)(unsigned char code);       // a page or Ctrl-arrow key in the cursor loop
  void (*GridStep)();                           // the grid step command
};
extern KeyCommandTable KeyCommands;

// Defaults: the key does nothing.
void NoKeyCommand(unsigned char key);
void NoCommand();

void InitKeyCommands();  // every entry to its default; can run again
