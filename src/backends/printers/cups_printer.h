// The printer backends of the program: CUPS's default destination, or PDF files in a folder.
#pragma once

#include <string>

// The environment variable that sends the sheets to PDF files in a folder instead of a printer.
constexpr const char* PrintToDirVariable = "RASKROY_PRINT_TO_DIR";

// CUPS's default destination as the printer.
void UseCupsPrinter();

// Every sheet becomes a PDF file PrnDoc-NNN.pdf in the folder (A4, 600 dpi, whole page).
void UsePdfFolderPrinter(const std::string& folder);

// The printer of the program: the PDF folder when RASKROY_PRINT_TO_DIR names one, otherwise
// CUPS. Called once at start-up, after InitFramework.
void InstallPrinterBackend();
