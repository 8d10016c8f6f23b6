// The headless backend: fixed client size, keys and mouse fed from the key script one item
// per key wait, screenshots written with cairo.
#include "backends/headless/headless.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {
HeadlessOptions Options;
size_t NextItem = 0;
bool EarlyPending = false;
int PointerX = 0, PointerY = 0;

void ExitProcess(int code) { std::exit(code); }

// A screenshot of the client area; a failure is told on stderr, the run goes on and ends
// with exit status 1.
bool ShotFailed = false;
void Shoot(const std::string& path) {
  if (SaveScreenshot(path, Options.width, Options.height)) return;
  std::fprintf(stderr, "raskroy: cannot write the screenshot %s\n", path.c_str());
  ShotFailed = true;
}

void EndRun() {
  if (!Options.screenshot.empty()) Shoot(Options.screenshot);
  HeadlessExit(ShotFailed ? 1 : 0);
}

// Performs one script item; true when it put a key into the queue.
bool Perform(const ScriptItem& item) {
  switch (item.kind) {
    case ScriptItem::Key:
    case ScriptItem::Special:
      for (char b : item.bytes) PushKeyByte(static_cast<uint8_t>(b));
      return true;
    case ScriptItem::Click:
      PointerX = item.x, PointerY = item.y;
      MouseLeftDown(item.x, item.y);
      return true;
    case ScriptItem::RClick:
      PointerX = item.x, PointerY = item.y;
      MouseRightDown(item.x, item.y);
      return true;
    case ScriptItem::MClick:
      MouseMiddleDown(true);
      return true;
    case ScriptItem::Move:
      PointerX = item.x, PointerY = item.y;
      MouseMoved(item.x, item.y);
      return false;
    case ScriptItem::WheelUp:
    case ScriptItem::WheelDown:
      MouseWheel(item.kind == ScriptItem::WheelUp);
      return true;
    case ScriptItem::Shot:
      Shoot(item.text);
      return false;
    case ScriptItem::Early:
      EarlyPending = true;
      return false;
    case ScriptItem::Menu:
      WindowCommand(item.number);
      return false;
  }
  return false;
}

// Feeds items until one of them is a key; the run ends when the script is used up.
void FeedUntilKey() {
  while (NextItem < Options.script.size()) {
    const ScriptItem& item = Options.script[NextItem++];
    if (item.kind == ScriptItem::Early) {
      EarlyPending = true;
      return;
    }
    if (Perform(item)) {
      // "{Early}" right after a key: the key after it is waiting at the very next poll.
      if (NextItem < Options.script.size() &&
          Options.script[NextItem].kind == ScriptItem::Early) {
        ++NextItem;
        EarlyPending = true;
      }
      return;
    }
  }
  if (Options.enterWhenDone) PushKeyByte('\r');
  else EndRun();
}

void Pump() {
  if (EarlyPending && KeyQueue.count == 0) {
    EarlyPending = false;
    while (NextItem < Options.script.size())
      if (Perform(Options.script[NextItem++])) break;
  }
}

void Idle() {
  if (EarlyPending) {
    Pump();
    if (KeyQueue.count > 0) return;
  }
  FeedUntilKey();
}

int Width() { return Options.width; }
int Height() { return Options.height; }
void Destroy() { EndRun(); }
void GetScreenMouse(int& x, int& y) { x = PointerX, y = PointerY; }
void SetScreenMouse(int x, int y) { PointerX = x, PointerY = y; }
void ClientOrigin(int& ox, int& oy) { ox = oy = 0; }
void PointerVisible(bool) {}
void CreateWindowNoOp() {}

// The next script item answers a question: y, Y or Enter is Yes.
bool AskYesNo(const std::string&, const std::string&) {
  if (NextItem >= Options.script.size()) {
    if (Options.enterWhenDone) return true;
    EndRun();
  }
  const ScriptItem& item = Options.script[NextItem++];
  return item.bytes == "y" || item.bytes == "Y" || item.bytes == "\r";
}

// The same with Esc for Cancel; any other key is No.
int AskYesNoCancel(const std::string&, const std::string&) {
  if (NextItem >= Options.script.size()) EndRun();
  const ScriptItem& item = Options.script[NextItem++];
  if (item.bytes == "\x1b") return AnswerCancel;
  return item.bytes == "y" || item.bytes == "Y" || item.bytes == "\r" ? AnswerYes : AnswerNo;
}

void NoTitleBar(const std::string&) {}

// The text typed up to {Enter}; false for {Esc} or the script used up.
bool ReadTypedPath(std::string& typed) {
  typed.clear();
  while (true) {
    if (NextItem >= Options.script.size()) {
      if (Options.enterWhenDone) return false;  // no name to type: the dialog is cancelled
      EndRun();
    }
    const ScriptItem& item = Options.script[NextItem++];
    if (item.bytes == "\r") return true;
    if (item.bytes == "\x1b") return false;
    if (item.bytes == "\b") {  // one character back, however many bytes it has
      while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80)
        typed.pop_back();
      if (!typed.empty()) typed.pop_back();
    } else if (item.kind == ScriptItem::Key) {
      typed += item.text;
    }
  }
}

// The text typed up to {Enter} is the chosen path, with the default extension when it has
// none; {Esc} cancels. As in the window's dialogs, an empty name or a missing file to open
// keeps the dialog open, and Save asks before replacing a file (the next key answers; No
// returns to the dialog for another name).
bool ScriptFileDialog(std::string& path, const std::string& ext, bool forOpen) {
  std::string typed;
  while (ReadTypedPath(typed)) {
    if (typed.empty()) continue;  // the dialog stays open
    const std::string name = DialogFileName(typed, ext, forOpen);
    if (forOpen && !IsRegularFile(name)) continue;  // the file must exist
    if (!forOpen && IsRegularFile(name) &&
        !AskYesNo("Confirm Save As", name + " already exists.\nDo you want to replace it?"))
      continue;
    path = name;
    return true;
  }
  return false;
}

bool OpenUri(const std::string& uri) {
  std::printf("open %s\n", uri.c_str());
  return true;
}
void PostClose() { CloseRequest(); }
}  // namespace

void (*HeadlessExit)(int code) = ExitProcess;

void UseHeadlessBackend(const HeadlessOptions& options) {
  Options = options;
  NextItem = 0;
  EarlyPending = false;
  ShotFailed = false;
  PointerX = PointerY = 0;
  DelayFactor = 0;  // waits are kept in order but take no time
  WindowBackend = {
      .Name = "headless",
      .CreateWindow = CreateWindowNoOp,
      .Pump = Pump,
      .Idle = Idle,
      .Pause = Delay,
      .Width = Width,
      .Height = Height,
      .Destroy = Destroy,
      .GetScreenMouse = GetScreenMouse,
      .SetScreenMouse = SetScreenMouse,
      .ClientOrigin = ClientOrigin,
      .PointerVisible = PointerVisible,
      .AskYesNo = AskYesNo,
      .AskYesNoCancel = AskYesNoCancel,
      .FileDialog = ScriptFileDialog,
      .OpenUri = OpenUri,
      .PostClose = PostClose,
      .SetTitle = NoTitleBar,
  };
}

bool SaveScreenshot(const std::string& path, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint32_t c = ShadowAt(x, y);
      row[x] = (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c);
    }
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}
