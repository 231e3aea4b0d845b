/*
 * Turns the counts of drawings read right and wrong into the text of a report: a summary line for
 * a face, a list of confusions and Markdown tables. Each function works on its arguments alone and
 * returns a string. Lists of faces are pooled by adding raw counts, except in the mean row of the
 * table for left-out faces, where each face weighs the same. Functions that take several lists
 * match them by position, so the lists must hold the faces in the same order.
 */
#include "tools/model/FiguresReport.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100.0 * share);
  return text;
}

// The kind with the lowest share, and that share.
std::pair<int, double> WorstKind(const ByKind& tally) {
  // -1 stays when no kind has drawings, and callers test for it before they name a kind. Kinds
  // without drawings are passed over, so they cannot win with an empty share; on a tie the first
  // kind stays.
  int worst = -1;
  for (int k = 0; k < RendererKindCount; ++k) {
    if (tally.Kinds[static_cast<std::size_t>(k)].Total == 0) continue;
    if (worst < 0 || tally.Kinds[static_cast<std::size_t>(k)].Share() < tally.Kinds[static_cast<std::size_t>(worst)].Share()) worst = k;
  }
  return {worst, worst < 0 ? 0.0 : tally.Kinds[static_cast<std::size_t>(worst)].Share()};
}

void Add(ByKind& into, const ByKind& from) {
  for (std::size_t k = 0; k < into.Kinds.size(); ++k) {
    into.Kinds[k].Right += from.Kinds[k].Right;
    into.Kinds[k].Total += from.Kinds[k].Total;
  }
}

}  // namespace

// Gives a line such as "Name: 98.20 % (worst kind 95.10 % K, worst size from 32 px 96.00 % at 36
// px)"; when no kind has drawings, the closing bracket is left out with the opening one.
std::string FaceLine(const std::string& name, const FaceFigures& figures) {
  const auto [kind, kindShare] = WorstKind(figures.Overall);
  int worstSize = 0;
  // Above any share, so the first size from 32 px up takes its place; worstSize 0 means there was
  // none.
  double sizeShare = 2;
  for (const auto& [size, tally] : figures.BySize) {
    if (size >= 32 && tally.Balanced() < sizeShare) {
      sizeShare = tally.Balanced();
      worstSize = size;
    }
  }
  std::string line = name + ": " + Percent(figures.Overall.Balanced());
  if (kind >= 0) line += " (worst kind " + Percent(kindShare) + " " + RendererKindName(static_cast<RendererKind>(kind));
  if (worstSize > 0) line += ", worst size from 32 px " + Percent(sizeShare) + " at " + std::to_string(worstSize) + " px";
  return line + (kind >= 0 ? ")" : "");
}

