// The input-data listing: one list of labelled variables run to set defaults, write or read.
#pragma once

#include <cstdio>
#include <string>

// Mode of the current run: 0 set defaults, 1 write, 2 read.
extern int ListingMode;

// The application's list of inputs, run in the mode of ListingMode. The file is the open
// input-data file (nullptr in defaults mode).
extern void (*InputListingHook)(std::FILE* file, std::string& title);
void ListNothing(std::FILE* file, std::string& title);

// Front-ends: each sets ListingMode and runs InputListingHook.
void ResetInputData();
void WriteInputData(std::FILE* file, std::string& title);
// Reads every listed variable; all or nothing: when a line cannot be read (the file ends
// early, or no number stands where one is expected) every variable and the title keep the
// values they had before, message line 0 names the file and the line, and a key is awaited.
// fileName is only for that message. Returns whether the file was read.
bool ReadInputData(std::FILE* file, std::string& title, const std::string& fileName = "");
// The line at which the last read failed (counted from 1); 0 when it was read.
int FailedInputLine();

// Whether the listed variables differ from what they were when last reset, read or written
// (a change that would show in the file); MarkInputsSaved takes the present values as saved.
// ResetInputData and a successful ReadInputData mark them; a writer marks them once its file
// is complete.
bool InputsUnsaved();
void MarkInputsSaved();

// Listing operations, called by the application's list in its fixed order.
void ListHeader(std::FILE* file, int& version, std::string& title);
void ListInteger(std::FILE* file, const std::string& label, int& v, int defaultValue);
void ListNumber(std::FILE* file, const std::string& label, float& v, float defaultValue);

// In read mode: the value just read is not one the application accepts; the read fails at
// that line as at a line without a number.
void RefuseListedValue();

// The value field of a number line: width and decimals chosen by the magnitude.
std::string ListingNumberText(float v);

void InitListing();
