// The file menu: the application's own drawing file, the exit question, another file, the
// printer and export sub-menu, and the import sub-menu.
#pragma once

#include <cstdio>
#include <string>

#include "ui/menu.h"
#include "formats/output_file.h"
#include "formats/production_exports.h"

// Name (directory and name, no extension) of the application's drawing file; empty at start.
extern std::string CurrentFileName;
// Header comment of the drawing file, edited before each output.
extern std::string FileComment;
// Extension of the drawing file with its dot: ".SGA" by default, ".SRZ" in this program.
extern std::string NativeExtension;

// The drawing file's writer and reader (the input-data listing in write and read mode). The
// reader gets the file's name for its messages and tells whether the file was read.
extern void (*NativeWriteHook)(std::FILE* file, std::string& comment);
extern bool (*NativeReadHook)(std::FILE* file, std::string& comment, const std::string& name);
extern void (*AfterSaveHook)(const std::string& name);
extern void (*AfterLoadHook)(const std::string& name);
// The printer dialog and output.
extern void (*PrintHook)(MenuKey& key);
// Exports: each writes the whole file and returns whether it wrote it (false: the format is
// not available, the file is dropped and nothing is reported as written).
using ExportProc = bool (*)(OutputFile& file, std::string& extra);
extern ExportProc ExportUgf, ExportGeo, ExportTre, ExportPlt, ExportSga;
// Imports: each reads an open file.
using ImportProc = void (*)(std::FILE* file, std::string& comment);
extern ImportProc ImportSgb, ImportUgf, ImportGeo, ImportDxf, ImportSga;
extern void (*BmpInputHook)(MenuKey& key);

// Runs the file menu; on return key holds the key that ended it ('~': end the program).
// Ctrl-Z or '~' on entry asks the exit question at once; Ctrl-P prints at once.
void FileMenu(MenuKey& key);
void OutputMenu(MenuKey& key);
void ImportMenu(MenuKey& key);

// The production sub-menu: the source's parts as cutting DXF, SVG, PDF at 1:1 and its CSV
// report (formats/production_exports.h), each after the source's checks. The output
// sub-menu's is the current layout's.
void ProductionMenu(MenuKey& key, const ProductionSource& source = CurrentLayoutProduction);

// Writes name + NativeExtension (code page 866 name), then AfterSaveHook when the file was
// written (true); reads it, AfterLoadHook when it was read, and redraws. A name that was read
// or written stands for that very file: the same name writes it again, whatever letter case
// or code page 866 approximation the name shows. An existing file whose extension differs
// only in letter case is the file of the name.
bool WriteDrawingFile(const std::string& name, std::string& comment);
void ReadDrawingFile(const std::string& name, std::string& comment);
// The window menu's Save, for a path without extension from the Save dialog, and Open, for
// the file chosen in the Open dialog (UTF-8, as the file system names them). Both make the
// file the current one, as the file menu's output and input do.
void SaveDrawingFromWindow(const std::string& path);
void OpenDrawingFromWindow(const std::string& path);
// The window's Open without its dialog, for a file system path as it stands (the command
// line's file). True when the file was read.
bool OpenDrawingFile(const std::string& systemPath);

// The writing half of an export of the output menu, without its questions about the name:
// extension is the menu's (".UGF", ".GEO", ".DXF", ".SGA", ".TRE", ".PLT"), systemPath the
// file to write, which appears only when complete. Nothing is shown but what the writer asks;
// f.Error tells why a file could not be made or written.
enum class ExportResult { Written, Stopped, NotAvailable, CannotCreate, CannotWrite };
ExportResult WriteExportFile(const std::string& extension, const std::string& systemPath,
                             OutputFile& f);
// The same for a production file of the source (".DXF" the cutting DXF, ".SVG", ".PDF",
// ".CSV"), without the source's checks.
ExportResult WriteProductionFile(const std::string& extension, const ProductionSource& source,
                                 const std::string& systemPath, OutputFile& f);

// Before the program ends from its main menu: with unsaved inputs, asks whether to save
// them (Y: the output item, N: no). True when the program may end; false after Esc (or any
// other key), or when the inputs are still unsaved after Y.
bool AskSaveBeforeLeaving();

// Defaults of the hooks that stand for what this program does not carry.
bool ExportNotInThisVersion(OutputFile& file, std::string& extra);
void ImportNotInThisVersion(std::FILE* file, std::string& comment);

// Names, comment and hooks to their start values and the browser's list; the export writers
// install their own outputs in the drawing model in their inits. Can run again.
void InitFileMenu();
