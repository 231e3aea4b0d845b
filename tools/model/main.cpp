// zerdali-model: draws faces by the template family and writes the refined
// reading's model: a new one, or an existing one with faces added.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "recognition/refined/ModelFile.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/ModelAssembly.h"
#include "tools/model/FiguresReport.h"
#include "tools/model/ModelScale.h"
#include "tools/model/PageFigures.h"
#include "tools/model/Thinning.h"

#ifndef ZERDALI_VERSION
#error "ZERDALI_VERSION: the project version"
#endif

namespace {

const char* const Usage =
    "usage: zerdali-model --font FILE [--font FILE]... [--add MODEL] --out MODEL [OPTION]...\n"
    "       zerdali-model --version | --help\n"
    "\n"
    "Draws each face's capitals by every renderer kind at every size, adds the\n"
    "invariants to MODEL (or to a new model) for zerdali-read --reading refined,\n"
    "and prints how well the result reads each face's held-out drawings and\n"
    "held-out pages.\n"
    "\n"
    "  --font FILE        a TrueType or OpenType face to draw; may be repeated\n"
    "  --index N          face N of a collection file (one --font only; default 0)\n"
    "  --add MODEL        start from the drawings of MODEL\n"
    "  --out MODEL        the model file to write (may be the --add one)\n"
    "  --threads T        draw on T threads (default: one per core, at most 64)\n"
    "  --cell MILLI       thin the drawings on a grid of MILLI thousandths of the\n"
    "                     scaled space (default 50; 0: keep every drawing)\n"
    "  --neighbours K     letters by the K nearest drawings (default: the added\n"
    "                     model's, else measured)\n"
    "  --report FILE      the figures as Markdown, between the refined-figures\n"
    "                     marks of FILE when it has them, else as the whole file\n"
    "  --pages DIR        keep the held-out pages there as BMP files with their text\n"
    "  --version          print the version\n"
    "  -h, --help         this text\n"
    "\n"
    "Exit status: 0 the model written, 1 a font or model could not be read or\n"
    "written, 2 bad usage.\n";

// Grid cell of the thinning, in scaled units: on the 22 faces it drops 39 %
// of the drawings for 0.03 points of held-out accuracy (0.1 drops more but
// costs 0.3 points and more).
constexpr float DefaultCell = 0.05f;


struct Options {
  std::vector<std::string> Fonts;
  int Index = 0;
  std::string Add;
  std::string Out;
  std::string Report;
  std::string Pages;
  int Threads = 0;
  float Cell = DefaultCell;
  int Neighbours = 0;  // 0: the model's own when adding, else measured
};

int WholeNumber(const std::string& text, const std::string& option, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || value < low || value > high) {
    throw std::invalid_argument(option + " takes a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(Usage, stdout);
      std::exit(0);
    }
    if (word == "--version") {
      std::puts("zerdali-model " ZERDALI_VERSION);
      std::exit(0);
    }
    if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
    const std::string value = argv[++i];
    if (word == "--font") options.Fonts.push_back(value);
    else if (word == "--index") options.Index = WholeNumber(value, word, 0, 65535);
    else if (word == "--add") options.Add = value;
    else if (word == "--out") options.Out = value;
    else if (word == "--report") options.Report = value;
    else if (word == "--pages") options.Pages = value;
    else if (word == "--threads") options.Threads = WholeNumber(value, word, 1, 64);
    else if (word == "--neighbours") options.Neighbours = WholeNumber(value, word, 1, static_cast<int>(MaxNeighbours));
    else if (word == "--cell") options.Cell = static_cast<float>(WholeNumber(value, word, 0, 1000)) / 1000.0f;
    else throw std::invalid_argument("unknown option " + word);
  }
  if (options.Fonts.empty()) throw std::invalid_argument("--font is required");
  if (options.Out.empty()) throw std::invalid_argument("--out is required");
  if (options.Index != 0 && options.Fonts.size() != 1) throw std::invalid_argument("--index goes with a single --font");
  if (options.Threads == 0) options.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return options;
}

