// Paged help screens: page layout, help lines and titles, the quick guide, the about screens
// and the eight-page interface guide.
#include "ui/help.h"

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/help_texts.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/window_menu.h"
#include "draw/projection.h"
#include "draw/stroke_font.h"
#include "ui/redraw.h"

HelpPageLayout HelpLayout;

void InitHelp() {
  HelpLayout = HelpPageLayout{};
  ManualMissingHook = ShowManualMissing;
  ManualElsewhereHook = ShowManualElsewhere;
}

void ShowManualElsewhere(const std::string& path) {
  const int oldMode = TextMode;
  TextMode = 2;  // the separators of the path are characters here
  ShowMessage(0, Cp866("Нет программы для просмотра HTML. Руководство: ") + Cp866(path) +
                     ";No program to view HTML. The manual: " + Cp866(path));
  TextMode = oldMode;
}

namespace {
// The key that leaves a help page. An extended key comes as 0 and its code: both bytes are
// taken, so that the code does not reach the menu after the page as a key of its own.
MenuKey ReadHelpKey() {
  const MenuKey key = GraphicsDriver.ReadKeyByte();
  if (key == KeyExtended) GraphicsDriver.ReadKeyByte();
  return key;
}

void ShowLines(const HelpPageText& text) {
  for (int i = 0; i < text.Count; ++i) HelpLine(Cp866(text.Lines[i]));
}

const HelpPageText& QuickGuideText() {
  switch (TextLanguage) {
    case 1: return QuickGuideEnglish;
    case 2: return QuickGuidePolish;
    default: return QuickGuideRussian;  // 0, and 3, which shows part 0 everywhere
  }
}

// The prompt under a page of the interface guide (pages 1..8).
const char* GuidePrompt(int page) {
  if (page == 1) return PromptFirstPage;
  if (page == InterfaceGuidePageCount) return PromptLastPage;
  return PromptMiddlePage;
}

// The page shown after `key` on `page`; 0 ends the guide.
int NextGuidePage(int page, MenuKey key) {
  if (page == InterfaceGuidePageCount) return key == '1' ? page - 1 : 0;
  if (key == KeyEsc) return 0;
  if (key == '1') return page > 1 ? page - 1 : 1;
  return page + 1;
}
}  // namespace

void BeginHelpPage() {
  // Measure first, so that the clear covers the window as it is now; then the frame again.
  ResizeGraphicsArea();
  SetWholeWindowViewport();
  GraphicsDriver.ClearViewport();
  ResizeGraphicsArea();
  const int w = DrawWindow.Width, h = DrawWindow.Height;
  HelpLayout.TextWidth = w / 2 + w / 5;
  HelpLayout.LeftMargin = (w - HelpLayout.TextWidth) / 2;
  if (HelpLayout.LeftMargin < 2) HelpLayout.LeftMargin = 0;
  HelpLayout.CharWidth = HelpLayout.TextWidth / 68;
  HelpLayout.LineStep = h / 25;
  HelpLayout.LineY = HelpLayout.LineStep + 5;
  SetColourAndShade(15);  // the frame left its own colour selected
}

void HelpLine(const std::string& s) {
  HelpLayout.LineY += HelpLayout.LineStep;
  const int c = HelpLayout.CharWidth;
  DrawText(s, HelpLayout.LeftMargin, HelpLayout.LineY, c, c);
}

void HelpTitle(const std::string& s) {
  const int x = HelpLayout.LeftMargin, y = HelpLayout.LineY;
  DrawTextBox(s, x, y, x + HelpLayout.TextWidth, y, x, y - HelpLayout.LineStep, 0);
  HelpLayout.LineY += 5;
}

void WaitHelpKey(MenuKey& key) {
  ShowMessage(0, Cp866(PromptMiddlePage));
  key = ReadHelpKey();
}

void ShowQuickGuide() {
  BeginHelpPage();
  HelpTitle(Cp866(HelpProductTitle));
  ShowLines(QuickGuideText());
  ShowMessage(0, Cp866(PressAnyKeyThreeLanguages));
  ReadHelpKey();
}

void ShowAboutSystem() {
  BeginHelpPage();
  HelpTitle(Cp866(HelpProductTitle));
  ShowLines(AboutSystemText);
  ShowMessage(0, Cp866(PressAnyKey));
  ReadHelpKey();
}

void ShowInterfaceGuide() {
  int page = 1;
  while (page != 0) {
    BeginHelpPage();
    ShowLines(InterfaceGuidePages[page - 1]);
    ShowMessage(0, Cp866(GuidePrompt(page)));
    page = NextGuidePage(page, ReadHelpKey());
  }
  ShowMessage(0, Cp866(PressAnyKey));
}

void ShowAboutProgram() {
  BeginHelpPage();
  ShowLines(AboutProgramText);
  MenuKey key;
  WaitHelpKey(key);
  RepaintAll();
}

// The help page shown instead of the manual when its file is missing.
void ShowManualMissing(const std::string& path) {
  BeginHelpPage();
  {
    ScopedSwap textMode(TextMode, 2);  // the separators of the path are characters here
    HelpLine(Cp866("  Не найден файл ") + Cp866(path));
  }
  ShowMessage(0, Cp866(PressAnyKey));
  WaitForKey();
}
