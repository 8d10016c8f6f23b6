// The text-mode file browser: matching files or subdirectories of the current directory in
// columns, with the first line of each file, chosen with the arrow keys.
#include "formats/file_browser.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "model/traversal.h"
#include "draw/stroke_font.h"
#include "platform/keys.h"

std::vector<std::string> FileList;
int FileCount = 0;
std::string ListExtension;
int DirMode = 0;
std::string ChosenEntryFile;

namespace {
constexpr int VisibleRows = 3;
constexpr int PreviewLength = 34;

// The file system's name of each entry, for its first line and for changing into it.
std::vector<std::string> EntryFileName;

int Columns(int mode) { return mode > 0 ? 2 : 8; }
int ColumnWidthOf(int mode) { return mode > 0 ? GraphicsDriver.ClientWidth() / 2 : 80; }
int RowCount(int mode) { return (FileCount + Columns(mode) - 1) / Columns(mode); }
int NameY(int row, int top) { return (row - top) * (LineHeight + 1) + 2 * LineHeight - 1; }
int MarkerY(int row, int top) { return (row - top) * (LineHeight + 1) + 2 * LineHeight; }

std::string CapitalLatin(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

void InsertSorted(const std::string& name, const std::string& fileName) {
  auto pos = std::upper_bound(FileList.begin(), FileList.end(), name);
  size_t i = size_t(pos - FileList.begin());
  FileList.insert(pos, name);
  EntryFileName.insert(EntryFileName.begin() + long(i), fileName);
  FileCount = int(FileList.size());
}

bool AtRoot() {
  std::vector<char> buf(4096);
  return getcwd(buf.data(), buf.size()) && std::string(buf.data()) == "/";
}

// The entry of a listed name, or empty when it is not listed.
std::string EntryName(const std::string& fileName, const std::string& name, int attr) {
  if (DirMode == 1) {
    // A directory is one whatever else its attributes say (read-only: not writable by the
    // user); ".." leads up except at the root.
    if (!(attr & AttrDirectory) || fileName == ".") return "";
    if (fileName == ".." && AtRoot()) return "";
    // Directories are listed by their whole name, so that one with a dot can be entered.
    if (fileName[0] == '.') return "..";
    return CapitalLatin(Cp866(fileName));
  }
  if (name.empty()) return "";
  if (name[0] == '.') return "..";
  return CapitalLatin(Cp866(name));
}

// The first line of a file, at most PreviewLength characters; empty when it cannot be read or
// is no regular file (a FIFO or a device would never answer or never end).
std::string FirstLine(const std::string& fileName) {
  std::FILE* f = OpenRegularFile(fileName);
  if (!f) return "";
  std::string line;
  int c;
  while (int(line.size()) < PreviewLength && (c = std::fgetc(f)) != EOF && c != '\n' &&
         c != '\r')
    line += char(c);
  std::fclose(f);
  return line;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size())) return "?";
  return Cp866(buf.data());
}

void DrawBrackets(int mode, int column, int row, int top, int colour) {
  SetColourAndShade(colour);
  int x = (column - 1) * ColumnWidthOf(mode), y = MarkerY(row, top);
  DrawText("[", x, y, CharHeight, CharWidth);
  DrawText("]", x + 10 * CharWidth, y, CharHeight, CharWidth);
}
}  // namespace

void InitFileBrowser() {
  ChosenEntryFile.clear();
  FileList.clear();
  EntryFileName.clear();
  FileCount = 0;
  ListExtension.clear();
  DirMode = 0;
}

void BuildFileList(const std::string& mask) {
  FileList.clear();
  EntryFileName.clear();
  FileCount = 0;
  std::string fileName, name, ext;
  int attr = -1, time = 0;
  GraphicsDriver.FindFirstEntry(DirMode, mask, fileName, name, ext, attr, time);
  ListExtension = attr >= 0 ? ext.substr(0, 4) : std::string();
  while (attr >= 0 && FileCount < MaxFileEntries) {
    std::string entry = EntryName(fileName, name, attr);
    if (!entry.empty()) InsertSorted(entry, fileName);
    GraphicsDriver.FindNextEntry(fileName, name, ext, attr, time);
  }
}

void ShowFileList(int mode, int& top, int& rows) {
  ScopedSwap textMode(TextMode, 2);  // a path's "\" is a character here
  std::string header = CurrentDirectory() + Cp866(DirMode == 0 ? " Файлов " : "  Каталогов ") +
                       FormatNumber(float(FileCount), 3, 0) +
                       Cp866(" Стрелки,Enter-Выбор, TAB-") +
                       Cp866(DirMode == 0 ? "каталоги" : "файлы");
  ClearTextArea();
  SetColourAndShade(TextColour);
  const int columns = Columns(mode), width = ColumnWidthOf(mode);
  rows = RowCount(mode);
  const int last = std::min(top + VisibleRows - 1, rows);
  DrawText(header, 9, LineHeight, CharHeight, CharWidth - 1);
  for (int r = top; r <= last; ++r)
    for (int c = 1; c <= columns; ++c) {
      const int index = (r - 1) * columns + c;
      if (index > FileCount) break;
      const int x = (c - 1) * width, y = NameY(r, top);
      DrawText(FileList[size_t(index - 1)], x + 10, y, CharHeight, CharWidth);
      if (DirMode == 0 && mode > 0)
        DrawText(FirstLine(EntryFileName[size_t(index - 1)]), x + 11 * CharWidth, y, CharHeight,
                 CharWidth);
    }
}

