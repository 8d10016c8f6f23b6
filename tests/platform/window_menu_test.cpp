// The window layer's mouse rules and the window menu's commands over a scripted backend: the
// order of questions, dialogs and hooks, the arguments the hooks receive, the repaint after
// the help screens, the dialogs' filters and extensions, and the manual's launch.
#include "platform/window_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "base/bilingual.h"
#include "base/encoding.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/console_text.h"

namespace {
std::vector<std::string> Log;      // what the backend and the hooks saw, in order
std::vector<std::string> Chosen;   // the file each dialog answers with; "" cancels
std::vector<bool> Answers;         // the answer of each Yes/No question
size_t NextChoice = 0, NextAnswer = 0;

bool FakeAsk(const std::string& caption, const std::string& text) {
  Log.push_back("ask " + caption + ": " + text);
  return NextAnswer < Answers.size() && Answers[NextAnswer++];
}
// The three-way question takes its answers from the same list; Cancels counts them down.
int Cancels = 0;
int FakeAskCancel(const std::string& caption, const std::string& text) {
  if (Cancels > 0) {
    --Cancels;
    Log.push_back("ask " + caption + ": " + text + " (cancelled)");
    return AnswerCancel;
  }
  return FakeAsk(caption, text) ? AnswerYes : AnswerNo;
}
bool Unsaved = true;
bool FakeDialog(std::string& path, const std::string& ext, bool forOpen) {
  Log.push_back(std::string(forOpen ? "open" : "save") + " dialog *." + ext);
  const std::string c = NextChoice < Chosen.size() ? Chosen[NextChoice++] : "";
  if (c.empty()) return false;
  path = c;
  return true;
}
bool FakeUri(const std::string& uri) {
  Log.push_back("uri " + uri);
  return true;
}
void FakeDestroy() { Log.push_back("destroy"); }

// Questions, dialogs, the browser and the hooks record what they are given.
void UseRecordingBackend() {
    Log.clear(), Chosen.clear(), Answers.clear();
    NextChoice = NextAnswer = 0;
    WindowBackend.AskYesNo = FakeAsk;
    WindowBackend.AskYesNoCancel = FakeAskCancel;
    Cancels = 0;
    Unsaved = true;
    UnsavedChangesHook = [] { return Unsaved; };
    WindowBackend.FileDialog = FakeDialog;
    WindowBackend.OpenUri = FakeUri;
    WindowBackend.Destroy = FakeDestroy;
    DialogExtension = "SRZ";
    NewDrawingHook = [] { Log.push_back("new"); };
    OpenDrawingHook = [](const std::string& p) { Log.push_back("read " + p); };
    SaveDrawingHook = [](const std::string& p) { Log.push_back("write " + p); };
    RepaintHook = [] { Log.push_back("repaint"); };
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessFramework(320, 200, "");
    UseRecordingBackend();
  }
};

const std::string SaveQuestion = "ask Edited: Save file?";

TEST(WindowMouse, ClicksQueueTheirKeysAndKeepTheButtonUntilTheNextMove) {
  InitWindowLayer();
  MouseLeftDown(100, 50);
  EXPECT_EQ(KeyQueue.count, 1);
  EXPECT_EQ(KeyQueue.bytes[0], 32);
  EXPECT_EQ(MouseState.x, 100);
  EXPECT_EQ(MouseState.y, 50);
  EXPECT_EQ(MouseState.buttons, 1);
  PushKeyByte('x');  // other keys leave the button code alone: there is no button-up
  EXPECT_EQ(MouseState.buttons, 1);
  MouseRightDown(7, 9);
  EXPECT_EQ(KeyQueue.bytes[2], 13);
  EXPECT_EQ(MouseState.x, 7);
  EXPECT_EQ(MouseState.buttons, 2);
  MouseMoved(8, 10);
  EXPECT_EQ(MouseState.buttons, 0);
  EXPECT_EQ(MouseState.x, 8);
  EXPECT_EQ(MouseState.y, 10);
  EXPECT_EQ(KeyQueue.count, 3);  // moving queues nothing
}