std::string MarkdownTables(const NamedFigures& faces) {
  std::string out = "| face | kinds alike | worst kind | worst size from 32 px |";
  for (int k = 0; k < RendererKindCount; ++k) out += std::string(" ") + RendererKindName(static_cast<RendererKind>(k)) + " |";
  out += "\n| --- | --- | --- | --- |";
  for (int k = 0; k < RendererKindCount; ++k) out += " --- |";
  out += "\n";
  ByKind all;
  std::map<int, ByKind> sizes;
  std::array<ByKind, ClassCount> letters{};
  for (const auto& [name, figures] : faces) {
    const auto [kind, kindShare] = WorstKind(figures.Overall);
    double sizeShare = 2;
    int worstSize = 0;
    for (const auto& [size, tally] : figures.BySize) {
      Add(sizes[size], tally);
      if (size >= 32 && tally.Balanced() < sizeShare) {
        sizeShare = tally.Balanced();
        worstSize = size;
      }
    }
    for (std::size_t l = 0; l < letters.size(); ++l) Add(letters[l], figures.ByLetter[l]);
    Add(all, figures.Overall);
    out += "| " + name + " | " + Percent(figures.Overall.Balanced()) + " | " +
           (kind >= 0 ? Percent(kindShare) + " " + RendererKindName(static_cast<RendererKind>(kind)) : "") + " | " +
           (worstSize > 0 ? Percent(sizeShare) + " at " + std::to_string(worstSize) + " px" : "") + " |";
    // An empty cell tells a kind without drawings from one read wrong throughout, which shows 0.00
    // %.
    for (const Count& count : figures.Overall.Kinds) out += " " + (count.Total > 0 ? Percent(count.Share()) : "") + " |";
    out += "\n";
  }
  out += "\nEvery face together, kinds alike: " + Percent(all.Balanced()) + "; by kind:";
  for (int k = 0; k < RendererKindCount; ++k) {
    out += std::string(" ") + RendererKindName(static_cast<RendererKind>(k)) + " " + Percent(all.Kinds[static_cast<std::size_t>(k)].Share()) + (k + 1 < RendererKindCount ? "," : ".");
  }
  out += "\n\n| size | kinds alike |\n| --- | --- |\n";
  for (const auto& [size, tally] : sizes) out += "| " + std::to_string(size) + " px | " + Percent(tally.Balanced()) + " |\n";
  out += "\n| character | kinds alike | character | kinds alike | character | kinds alike |\n| --- | --- | --- | --- | --- | --- |\n";
  // Classes without drawings (the lower case on lines of capitals) are left out.
  std::vector<std::size_t> shown;
  for (std::size_t l = 0; l < letters.size(); ++l) {
    int total = 0;
    for (const Count& count : letters[l].Kinds) total += count.Total;
    if (total > 0) shown.push_back(l);
  }
  // Rounded up: 70 characters need (70 + 2) / 3 = 24 rows.
  const std::size_t rows = (shown.size() + 2) / 3;
  for (std::size_t r = 0; r < rows; ++r) {
    out += "|";
    for (std::size_t column = 0; column < 3; ++column) {
      // Characters run down the columns: with 70 in 24 rows, the first row shows entries 0, 24 and
      // 48, and the last two rows have no third entry, as 70 and 71 are past the end.
      const std::size_t at = r + column * rows;
      if (at >= shown.size()) {
        out += " | |";
        continue;
      }
      out += " `" + std::string(Characters[shown[at]].Text) + "` | " + Percent(letters[shown[at]].Balanced()) + " |";
    }
    out += "\n";
  }
  return out;
}

std::string ConfusionLine(const NamedFigures& faces, std::size_t most) {
  std::map<std::pair<int, int>, int> all;
  for (const auto& [name, figures] : faces) {
    for (const auto& [pair, count] : figures.Confusions) all[pair] += count;
  }
  std::vector<std::pair<int, std::pair<int, int>>> sorted;
  // The count is negated so that an ascending sort puts the most frequent pair first, -12 before
  // -5; equal counts follow the class numbers. The sign is turned back when printed.
  for (const auto& [pair, count] : all) sorted.push_back({-count, pair});
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (std::size_t i = 0; i < sorted.size() && i < most; ++i) {
    const auto [truth, read] = sorted[i].second;
    out += (i > 0 ? ", `" : "`") + std::string(Characters[static_cast<std::size_t>(truth)].Text) + "` as `" +
           std::string(Characters[static_cast<std::size_t>(read)].Text) + "` " + std::to_string(-sorted[i].first);
  }
  return out.empty() ? "none" : out;
}

std::string LeftOutTable(const NamedFigures& capitals, const NamedFigures& capitalsLeftOut, const NamedFigures& mixed,
                         const NamedFigures& mixedLeftOut) {
  std::string out =
      "| face | capitals, digits, punctuation | in words | the face left out | mixed-case lines | in words | the face left out |\n"
      "| --- | --- | --- | --- | --- | --- | --- |\n";
  for (std::size_t f = 0; f < capitals.size(); ++f) {
    // The second and fifth columns read InWords of the same lists as their left neighbours.
    const NamedFigures* columns[6] = {&capitals, &capitals, &capitalsLeftOut, &mixed, &mixed, &mixedLeftOut};
    out += "| " + capitals[f].first + " |";
    for (int c = 0; c < 6; ++c) {
      const bool has = f < columns[c]->size();
      // Null for a face past the end of a shorter list; the cell then stays empty and figures is
      // not read.
      const FaceFigures* figures = has ? &(*columns[c])[f].second : nullptr;
      out += " " + (has ? Percent(c == 1 || c == 4 ? figures->InWords.Balanced() : figures->Overall.Balanced()) : std::string("")) + " |";
    }
    out += "\n";
  }
  // Averages the faces' shares, however many drawings each has: 90 % and 100 % give 95 % even if
  // the second face has far fewer.
  const auto mean = [](const NamedFigures& faces, bool inWords) {
    double sum = 0;
    for (const auto& [name, figures] : faces) sum += inWords ? figures.InWords.Balanced() : figures.Overall.Balanced();
    return faces.empty() ? 0.0 : sum / static_cast<double>(faces.size());
  };
  // A column without faces (none left out) has no mean.
  const auto cell = [&](const NamedFigures& faces, bool inWords) {
    return faces.empty() ? std::string() : Percent(mean(faces, inWords));
  };
  out += "| mean | " + cell(capitals, false) + " | " + cell(capitals, true) + " | " + cell(capitalsLeftOut, false) + " | " +
         cell(mixed, false) + " | " + cell(mixed, true) + " | " + cell(mixedLeftOut, false) + " |\n";
  return out;
}

