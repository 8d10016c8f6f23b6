// The help screens: page layout and where lines land on the screen, the paging keys of the
// interface guide (also in a window too narrow for text), the language of the quick guide,
// and the rules every help text keeps.
#include "ui/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "base/encoding.h"
#include "ui/help_texts.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

// The client height whose drawing window is `drawHeight` high (the menu rows take the rest).
int ClientHeightFor(int drawHeight) {
  for (int h = drawHeight; h < drawHeight * 2; ++h)
    if (h - 8 * std::max(7, h / 50 - 2) == drawHeight) return h;
  return -1;
}

// FNV-1a over the pixels of the screen rows [top, bottom).
uint64_t HashRows(int top, int bottom) {
  uint64_t h = 1469598103934665603ull;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < GraphicsArea.ClientWidth; ++x) h = (h ^ ShadowAt(x, y)) * 1099511628211ull;
  return h;
}
uint64_t GraphicsAreaHash() { return HashRows(0, GraphicsArea.AreaHeight - 2); }
uint64_t ScreenHash() { return HashRows(0, GraphicsArea.ClientHeight); }

// What the screen showed at every key the help screens waited for.
struct KeyWait {
  std::string prompt;  // message line 0
  uint64_t page;       // the graphics area
};
std::vector<KeyWait> Waits;
uint8_t (*PlatformRead)() = nullptr;
bool SecondByte = false;  // the byte after a 0 is the rest of the same key

uint8_t RecordingRead() {
  if (!SecondByte) Waits.push_back({MessageText[0], GraphicsAreaHash()});
  const uint8_t b = PlatformRead();
  SecondByte = !SecondByte && b == 0;
  return b;
}

