// Key queue, mouse state, message pump and the close question over the chosen backend.
#include "platform/window.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "base/encoding.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace {
// These defaults fill the backend table and the hooks in InitWindowLayer, so callers go through
// the pointers without testing them for null.
void NoOp() {}
void NoPath(const std::string&) {}
int One() { return 1; }
void NoMouse(int& x, int& y) { x = y = 0; }
void NoSetMouse(int, int) {}
void NoVisible(bool) {}
bool NoToEverything(const std::string&, const std::string&) { return false; }
int CancelAnswer(const std::string&, const std::string&) { return AnswerCancel; }
bool NothingUnsaved() { return false; }
bool NoFile(std::string&, const std::string&, bool) { return false; }
bool NoUri(const std::string&) { return false; }
void SleepOneMs() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
void ExitZero() { std::exit(0); }
void PostCloseDefault() { CloseRequest(); }

std::deque<int> PostedCommands;  // menu command numbers; CloseCommand for a close request
// The menu bar uses 0 for its separators, so the number is free to stand for a close request here;
// PostWindowCommand refuses it.
constexpr int CloseCommand = 0;

// A flag rather than a count: several requests made before the next pump end in one RepaintHook
// call.
bool RepaintPending = false;
// Set while RepaintHook runs; it holds back both a nested repaint and the posted commands.
bool InRepaint = false;
bool WindowCreated = false;
std::string ShownTitle;  // what the title bar shows
bool TakenLayoutText = false;  // the last byte taken came from PushLayoutText

// Takes the oldest byte out of a queue that holds at least one.
uint8_t TakeOldestKey() {
  const uint8_t b = KeyQueue.bytes[0];
  TakenLayoutText = KeyQueue.layoutText[0];
  // Both arrays shift together so that each flag stays with its byte.
  for (int i = 1; i < KeyQueue.count; ++i) {
    KeyQueue.bytes[i - 1] = KeyQueue.bytes[i];
    KeyQueue.layoutText[i - 1] = KeyQueue.layoutText[i];
  }
  --KeyQueue.count;
  return b;
}

void PushByte(uint8_t b, bool layoutText) {
  if (KeyQueue.count == KeyQueueSize) TakeOldestKey();  // a full queue drops its oldest byte
  // After the drop count is at most 63, so the index is within the arrays: a full queue goes from
  // 64 to 63, and the new byte takes slot 63.
  KeyQueue.layoutText[KeyQueue.count] = layoutText;
  KeyQueue.bytes[KeyQueue.count++] = b;
}
}  // namespace

WindowBackendTable WindowBackend;
KeyQueueState KeyQueue;
MouseStateRec MouseState;

void RepaintNothing() {}
// Null until InitWindowLayer runs, which therefore has to come before any call through these
// hooks.
void (*RepaintHook)();
void (*NewDrawingHook)();
void (*OpenDrawingHook)(const std::string&);
void (*SaveDrawingHook)(const std::string&);

// Until the application registers its help screens, each help command only asks the
// window's question and ignores the answer.
static void HelpHookDefault() { WindowBackend.AskYesNo("Exit", "Закончить работу?"); }
void (*AboutProgramHook)();
void (*AboutSystemHook)();
void (*WorkingWithProgramHook)();
void (*QuickGuideHook)();
void (*UserManualHook)();

static bool DefaultPrinterChoice(PrintChoice&) { return true; }
static void NoPrintChoice(const PrintChoice&) {}
bool (*PrintSetupHook)(PrintChoice&);
void (*BeginPrintChoiceHook)(const PrintChoice&);
void (*EndPrintChoiceHook)(const PrintChoice&);
void (*PrintDrawingHook)();

std::string DialogExtension;
std::string ManualFileName;
std::string WindowTitle;
std::string DocumentName;
bool (*UnsavedChangesHook)() = NothingUnsaved;

// Replaces the whole backend table, so a backend has to fill in its own entries after this call.
void InitWindowLayer() {
  WindowBackend = {
      .Name = "none",
      .CreateWindow = NoOp,
      .Pump = NoOp,
      .Idle = SleepOneMs,
      .Pause = Delay,
      .Width = One,
      .Height = One,
      .Destroy = ExitZero,
      .GetScreenMouse = NoMouse,
      .SetScreenMouse = NoSetMouse,
      .ClientOrigin = NoMouse,
      .PointerVisible = NoVisible,
      .AskYesNo = NoToEverything,
      .AskYesNoCancel = CancelAnswer,
      .FileDialog = NoFile,
      .OpenUri = NoUri,
      .PostClose = PostCloseDefault,
      .SetTitle = NoPath,
  };
  KeyQueue.count = 0;
  MouseState = {0, 0, 0};
  RepaintHook = RepaintNothing;
  NewDrawingHook = NoOp;
  OpenDrawingHook = NoPath;
  SaveDrawingHook = NoPath;
  AboutProgramHook = AboutSystemHook = WorkingWithProgramHook = QuickGuideHook =
      UserManualHook = HelpHookDefault;
  PrintSetupHook = DefaultPrinterChoice;
  BeginPrintChoiceHook = EndPrintChoiceHook = NoPrintChoice;
  PrintDrawingHook = NoOp;
  DialogExtension.clear();
  ManualFileName.clear();
  WindowTitle = "САПР \"Зарница\"";
  DocumentName.clear();
  UnsavedChangesHook = NothingUnsaved;
  // With no document name and nothing unsaved, WindowTitleText() gives the same text, so SetTitle
  // is not called until some part of the title changes.
  ShownTitle = WindowTitle;
  RepaintPending = InRepaint = WindowCreated = TakenLayoutText = false;
  PostedCommands.clear();
}

