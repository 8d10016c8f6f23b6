// The console window's platform-independent side: the key queue, the mouse state, the message
// pump over the chosen backend, the window-menu hooks and the table a backend fills.
#pragma once

#include <cstdint>
#include <string>

// What a window system (GTK window or headless script) supplies. Filled by the chosen backend
// before FillGraphicsDriver; every entry has a harmless default.
struct WindowBackendTable {
  const char* Name;
  void (*CreateWindow)();  // create and show the window (once)
  void (*Pump)();          // dispatch every pending event without waiting
  void (*Idle)();          // the key wait found the queue empty: wait a little or feed a key
  void (*Pause)(int ms);   // the picture stays as it is for ms milliseconds (Delay)
  int (*Width)();          // client size in pixels
  int (*Height)();
  void (*Destroy)();       // destroy the window and end the process with exit code 0
  void (*GetScreenMouse)(int& x, int& y);
  void (*SetScreenMouse)(int x, int y);
  void (*ClientOrigin)(int& ox, int& oy);  // screen position of the client's top-left pixel
  void (*PointerVisible)(bool visible);
  bool (*AskYesNo)(const std::string& captionUtf8, const std::string& textUtf8);
  // The same question where Esc or the box's close button cancels: AnswerYes, AnswerNo or
  // AnswerCancel.
  int (*AskYesNoCancel)(const std::string& captionUtf8, const std::string& textUtf8);
  // A file chosen by the user: true and its full path, or false when cancelled.
  bool (*FileDialog)(std::string& path, const std::string& ext, bool forOpen);
  bool (*OpenUri)(const std::string& uri);  // shows a file in the user's browser
  void (*PostClose)();                       // "E&xit": ask the close question soon
  void (*SetTitle)(const std::string& utf8);  // the window's title bar
};
enum : int { AnswerCancel = -1, AnswerNo = 0, AnswerYes = 1 };
extern WindowBackendTable WindowBackend;

// Key queue: at most 64 bytes, the oldest dropped when full.
constexpr int KeyQueueSize = 64;
struct KeyQueueState {
  uint8_t bytes[KeyQueueSize];
  bool layoutText[KeyQueueSize];  // typed on a national layout of the system (PushLayoutText)
  int count;
};
extern KeyQueueState KeyQueue;
void PushKeyByte(uint8_t b);
// The bytes of a character that the system's keyboard layout typed in a national (Cyrillic)
// group: already the character the user sees, so the text editor's own Russian layout keeps
// it as it is.
void PushLayoutText(const std::string& bytes);
// Whether the byte that WaitKeyByte took last came from PushLayoutText.
bool LastKeyIsLayoutText();
bool KeyQueueHasRoom(int n);  // a backend stops taking events while the queue is this full

// Mouse state of the last mouse message: client pixels, button 0 none, 1 left, 2 right.
struct MouseStateRec {
  int x, y, buttons;
};
extern MouseStateRec MouseState;
void MouseMoved(int x, int y);
void MouseLeftDown(int x, int y);
void MouseRightDown(int x, int y);
void MouseMiddleDown(bool onlyButtonDown);
void MouseWheel(bool forward);

bool PumpMessages();     // KeyPressed: pump, then whether a key byte waits
uint8_t WaitKeyByte();   // pump until a byte waits, then take the oldest
uint8_t TranslateKeyByte(uint8_t b);  // Windows-1251 Cyrillic to code page 866
void DestroyConsoleWindow();
void CreateConsoleWindow();

// The close question of the title-bar button and "E&xit"; Yes ends the program at once.
// With unsaved inputs the save question comes first (see AskSaveDrawing).
void CloseRequest();

// Whether the user's inputs changed since they were last saved, read or reset; the
// application's answer, none by default.
extern bool (*UnsavedChangesHook)();
// The file the inputs belong to, as the title shows it (UTF-8, empty: none yet).
extern std::string DocumentName;
// WindowTitle, then "*" while there are unsaved changes, then DocumentName.
std::string WindowTitleText();
// Puts WindowTitleText() into the title bar when it changed; every key wait does.
void RefreshWindowTitle();

// Hooks of the window and its menu bar.
extern void (*RepaintHook)();
extern void (*NewDrawingHook)();
extern void (*OpenDrawingHook)(const std::string& path);
extern void (*SaveDrawingHook)(const std::string& path);
extern void (*AboutProgramHook)();
extern void (*AboutSystemHook)();
extern void (*WorkingWithProgramHook)();
extern void (*QuickGuideHook)();
extern void (*UserManualHook)();

// The printer and paper chosen in the window's print dialog, for the prints that follow it.
struct PrintChoice {
  std::string printer;  // the print system's name of the printer; empty: the default printer
  std::string file;     // not empty: every sheet becomes a page of this PDF file instead
  double widthMm = 0, lengthMm = 0;  // the paper; 0: the printer's default (A4 for a file)
  int copies = 1;
  bool preview = false;  // the file is a preview: shown in the viewer once written
};
// The window's print dialog: true with the choice made, false when cancelled. Default, for a
// backend without a dialog: the default printer, without a question.
extern bool (*PrintSetupHook)(PrintChoice& choice);
// The printer backend: the prints that follow go to the choice; the end of them completes
// the file (and shows a preview) and returns to the default printer. Defaults do nothing.
extern void (*BeginPrintChoiceHook)(const PrintChoice& choice);
extern void (*EndPrintChoiceHook)(const PrintChoice& choice);
// The program's own print of the picture: scale, shifts and sheets on the menu line, then
// the sheets. Default: nothing.
extern void (*PrintDrawingHook)();
void RepaintNothing();

// A paint request that needs the picture; the pump turns it into one RepaintHook call.
void RequestRepaint();
void RunPendingRepaint();

// Commands of the menu bar and close requests that arrived in the window's events. They run
// when the framework next waits for a key, outside any repaint, never while it only polls
// (between the objects of a redraw, say), so a dialog never opens inside a half-drawn picture.
void PostWindowCommand(int command);
void PostCloseRequest();
bool CloseRequestPosted();  // a close request waits among the posted commands
bool RunPostedCommands();  // runs them in order; true when any ran

// Window-menu command by number (101 New ... 305 quick guide); unknown numbers are ignored.
// Implemented with the window menu.
void WindowCommand(int command);
// "Save file?" (caption "Edited") when there are unsaved changes; Yes runs the menu's Save.
// False when the question was cancelled (Esc or the box closed): the command asking it
// stops. Implemented with the window menu.
bool AskSaveDrawing();

extern std::string DialogExtension;  // without the dot, "SRZ" in this program
extern std::string ManualFileName;   // "TT.HTM"
extern std::string WindowTitle;      // UTF-8, "САПР " once the program has started

void InitWindowLayer();  // queue, mouse state, hooks and texts to their defaults
