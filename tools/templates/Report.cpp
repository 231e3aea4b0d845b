// The report compares three sets on the same held-out renderings: the
// committed set, the earlier set (autohinter, normal target, 48 px) and a
// plain unhinted 48 px set, then reads the held-out pages through the
// reader's own read path, so the figure the accuracy test checks is the
// figure written here.
#include "tools/templates/Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/HuMoments.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"
#include "platform/BmpWriter.h"
#include "tools/templates/Evaluation.h"
#include "tools/templates/GlyphFeatures.h"
#include "tools/templates/HeldOutPages.h"
#include "tools/templates/Search.h"

namespace fs = std::filesystem;

namespace {

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * share);
  return text;
}

std::string Percent(const Tally& tally) { return Percent(tally.Share()); }

TemplateSet RenderedSet(GlyphRenderer& renderer, RendererKind kind) {
  TemplateSet set{};
  for (int letter = 0; letter < 26; ++letter) {
    set[static_cast<std::size_t>(letter)] = GlyphInvariants(renderer.Render(RenderRequest{letter, kind, 48, 0, 0, 0, 0}));
  }
  return set;
}

struct NamedEvaluation {
  std::string name;
  Evaluation evaluation;
};

std::string WorstKind(const KindTallies& tallies) {
  int worst = 0;
  for (int k = 1; k < RendererKindCount; ++k) {
    if (tallies.Kinds[static_cast<std::size_t>(k)].Share() < tallies.Kinds[static_cast<std::size_t>(worst)].Share()) worst = k;
  }
  return std::string(RendererKindName(static_cast<RendererKind>(worst))) + " " +
         Percent(tallies.Kinds[static_cast<std::size_t>(worst)]);
}

std::string WorstSize(const Evaluation& evaluation) {
  auto worst = evaluation.BySize.begin();
  for (auto it = evaluation.BySize.begin(); it != evaluation.BySize.end(); ++it) {
    if (it->second.Balanced() < worst->second.Balanced()) worst = it;
  }
  return std::to_string(worst->first) + " px " + Percent(worst->second.Balanced());
}

void SummaryTable(std::ostream& out, const std::vector<NamedEvaluation>& sets) {
  out << "| Set | Overall (kinds alike) | Every glyph alike | Weakest kind | Weakest size |\n"
         "|---|---|---|---|---|\n";
  for (const NamedEvaluation& set : sets) {
    const Tally plain = set.evaluation.Overall.Plain();
    out << "| " << set.name << " | " << Percent(set.evaluation.Overall.Balanced()) << " | " << Percent(plain) << " ("
        << plain.Right << " of " << plain.Total << ") | " << WorstKind(set.evaluation.Overall) << " | "
        << WorstSize(set.evaluation) << " |\n";
  }
  out << "\n";
}

void Header(std::ostream& out, const std::vector<NamedEvaluation>& sets, const char* first) {
  out << "| " << first << " |";
  for (const NamedEvaluation& set : sets) out << " " << set.name << " |";
  out << "\n|---|";
  for (std::size_t i = 0; i < sets.size(); ++i) out << "---|";
  out << "\n";
}

void KindTable(std::ostream& out, const std::vector<NamedEvaluation>& sets) {
  Header(out, sets, "Renderer kind");
  for (int k = 0; k < RendererKindCount; ++k) {
    out << "| " << RendererKindName(static_cast<RendererKind>(k)) << " |";
    for (const NamedEvaluation& set : sets) {
      const Tally& tally = set.evaluation.Overall.Kinds[static_cast<std::size_t>(k)];
      out << " " << Percent(tally) << " (" << tally.Right << "/" << tally.Total << ") |";
    }
    out << "\n";
  }
  out << "\n";
}

void SizeTable(std::ostream& out, const std::vector<NamedEvaluation>& sets) {
  Header(out, sets, "Size (px per em)");
  for (const auto& [size, tallies] : sets.front().evaluation.BySize) {
    out << "| " << size << " |";
    for (const NamedEvaluation& set : sets) out << " " << Percent(set.evaluation.BySize.at(size).Balanced()) << " |";
    out << "\n";
  }
  out << "\n";
}

void LetterTable(std::ostream& out, const std::vector<NamedEvaluation>& sets) {
  Header(out, sets, "Letter");
  for (std::size_t l = 0; l < 26; ++l) {
    out << "| " << static_cast<char>('A' + l) << " |";
    for (const NamedEvaluation& set : sets) out << " " << Percent(set.evaluation.ByLetter[l].Balanced()) << " |";
    out << "\n";
  }
  out << "\n";
}

