// The text-mode file browser of the file menu, and the end-of-output and overwrite messages.
#pragma once

#include <string>
#include <vector>

#include "formats/output_file.h"
#include "ui/menu.h"

constexpr int MaxFileEntries = 200;

// Names of the listed entries in code page 866, capitals for a..z, sorted by byte value; file
// entries without their extension, directories by their whole name; names outside code page
// 866 are shown approximately (see ChosenEntryFile for the real name).
extern std::vector<std::string> FileList;
extern int FileCount;
extern std::string ListExtension;  // extension (with its dot) of the first file found
extern int DirMode;                // 0 files, 1 directories

// Runs the browser over the current directory: mode > 0 shows two columns with the first line
// of each file. name receives the chosen entry, or is empty when nothing was chosen. In the
// directory list Enter changes into the chosen directory, which stays current afterwards.
void ChooseFile(int mode, const std::string& mask, std::string& name);
// The file system's own name (with its extension) of the file entry ChooseFile last
// returned, empty when it returned none: what is read, whatever the list shows.
extern std::string ChosenEntryFile;
// Fills FileList for DirMode.
void BuildFileList(const std::string& mask);
// Draws the header line and rows top .. top + 2; rows := the number of rows of the list.
void ShowFileList(int mode, int& top, int& rows);

// "Вывод завершен" on message line 0, then waits for one key.
void OutputDone();
// "Вывод прерван" on message line 0 after an output stopped by Esc or the window's close,
// then waits for one key.
void OutputStoppedMessage();
// Before the picture is replayed into f in export mode `mode`: when the picture tells how
// many objects it has and a sample of them says the file would pass about 1 GB, says how big
// and asks. False, with OutputStopped set, when the user does not want it.
bool ConfirmOutputSize(OutputFile& f, int mode);
// Asks whether an existing file is to be replaced; key := the answer.
void AskOverwrite(const std::string& path, MenuKey& key);
// The title line of a plot or coordinate file: fallback, edited by the user on a Russian layout.
std::string AskFileTitle(const std::string& fallback);

// Empty list, file mode. Can run again.
void InitFileBrowser();