TEST(WindowMouse, MiddleButtonAloneIsBAndTheWheelPagesUpAndDown) {
  InitWindowLayer();
  MouseMoved(5, 6);
  MouseMiddleDown(false);  // with Ctrl or another button held
  EXPECT_EQ(KeyQueue.count, 0);
  MouseMiddleDown(true);
  ASSERT_EQ(KeyQueue.count, 1);
  EXPECT_EQ(KeyQueue.bytes[0], 'B');
  EXPECT_EQ(MouseState.x, 5);  // nothing recorded
  MouseWheel(true);
  MouseWheel(false);
  ASSERT_EQ(KeyQueue.count, 5);
  EXPECT_EQ(KeyQueue.bytes[1], 0);
  EXPECT_EQ(KeyQueue.bytes[2], 73);
  EXPECT_EQ(KeyQueue.bytes[3], 0);
  EXPECT_EQ(KeyQueue.bytes[4], 81);
}

TEST_F(WindowMenuTest, SaveGivesTheHookThePathWithoutTheTypedExtension) {
  const struct {
    const char* chosen;
    const char* hook;
  } cases[] = {
      {"/home/u/PLAN.SRZ", "/home/u/PLAN"},
      {"/home/u/PLAN.TXT", "/home/u/PLAN"},
      {"/tmp/MY.DIR/PLAN.SRZ", "/tmp/MY.DIR/PLAN"},
      {"/tmp/MY.DIR/PLAN", "/tmp/MY.DIR/PLAN"},
      {"C:\\MY.DIR\\PLAN.SRZ", "C:\\MY.DIR\\PLAN"},
      {"/tmp/plan.v2.srz", "/tmp/plan.v2"},
  };
  for (const auto& c : cases) {
    Log.clear();
    Chosen = {c.chosen};
    NextChoice = 0;
    WindowCommand(103);
    EXPECT_EQ(Log, (std::vector<std::string>{"save dialog *.SRZ", std::string("write ") + c.hook}))
        << c.chosen;
  }
  Log.clear();
  WindowCommand(103);  // cancelled: no hook
  EXPECT_EQ(Log, std::vector<std::string>{"save dialog *.SRZ"});
}

TEST_F(WindowMenuTest, OpenAsksToSaveThenOpensEvenWhenTheSaveWasCancelled) {
  Answers = {true};
  Chosen = {"", "/data/A.DIR/PLAN.SRZ"};
  WindowCommand(102);
  EXPECT_EQ(Log, (std::vector<std::string>{SaveQuestion, "save dialog *.SRZ", "open dialog *.SRZ",
                                           "read /data/A.DIR/PLAN.SRZ"}));
  Log.clear();
  Answers = {false}, NextAnswer = 0;
  Chosen = {""}, NextChoice = 0;
  WindowCommand(102);  // a cancelled Open leaves the drawing as it was
  EXPECT_EQ(Log, (std::vector<std::string>{SaveQuestion, "open dialog *.SRZ"}));
}

TEST_F(WindowMenuTest, NewAsksToSaveAndSavesOnYes) {
  Answers = {true};
  Chosen = {"/w/OLD.SRZ"};
  WindowCommand(101);
  EXPECT_EQ(Log, (std::vector<std::string>{SaveQuestion, "save dialog *.SRZ", "write /w/OLD", "new"}));
  Log.clear();
  WindowCommand(101);  // answered No
  EXPECT_EQ(Log, (std::vector<std::string>{SaveQuestion, "new"}));
}

// Esc or the box's close button cancels the command; inputs without unsaved changes are not
// asked about; the close question asks the save question first.
TEST_F(WindowMenuTest, TheSaveQuestionCanBeCancelledAndComesOnlyForUnsavedInputs) {
  const std::string cancelled = SaveQuestion + " (cancelled)";
  const std::string close = "ask Exit:                   Закончить работу?";
  const struct {
    int command;
    bool unsaved;
    int cancels;
    std::vector<bool> answers;
    std::vector<std::string> log;
  } cases[] = {
      {101, true, 1, {}, {cancelled}},
      {102, true, 1, {}, {cancelled}},
      {104, true, 1, {}, {cancelled}},
      {101, false, 0, {}, {"new"}},
      {102, false, 0, {}, {"open dialog *.SRZ"}},
      {104, false, 0, {true}, {close, "destroy"}},
      {104, true, 0, {false, true}, {SaveQuestion, close, "destroy"}},
      {104, true, 0, {false, false}, {SaveQuestion, close}},
  };
  for (const auto& c : cases) {
    Log.clear();
    Unsaved = c.unsaved;
    Cancels = c.cancels;
    Answers = c.answers, NextAnswer = 0;
    Chosen.clear(), NextChoice = 0;
    WindowCommand(c.command);
    EXPECT_EQ(Log, c.log) << c.command << (c.unsaved ? " unsaved" : " saved");
  }
}

