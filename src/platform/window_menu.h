// The window's menu bar (its popups and command numbers), the file commands behind it, the
// file dialogs' rules and the launch of the user's manual.
#pragma once

#include <string>
#include <vector>

// One entry of a popup: a command number and its text (UTF-8, "&" before the access letter);
// command 0 is a separator.
struct WindowMenuItem {
  int command;
  const char* text;
};
struct WindowMenuPopup {
  const char* text;
  std::vector<WindowMenuItem> items;
};
// The menu bar in its order: "&Файл" and "&Руководство пользователя".
const std::vector<WindowMenuPopup>& WindowMenuBar();

// AskSaveDrawing (window.h) is the menu's "Save file?" question.
// The platform's Open (forOpen) or Save dialog for files of extension ext (without the dot);
// true when a file was chosen, its full path (file-system encoding) then in path.
bool FileDialog(std::string& path, const std::string& ext, bool forOpen);
void NewCommand();
void OpenCommand();
void SaveCommand();
// "Печать…": the window's print dialog, then the program's own print on the chosen printer
// and paper; afterwards prints go to the default printer again.
void PrintCommand();
// Opens fileName of the program's directory (its docs/ folder first, then the installed
// manual in ../share/doc/raskroy/) in the user's browser; shows the "not found" page through
// ManualMissingHook when there is no such file. When no program takes it, the menu-bar
// command ends with ManualElsewhereHook, after its repaint.
void OpenManual(const std::string& fileName);
// Shows that the manual's file (path as tried first) is missing; NoManualPage until the help
// screens install theirs.
extern void (*ManualMissingHook)(const std::string& path);
void NoManualPage(const std::string& path);
// Tells where the manual is (its path) when no program would open it; NoManualMessage until
// the help screens install theirs.
extern void (*ManualElsewhereHook)(const std::string& path);
void NoManualMessage(const std::string& path);

// Rules shared by the dialogs of every backend.
std::string DrawingFilterName(const std::string& ext);  // "Drawing files (*.SRZ)"
extern const char* const AllFilesFilterName;             // "All files (*.*)"
std::string DrawingFilterPattern(const std::string& ext);  // "*.[sS][rR][zZ]": any letter case
// Appends "." + ext when the file name (after its directory) has no dot; true when it did.
bool AppendDefaultExtension(std::string& path, const std::string& ext);
// The file a dialog takes for the typed name: for Open the name as it stands when that file
// exists, otherwise (and always for Save) the name with the default extension appended. Open
// then needs the file to exist; Save asks before replacing one.
std::string DialogFileName(const std::string& typed, const std::string& ext, bool forOpen);

// The directory of the running program, with a trailing '/'; empty when unknown.
std::string ProgramDirectory();
// A file:// URI of an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& absolutePath);

void InitWindowMenu();  // ManualMissingHook to its default; can run again