void ConfusionList(std::ostream& out, const Evaluation& evaluation, int count) {
  struct Pair {
    int glyphs;
    std::size_t truth, read;
  };
  std::vector<Pair> pairs;
  for (std::size_t t = 0; t < 26; ++t) {
    for (std::size_t r = 0; r < 26; ++r) {
      if (t != r && evaluation.Confusions[t][r] > 0) pairs.push_back(Pair{evaluation.Confusions[t][r], t, r});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.glyphs > b.glyphs; });
  out << "| Letter | Read as | Glyphs | Share of that letter's glyphs |\n|---|---|---|---|\n";
  for (std::size_t i = 0; i < pairs.size() && static_cast<int>(i) < count; ++i) {
    const Tally letter = evaluation.ByLetter[pairs[i].truth].Plain();
    out << "| " << static_cast<char>('A' + pairs[i].truth) << " | " << static_cast<char>('A' + pairs[i].read) << " | "
        << pairs[i].glyphs << " | " << Percent(static_cast<double>(pairs[i].glyphs) / letter.Total) << " |\n";
  }
  out << "\n";
}

struct PageResult {
  int right = 0;
  int total = 0;
};

// Reads a page as the window's read button does, with the templates loaded
// from the committed files, and counts the letters read right. Spaces do
// not count: the page is a table of glyphs, not text.
PageResult ReadPage(const std::string& path, const std::vector<std::string>& lines) {
  Workspace.WorkImage->LoadFromFile(path);
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  ClassifyComponents(progress);
  std::string read;
  for (char c : Workspace.ResultText) {
    if (c != ' ') read.push_back(c);
  }
  std::string truth;
  for (const std::string& line : lines) truth += line;
  if (read.size() != truth.size()) throw std::runtime_error(path + ": the reader found another number of letters");
  PageResult result;
  result.total = static_cast<int>(truth.size());
  for (std::size_t i = 0; i < truth.size(); ++i) result.right += read[i] == truth[i];
  return result;
}

}  // namespace

