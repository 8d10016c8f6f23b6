// The file menu with its output and import sub-menus, and the drawing file's writer and reader.
#include "formats/file_menu.h"

#include "base/scoped_swap.h"

#include <unistd.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "base/bilingual.h"
#include "base/scoped_swap.h"
#include "draw/console_text.h"
#include "platform/files.h"
#include "platform/window.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "ui/listing.h"
#include "model/named_hooks.h"
#include "formats/dxf.h"
#include "formats/file_browser.h"
#include "formats/geo_tre.h"
#include "formats/production_exports.h"
#include "formats/hpgl.h"
#include "formats/ugf.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "print/print.h"
#include "draw/projection.h"
#include "ui/redraw.h"

std::string CurrentFileName;
std::string FileComment;
std::string NativeExtension = ".SGA";

namespace {

void NothingAfter(const std::string&) {}
void NoBmpInput(MenuKey&) {}
}  // namespace

void (*NativeWriteHook)(std::FILE*, std::string&);
bool (*NativeReadHook)(std::FILE*, std::string&, const std::string&);
void (*AfterSaveHook)(const std::string&);
void (*AfterLoadHook)(const std::string&);
void (*PrintHook)(MenuKey&);
ExportProc ExportUgf, ExportGeo, ExportTre, ExportPlt, ExportSga;
ImportProc ImportSgb, ImportUgf, ImportGeo, ImportDxf, ImportSga;
void (*BmpInputHook)(MenuKey&);

bool ExportNotInThisVersion(OutputFile&, std::string&) {
  NotInThisVersion();
  return false;
}

void ImportNotInThisVersion(std::FILE*, std::string&) { NotInThisVersion(); }

namespace {
// The file CurrentFileName stands for since it was last read or written under that name: the
// real file, whatever letter case the browser showed or however its name was approximated in
// code page 866.
std::string CurrentFilePath;
std::string CurrentFilePathName;  // the CurrentFileName it belongs to

// A file system name as the messages show it (code page 866, its ';' kept).
std::string Shown(const std::string& systemPath) { return LiteralText(Cp866(systemPath)); }

// A path under the current directory without that directory (the file menu's names are
// relative to it); other paths as they are.
std::string RelativeName(const std::string& path) {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size())) return path;
  const std::string cwd = std::string(buf.data()) + (buf[1] ? "/" : "");
  return path.compare(0, cwd.size(), cwd) == 0 ? path.substr(cwd.size()) : path;
}

// The inputs now belong to this file: the file menu's name, the title's name.
void SetCurrentFile(const std::string& name, const std::string& systemPath) {
  CurrentFileName = CurrentFilePathName = name;
  CurrentFilePath = systemPath;
  std::string dir, base, ext;
  SplitFileName(systemPath, dir, base, ext);
  DocumentName = systemPath.substr(dir.size());
}

// The file system name a drawing file name (code page 866, no extension) is written to.
std::string DrawingFilePath(const std::string& name) {
  if (!CurrentFilePath.empty() && name == CurrentFilePathName) return CurrentFilePath;
  return NativeFileName(SystemFileName(name), SystemFileName(NativeExtension));
}

// A file error: message line 0 names the file, line 1 the reason when it is known; the user
// reads it before going on.
void ReportFileError(const char* what, const std::string& path, int error = 0) {
  ShowMessage(0, Cp866(what) + LiteralText(path));
  const std::string reason = OutputErrorText(error);
  if (!reason.empty()) ShowMessage(1, reason);
  WaitForKey();
}

// A path whose name part is empty ("" or "sub/" with the extension after it) would be a
// hidden file the browser never shows: refused with a message.
bool RefuseEmptyName(const std::string& systemPath) {
  std::string dir, name, ext;
  SplitFileName(systemPath, dir, name, ext);
  if (!name.empty()) return false;
  ShowMessage(0, Cp866("Не задано имя файла: ") + Shown(systemPath) + ";No file name: " +
                     Shown(systemPath));
  WaitForKey();
  return true;
}

void ReportCreateError(const std::string& path, int error) {
  ReportFileError("Не удалось создать файл ", path, error);
}
// A failed output file: the file could not be made, or a write did not go through.
void ReportOutputError(const std::string& path, const OutputFile& f) {
  if (f.CreateFailed) ReportCreateError(path, f.Error);
  else ReportFileError("Ошибка записи файла ", path, f.Error);
}

// A name that cannot be written (a directory, a read-only file, a directory that is not
// there) is refused with the reason before the replace question. True when refused.
bool OutputNameRefused(const std::string& systemPath, const std::string& display) {
  OutputFile probe;
  if (PrepareOutputFile(systemPath, probe)) return false;
  ReportCreateError(display, probe.Error);
  return true;
}

