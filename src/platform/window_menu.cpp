// The window's menu bar commands: New, Open, Save, Exit, the help screens and the manual.
#include "platform/window_menu.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/encoding.h"
#include "platform/files.h"
#include "platform/window.h"

void (*ManualMissingHook)(const std::string& path);
void (*ManualElsewhereHook)(const std::string& path);

void NoManualPage(const std::string&) {}
void NoManualMessage(const std::string&) {}

namespace {
// The manual that no program would open, said after the repaint of its command.
std::string ManualNotOpened;
}  // namespace

void InitWindowMenu() {
  ManualMissingHook = NoManualPage;
  ManualElsewhereHook = NoManualMessage;
  ManualNotOpened.clear();
}

const std::vector<WindowMenuPopup>& WindowMenuBar() {
  static const std::vector<WindowMenuPopup> bar = {
      {"&Файл",
       {{101, "&New..."}, {102, "&Open..."}, {103, "&Save..."}, {105, "&Печать…"}, {0, ""}, {104, "E&xit"}}},
      {"&Руководство пользователя",
       {{302, "Об этой программе"},
        {303, "О САПР \"Зарница\""},
        {0, ""},
        {301, "Работа с программой"},
        {305, "Краткая инструкция"},
        {0, ""},
        {304, "Руководство пользователя"}}},
  };
  return bar;
}

namespace {
// A help screen, then the whole window again: the screen drew over the picture. Inside a
// running repaint the repaint stays pending and the pump runs it once that one has ended.
void HelpCommand(void (*hook)()) {
  ManualNotOpened.clear();
  hook();
  RequestRepaint();
  RunPendingRepaint();
  if (!ManualNotOpened.empty()) ManualElsewhereHook(std::exchange(ManualNotOpened, {}));
}

bool Readable(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}
}  // namespace

void WindowCommand(int command) {
  switch (command) {
    case 101: NewCommand(); break;
    case 102: OpenCommand(); break;
    case 103: SaveCommand(); break;
    case 104: WindowBackend.PostClose(); break;
    case 105: PrintCommand(); break;
    case 301: HelpCommand(WorkingWithProgramHook); break;
    case 302: HelpCommand(AboutProgramHook); break;
    case 303: HelpCommand(AboutSystemHook); break;
    case 304: HelpCommand(UserManualHook); break;
    case 305: HelpCommand(QuickGuideHook); break;
    default: break;  // not a command of the menu bar
  }
}

bool AskSaveDrawing() {
  if (!UnsavedChangesHook()) return true;
  const int answer = WindowBackend.AskYesNoCancel("Edited", "Save file?");
  if (answer == AnswerCancel) return false;
  if (answer == AnswerYes) SaveCommand();
  return true;
}

bool FileDialog(std::string& path, const std::string& ext, bool forOpen) {
  std::string chosen;
  if (!WindowBackend.FileDialog(chosen, ext, forOpen) || chosen.empty()) return false;
  path = chosen;
  return true;
}

void NewCommand() {
  if (AskSaveDrawing()) NewDrawingHook();
}

// The hook reads the file chosen, whatever its extension, and changes the inputs only when
// it has read it: a file it cannot read leaves the user's inputs as they were.
void OpenCommand() {
  if (!AskSaveDrawing()) return;
  std::string path;
  if (!FileDialog(path, DialogExtension, true)) return;
  OpenDrawingHook(path);
}

// The hook gets directory and name: the typed extension is dropped, the hook adds the native
// one.
void SaveCommand() {
  std::string path;
  if (!FileDialog(path, DialogExtension, false)) return;
  SaveDrawingHook(WithoutExtension(path));
}

void PrintCommand() {
  PrintChoice choice;
  if (!PrintSetupHook(choice)) return;
  BeginPrintChoiceHook(choice);
  PrintDrawingHook();
  EndPrintChoiceHook(choice);
  // The print's dialog used the menu rows and the picture was redrawn for every sheet.
  RequestRepaint();
  RunPendingRepaint();
}

void OpenManual(const std::string& fileName) {
  // Beside a build: docs/ of the program's folder; installed: share/doc/raskroy of its prefix.
  const std::string dir = ProgramDirectory();
  const std::string installed = dir + "docs/" + fileName;
  const std::string shared =
      std::filesystem::path(dir + "../share/doc/raskroy/" + fileName).lexically_normal();
  for (const std::string& path : {installed, shared, dir + fileName})
    if (Readable(path)) {
      // The browser runs on its own. Where no program shows HTML, the user is told where
      // the manual is, so that it can be opened by hand.
      if (!WindowBackend.OpenUri(FileUri(path))) ManualNotOpened = path;
      return;
    }
  ManualMissingHook(installed);
}

std::string DrawingFilterName(const std::string& ext) {
  return "Drawing files (*." + ext + ")";
}

const char* const AllFilesFilterName = "All files (*.*)";

std::string DrawingFilterPattern(const std::string& ext) {
  std::string pattern = "*.";
  for (char c : ext) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u) && u < 128)
      pattern += std::string("[") + char(std::tolower(u)) + char(std::toupper(u)) + "]";
    else if (c == '*' || c == '?' || c == '[' || c == ']')
      pattern += std::string("[") + c + "]";
    else
      pattern += c;
  }
  return pattern;
}

bool AppendDefaultExtension(std::string& path, const std::string& ext) {
  if (ext.empty() || path.empty() || path.back() == '/') return false;
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (path.find('.', start) != std::string::npos) return false;
  path += "." + ext;
  return true;
}

std::string DialogFileName(const std::string& typed, const std::string& ext, bool forOpen) {
  if (forOpen && IsRegularFile(typed)) return typed;
  std::string withExt = typed;
  AppendDefaultExtension(withExt, ext);
  if (forOpen || ext.empty()) return withExt;
  // Save writes the name with the drawing extension, whatever was typed after the dot.
  return NativeFileName(WithoutExtension(withExt), "." + ext);
}

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string FileUri(const std::string& absolutePath) {
  static const char* const hex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char c : absolutePath) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 128) uri += c;
    else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~') uri += c;
    else uri += std::string("%") + hex[u >> 4] + hex[u & 15];
  }
  return uri;
}
