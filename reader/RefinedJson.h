// The refined reading's JSON object for one page.
#pragma once

#include <string>
#include <string_view>

#include "imaging/PagePreparation.h"
#include "reader/OutputSink.h"
#include "reading/RefinedPageRead.h"

// RefinedResultJson(file, read, prepared, oneLine, rejects)
// {"file","width","height","components" (marks found),
//  "boxes":[[MinX,MinY,MaxX,MaxY,line],..] per letter in reading order,
//  PageReportJson's members, "reading":"refined",
//  "letters":[[score,confidence],..] per letter, "rejected":[index,..]
//  (the letters read as ~, confidence 0; none when rejects is false),
//  "lines":[{"box":[..],"words":[{"box":[..],"text":..},..]},..],
//  "cuts":[{"mark":[..],"parts":[[..],..]},..],
//  "joins":[{"marks":[[..],..],"joined":[..]},..], "specks":[[..],..],
//  "text"} with read already in the file's pixels; boxes are inclusive
// [MinX,MinY,MaxX,MaxY]. text has the lines joined by '\n' (by ' ' with
// oneLine).
// WriteRefinedResultJson(out, ...) writes the same object to out as it is
// made, letter by letter, so a page of many marks is never held whole.
void WriteRefinedResultJson(OutputSink& out, std::string_view file, const RefinedPageRead& read,
                            const PreparedPage& prepared, bool oneLine, bool rejects = true);
std::string RefinedResultJson(std::string_view file, const RefinedPageRead& read, const PreparedPage& prepared,
                              bool oneLine, bool rejects = true);
