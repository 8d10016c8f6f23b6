// The headless key script, the command line and how script keys reach the key reader.
#include <gtest/gtest.h>

#include "main/command_line.h"
#include "platform/driver.h"
#include "backends/headless/keyscript.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {
// Joins the bytes of the items in order, so a test compares what the keys send however the parser
// splits them into items. The result may hold zero bytes.
std::string Bytes(const std::vector<ScriptItem>& items) {
  std::string all;
  for (const auto& i : items) all += i.bytes;
  return all;
}

TEST(KeyScript, KeysAndSpecials) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("2{Enter}{Esc}{Left}{Ctrl-Up}{Shift-Down}{Ctrl-z}{{}", items, error))
      << error;
  // The length 12 is given because the text holds zero bytes, where a plain literal would stop.
  // Left is the pair 0, 'K', and the closing {{} yields two bytes, an opening and a closing brace.
  EXPECT_EQ(Bytes(items), std::string("2\r\x1b\0K\0\x8d\0\xa0\x1a{}", 12));
  // The vector still holds the first script's items; the next check passes only if parsing
  // replaces them rather than adding to them.
  ASSERT_TRUE(ParseKeyScript("Жж", items, error));
  EXPECT_EQ(Bytes(items), "\xc6\xe6");  // as a Russian keyboard sends them (Windows-1251)
  ASSERT_TRUE(ParseKeyScript("{Click 100 50}{Move 3 4}{Shot a b.png}{Menu 102}{Early}", items,
                             error));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, ScriptItem::Click);
  EXPECT_EQ(items[0].x, 100);
  EXPECT_EQ(items[0].y, 50);
  EXPECT_EQ(items[2].text, "a b.png");
  EXPECT_EQ(items[3].number, 102);
}

TEST(KeyScript, MalformedScriptsAreRefused) {
  for (const char* bad : {"{Enter", "{Foo}", "{Click 1}", "{Click a b}", "{Menu}", "{}",
                          "{Shot }", "{Ctrl-1}", "\xe2\x98\x83" /* a snowman has no key */}) {
    // Both are new for each script, so a message left by an earlier one cannot satisfy the check
    // for a non-empty error.
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(bad, items, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// Puts a program name in front, as argv has one. The array has no closing null pointer, so the
// parser must go by the count.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "raskroy");
  return ParseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, Options) {
  auto cl = Parse({"--headless", "--size", "800x600", "--keys", "{Esc}", "--screenshot", "s.png"});
  ASSERT_EQ(cl.action, CommandLine::Headless) << cl.error;
  EXPECT_EQ(cl.headless.width, 800);
  EXPECT_EQ(cl.headless.height, 600);
  EXPECT_EQ(cl.headless.screenshot, "s.png");
  EXPECT_EQ(Parse({}).action, CommandLine::Window);
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Help);
  // The last case has a readable script but no --headless, and that alone must be refused.
  for (auto bad : std::vector<std::vector<const char*>>{
           {"--bogus"}, {"--headless", "--size", "0x600"}, {"--headless", "--size", "-5x5"},
           {"--headless", "--size", "axb"}, {"--headless", "--size"},
           {"--headless", "--keys", "{Nope}"}, {"--headless", "--keys-file", "/no/such/file"},
           {"--keys", "x"}}) {
    auto r = Parse(bad);
    EXPECT_EQ(r.action, CommandLine::Error) << bad[0];
    EXPECT_FALSE(r.error.empty());
  }
}

// One script key per key wait; an Early key waits at the very next poll.
TEST(HeadlessKeys, OneKeyPerWaitAndEarly) {
  StartHeadlessFramework(320, 200, "ab{Early}c");
  EXPECT_FALSE(GraphicsDriver.KeyPressed());  // nothing is typed before the program waits
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'a');
  EXPECT_FALSE(GraphicsDriver.KeyPressed());
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'b');
  EXPECT_TRUE(GraphicsDriver.KeyPressed());  // 'c' interrupts whatever runs after 'b'
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'c');
  EXPECT_ANY_THROW(GraphicsDriver.ReadKeyByte());  // the script is used up: the run ends
}

TEST(HeadlessKeys, CyrillicAndMouse) {
  StartHeadlessFramework(320, 200, "А{Click 100 50}{Move 7 8}{Left}");
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 0x80);  // 1251 0xC0 reaches the menus as 866 0x80
  // The click arrives as key 32, a space, and the mouse state is already set when that key is
  // returned.
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 32);
  int x, y, b;
  GraphicsDriver.GetClientMouse(x, y, b);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 0);  // the move is no key; Left follows
  // The move was applied before Left was delivered: the position is new and the click's button is
  // up again.
  GraphicsDriver.GetClientMouse(x, y, b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(GraphicsDriver.ReadRawKeyByte(), 75);
}

// The ends of each run are checked: 0xC0-0xEF move down by 0x40 and 0xF0-0xFF by 0x10, because 866
// has box-drawing characters between the two. Ё and ё lie outside the runs.
TEST(KeyTranslation, Cp1251To866) {
  EXPECT_EQ(TranslateKeyByte(0xC0), 0x80);
  EXPECT_EQ(TranslateKeyByte(0xEF), 0xAF);
  EXPECT_EQ(TranslateKeyByte(0xF0), 0xE0);
  EXPECT_EQ(TranslateKeyByte(0xFF), 0xEF);
  EXPECT_EQ(TranslateKeyByte(0xA8), 0xF0);  // Ё
  EXPECT_EQ(TranslateKeyByte(0xB8), 0xF1);  // ё
  EXPECT_EQ(TranslateKeyByte('z'), 'z');
}

TEST(KeyQueue, DropsTheOldestWhenFull) {
  InitWindowLayer();
  for (int i = 0; i < 64; ++i) PushKeyByte(uint8_t(i));
  // The 65th key pushes out the first, 0, so 1 moves to index 0 and 200 takes index 63. The oldest
  // key has to stay at index 0.
  PushKeyByte(200);
  EXPECT_EQ(KeyQueue.count, 64);
  EXPECT_EQ(KeyQueue.bytes[0], 1);
  EXPECT_EQ(KeyQueue.bytes[63], 200);
}
}  // namespace
