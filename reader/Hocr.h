// The reader's hOCR output: one XHTML document per run, one ocr_page per
// page that was read. Coordinates are pixels with (0, 0) top left; every
// bbox is "x0 y0 x1 y1" with x1, y1 one past the last column and row, as
// the page's own "bbox 0 0 W H".
#pragma once

#include <string>
#include <string_view>

#include "reader/PageReading.h"

// HocrDocumentStart(version) / HocrDocumentEnd()
// Everything before the first page and after the last: the XML
// declaration, the XHTML 1.0 Transitional doctype, the head with the meta
// tags ocr-system ("zerdali-read <version>") and ocr-capabilities.
std::string HocrDocumentStart(std::string_view version);
std::string HocrDocumentEnd();

// HocrPage(file, pageIndex, page)
// <div class="ocr_page" id="page_<pageIndex + 1>" title="image "<file>";
// bbox 0 0 W H; ppageno <pageIndex>"> holding one ocr_line per reading-order
// line, one ocrx_word per word as the space rule split them (title: bbox,
// x_wconf = the weakest letter's confidence rounded down, x_bboxes one box
// per letter, x_confs each letter's confidence), and per letter one
// ocrx_cinfo span (title: x_bboxes, x_conf, x_dist = the nearest
// template's distance) holding the letter.
// A page of a multi-page file (subpage from 1) gets the id
// page_<pageIndex + 1>_<subpage>; note, when not empty, is added to the
// page's title as "x_zerdali_prepared <note>" (what was done to the page).
std::string HocrPage(std::string_view file, int pageIndex, const PageReading& page, int subpage = 0,
                     std::string_view note = {});

// XmlText(text)
// text for XML character data or a quoted attribute: & < > " ' as
// entities; control characters and bytes that are not UTF-8 (XML cannot
// carry either) each become U+FFFD; other UTF-8 passes unchanged.
// Example: XmlText("a<b\x01") is "a&lt;b\xEF\xBF\xBD".
std::string XmlText(std::string_view text);
