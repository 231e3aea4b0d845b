// Held-out accuracy under the reader's own rule and arithmetic, broken down
// by renderer kind, size and letter, with every kind weighted alike.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "tools/templates/Renderings.h"

using TemplateSet = std::array<HuFeatures, 26>;

// LoadTemplateSet(directory): the 26 files' invariants as the reader
// computes them (template 0's size is every template's window).
TemplateSet LoadTemplateSet(const std::string& directory);

// NearestLetter(features, templates): the reader's choice (0..25): the
// float accumulator, sqrt of its double value times 1/7 in extended,
// strictly less wins, so ties go to the lower index.
int NearestLetter(const HuFeatures& features, const TemplateSet& templates);

struct Tally {
  int Right = 0;
  int Total = 0;
  double Share() const { return Total > 0 ? static_cast<double>(Right) / Total : 0.0; }
};

// Every breakdown keeps one tally per renderer kind; Balanced() averages
// the kinds that have renderings, so each kind counts alike.
struct KindTallies {
  std::array<Tally, RendererKindCount> Kinds{};
  double Balanced() const;
  Tally Plain() const;  // every glyph alike
};

struct Evaluation {
  KindTallies Overall;
  std::map<int, KindTallies> BySize;
  std::array<KindTallies, 26> ByLetter{};
  std::array<std::array<int, 26>, 26> Confusions{};  // [true][read], glyphs
};

// Evaluate(renderings, templates): each rendering read by its invariants.
Evaluation Evaluate(const std::vector<Rendering>& renderings, const TemplateSet& templates);
