// The refined reading's JSON object for one page.
#pragma once

#include <string>
#include <string_view>

#include "imaging/PagePreparation.h"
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
std::string RefinedResultJson(std::string_view file, const RefinedPageRead& read, const PreparedPage& prepared,
                              bool oneLine, bool rejects = true);