// Writes the drawing file under its file system name; name is the file menu's name for it.
// False, after the message, when the file was not written.
bool WriteNativeFile(const std::string& systemPath, const std::string& name,
                     std::string& comment) {
  if (RefuseEmptyName(systemPath)) return false;
  const std::string display = Cp866(systemPath);
  OutputFile f;
  if (!CreateOutputFile(systemPath, f)) {
    ReportCreateError(display, f.Error);
    return false;
  }
  NativeWriteHook(f.Stream, comment);
  if (!FinishOutputFile(f)) {
    ReportOutputError(display, f);
    return false;
  }
  MarkInputsSaved();
  SetCurrentFile(name, systemPath);
  AfterSaveHook(name);
  return true;
}

// Reads the file of that file system name (or the one differing only in letter case, which
// message line 0 then names); name is the file menu's name for it.
bool ReadNativeFile(const std::string& systemPath, const std::string& name,
                    std::string& comment) {
  const std::string resolved = ResolveReadPath(systemPath);
  const std::string display = Cp866(resolved);
  ShowMessage(0, LiteralText(display));
  std::FILE* file = OpenInputFile(resolved);
  if (!file) {
    ReportFileError("Не удалось открыть файл ", display);
    return false;
  }
  const bool read = NativeReadHook(file, comment, display);
  std::fclose(file);
  if (read) {
    SetCurrentFile(name, resolved);
    AfterLoadHook(name);
  }
  Redraw();
  return read;
}

bool AnsweredYes(MenuKey key) { return key == 'Y' || key == 'y'; }

void ShowFileMenu() {
  SetMenuItem(0, Cp866("Файл/выход -") + LiteralText(CurrentFileName) + ";File/Exit");
  SetMenuItem(1, Cp866("Вывод в файл;Output to file"));
  SetMenuItem(2, Cp866("Ввод из файла;Input from file"));
  SetMenuItem(3, Cp866("Выход    (Ctrl-Z);Exit   (Ctrl-Z)"));
  SetMenuItem(4, Cp866("Другой файл;Another file"));
  SetMenuItem(5, Cp866("Принтер/Экспорт;Printer/Export"));
  SetMenuItem(6, Cp866("Ввод файла .BMP;Input file .BMP"));
  SetMenuItem(7, Cp866("Импорт;Import"));
}

// Item 1: the drawing file under a name the user gives, after the overwrite question.
void OutputItem() {
  for (;;) {
    KeyboardLayout = 0;
    EditText(Cp866("Вывод в файл :;Output to file"), CurrentFileName);
    if (CurrentFileName.empty()) return;
    const std::string systemPath = DrawingFilePath(CurrentFileName);
    if (RefuseEmptyName(systemPath)) return;
    if (OutputNameRefused(systemPath, Cp866(systemPath))) continue;
    if (FileExists(systemPath)) {
      MenuKey answer = 0;
      AskOverwrite(Cp866(systemPath), answer);
      if (!AnsweredYes(answer)) continue;
    }
    KeyboardLayout = 1;
    EditText(Cp866("Заголовок файла ;Comment"), FileComment);
    KeyboardLayout = 0;
    WriteDrawingFile(CurrentFileName, FileComment);
    return;
  }
}

// Item 2: a drawing file chosen in the browser; the file read is the entry's own file.
void InputItem() {
  CurrentFileName.clear();
  ChooseFile(1, "*" + NativeExtension, CurrentFileName);
  if (!CurrentFileName.empty()) ReadNativeFile(ChosenEntryFile, CurrentFileName, FileComment);
}

// Item 4: save the current file if wanted, then choose another one; Esc does neither, nor
// does a save that did not take place.
void AnotherFileItem() {
  ShowMessage(0, Cp866("Вызов другого файла. Сохранить файл (Y/N) ?;"
                       "Load new file. Save old file? (Y/N)"));
  const MenuKey answer = ReadAnswerKey();
  if (answer == KeyEsc) return;
  if (AnsweredYes(answer)) {
    KeyboardLayout = 0;
    EditText(Cp866("Вывод в файл :;Output to file"), CurrentFileName);
    if (!WriteDrawingFile(CurrentFileName, FileComment)) return;
  }
  InitViewHook();
  InputItem();
}