std::string BuildReport(const ReportInputs& inputs) {
  const FamilyConfig family = FullFamily();
  GlyphRenderer renderer(inputs.Font);
  const std::vector<Rendering> heldOut = RenderAll(renderer, HeldOutRequests(family));
  const TemplateSet committed = LoadTemplateSet(inputs.TemplateDirectory);
  const TemplateSet earlier = RenderedSet(renderer, RendererKind::AutoNormal);
  const TemplateSet unhinted = RenderedSet(renderer, RendererKind::UnhintedMono);

  const std::vector<NamedEvaluation> sets = {
      {"committed set", Evaluate(heldOut, committed)},
      {"earlier set (autohinter, 48 px)", Evaluate(heldOut, earlier)},
      {"plain unhinted 48 px set", Evaluate(heldOut, unhinted)},
  };

  std::ostringstream out;
  out << "# Held-out accuracy of the letter templates\n\n"
         "Generated by `zerdali-template-builder report` (build target `zerdali-accuracy-report`);\n"
         "do not edit by hand.\n\n"
         "Each glyph is one capital of Liberation Sans Regular drawn alone, and read the way the\n"
         "program reads a component: the seven invariants of its ink, then the nearest of the 26\n"
         "templates. The renderings are the held-out part of the family the templates were chosen\n"
         "on: sizes ";
  for (std::size_t i = 0; i < family.HeldOutSizes.size(); ++i) out << (i ? ", " : "") << family.HeldOutSizes[i];
  out << " px per em (no\n"
         "template was chosen on them), and for the two unhinted kinds the phases 1/8, 3/8, 5/8 and\n"
         "7/8 of a pixel in x and in y (the search saw only 0, 1/4, 1/2 and 3/4). The seven renderer\n"
         "kinds: `tt-mono` the font's own hinting, 1-bit; `auto-normal`, `auto-light`, `auto-mono`\n"
         "the autohinter with that target, 1-bit; `unhinted-mono` 1-bit; `unhinted-grey50` and\n"
         "`hinted-grey50` anti-aliased, then cut at 50 % grey. \"Kinds alike\" averages the seven\n"
         "kinds' accuracies, so the many phases of the unhinted kinds do not outweigh the others.\n\n"
         "How the committed set was chosen (`zerdali-template-builder search`): each letter's\n"
         "candidates are renderings of that letter only, from the training part of the family\n"
         "(every size from 20 to 100 px, odd and even, but the four above; phases 0, 1/4, 1/2, 3/4),\n"
         "extra sizes up to 128 px, 1-pixel dilations and erosions, and outlines emboldened or\n"
         "thinned by 1/8..3/8 px. GLVQ prototypes, each the Hu image of a set of normalised central\n"
         "moments, give a start: the candidate nearest each prototype. Coordinate ascent then\n"
         "replaces one letter at a time by the candidate that reads the most training renderings\n"
         "right with the other 25 fixed (every kind alike, sizes weighted 1/size; ties to the larger\n"
         "mean relative margin), until a sweep changes nothing; then the ";
  const SearchOptions search;  // the search's settings, as the build target runs it
  out << search.PairCount << " pairs of letters most\n"
         "confused on training try every combination of their "
      << search.PairCandidates << " best candidates, and the ascent\n"
         "runs again while such a pair move helps. "
      << search.PrototypeSteepness.size() << " starts (GLVQ steepness ";
  for (std::size_t i = 0; i < search.PrototypeSteepness.size(); ++i) {
    out << (i ? ", " : "") << search.PrototypeSteepness[i];
  }
  out << ") and one from the\n"
         "set committed before (its letters' nearest candidates, so a regeneration never reads\n"
         "training worse) run so, and the best on training is kept; then "
      << search.LocalSearchRounds << " rounds, each with its own\n"
         "fixed seed, move 2 to 4 random letters of the best set to their second or third best\n"
         "candidate, polish again and keep the result when it reads more of training right.\n";
  if (search.KindFloor > 0) {
    out << "What the search maximises is that training accuracy less "
        << search.KindFloorPenalty << " times each kind's\n"
           "shortfall below "
        << Percent(search.KindFloor) << " of its own training renderings (times the kind's weight),\n"
           "so that the weakest renderer is not traded away for points of the others.\n";
  }
  out << "Nothing in the choice looks at the held-out renderings.\n\n"
         "## Summary\n\n";
  SummaryTable(out, sets);
  out << "## By renderer kind\n\n";
  KindTable(out, sets);
  out << "## By size (kinds alike)\n\n";
  SizeTable(out, sets);
  out << "## By letter (kinds alike)\n\n";
  LetterTable(out, sets);
  out << "## Main confusions of the committed set\n\n";
  ConfusionList(out, sets.front().evaluation, 15);

  out << "## Other faces (robustness, no target)\n\n"
         "The same held-out renderings drawn from another face, read with the same templates.\n\n";
  for (const auto& [name, file] : inputs.RobustFonts) {
    GlyphRenderer other(file);
    const std::vector<Rendering> renderings = RenderAll(other, HeldOutRequests(family));
    const std::vector<NamedEvaluation> robust = {{"committed set", Evaluate(renderings, committed)},
                                                 {"earlier set (autohinter, 48 px)", Evaluate(renderings, earlier)}};
    out << "### " << name << "\n\n";
    SummaryTable(out, robust);
    KindTable(out, robust);
    SizeTable(out, robust);
  }

  fs::create_directories(inputs.PageDirectory);
  LoadTemplatesFrom(inputs.TemplateDirectory);
  PageResult all;
  std::ostringstream pageRows;
  for (const HeldOutPage& page : MakeHeldOutPages(renderer, family)) {
    const std::string base = (fs::path(inputs.PageDirectory) / page.Name).string();
    const std::vector<std::uint8_t> bytes = EncodeBmp1(page.Width, page.Height, page.Pixels);
    std::ofstream(base + ".bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    std::ofstream text(base + ".txt");
    for (const std::string& line : page.Lines) text << line << "\n";
    text.close();
    const PageResult result = ReadPage(base + ".bmp", page.Lines);
    all.right += result.right;
    all.total += result.total;
    pageRows << "| `" << page.Name << ".bmp` | " << page.Width << " x " << page.Height << " | " << result.right
             << " of " << result.total << " | " << page.LeftOut << " |\n";
  }
  out << "## Held-out pages\n\n"
         "A sample of the held-out renderings as pages in `tests/data/heldout/` (1-bit BMP, the true\n"
         "letters of each line in the `.txt` beside it): per size, the 26 letters once for each\n"
         "hinted kind and four times (four odd-eighth phases) for each unhinted kind. A glyph that\n"
         "falls apart into pieces would read as several letters and is left off the page. The test\n"
         "`HeldOutPages` reads them through the program's read path and fails below this count:\n\n"
         "| Page | Size | Read right | Left off |\n|---|---|---|---|\n"
      << pageRows.str() << "\n"
      << "Held-out pages: " << all.right << " of " << all.total << " letters read right.\n";
  return out.str();
}
