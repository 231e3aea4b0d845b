// The batch reader's JSON Lines output: one object per file, written by
// hand because the shapes are fixed and small.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Workspace.h"
#include "imaging/PagePreparation.h"
#include "reader/OutputSink.h"

// JsonString(text)
// text as a JSON string literal: quotes and backslashes escaped, every
// control character below 0x20 as \u00XX, well-formed UTF-8 unchanged and
// every other byte as U+FFFD, so the line is valid UTF-8 whatever the name.
// Example: JsonString("a\"b\n") is "\"a\\\"b\\u000a\"".
std::string JsonString(std::string_view text);

// JsonFloat(value)
// value printed "%.9g", which reads back as the same float, with ".0" added
// when that shows neither point nor exponent, so it always reads as a
// float; null for NaN and infinity, which JSON lacks.
// Example: JsonFloat(1.0f) is "1.0", JsonFloat(0.25f) is "0.25".
std::string JsonFloat(float value);

// ReadResultJson(file, features)
// {"file":..,"width":..,"height":..,"components":..,"label_count":..,
//  "average_width":..,"boxes":[[MinX,MinY,MaxX,MaxY,OrderKey],..],
//  "features":[[p1..p7],..],"text":..} from the workspace after a
// successful read; components is the number of marks, label_count the
// workspace's LabelCount, components + 1 (label 0 is the background); boxes
// are entries 1 .. LabelCount-1 and features[i] belongs to component i + 1. With
// prepared, the size and the boxes are the file page's (PageGeometry) and
// PageReportJson's members come before "text". The default reading's
// object is RefinedResultJson's.
std::string ReadResultJson(std::string_view file, const std::vector<HuFeatures>& features,
                           const PreparedPage* prepared = nullptr);
// WriteReadResultJson(out, ...) writes the same object to out as it is
// made, a mark at a time.
void WriteReadResultJson(OutputSink& out, std::string_view file, const std::vector<HuFeatures>& features,
                         const PreparedPage* prepared = nullptr);

// ReadErrorJson(file, message): {"file":..,"error":..}.
std::string ReadErrorJson(std::string_view file, std::string_view message);

// TemplatesJson(): {"template_width":..,"template_height":..,
// "templates":[[p1..p7], .. 26 rows A..Z]} from the workspace.
std::string TemplatesJson();

// TemplatesErrorJson(message): {"error":..}.
std::string TemplatesErrorJson(std::string_view message);