// One item of the output sub-menu: its menu text and what choosing it does. An export names
// its file prompt, extension and writer (a hook of this menu, or a writer called directly).
struct OutputMenuItem {
  const char* text;
  // Runs the item; true when the sub-menu is shown again afterwards.
  bool (*choose)(const OutputMenuItem& item, MenuKey& key);
  const char* prompt = nullptr;
  const char* extension = nullptr;
  ExportProc* hook = nullptr;
  ExportProc writer = nullptr;
};

bool PrintItem(const OutputMenuItem& item, MenuKey& key);
bool ExportItem(const OutputMenuItem& item, MenuKey& key);
bool ProductionItem(const OutputMenuItem& item, MenuKey& key);

// The output sub-menu, items 1.. in their order; its title is OutputMenuTitle.
const char* const OutputMenuTitle = "Графопостроитель;Printer/Export";
const OutputMenuItem OutputMenuItems[] = {
    {.text = "Вывод на принтер;Print", .choose = PrintItem},
    {.text = "Вывод в файл .UGF;To file .UGF", .choose = ExportItem,
     .prompt = "Вывод в файл .UGF:;Output to file .UGF", .extension = ".UGF", .hook = &ExportUgf},
    {.text = "Вывод в файл .GEO;To file .GEO", .choose = ExportItem,
     .prompt = "Вывод координат X,Y,Z в файл (.GEO) :;Output to file .GEO", .extension = ".GEO",
     .hook = &ExportGeo},
    {.text = "Вывод в файл .DXF;To file .DXF", .choose = ExportItem,
     .prompt = "Вывод в файл .DXF:;Output to file .DXF", .extension = ".DXF", .writer = WriteDxf},
    {.text = "Вывод в файл .SGA;To file .SGA", .choose = ExportItem,
     .prompt = "Вывод в файл .SGA:", .extension = ".SGA", .hook = &ExportSga},
    {.text = "Вывод в файл .TRE;To file .TRE", .choose = ExportItem,
     .prompt = "Вывод в файл .TRE:", .extension = ".TRE", .hook = &ExportTre},
    {.text = "Вывод в файл .PLT;To file .PLT", .choose = ExportItem,
     .prompt = "Вывод в файл .PLT:", .extension = ".PLT", .hook = &ExportPlt},
    {.text = "Для производства;For production", .choose = ProductionItem},
};
constexpr int OutputMenuCount = int(std::size(OutputMenuItems));
static_assert(OutputMenuCount <= 9, "the output sub-menu's items are chosen by one digit");

// The printer dialog; the sub-menu again only when it was refused or completed.
bool PrintItem(const OutputMenuItem&, MenuKey& key) {
  PrintHook(key);
  return IsCompleteOrRefuse(key);
}

const OutputMenuItem* FindExportItem(const std::string& extension) {
  for (const OutputMenuItem& item : OutputMenuItems)
    if (item.extension && extension == item.extension) return &item;
  return nullptr;
}

// Writes the export into f, prepared for its file: the file complete under its name, or nothing
// of it left (stopped by Esc or the window's close, refused by the writer, a failed write).
ExportResult WriteExportTo(const OutputMenuItem& format, OutputFile& f) {
  StartOutput();
  std::string extra;
  const bool written = format.hook ? (*format.hook)(f, extra) : format.writer(f, extra);
  ExportResult result = ExportResult::Written;
  if (OutputStopped) {
    AbandonOutputFile(f);
    result = ExportResult::Stopped;
  } else if (!written) {
    AbandonOutputFile(f);
    result = ExportResult::NotAvailable;
  } else if (!FinishOutputFile(f)) {
    result = ExportResult::CannotWrite;
  }
  StartOutput();
  return result;
}

ExportResult WriteExport(const OutputMenuItem& format, const std::string& systemPath,
                         OutputFile& f) {
  if (!PrepareOutputFile(systemPath, f)) return ExportResult::CannotCreate;
  return WriteExportTo(format, f);
}

// One export: name, overwrite question, the file written beside its name and renamed over it
// only when complete, the end message and a full redraw. Esc or the window's close while it
// writes stops it: nothing of the file is left and the message line says so.
bool ExportItem(const OutputMenuItem& format, MenuKey&) {
  std::string name;
  KeyboardLayout = 0;
  EditText(Cp866(format.prompt), name);
  if (name.empty()) return true;
  const std::string path = name + format.extension;
  const std::string systemPath = SystemFileName(path);
  if (RefuseEmptyName(systemPath)) return true;
  OutputFile f;
  if (!PrepareOutputFile(systemPath, f)) {
    ReportCreateError(path, f.Error);
    return true;
  }
  if (FileExists(systemPath)) {
    MenuKey answer = 0;
    AskOverwrite(path, answer);
    if (!AnsweredYes(answer)) return true;
  }
  switch (WriteExportTo(format, f)) {
    case ExportResult::Stopped: OutputStoppedMessage(); break;
    case ExportResult::NotAvailable: return true;
    case ExportResult::CannotCreate:
    case ExportResult::CannotWrite: ReportOutputError(path, f); break;
    case ExportResult::Written: OutputDone(); break;
  }
  Redraw();
  return true;
}

