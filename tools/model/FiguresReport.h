// The held-out figures as text: a line per face on the terminal, and the
// Markdown tables of the accuracy report (per face, kind, size, letter).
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
