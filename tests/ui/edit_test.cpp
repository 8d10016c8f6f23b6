// Number entry and text entry: parsing, ending keys, refusal, layouts and cursor editing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/edit.h"
#include "draw/console_text.h"
#include "platform/driver.h"
#include "base/encoding.h"
#include "support/test_support.h"
#include "draw/projection.h"
#include "platform/window.h"

namespace {
void Start(const std::string& script) {
  StartHeadlessFramework(1024, 768, script);
  InitView();
}

struct NumberEntry {
  float value;
  int result;
};

NumberEntry EnterNumber(const std::string& script, float start = 99.0f) {
  Start(script);
  NumberEntry e{start, -2};
  EditNumber("Value", e.value, e.result);
  return e;
}

std::string EnterText(const std::string& script, const std::string& start) {
  Start(script);
  std::string text = start;
  EditText("Name", text);
  return text;
}
}  // namespace

TEST(EditNumber, TypedTextsAndTheValuesStored) {
  const struct {
    const char* script;
    float value;
    int result;
  } cases[] = {
      {"12,5{Enter}", 12.5f, 1},       {"-0.25{Enter}", -0.25f, 1},
      {"3x4{Enter}", 3.0f, 1},         {"abc{Enter}", 0.0f, 1},
      {"+8.{Enter}", 8.0f, 1},         {"{Enter}", 99.0f, 0},
      {"17]", 17.0f, 1},               {"17 ", 17.0f, 1},
      {"17[", 99.0f, -1},              {"17{Esc}", 99.0f, -1},
      {"{Backspace}{Backspace}5{Enter}", 5.0f, 1},
      {"12{Backspace}3{Enter}", 13.0f, 1},
      {"1{Backspace}{Backspace}{Enter}", 99.0f, 0},
      {"{Left}4{Right}2{Enter}", 42.0f, 1},  // extended keys are ignored
  };
  for (const auto& c : cases) {
    const NumberEntry e = EnterNumber(c.script);
    EXPECT_EQ(e.result, c.result) << c.script;
    EXPECT_FLOAT_EQ(e.value, c.value) << c.script;
  }
}

TEST(EditNumber, ParsingOfTheTypedText) {
  const struct {
    const char* typed;
    float value;
  } cases[] = {{" 7", 7.0f},     {",,  -3,5", -3.5f}, {"12,5", 12.5f}, {"-0.25", -0.25f},
               {"3x4", 3.0f},    {"abc", 0.0f},       {".5", 0.5f},    {"1.2.3", 1.2f},
               {"-", 0.0f},      {"0.1", 0.1f}};
  for (const auto& c : cases) {
    float v = -1;
    ASSERT_TRUE(ParseTypedNumber(c.typed, v)) << c.typed;
    EXPECT_FLOAT_EQ(v, c.value) << c.typed;
  }
  float v = 5;
  EXPECT_FALSE(ParseTypedNumber("", v));
  EXPECT_EQ(v, 5.0f);
}

TEST(EditNumber, ANumberTooLargeForSinglePrecisionIsRefused) {
  const NumberEntry e = EnterNumber(std::string(60, '9') + "{Enter}xQ");
  EXPECT_EQ(e.result, -1);
  EXPECT_EQ(e.value, 99.0f);
  // Said on the message line, read before going on.
  EXPECT_EQ(MessageText[0], Cp866("Слишком большое число, значение не принято;"
                                  "The number is too large, the value is refused"));
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'Q');
  // Large but finite values are stored as typed.
  const NumberEntry big = EnterNumber("1000000000000{Enter}");
  EXPECT_EQ(big.result, 1);
  EXPECT_FLOAT_EQ(big.value, 1e12f);
}

TEST(EditText, RussianLayoutAndCtrlA) {
  Start("ghbdtn{Enter}");
  KeyboardLayout = 1;  // the framework start sets the Latin layout
  std::string text;
  EditText("Name", text);
  EXPECT_EQ(text, Cp866("привет"));
  EXPECT_EQ(KeyboardLayout, 1);

  Start("{Ctrl-A}ab{Ctrl-A}ab{Enter}");
  text.clear();
  EditText("Name", text);
  EXPECT_EQ(text, Cp866("фиab"));
  EXPECT_EQ(KeyboardLayout, 0);

  // The switch stays for later entries.
  Start("{Ctrl-A}x{Enter}y{Enter}");
  text.clear();
  EditText("Name", text);
  EXPECT_EQ(text, Cp866("ч"));
  std::string again;
  EditText("Name", again);
  EXPECT_EQ(again, Cp866("н"));
  EXPECT_EQ(KeyboardLayout, 1);
}

// Characters the system's own Russian layout typed are kept: its '.', ',' and '/' stay, the
// same keys from a Latin layout become 'ю', 'б' and '.'.
TEST(EditText, TheRussianLayoutLeavesWhatTheSystemLayoutTyped) {
  Start("");
  KeyboardLayout = 1;
  PushLayoutText(".,/");
  for (char c : std::string(".,/\r")) PushKeyByte(static_cast<uint8_t>(c));
  std::string text;
  EditText("Name", text);
  EXPECT_EQ(text, ".,/" + Cp866("юб."));
}

TEST(EditText, RussianLayoutTable) {
  InitEdit();
  const std::string from = "AZaz`~[{]};:'\",<.>/?|#$^&@ !%()*+-=\\_09";
  const std::string to = Cp866("ФЯфяёЁхХъЪжЖэЭбБюЮ.,/N;:?\" !%()*+-=\\_09");
  ASSERT_EQ(from.size(), to.size());
  for (size_t i = 0; i < from.size(); ++i)
    EXPECT_EQ(RussianLayoutTable[static_cast<unsigned char>(from[i]) - 32],
              static_cast<unsigned char>(to[i]))
        << from[i];
}

TEST(EditText, CursorEditingAtTheEdges) {
  const struct {
    const char* script;
    const char* result;
  } cases[] = {
      {"{Delete}{Enter}", "abc"},                         // Delete at the end: nothing
      {"{Right}{Right}x{Enter}", "abcx"},                 // Right beyond the end: nothing
      {"{Left}{Left}{Left}{Left}{Backspace}{Enter}", "abc"},  // Backspace at the start
      {"{Left}{Left}{Left}{Left}X{Enter}", "Xabc"},       // Left stops at the start
      {"{Left}{Left}{Delete}{Enter}", "ac"},
      {"{Left}{Backspace}{Enter}", "ac"},
      {"{Left}X{Enter}", "abXc"},
      {"{Backspace}{Backspace}{Backspace}{Backspace}z{Enter}", "z"},
      {"xyz{Backspace}{Esc}", "abc"},                     // Esc restores after edits
      {"\xd0\x96{Enter}", "abc\x86"},                     // a Cyrillic key arrives in 866
  };
  for (const auto& c : cases) EXPECT_EQ(EnterText(c.script, "abc"), c.result) << c.script;
}