// The lit pixels of the screen inside the rectangle [x1, x2) x [y1, y2).
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int count = 0;
};
Box LitPixels(int x1, int y1, int x2, int y2) {
  Box b;
  const uint32_t background = SchemeBrushColour(ColourScheme);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (ShadowAt(x, y) != background) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

class HelpTest : public ::testing::Test {
 protected:
  // A framework whose drawing window is width x drawHeight pixels, reading `script`.
  void Start(int width, int drawHeight, const std::string& script) {
    StartHeadlessFramework(width, ClientHeightFor(drawHeight), script);
    Waits.clear();
    SecondByte = false;
    PlatformRead = GraphicsDriver.ReadKeyByte;
    GraphicsDriver.ReadKeyByte = RecordingRead;
  }
  // The graphics area of each page of the interface guide at the current size.
  std::vector<uint64_t> PageImages(int width, int drawHeight) {
    Start(width, drawHeight, "        ");
    ShowInterfaceGuide();
    std::vector<uint64_t> pages;
    for (const KeyWait& w : Waits) pages.push_back(w.page);
    return pages;
  }
};

TEST_F(HelpTest, LayoutOfAn800By500WindowAndWhereLinesAndTitlesLand) {
  Start(800, 500, "");
  BeginHelpPage();
  ASSERT_EQ(DrawWindow.Width, 800);
  ASSERT_EQ(DrawWindow.Height, 500);
  EXPECT_EQ(HelpLayout.TextWidth, 560);
  EXPECT_EQ(HelpLayout.LeftMargin, 120);
  EXPECT_EQ(HelpLayout.CharWidth, 8);
  EXPECT_EQ(HelpLayout.LineStep, 20);
  EXPECT_EQ(HelpLayout.LineY, 25);

  // Text coordinates are those of the window inside its 1-pixel border.
  const int ox = Border, oy = Border;
  HelpLine("HELP");
  EXPECT_EQ(HelpLayout.LineY, 45);
  Box line = LitPixels(ox + 100, oy + 30, ox + 700, oy + 60);
  ASSERT_GT(line.count, 0);
  EXPECT_GE(line.left, ox + 120);
  EXPECT_LE(line.left, ox + 122);
  EXPECT_LE(line.right, ox + 120 + 4 * 8);
  EXPECT_GT(line.right, ox + 120 + 3 * 8);
  EXPECT_EQ(line.top, oy + 45 - 8);  // capitals fill the cell: one character width high
  EXPECT_EQ(line.bottom, oy + 45);

  // A title on a fresh page: stretched over the text width, a line step high, then 5 lower.
  BeginHelpPage();
  HelpTitle("HELP");
  EXPECT_EQ(HelpLayout.LineY, 30);
  Box title = LitPixels(ox + 2, oy + 2, ox + 796, oy + 100);
  ASSERT_GT(title.count, 0);
  EXPECT_LE(title.left, ox + 120 + 140 / 5);
  EXPECT_GE(title.left, ox + 120);
  EXPECT_LE(title.right, ox + 680);
  EXPECT_GT(title.right, ox + 680 - 140);
  EXPECT_EQ(title.top, oy + 5);
  EXPECT_EQ(title.bottom, oy + 25);
  HelpLine("HELP");
  EXPECT_EQ(HelpLayout.LineY, 50);
}

TEST_F(HelpTest, BeginHelpPageClearsThePictureAndWritesInWhite) {
  Start(800, 500, "");
  ResizeGraphicsArea();
  GraphicsDriver.SetColor(12);
  GraphicsDriver.Line(10, 10, 700, 400);  // a picture across the window
  BeginHelpPage();
  // Only the frame is left inside the window.
  EXPECT_EQ(LitPixels(Border + 1, Border + 1, 790, 490).count, 0);
  HelpLine("X");
  const Box x = LitPixels(Border + 1, 30, 300, 60);
  ASSERT_GT(x.count, 0);
  EXPECT_EQ(ShadowAt(x.left, x.top), Palette[15]);
}

TEST_F(HelpTest, MarginAndCharacterWidthAtOtherSizes) {
  const struct {
    int width, height;
    int textWidth, margin, charWidth, step;
  } cases[] = {
      {1024, 700, 716, 154, 10, 28},
      {97, 500, 67, 15, 0, 20},  // too narrow for a character: lines shrink to nothing
      {4, 100, 2, 0, 0, 4},      // margin 1 is dropped to 0
  };
  for (const auto& c : cases) {
    Start(c.width, c.height, "");
    BeginHelpPage();
    EXPECT_EQ(HelpLayout.TextWidth, c.textWidth) << c.width;
    EXPECT_EQ(HelpLayout.LeftMargin, c.margin) << c.width;
    EXPECT_EQ(HelpLayout.CharWidth, c.charWidth) << c.width;
    EXPECT_EQ(HelpLayout.LineStep, c.step) << c.width;
    EXPECT_EQ(HelpLayout.LineY, c.step + 5) << c.width;
  }
}

TEST_F(HelpTest, InterfaceGuidePagingKeys) {
  const std::vector<uint64_t> page = PageImages(800, 500);
  ASSERT_EQ(page.size(), 8u);
  ASSERT_EQ(std::set<uint64_t>(page.begin(), page.end()).size(), 8u) << "pages look alike";

  const struct {
    const char* script;
    std::vector<int> pages;  // the page on the screen at each key wait
  } cases[] = {
      {"{Esc}", {1}},
      {"1 {Esc}", {1, 1, 2}},                     // '1' on page 1 shows page 1 again
      {"   1{Esc}", {1, 2, 3, 4, 3}},             // '1' goes back a page
      {"       1 x", {1, 2, 3, 4, 5, 6, 7, 8, 7, 8}},  // any key but '1' on page 8 ends
      {"       {Esc}", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"{Enter}a{Click 5 5}{Esc}", {1, 2, 3, 4}},  // any other key goes on
      {"{Right}{PgDn}{Esc}", {1, 2, 3}},          // an extended key is one key, not two
  };
  for (const auto& c : cases) {
    Start(800, 500, c.script);
    EXPECT_NO_THROW(ShowInterfaceGuide()) << c.script;  // no key wait after the end
    std::vector<int> seen;
    for (const KeyWait& w : Waits)
      seen.push_back(int(std::find(page.begin(), page.end(), w.page) - page.begin()) + 1);
    EXPECT_EQ(seen, c.pages) << c.script;
    EXPECT_EQ(MessageText[0], Cp866(PressAnyKey)) << c.script;
  }

  // Esc ends at once on every page.
  for (int k = 1; k <= 8; ++k) {
    Start(800, 500, std::string(size_t(k - 1), ' ') + "{Esc}");
    EXPECT_NO_THROW(ShowInterfaceGuide()) << k;
    EXPECT_EQ(Waits.size(), size_t(k));
  }
}

TEST_F(HelpTest, GuidePromptsAndNothingLeftInTheQueue) {
  Start(800, 500, "      {Right}{Right}");
  ShowInterfaceGuide();
  ASSERT_EQ(Waits.size(), 8u);
  EXPECT_EQ(Waits[0].prompt, Cp866(" Нажмите клавишу: пробел - дальше, Esc-закончить"));
  for (int p = 2; p <= 7; ++p)
    EXPECT_EQ(Waits[size_t(p - 1)].prompt,
              Cp866(" Нажмите клавишу: пробел - дальше, 1-назад, Esc-закончить"));
  EXPECT_EQ(Waits[7].prompt, Cp866(" Нажмите клавишу: 1-назад, Esc-закончить"));
  EXPECT_FALSE(GraphicsDriver.KeyPressed());  // the arrow's second byte did not stay behind
}

TEST_F(HelpTest, NarrowWindowStillPages) {
  const struct {
    const char* script;
    std::vector<std::string> prompts;
  } cases[] = {
      {"        ",
       {PromptFirstPage, PromptMiddlePage, PromptMiddlePage, PromptMiddlePage, PromptMiddlePage,
        PromptMiddlePage, PromptMiddlePage, PromptLastPage}},
      {"1 1{Esc}", {PromptFirstPage, PromptFirstPage, PromptMiddlePage, PromptFirstPage}},
      {"       1 x",
       {PromptFirstPage, PromptMiddlePage, PromptMiddlePage, PromptMiddlePage, PromptMiddlePage,
        PromptMiddlePage, PromptMiddlePage, PromptLastPage, PromptMiddlePage, PromptLastPage}},
  };
  for (const auto& c : cases) {
    Start(90, 500, c.script);
    EXPECT_NO_THROW(ShowInterfaceGuide()) << c.script;
    EXPECT_EQ(HelpLayout.CharWidth, 0);
    std::vector<std::string> seen, expected;
    for (const KeyWait& w : Waits) seen.push_back(w.prompt);
    for (const std::string& p : c.prompts) expected.push_back(Cp866(p.c_str()));
    EXPECT_EQ(seen, expected) << c.script;
  }
}

TEST_F(HelpTest, QuickGuideLanguageAndOneKey) {
  uint64_t screen[4];
  for (int language = 0; language < 4; ++language) {
    Start(1024, 700, "ab");
    TextLanguage = language;
    ShowQuickGuide();
    ASSERT_EQ(Waits.size(), 1u);
    screen[language] = ScreenHash();
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'b');  // the guide took exactly one key
  }
  EXPECT_EQ(screen[3], screen[0]) << "language 3 shows the Russian page";
  EXPECT_NE(screen[1], screen[0]);
  EXPECT_NE(screen[2], screen[0]);
  EXPECT_NE(screen[2], screen[1]);
}