void PushKeyByte(uint8_t b) { PushByte(b, false); }

void PushLayoutText(const std::string& bytes) {
  for (char c : bytes) PushByte(static_cast<uint8_t>(c), true);
}

bool LastKeyIsLayoutText() { return TakenLayoutText; }

// With 62 bytes queued there is room for 2, with 63 there is not.
bool KeyQueueHasRoom(int n) { return KeyQueue.count + n <= KeyQueueSize; }

// A move also clears the button, so a press shows in MouseState only until the next mouse message.
void MouseMoved(int x, int y) { MouseState = {x, y, 0}; }
void MouseLeftDown(int x, int y) {
  MouseState = {x, y, 1};
  PushKeyByte(MouseLeftKey);
}
void MouseRightDown(int x, int y) {
  MouseState = {x, y, 2};
  PushKeyByte(MouseRightKey);
}
void MouseMiddleDown(bool onlyButtonDown) {
  if (onlyButtonDown) PushKeyByte(MouseMiddleKey);
}
void MouseWheel(bool forward) {
  PushKeyByte(KeyExtended);
  PushKeyByte(forward ? MouseWheelForward : MouseWheelBack);
}

void RequestRepaint() { RepaintPending = true; }

void RunPendingRepaint() {
  if (!RepaintPending || InRepaint) return;
  // Cleared before the hook runs, so a repaint requested from inside it stays pending for a later
  // pump.
  RepaintPending = false;
  InRepaint = true;
  RepaintHook();
  InRepaint = false;
}

bool PumpMessages() {
  WindowBackend.Pump();
  RunPendingRepaint();
  // Counted after the repaint, so bytes queued by the backend or by the hook are both seen.
  return KeyQueue.count > 0;
}

uint8_t WaitKeyByte() {
  RefreshWindowTitle();
  for (;;) {
    const bool waiting = PumpMessages();
    if (RunPostedCommands()) {  // they may have typed, drawn or read a file: look again
      RefreshWindowTitle();
      // A command may have taken the waiting byte itself, which makes the earlier result stale;
      // taking a key from an empty queue would drive count below zero.
      continue;
    }
    if (waiting) break;
    WindowBackend.Idle();
  }
  return TakeOldestKey();
}

void PostWindowCommand(int command) {
  if (command != CloseCommand) PostedCommands.push_back(command);
}

void PostCloseRequest() { PostedCommands.push_back(CloseCommand); }

bool CloseRequestPosted() {
  for (int command : PostedCommands)
    if (command == CloseCommand) return true;
  return false;
}

bool RunPostedCommands() {
  // During a repaint the commands stay queued for a later key wait.
  if (InRepaint || PostedCommands.empty()) return false;
  while (!PostedCommands.empty()) {
    const int command = PostedCommands.front();
    // Removed before it runs: a command that waits for a key enters this function again and must
    // not find itself in the queue. That inner call may run the remaining commands, so the loop
    // tests for empty each time.
    PostedCommands.pop_front();
    if (command == CloseCommand) CloseRequest();
    else WindowCommand(command);
  }
  return true;
}

uint8_t TranslateKeyByte(uint8_t b) {
  // Code page 866 splits the lowercase letters: 0xC0..0xEF move to 0x80..0xAF, and 0xF0..0xFF to
  // 0xE0..0xEF. So 0xE1 becomes 161 (KeyCyrillicSmallBe) and 0xFF becomes 239
  // (KeyCyrillicSmallYa).
  if (b >= 0xC0 && b <= 0xEF) return b - 0x40;
  if (b >= 0xF0) return b - 0x10;
  // Ё, ё and the other characters both code pages have, by the tables.
  const int cp866 = b >= 0x80 ? UnicodeTo866(Unicode1251(b)) : -1;
  // A byte below 0x80, or one without a counterpart in code page 866, passes unchanged.
  return cp866 >= 0 ? uint8_t(cp866) : b;
}

void CreateConsoleWindow() {
  if (WindowCreated) return;
  WindowCreated = true;
  WindowBackend.CreateWindow();
}

void DestroyConsoleWindow() { WindowBackend.Destroy(); }

void CloseRequest() {
  // Cancelling the save question also drops the close; answering No to it still leads to the exit
  // question.
  if (!AskSaveDrawing()) return;
  if (WindowBackend.AskYesNo("Exit", "                  Закончить работу?")) DestroyConsoleWindow();
}

std::string WindowTitleText() {
  return WindowTitle + (UnsavedChangesHook() ? "*" : "") + DocumentName;
}

void RefreshWindowTitle() {
  const std::string title = WindowTitleText();
  // Every key wait comes through here, so the backend is called only when the text differs from
  // what it was last given.
  if (title == ShownTitle) return;
  ShownTitle = title;
  WindowBackend.SetTitle(title);
}