TEST_F(WindowMenuTest, ExitAsksTheCloseQuestion) {
  const std::string question = "ask Exit:                   Закончить работу?";
  Unsaved = false;
  WindowCommand(104);  // No: nothing happens
  EXPECT_EQ(Log, std::vector<std::string>{question});
  Answers = {false, true};
  WindowCommand(104);
  WindowCommand(104);
  EXPECT_EQ(Log, (std::vector<std::string>{question, question, question, "destroy"}));
}

TEST_F(WindowMenuTest, HelpCommandsRunTheirHookThenRepaint) {
  const struct {
    int command;
    void (**hook)();
    const char* name;
  } cases[] = {{301, &WorkingWithProgramHook, "working"}, {302, &AboutProgramHook, "about program"},
               {303, &AboutSystemHook, "about system"},   {304, &UserManualHook, "manual"},
               {305, &QuickGuideHook, "quick guide"}};
  static const char* current = nullptr;
  for (const auto& c : cases) {
    Log.clear();
    current = c.name;
    *c.hook = [] { Log.push_back(current); };
    WindowCommand(c.command);
    EXPECT_EQ(Log, (std::vector<std::string>{c.name, "repaint"})) << c.command;
  }
  Log.clear();
  for (int unknown : {0, 1, 100, 106, 201, 300, 306, 1000}) WindowCommand(unknown);
  EXPECT_TRUE(Log.empty());
}

// "Печать…": the print dialog first; cancelled, nothing else happens; otherwise the prints go
// to the choice, the program's own print runs, the choice ends and the window is repainted.
TEST_F(WindowMenuTest, PrintRunsTheProgramsPrintBetweenTheChoiceAndItsEnd) {
  static bool answer = false;
  PrintSetupHook = [](PrintChoice& c) {
    Log.push_back("dialog");
    c.file = "out.pdf";
    return answer;
  };
  BeginPrintChoiceHook = [](const PrintChoice& c) { Log.push_back("begin " + c.file); };
  EndPrintChoiceHook = [](const PrintChoice& c) { Log.push_back("end " + c.file); };
  PrintDrawingHook = [] { Log.push_back("print"); };
  WindowCommand(105);
  EXPECT_EQ(Log, (std::vector<std::string>{"dialog"}));
  Log.clear();
  answer = true;
  WindowCommand(105);
  EXPECT_EQ(Log, (std::vector<std::string>{"dialog", "begin out.pdf", "print", "end out.pdf",
                                           "repaint"}));
}

TEST_F(WindowMenuTest, AHelpCommandDuringARepaintRepaintsOnceThatRepaintHasEnded) {
  QuickGuideHook = [] { Log.push_back("guide"); };
  RepaintHook = [] {
    Log.push_back("repaint");
    static bool nested = false;
    if (!nested) {
      nested = true;
      WindowCommand(305);  // chosen while the picture is being drawn
    }
  };
  RequestRepaint();
  RunPendingRepaint();
  EXPECT_EQ(Log, (std::vector<std::string>{"repaint", "guide"}));
  GraphicsDriver.KeyPressed();  // the next pump runs the repaint the command asked for
  EXPECT_EQ(Log, (std::vector<std::string>{"repaint", "guide", "repaint"}));
}

