// Line editors of the first text row: number entry and text entry with a Russian layout.
#pragma once

#include <string>

// 0 Latin, 1 Russian; Ctrl-A inside EditText switches it, and the new value stays.
extern int KeyboardLayout;

// The code page 866 character that each key 32..126 gives on the Russian layout.
extern unsigned char RussianLayoutTable[95];

// Lets the user type a new value for a labelled number (label: BilingualText, code page 866).
// result 1: a new value was stored; 0: an empty entry was confirmed; -1: refused. value is
// changed only for result 1.
void EditNumber(const std::string& label, float& value, int& result);

// The number that EditNumber stores for a typed text; false for an empty text.
bool ParseTypedNumber(const std::string& typed, float& value);

// Lets the user edit text; Esc restores the text passed in.
void EditText(const std::string& label, std::string& text);

// An editor waiting for a key owns the text rows: after a repaint of the window (a resize, a
// help screen from the menu bar) this draws its prompt and line again. False when no editor
// waits.
bool ShowWaitingEditor();

void InitEdit();
