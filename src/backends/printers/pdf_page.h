// One PDF page drawn with cairo in printer dots: the page a printer job or a PDF file carries.
#pragma once

#include <string>

// Paper size and the top-left corner of the printable area, in millimetres.
struct PdfMedia {
  double WidthMm = 210, LengthMm = 297;
  double LeftMm = 0, TopMm = 0;
};

// Starts a page of the media; dot (0, 0) is the top-left corner of the printable area and
// one dot is 1/dpi inch. Lines are one dot wide, black.
void PdfPageBegin(const PdfMedia& media, double dpiX, double dpiY);
void PdfPageClip(int x1, int y1, int x2, int y2);
void PdfPageMoveTo(int x, int y);
void PdfPageLineTo(int x, int y);
// Ends the page: the finished one-page PDF (empty when no page was begun, or when the page
// went into the document file).
std::string PdfPageEnd();
bool PdfPageOpen();

// Between these, every page begun is a page of one PDF file instead of a PDF of its own.
// False when the file cannot be made (its pages then go nowhere) or was not completed.
bool PdfDocumentBegin(const std::string& path);
bool PdfDocumentEnd();
