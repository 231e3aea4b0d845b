// The reader's TSV output: the word table that spreadsheets, pandas and
// scripts built for the usual engine's TSV read as they stand. One row per
// element (page, block, paragraph, line, word), tab-separated, after one
// header row; boxes in the file's pixels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reading/PageReading.h"

// TsvHeader(): the header row, "level\tpage_num\tblock_num\tpar_num\t
// line_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n".
std::string TsvHeader();

// TsvPage(file, pageNumber, page)
// page's rows: level 1 the page (box 0 0 W H, text: file, the page's name
// as the other outputs give it), 2 each block (a run of lines of one
// ComponentReading::Block; the exact reading's page is one block) and 3 its
// one paragraph (boxes: the union of their lines), 4 each reading-order
// line, 5 each word with its text and its weakest letter's confidence
// ("%.2f"); the other levels' conf is -1. Numbers count from 1
// within their parent (word_num within the line). left/top are the box's
// first column and row, width/height its size. A page with no letters has
// the page row alone. Text carries no tab, newline or byte that is not
// UTF-8: each becomes U+FFFD.
// Example: a 400 x 100 page reading "AB" gives the header's columns and
// "1\t1\t0\t0\t0\t0\t0\t0\t400\t100\t-1\tpage.bmp\n" first.
std::string TsvPage(std::string_view file, std::size_t pageNumber, const PageReading& page);

// NumberTsvPages(rows, first)
// Gives the rows of the pages in rows (as TsvPage wrote them) the page_num
// first, first + 1, ... in the order of their page rows, and returns how
// many pages there are: a page's number is its place in the run's table,
// which the worker that wrote it cannot know.
std::size_t NumberTsvPages(std::string& rows, std::size_t first);