// Commands and close requests from the window's events wait for the next key wait: a poll
// between the objects of a redraw does not run them, nor does a key wait inside a repaint.
TEST(WindowEvents, PostedCommandsRunAtTheNextKeyWaitOnly) {
  StartHeadlessFramework(320, 200, "k");
  UseRecordingBackend();
  Unsaved = false;
  QuickGuideHook = [] { Log.push_back("guide"); };
  PostWindowCommand(305);
  PostCloseRequest();
  GraphicsDriver.KeyPressed();
  EXPECT_TRUE(Log.empty());  // only polled
  RepaintHook = [] {
    Log.push_back("repaint");
    EXPECT_FALSE(RunPostedCommands());  // not inside a repaint
  };
  RequestRepaint();
  GraphicsDriver.KeyPressed();
  EXPECT_EQ(Log, std::vector<std::string>{"repaint"});
  Log.clear();
  RepaintHook = [] { Log.push_back("repaint"); };
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'k');
  EXPECT_EQ(Log, (std::vector<std::string>{"guide", "repaint",
                                           "ask Exit:                   Закончить работу?"}));
}

TEST(WindowDialogRules, FiltersAndDefaultExtension) {
  EXPECT_EQ(DrawingFilterName("SRZ"), "Drawing files (*.SRZ)");
  EXPECT_STREQ(AllFilesFilterName, "All files (*.*)");
  EXPECT_EQ(DrawingFilterPattern("SRZ"), "*.[sS][rR][zZ]");
  const struct {
    const char* typed;
    const char* result;
  } cases[] = {{"PLAN", "PLAN.SRZ"},           {"PLAN.TXT", "PLAN.TXT"},
               {"/a.b/PLAN", "/a.b/PLAN.SRZ"}, {"/a.b/PLAN.srz", "/a.b/PLAN.srz"},
               {"/a.b/", "/a.b/"},             {"", ""}};
  for (const auto& c : cases) {
    std::string path = c.typed;
    AppendDefaultExtension(path, "SRZ");
    EXPECT_EQ(path, c.result) << c.typed;
  }
}

// Open takes a file without extension as it stands when it exists; Save always adds one.
TEST(WindowDialogRules, DialogFileNameOfBothDialogs) {
  const std::string dir = TestOutputDir();
  std::ofstream(dir + "/PLAIN") << "x";
  EXPECT_EQ(DialogFileName(dir + "/PLAIN", "SRZ", true), dir + "/PLAIN");
  EXPECT_EQ(DialogFileName(dir + "/PLAIN", "SRZ", false), dir + "/PLAIN.SRZ");
  EXPECT_EQ(DialogFileName(dir + "/NONE", "SRZ", true), dir + "/NONE.SRZ");
  // Save names the file that is written: the drawing extension replaces another one, and an
  // existing file whose extension differs only in letter case is that file.
  std::ofstream(dir + "/low.srz") << "x";
  EXPECT_EQ(DialogFileName(dir + "/PLAIN.TXT", "SRZ", false), dir + "/PLAIN.SRZ");
  EXPECT_EQ(DialogFileName(dir + "/low.SRZ", "SRZ", false), dir + "/low.srz");
  EXPECT_EQ(DialogFileName(dir + "/low.txt", "SRZ", false), dir + "/low.srz");
  EXPECT_EQ(DialogFileName(dir + "/LOW.srz", "SRZ", false), dir + "/LOW.SRZ");
  EXPECT_EQ(DialogFileName(dir, "SRZ", true), dir + ".SRZ");  // a directory is not a file
}

TEST(WindowDialogRules, FileUriEncodesEveryByteOutsideTheUnreservedSet) {
  EXPECT_EQ(FileUri("/opt/my dir/ТТ#1.HTM"), "file:///opt/my%20dir/%D0%A2%D0%A2%231.HTM");
  EXPECT_EQ(FileUri("/a/b-c_d.e~f"), "file:///a/b-c_d.e~f");
}