// The production sub-menu; the output sub-menu again only when it was refused or completed.
bool ProductionItem(const OutputMenuItem&, MenuKey& key) {
  ProductionMenu(key);
  return IsCompleteOrRefuse(key);
}

// The production sub-menu's items: the source's parts at 1:1 and its report, each an export
// after the source's checks.
const OutputMenuItem ProductionMenuItems[] = {
    {.text = "Раскрой .DXF 1:1;Cutting .DXF 1:1", .choose = ExportItem,
     .prompt = "Раскрой в файл .DXF:;Cutting to file .DXF", .extension = ".DXF",
     .writer = ExportCuttingDxf},
    {.text = "Чертеж .SVG 1:1;Drawing .SVG 1:1", .choose = ExportItem,
     .prompt = "Чертеж в файл .SVG:;Drawing to file .SVG", .extension = ".SVG",
     .writer = ExportProductionSvg},
    {.text = "Лист .PDF 1:1;Sheet .PDF 1:1", .choose = ExportItem,
     .prompt = "Лист в файл .PDF:;Sheet to file .PDF", .extension = ".PDF",
     .writer = ExportProductionPdf},
    {.text = "Отчет .CSV;Report .CSV", .choose = ExportItem,
     .prompt = "Отчет в файл .CSV:;Report to file .CSV", .extension = ".CSV",
     .writer = ExportProductionCsv},
};
constexpr int ProductionMenuCount = int(std::size(ProductionMenuItems));

void ShowOutputMenu() {
  SetMenuItem(0, Cp866(OutputMenuTitle));
  for (int n = 1; n <= OutputMenuCount; ++n) SetMenuItem(n, Cp866(OutputMenuItems[n - 1].text));
}

void ShowImportMenu() {
  SetMenuItem(0, Cp866("Импорт;Import"));
  SetMenuItem(1, Cp866("Ввод файла .SGB;From file .SGB"));
  SetMenuItem(2, Cp866("Ввод файла .UGF;From file .UGF"));
  SetMenuItem(3, Cp866("Ввод файла .GEO;From file .GEO"));
  SetMenuItem(4, Cp866("Ввод файла .DXF;From file .DXF"));
  SetMenuItem(5, Cp866("Ввод файла .SGA;From file .SGA"));
}
}  // namespace

bool WriteDrawingFile(const std::string& name, std::string& comment) {
  return WriteNativeFile(DrawingFilePath(name), name, comment);
}

void ReadDrawingFile(const std::string& name, std::string& comment) {
  ReadNativeFile(DrawingFilePath(name), name, comment);
}

void SaveDrawingFromWindow(const std::string& path) {
  const std::string systemPath = NativeFileName(path, SystemFileName(NativeExtension));
  WriteNativeFile(systemPath, Cp866(RelativeName(path)), FileComment);
}

void OpenDrawingFromWindow(const std::string& path) { OpenDrawingFile(path); }

bool AskSaveBeforeLeaving() {
  if (!InputsUnsaved()) return true;
  ShowMessage(0, Cp866("Данные изменены. Сохранить в файл? (Y/N, Esc - отмена);"
                       "The data have changed. Save to file? (Y/N, Esc - cancel)"));
  const MenuKey answer = ReadAnswerKey();
  if (answer == 'N' || answer == 'n') return true;
  if (!AnsweredYes(answer)) return false;
  OutputItem();
  return !InputsUnsaved();
}

bool OpenDrawingFile(const std::string& systemPath) {
  return ReadNativeFile(systemPath, Cp866(RelativeName(WithoutExtension(systemPath))),
                        FileComment);
}

ExportResult WriteExportFile(const std::string& extension, const std::string& systemPath,
                             OutputFile& f) {
  const OutputMenuItem* item = FindExportItem(extension);
  return item ? WriteExport(*item, systemPath, f) : ExportResult::NotAvailable;
}

ExportResult WriteProductionFile(const std::string& extension, const ProductionSource& source,
                                 const std::string& systemPath, OutputFile& f) {
  for (const OutputMenuItem& item : ProductionMenuItems)
    if (extension == item.extension) {
      const ScopedSwap<const ProductionSource*> from(ProductionFrom, &source);
      return WriteExport(item, systemPath, f);
    }
  return ExportResult::NotAvailable;
}