std::string StrokeTable(const NamedFigures& drawn, const NamedFigures& bolder, const NamedFigures& thinner) {
  std::string out = "| face | as drawn | 1 px bolder | 1 px thinner |\n| --- | --- | --- | --- |\n";
  // Stops at the shortest list, since all three figures are needed; an empty list leaves just the
  // heading.
  for (std::size_t f = 0; f < drawn.size() && f < bolder.size() && f < thinner.size(); ++f) {
    out += "| " + drawn[f].first + " | " + Percent(drawn[f].second.Overall.Balanced()) + " | " +
           Percent(bolder[f].second.Overall.Balanced()) + " | " + Percent(thinner[f].second.Overall.Balanced()) + " |\n";
  }
  return out;
}

std::string ConfidenceTable(const NamedFigures& faces) {
  std::array<Count, ConfidenceBandStarts.size()> bands{};
  int rejected = 0, total = 0;
  // Single values are gathered over all faces, because a median cannot be worked out from the
  // medians of the faces.
  std::vector<double> distances, margins;
  for (const auto& [name, figures] : faces) {
    margins.insert(margins.end(), figures.WrongMargins.begin(), figures.WrongMargins.end());
    for (std::size_t b = 0; b < bands.size(); ++b) {
      bands[b].Right += figures.Bands[b].Right;
      bands[b].Total += figures.Bands[b].Total;
    }
    rejected += figures.Rejected;
    for (const Count& count : figures.Overall.Kinds) total += count.Total;
    distances.insert(distances.end(), figures.RightDistances.begin(), figures.RightDistances.end());
  }
  std::string out = "| confidence | drawings | read right |\n| --- | --- | --- |\n";
  for (std::size_t b = 0; b < bands.size(); ++b) {
    char row[128];
    const double start = ConfidenceBandStarts[b];
    // The last band takes in 100 and so is written without "below": starts of 0, 50 and 90 would
    // give 0 to below 50, 50 to below 90 and 90 to 100.
    const double end = b + 1 < bands.size() ? ConfidenceBandStarts[b + 1] : 100.0;
    std::snprintf(row, sizeof row, "| %g to %s%g | %d | %.2f %% |\n", start, b + 1 < bands.size() ? "below " : "", end,
                  bands[b].Total, 100.0 * bands[b].Share());
    out += row;
  }
  std::sort(distances.begin(), distances.end());
  const auto quantile = [&](double q) {
    // Needs the sorted list. Of 1000 distances the median is entry 500 and 99.99 % gives entry
    // 999, the largest; min keeps the index inside the list.
    return distances.empty() ? 0.0 : distances[std::min(distances.size() - 1, static_cast<std::size_t>(q * static_cast<double>(distances.size())))];
  };
  char line[256];
  std::snprintf(line, sizeof line,
                "\nRejected as no character: %d of %d held-out drawings. Squared distance per feature of the right "
                "readings: median %.2f, 99.9 %% %.2f, 99.99 %% %.2f, most %.2f.\n",
                rejected, total, quantile(0.5), quantile(0.999), quantile(0.9999), distances.empty() ? 0.0 : distances.back());
  std::sort(margins.begin(), margins.end());
  out += line;
  // Without wrong readings the line is left out, as back() must not be called on an empty list.
  if (!margins.empty()) {
    // Of an even number the upper of the two middle margins is taken: entry 2 of 4, counted from
    // 0.
    std::snprintf(line, sizeof line, "Score margins of the %zu wrong readings: median %.1f, most %.1f.\n", margins.size(),
                  margins[margins.size() / 2], margins.back());
    out += line;
  }
  return out;
}
