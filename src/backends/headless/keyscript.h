// The headless key script: parsing the text of --keys into the items fed to the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScriptItem {
  enum Kind { Key, Click, RClick, MClick, Move, WheelUp, WheelDown, Shot, Early, Menu, Special };
  Kind kind = Key;
  std::string bytes;  // Key: the key bytes (a Windows-1251 character, or 0 and a code)
  std::string text;   // Key: the UTF-8 text of a typed character (file dialogs); Shot: the file
  int x = 0, y = 0;   // Click, RClick, Move
  int number = 0;     // Menu: the command number
};

// Parses a script; on failure returns false with a one-line message naming the problem.
bool ParseKeyScript(std::string_view script, std::vector<ScriptItem>& items, std::string& error);

// The syntax, for --help.
extern const char* const KeyScriptSyntax;
