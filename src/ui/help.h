// Paged help screens: the page routines and the framework's help screens.
#pragma once

#include <string>

#include "ui/menu.h"

// Layout of the help page being shown, in pixels of the drawing window's viewport; set by
// BeginHelpPage from the drawing window's Width and Height.
struct HelpPageLayout {
  int TextWidth;   // W div 2 + W div 5
  int LeftMargin;  // (W - TextWidth) div 2; 0 when below 2
  int CharWidth;   // TextWidth div 68, also the character height
  int LineStep;    // H div 25
  int LineY;       // baseline of the last line drawn; starts at LineStep + 5
};
extern HelpPageLayout HelpLayout;

// Lays out a new page, then clears and frames the drawing window; text is drawn in colour 15.
void BeginHelpPage();
// The next line of the page (code page 866), one character width per character.
void HelpLine(const std::string& s);
// A title stretched over the whole text width, a line step high.
void HelpTitle(const std::string& s);
// The paging prompt on message line 0, then one key (an extended key is read whole; key 0).
void WaitHelpKey(MenuKey& key);

void ShowQuickGuide();      // the hot-key summary (QuickGuideHook)
void ShowAboutSystem();     // the about-the-system screen (AboutSystemHook)
void ShowInterfaceGuide();  // the eight-page interface guide (WorkingWithProgramHook)
void ShowAboutProgram();    // the application's about screen (AboutProgramHook)
// Message line 0: no program opens HTML files, and where the manual is (ManualElsewhereHook).
void ShowManualElsewhere(const std::string& path);

// The help page shown instead of the manual when its file is missing (the window menu's
// ManualMissingHook).
void ShowManualMissing(const std::string& path);

void InitHelp();  // layout values to zero, ShowManualMissing as the window menu's hook
