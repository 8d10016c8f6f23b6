// The texts of the help screens, in UTF-8 (converted to code page 866 when drawn).
#pragma once

// A list of lines shown on one page.
struct HelpPageText {
  const char* const* Lines;
  int Count;
};

// The spaced product name over the quick guide and the about-the-system screen.
extern const char* const HelpProductTitle;

// The hot-key summary in each language (23, 19 and 22 lines). The Polish lines compose their
// letters with the stroke font's "~" escape.
extern const HelpPageText QuickGuideRussian;
extern const HelpPageText QuickGuideEnglish;
extern const HelpPageText QuickGuidePolish;

extern const HelpPageText AboutSystemText;   // 20 lines
extern const HelpPageText AboutProgramText;  // 14 lines

// The interface guide: eight pages (the heading is the first line of pages 1 to 6).
constexpr int InterfaceGuidePageCount = 8;
extern const HelpPageText InterfaceGuidePages[InterfaceGuidePageCount];

// Prompts and the last message of the screens.
extern const char* const PromptFirstPage;   // page 1 of the interface guide
extern const char* const PromptMiddlePage;  // pages 2..7, and WaitHelpKey
extern const char* const PromptLastPage;    // page 8
extern const char* const PressAnyKey;
extern const char* const PressAnyKeyThreeLanguages;