// The headless dialogs: the typed text up to Enter, the default extension, Esc, the replace
// question and the file-must-exist rule of Open.
TEST(HeadlessDialogs, TypedPathsAndQuestions) {
  const std::string dir = TestOutputDir();
  const std::string existing = dir + "/OLD.SRZ";
  std::ofstream(existing) << "x";
  StartHeadlessFramework(320, 200,
                         dir + "/NEW{Enter}" + "{Esc}" +            // save NEW; cancelled
                             dir + "/OLD{Enter}n" + dir + "/ДРУГОЙ{Enter}" +  // no, another
                             dir + "/OLD{Enter}y" +                 // replace it
                             dir + "/MISSING{Enter}" + dir + "/OLD{Enter}" +  // open
                             "x{Backspace}" + dir + "/OLD.SRZ{Enter}");
  std::string path;
  ASSERT_TRUE(WindowBackend.FileDialog(path, "SRZ", false));
  EXPECT_EQ(path, dir + "/NEW.SRZ");
  EXPECT_FALSE(WindowBackend.FileDialog(path, "SRZ", false));
  ASSERT_TRUE(WindowBackend.FileDialog(path, "SRZ", false));
  EXPECT_EQ(path, dir + "/ДРУГОЙ.SRZ");
  ASSERT_TRUE(WindowBackend.FileDialog(path, "SRZ", false));
  EXPECT_EQ(path, existing);
  ASSERT_TRUE(WindowBackend.FileDialog(path, "SRZ", true));  // MISSING is passed over
  EXPECT_EQ(path, existing);
  ASSERT_TRUE(WindowBackend.FileDialog(path, "SRZ", true));
  EXPECT_EQ(path, existing);
}

TEST(HeadlessDialogs, MenuCommandsFromTheScript) {
  const std::string dir = TestOutputDir();
  StartHeadlessFramework(320, 200, "{Menu 103}" + dir + "/PLAN.TXT{Enter}q");
  DialogExtension = "SRZ";
  static std::string saved;
  saved.clear();
  SaveDrawingHook = [](const std::string& p) { saved = p; };
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'q');  // the command runs while waiting for a key
  EXPECT_EQ(saved, dir + "/PLAN");
}

TEST_F(WindowMenuTest, ManualOpensInTheBrowserFromTheProgramsDocsFolder) {
  const std::string docs = ProgramDirectory() + "docs";
  ASSERT_FALSE(ProgramDirectory().empty());
  std::filesystem::create_directories(docs);
  const std::string file = docs + "/window-menu-test.htm";
  std::ofstream(file) << "<html></html>";
  OpenManual("window-menu-test.htm");
  std::filesystem::remove(file);
  EXPECT_EQ(Log, std::vector<std::string>{"uri " + FileUri(file)});
}

// Where no program shows HTML, the manual command ends with the manual's path on the message
// line, after its repaint; when a program takes it, the message line is left as it was.
TEST(HeadlessManual, NoProgramForHtmlSaysWhereTheManualIs) {
  const std::string docs = ProgramDirectory() + "docs";
  std::filesystem::create_directories(docs);
  const std::string file = docs + "/window-menu-test-nobrowser.htm";
  std::ofstream(file) << "<html></html>";
  for (bool opens : {false, true}) {
    StartHeadlessFramework(640, 480, "");
    static bool answer;
    answer = opens;
    WindowBackend.OpenUri = [](const std::string&) { return answer; };
    UserManualHook = [] { OpenManual("window-menu-test-nobrowser.htm"); };
    static int repaints;
    repaints = 0;
    RepaintHook = [] { ++repaints, ShowMessage(0, "menu"); };
    WindowCommand(304);
    EXPECT_EQ(repaints, 1);
    if (opens) {
      EXPECT_EQ(MessageText[0], "menu");
    } else {
      EXPECT_NE(LanguagePart(MessageText[0]).find(Cp866(file)), std::string::npos) << MessageText[0];
      TextLanguage = 1;
      EXPECT_EQ(LanguagePart(MessageText[0]), "No program to view HTML. The manual: " + file);
      TextLanguage = 0;
    }
  }
  std::filesystem::remove(file);
}

// The page takes one key, an extended key with both its bytes: its code must not reach the
// menu as a letter afterwards.
TEST(HeadlessManual, MissingManualShowsItsPathAndWaitsForAKey) {
  for (const char* script : {"xy", "{Right}y"}) {
    StartHeadlessFramework(640, 480, script);
    static int uris = 0;
    uris = 0;
    WindowBackend.OpenUri = [](const std::string&) { return ++uris > 0; };
    const uint64_t before = FramebufferVersion;
    OpenManual("NO-SUCH-MANUAL.HTM");
    EXPECT_EQ(uris, 0) << script;
    EXPECT_NE(FramebufferVersion, before) << script;        // the page was drawn
    EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'y') << script;  // and took one key
  }
}
}  // namespace
