// The held-out figures as text: a line per face on the terminal, and the
// Markdown tables of the accuracy report (per face, kind, size, class).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/model/HeldOutFigures.h"

using NamedFigures = std::vector<std::pair<std::string, FaceFigures>>;

// FaceLine(name, figures): "Liberation Sans: 98.9 % (worst kind 96.1 %
// auto-mono, worst size from 32 px 97.0 % at 36 px)".
std::string FaceLine(const std::string& name, const FaceFigures& figures);

// MarkdownTables(faces): per face (with every kind), then every face
// together per size and per letter, kinds weighted alike throughout.
std::string MarkdownTables(const NamedFigures& faces);

// ConfusionLine(faces, most): the most frequent confusions of every face
// together, "`O` as `0` 157, ...".
std::string ConfusionLine(const NamedFigures& faces, std::size_t most);

// LeftOutTable(capitals, capitalsLeftOut, mixed, mixedLeftOut): per face,
// kinds alike, on lines of capitals and on mixed-case lines, each with the
// figure in words of the drawing's own kind and beside the model built
// without the face (same faces, same order).
std::string LeftOutTable(const NamedFigures& capitals, const NamedFigures& capitalsLeftOut, const NamedFigures& mixed,
                         const NamedFigures& mixedLeftOut);

// StrokeTable(drawn, bolder, thinner): per face, kinds alike, as drawn and
// with strokes 1 px bolder and thinner (same faces, same order).
std::string StrokeTable(const NamedFigures& drawn, const NamedFigures& bolder, const NamedFigures& thinner);

// ConfidenceTable(faces): per confidence band, how many held-out drawings
// fall in it and the share read right; then how many would be rejected
// and how far right readings lie (squared distance per feature).
std::string ConfidenceTable(const NamedFigures& faces);
