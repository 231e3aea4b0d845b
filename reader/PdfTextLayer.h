// The invisible text of a searchable PDF page: each word in the standard
// Helvetica font, WinAnsi-encoded, drawn in render mode 3 (neither filled
// nor stroked) and stretched so that it spans its box on the picture. So a
// viewer's search lights the word where it stands and text extraction
// gives the words in the order they are drawn, the reading's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reading/PageReading.h"

struct PdfWord {
  // Pixels of the picture, top-left origin; X1, Y1 one past the last.
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  std::string Text;  // UTF-8
  bool EndsLine = false;
};

// PdfWordsOf(page): the words of a read page (in the picture's pixels), in
// reading order, each ending its line or not.
std::vector<PdfWord> PdfWordsOf(const PageReading& page);

// WinAnsiText(utf8)
// The text as WinAnsi bytes (what Helvetica's standard encoding holds:
// ASCII, Latin-1, the euro and typographic quotes); a letter WinAnsi lacks
// becomes its unaccented letter where that is plain (Turkish dotless i,
// g and s with breve or cedilla), else '?', as does a byte that is not
// UTF-8. Example: "çağ" -> "\xe7ag".
std::string WinAnsiText(std::string_view utf8);

// HelveticaWidth(code): the advance of a WinAnsi code in Helvetica,
// thousandths of the font size (0 for the codes WinAnsi leaves empty).
int HelveticaWidth(unsigned char code);

// PdfLiteral(bytes): a PDF literal string "(...)" of bytes, with (, ) and
// backslash escaped and every byte outside printable ASCII written in octal.
std::string PdfLiteral(std::string_view bytes);

// TextLayer(words, pictureHeight, pointsAcross, pointsDown)
// The content stream's text object: every word in reading order, its
// baseline on its box's bottom, its size from its box's height (a capital's
// height, 0.718 of Helvetica's size), stretched (Tz) to its box's width,
// and a space after each word that does not end a line, so extraction
// keeps the word gaps. Empty for no words.
// (pointsAcross, pointsDown: a pixel's width and height in points.)
std::string TextLayer(const std::vector<PdfWord>& words, int pictureHeight, double pointsAcross, double pointsDown);

// HelveticaWidths(): the font dictionary's /FirstChar 32 /LastChar 255
// /Widths [...] entries, which fix what TextLayer measured by.
std::string HelveticaWidths();
