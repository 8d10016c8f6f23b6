// Directory listing, file-name splitting and the delay of the graphics table.
#pragma once

#include <string>

// Splits a path into directory (with its last separator), name and extension (with its dot,
// "." when there is none). '\', ':' and '/' all end the directory part.
void SplitFileName(const std::string& path, std::string& dir, std::string& name,
                   std::string& ext);

// The path without the extension SplitFileName finds: directory and name.
std::string WithoutExtension(const std::string& path);

// Attribute bits of a listed entry.
enum : int { AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrVolume = 8,
             AttrDirectory = 16, AttrArchive = 32 };

// Listing of the current directory; see the graphics table. Mode 0 plain files matching the
// mask, 1 every file and directory, 2 everything matching, 3 files and directories matching.
void FindFirstEntry(int mode, const std::string& mask, std::string& fileName, std::string& name,
                    std::string& ext, int& attr, int& time);
void FindNextEntry(std::string& fileName, std::string& name, std::string& ext, int& attr,
                   int& time);

// The file that stands for base (a path without extension) + ext: that name, or, when it does
// not exist, an existing file whose extension differs from ext only in letter case ("plan.srz"
// for "plan" + ".SRZ"). Writers write it and readers read it, so a name means one file.
std::string NativeFileName(const std::string& base, const std::string& ext);

// Whether path names an existing regular file (not a directory); false on any error.
bool IsRegularFile(const std::string& path);

// DOS-style mask match ('*', '?'; "*.*" matches every name), letter case ignored.
bool MaskMatches(const std::string& mask, const std::string& name);

// Waits ms milliseconds times DelayFactor (the headless run sets it to 0).
void Delay(int ms);
extern double DelayFactor;
