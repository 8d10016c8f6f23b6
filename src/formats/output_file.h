// Output files that appear under their name only when complete: written to a temporary file
// beside the target, then renamed over it; case-insensitive lookup of files to read.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// An output file being written. Stream is the temporary file (or a stream handed in by
// AttachOutputFile); Failed is set by the first write that did not go through.
struct OutputFile {
  std::FILE* Stream = nullptr;
  std::string Pending;   // written text not yet handed to Stream
  std::string Path;      // the name chosen by the user, as given to the file system
  std::string TempPath;  // the temporary file beside it; empty for an attached stream
  bool Failed = false;
};

// Creates a temporary file in the directory of path (a file system name, see SystemFileName).
// False when it cannot be created; errno tells why.
bool CreateOutputFile(const std::string& path, OutputFile& f);
// Uses an open stream as the output file (tests: a stream on /dev/full).
void AttachOutputFile(std::FILE* stream, OutputFile& f);

// Writes text; WriteLine adds the CR LF line end. The text is gathered in one buffer and
// handed to the stream in large blocks.
void WriteText(OutputFile& f, std::string_view text);
void WriteLine(OutputFile& f, std::string_view text);
// Writes a number as FixedText and IntegerText (right-aligned in width) write it.
void WriteFixed(OutputFile& f, double value, int width, int decimals);
void WriteInteger(OutputFile& f, long long value, int width = 0);

// Flushes and closes; when every write went through, the temporary file replaces path. On any
// failure the temporary file is removed, an existing file under path stays as it was, and the
// result is false.
bool FinishOutputFile(OutputFile& f);
// Closes and removes the temporary file without touching path.
void AbandonOutputFile(OutputFile& f);

// The file system's name for a framework (code page 866) file name.
std::string SystemFileName(const std::string& cp866Path);
// Whether a file of that file system name exists (exact name).
bool FileExists(const std::string& path);
// The file system name to open for reading: the name itself when it exists, otherwise a file
// in the same directory whose name differs only in the case of Latin letters (names listed by
// the file browser are in capitals). The name itself when nothing matches.
std::string ResolveReadPath(const std::string& path);
// Opens a file system name for reading in binary mode through ResolveReadPath; nullptr when it
// cannot be opened (or is a directory).
std::FILE* OpenInputFile(const std::string& path);