void ProductionMenu(MenuKey& key, const ProductionSource& source) {
  const ScopedSwap<const ProductionSource*> from(ProductionFrom, &source);
  for (;;) {
    SetMenuItem(0, Cp866(source.Title));
    for (int n = 1; n <= ProductionMenuCount; ++n)
      SetMenuItem(n, Cp866(ProductionMenuItems[n - 1].text));
    RunMenu(ProductionMenuCount, key);
    const int n = key - '0';
    if (n < 1 || n > ProductionMenuCount) break;
    const OutputMenuItem& item = ProductionMenuItems[n - 1];
    if (ProductionWritable(source)) item.choose(item, key);
  }
}

void OutputMenu(MenuKey& key) {
  bool printAtOnce = key == KeyCtrlP;
  for (;;) {
    if (!printAtOnce) {
      ShowOutputMenu();
      RunMenu(OutputMenuCount, key);
    }
    printAtOnce = false;
    if (key < 16) return;
    const int n = key == KeyCtrlP ? 1 : key - '0';  // Ctrl-P: the print item at once
    if (n < 1 || n > OutputMenuCount) return;
    const OutputMenuItem& item = OutputMenuItems[n - 1];
    if (!item.choose(item, key)) return;
  }
}

void ImportMenu(MenuKey& key) {
  static const char* const Extensions[] = {"SGB", "UGF", "GEO", "DXF", "SGA"};
  ImportProc* const Hooks[] = {&ImportSgb, &ImportUgf, &ImportGeo, &ImportDxf, &ImportSga};
  ShowImportMenu();
  RunMenu(5, key);
  if (key < '1' || key > '5') return;
  const int item = key - '1';
  std::string name;
  ChooseFile(1, std::string("*.") + Extensions[item], name);
  if (name.empty()) return;
  if (std::FILE* file = OpenInputFile(ChosenEntryFile)) {  // the entry's own file
    (*Hooks[item])(file, FileComment);
    std::fclose(file);
  } else {
    ReportFileError("Не удалось открыть файл ", Cp866(ChosenEntryFile));
  }
  if ((item == 0 || item == 3) && CurrentFileName.empty()) CurrentFileName = name;
}

void FileMenu(MenuKey& key) {
  int item = 0;
  if (key == KeyCtrlZ || key == KeyLeave) item = 3;
  else if (key == KeyCtrlP) item = 5;
  for (;;) {
    if (item == 0) {
      ShowFileMenu();
      RunMenu(7, key);
      if (key == KeyCtrlP || key == '5') item = 5;
      else if (key == KeyCtrlZ || key == '3') item = 3;
      else if (key == '1' || key == '2' || key == '4' || key == '6' || key == '7') item = key - '0';
      else if (key == '9') continue;
      else return;
    }
    const int chosen = item;
    item = 0;
    switch (chosen) {
      case 1:
        OutputItem();
        break;
      case 2:
        InputItem();
        break;
      case 3: {
        ShowMessage(0, Cp866("1 - Выводить в файл, 0 - Нет;1 - Output to file, 0 - No"));
        const MenuKey answer = ReadAnswerKey();
        if (answer == '1') item = 1;
        if (answer == '0') {
          key = KeyLeave;
          return;
        }
        break;
      }
      case 4:
        AnotherFileItem();
        break;
      case 5:
      case 6:
      case 7:
        if (chosen == 5) OutputMenu(key);
        else if (chosen == 6) BmpInputHook(key);
        else ImportMenu(key);
        if (!IsCompleteOrRefuse(key)) return;
        break;
    }
  }
}

void InitFileMenu() {
  InitFileBrowser();
  CurrentFileName.clear();
  CurrentFilePath.clear();
  CurrentFilePathName.clear();
  FileComment.clear();
  NativeExtension = ".SGA";
  NativeWriteHook = WriteInputData;
  NativeReadHook = ReadInputData;
  AfterSaveHook = NothingAfter;
  AfterLoadHook = NothingAfter;
  PrintHook = PrintDrawing;
  ExportUgf = WriteUgf;
  ExportGeo = WriteGeo;
  ExportTre = WriteTre;
  ExportPlt = WritePlt;
  ExportSga = ExportNotInThisVersion;
  ImportSgb = ImportUgf = ImportGeo = ImportDxf = ImportSga = ImportNotInThisVersion;
  BmpInputHook = NoBmpInput;
}