TEST_F(HelpTest, AboutSystemWaitsForOneKeyUnderItsPrompt) {
  Start(1024, 700, "{Left}b");
  ShowAboutSystem();
  ASSERT_EQ(Waits.size(), 1u);
  EXPECT_EQ(Waits[0].prompt, Cp866(" Нажмите любую клавишу"));
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'b');
}

// Every line fits the 68 character widths of the page, and none holds the stroke font's size
// toggles; the headings of the guide are those the users know.
TEST(HelpTexts, LinesFitThePageAndHeadingsAreKept) {
  std::vector<HelpPageText> texts = {QuickGuideRussian, QuickGuideEnglish, QuickGuidePolish,
                                     AboutSystemText, AboutProgramText};
  texts.insert(texts.end(), InterfaceGuidePages, InterfaceGuidePages + InterfaceGuidePageCount);
  for (const HelpPageText& t : texts)
    for (int i = 0; i < t.Count; ++i) {
      const std::string s = Cp866(t.Lines[i]);
      const size_t shown = s.size() - size_t(std::count(s.begin(), s.end(), '~'));
      EXPECT_LE(shown, 68u) << t.Lines[i];
      EXPECT_EQ(s.find_first_of("\\|"), std::string::npos) << t.Lines[i];
    }
  const char* headings[] = {
      "                    Особенности интерфейса", "                    Выход из программы",
      "                    Управление изображением", "                      Управляющие клавиши",
      "                    Переход в другое меню", "                              Выбор курсором"};
  for (int p = 0; p < 6; ++p) EXPECT_STREQ(InterfaceGuidePages[p].Lines[0], headings[p]);
  EXPECT_STREQ(HelpProductTitle, "               З а р н и ц а                ");
}

}  // namespace
