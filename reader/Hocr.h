// The reader's hOCR output: one XHTML document per run on standard output,
// or one per file with --output-dir; one ocr_page per page that was read. Coordinates are pixels with (0, 0) top left; every
// bbox is "x0 y0 x1 y1" with x1, y1 one past the last column and row, as
// the page's own "bbox 0 0 W H".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/OutputSink.h"
#include "reading/PageReading.h"

// HocrDocumentStart(version, pageCount) / HocrDocumentEnd()
// Everything before the first page and after the last: the XML
// declaration, the XHTML 1.0 Transitional doctype, the head with the meta
// tags ocr-system ("zerdali-read <version>"), ocr-capabilities, ocr-langs
// ("und": the letters belong to no known language), ocr-scripts ("Latn")
// and ocr-number-of-pages (pageCount: the pages the document holds).
// refined adds <meta name="zerdali-reading" content="refined" /> and
// ocr_carea, ocr_par to the capabilities (the blocks of the refined reading).
std::string HocrDocumentStart(std::string_view version, std::size_t pageCount, bool refined = false);
std::string HocrDocumentEnd();

// NumberHocrPages(pages, first)
// Gives the ocr_page elements of pages (as HocrPage wrote them) the ppageno
// first, first + 1, ... in their order, and returns how many there are: a
// page's ppageno is its place among the pages of its document, which the
// worker that wrote it cannot know.
std::size_t NumberHocrPages(std::string& pages, std::size_t first);

// HocrPage(file, pageIndex, page)
// <div class="ocr_page" id="page_<pageIndex + 1>" title="image "<file>";
// bbox 0 0 W H; ppageno <pageIndex>"> (NumberHocrPages numbers the
// pages of a document in the end; no image for "-"; in the name %, ",
// ;, control bytes and bytes that are not UTF-8 are written %XX) holding
// one ocr_line per reading-order line (title: bbox, baseline "slope
// offset" fitted through its letters' bottom edges, from the line box's
// bottom left corner), one ocrx_word per word as the space rule split them
// (title: bbox, x_wconf = the weakest letter's confidence rounded down,
// x_bboxes one box per letter, x_confs each letter's confidence), and per
// letter one ocrx_cinfo span (title: x_bboxes, x_confs of that letter)
// holding the letter. The distances behind the confidences are in --json.
// A page of a multi-page file (subpage from 1) gets the id
// page_<pageIndex + 1>_<subpage>; note, when not empty, follows the page's
// opening tag as an XML comment "prepared: <note>" (what was done to the
// page): validators refuse title properties of an engine's own.
std::string HocrPage(std::string_view file, int pageIndex, const PageReading& page, int subpage = 0,
                     std::string_view note = {});
// WriteHocrPage(sink, ...) writes the same page to sink a line at a time,
// with ppageno pageNumberInDocument, for a page numbered as it is written.
void WriteHocrPage(OutputSink& sink, std::string_view file, int pageIndex, const PageReading& page, int subpage,
                   std::string_view note, std::size_t pageNumberInDocument);

// XmlText(text)
// text for XML character data or a quoted attribute: & < > " ' as
// entities; control characters and bytes that are not UTF-8 (XML cannot
// carry either) each become U+FFFD; other UTF-8 passes unchanged.
// Example: XmlText("a<b\x01") is "a&lt;b\xEF\xBF\xBD".
std::string XmlText(std::string_view text);
