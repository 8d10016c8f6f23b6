// The printer backends of the program: CUPS's default destination, or PDF files in a folder.
#pragma once

#include <string>

// The environment variable that sends the sheets to PDF files in a folder instead of a printer.
constexpr const char* PrintToDirVariable = "RASKROY_PRINT_TO_DIR";

// CUPS's default destination as the printer.
void UseCupsPrinter();

// A CUPS destination by name (empty: the default one), on the paper of that size when the
// printer has it (0: its default paper), with copies of every sheet: the plugin's
// RaskroyCupsChoose.
void UseChosenCupsPrinter(const std::string& name, double widthMm, double lengthMm, int copies);

// Every sheet becomes a PDF file PrnDoc-NNN.pdf in the folder (A4, 600 dpi, whole page).
void UsePdfFolderPrinter(const std::string& folder);

// Every sheet becomes a page of one PDF file, on paper of the given size (0: A4) at 600 dpi,
// the whole page printable, as the folder's files are; EndPdfFilePrinter completes the file
// (false when it could not be written).
void UsePdfFilePrinter(const std::string& path, double widthMm, double lengthMm);
bool EndPdfFilePrinter();

// The printer of the program: the PDF folder when RASKROY_PRINT_TO_DIR names one, otherwise
// CUPS's default destination; the window's print dialog sends a print to the printer chosen
// there, the default one again afterwards. Called once at start-up, after InitFramework.
void InstallPrinterBackend();