// A progress line on a terminal, nothing in a log.
void ShowProgress(const std::string& what, std::size_t done, std::size_t total) {
  if (isatty(STDERR_FILENO) == 0) return;
  std::fprintf(stderr, "\r%s: %zu of %zu drawings", what.c_str(), done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// "Liberation Sans Bold" -> "liberation-sans-bold", for file names.
std::string Slug(const std::string& name) {
  std::string slug;
  for (char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') slug.push_back(static_cast<char>(c - 'A' + 'a'));
    else if (word) slug.push_back(c);
    else if (!slug.empty() && slug.back() != '-') slug.push_back('-');
  }
  return slug;
}

std::string PagesTable(const std::vector<std::pair<std::string, std::vector<PageFigure>>>& pages) {
  std::string out = "| face | letters wrong per held-out page |\n| --- | --- |\n";
  for (const auto& [name, figures] : pages) {
    out += "| " + name + " |";
    for (const PageFigure& page : figures) {
      char cell[64];
      std::snprintf(cell, sizeof cell, " %d px: %d of %d (%.1f %%);", page.PixelsPerEm, page.Wrong, page.Letters,
                    100.0 * page.WrongShare());
      out += cell;
    }
    out += " |\n";
  }
  return out;
}

constexpr const char* SectionStart = "<!-- refined figures: written by zerdali-model --report -->";
constexpr const char* SectionEnd = "<!-- end of refined figures -->";

// The figures between the two marks of an existing report, or the whole
// file when it has no marks (or does not exist).
void WriteReportSection(const std::string& path, const std::string& figures) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t start = text.find(SectionStart);
  const std::size_t end = start == std::string::npos ? start : text.find(SectionEnd, start);
  const std::string section = std::string(SectionStart) + "\n\n" + figures + "\n" + SectionEnd;
  if (start != std::string::npos && end != std::string::npos) {
    text = text.substr(0, start) + section + text.substr(end + std::string(SectionEnd).size());
  } else {
    text = section + "\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

int Run(const Options& options) {
  RefinedModel model;
  if (!options.Add.empty()) model = LoadModelFile(options.Add);
  std::vector<StoredPoint> points = model.Points;

  std::vector<FaceDrawings> faces;
  const FamilyConfig family = FullFamily();
  for (std::size_t f = 0; f < options.Fonts.size(); ++f) {
    const std::string what = "face " + std::to_string(f + 1) + " of " + std::to_string(options.Fonts.size());
    faces.push_back(DrawFace(options.Fonts[f], options.Index, family, options.Threads,
                             [&what](std::size_t done, std::size_t total) { ShowProgress(what, done, total); }));
    std::fprintf(stderr, "%s: %s, %zu training and %zu held-out drawings\n", what.c_str(), faces.back().Name.c_str(),
                 faces.back().Training.size(), faces.back().HeldOut.size());
    model.Faces.push_back(faces.back().Name);
    for (const LabelledInvariants& drawing : faces.back().Training) points.push_back(drawing.Point);
  }

  const AssembledModel assembled =
      AssembleModel(model, points, faces, options.Cell, options.Neighbours, !options.Add.empty());
  model = assembled.Model;
  const int k = static_cast<int>(model.Neighbours);
  const NamedFigures& figures = assembled.Figures;
  WriteModelFile(options.Out, model);

  std::printf("held-out drawings read, renderer kinds alike (k = %d, %zu points):\n", k, model.Points.size());
  for (const auto& [name, face] : figures) std::printf("  %s\n", FaceLine(name, face).c_str());

  const PointIndex written(model);
  std::vector<std::pair<std::string, std::vector<PageFigure>>> pages;
  std::printf("held-out pages, letters wrong:\n");
  for (std::size_t f = 0; f < faces.size(); ++f) {
    pages.emplace_back(faces[f].Name, ReadFacePages(options.Fonts[f], options.Index, family, written, options.Pages,
                                                    Slug(faces[f].Name)));
    std::string line = "  " + faces[f].Name + ":";
    for (const PageFigure& page : pages.back().second) {
      char cell[64];
      std::snprintf(cell, sizeof cell, " %d px %d of %d", page.PixelsPerEm, page.Wrong, page.Letters);
      line += cell;
    }
    std::printf("%s\n", line.c_str());
  }
  if (!options.Report.empty()) {
    WriteReportSection(options.Report, MarkdownTables(figures) + "\n" + PagesTable(pages));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(Parse(argc, argv));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "zerdali-model: %s\nTry 'zerdali-model --help'.\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerdali-model: %s\n", error.what());
    return 1;
  }
}
