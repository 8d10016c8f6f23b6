// The application's menus: main, rectangular and round parts; the list of inputs; the splash.
#pragma once

#include <cstdio>
#include <string>

#include "ui/menu.h"

// The top menu; returns only when it leaves for good (Esc, or '~' from the file menu).
void MainMenu(MenuKey& key);
// Edit every input of the part kind; return the key that was not an item digit.
void RectangularMenu(MenuKey& key);
void RoundMenu(MenuKey& key);

// The application's InputListingHook: the inputs with their labels and defaults, in the order
// that defines the defaults, the written file and the read file.
void ListInputData(std::FILE* file, std::string& title);

// The splash screen with this program's title, version and year.
void ShowSplash();