void ChooseFile(int mode, const std::string& mask, std::string& name) {
  const int columns = Columns(mode);
  DirMode = 0;
  ChosenEntryFile.clear();
  std::string problem;  // what the message line says about the last change of directory
  for (;;) {
    if (problem.empty() && access(".", R_OK) != 0) {
      const std::string shown = LiteralText(CurrentDirectory());
      problem = Cp866("Нельзя прочитать каталог ") + shown + ";Cannot read the directory " + shown;
    }
    if (!problem.empty()) {  // said before the list, which would otherwise just be empty
      ShowMessage(0, problem);
      WaitForKey();
      problem.clear();
    }
    BuildFileList(mask);
    int top = 1, rows = 0, column = 1, row = 1;
    ShowFileList(mode, top, rows);
    unsigned char key;
    do {
      DrawBrackets(mode, column, row, top, TextColour);
      key = GraphicsDriver.ReadKeyByte();
      DrawBrackets(mode, column, row, top, BackColour);
      SetColourAndShade(TextColour);
      if (key != KeyExtended) continue;
      const unsigned char ext = GraphicsDriver.ReadRawKeyByte();
      if (ext == ExtLeft && column > 1) {
        --column;
      } else if (ext == ExtRight && column < columns) {
        ++column;
      } else if (ext == ExtUp) {
        if (row > top) {
          --row;
        } else if (top > 1) {
          --top;
          ShowFileList(mode, top, rows);
          row = top;
        }
      } else if (ext == ExtDown) {
        if (row < top + VisibleRows - 1) {
          ++row;
        } else if (row < rows) {
          ++top;
          ShowFileList(mode, top, rows);
          row = top + VisibleRows - 1;
        }
      }
    } while (key != KeyEsc && key != KeyEnter && key != KeyTab);
    name.clear();
    if (key == KeyTab) {
      DirMode = 1 - DirMode;
      continue;
    }
    if (key == KeyEnter) {
      const int index = (row - 1) * columns + column;
      std::string fileName;
      if (index >= 1 && index <= FileCount) {
        name = FileList[size_t(index - 1)];
        fileName = EntryFileName[size_t(index - 1)];
      }
      if (DirMode == 1) {
        // A directory that cannot be entered leaves the current one listed again, and says so.
        if (!fileName.empty() && chdir(fileName.c_str()) != 0) {
          const std::string shown = LiteralText(Cp866(fileName));
          problem = Cp866("Нельзя войти в каталог ") + shown + ";Cannot enter the directory " +
                    shown;
          name.clear();
        }
        continue;
      }
      ChosenEntryFile = fileName;
    }
    break;
  }
  ClipToGraphics();
}

void OutputDone() {
  ShowMessage(0, Cp866("Вывод завершен"));
  WaitForKey();
}

void OutputStoppedMessage() {
  ShowMessage(0, Cp866("Вывод прерван;Output stopped"));
  WaitForKey();
}

namespace {
constexpr double LargeOutputBytes = 1e9;
constexpr long long SampleObjects = 1000;
}  // namespace

bool ConfirmOutputSize(OutputFile& f, int mode) {
  const double objects = PictureObjectCount();
  if (objects <= SampleObjects) return true;
  // A sample of the picture, counted instead of written, gives the bytes of one object.
  const unsigned long long before = f.Written;
  f.Counting = true;
  ObjectsOutput = 0;
  OutputObjectLimit = SampleObjects;
  ReplayPicture(mode);
  const double sampled = double(ObjectsOutput);
  const double bytes = double(f.Written - before);
  f.Counting = false;
  f.Written = before;
  OutputObjectLimit = ObjectsOutput = 0;
  if (OutputStopped) return false;
  const double expected = double(before) + (sampled > 0 ? bytes / sampled * objects : 0);
  if (expected <= LargeOutputBytes) return true;
  const std::string size = FormatNumber(float(expected / 1e6), 1, 0);
  ShowMessage(0, Cp866("Файл будет около ") + size + Cp866(" МБ. Записать? (Y/N);") +
                     "The file will be about " + size + " MB. Write it? (Y/N)");
  const MenuKey answer = ReadAnswerKey();
  if (answer == 'Y' || answer == 'y') return true;
  OutputStopped = true;
  return false;
}

std::string AskFileTitle(const std::string& fallback) {
  std::string title = fallback;
  KeyboardLayout = 1;
  EditText(Cp866("Заголовок файла "), title);
  return title;
}

void AskOverwrite(const std::string& path, MenuKey& key) {
  ShowMessage(0, Cp866("Файл ") + LiteralText(path) + Cp866(" уже есть."));
  ShowMessage(1, Cp866("Выводить в старый файл? (Y/N)"));
  key = ReadAnswerKey();
}
