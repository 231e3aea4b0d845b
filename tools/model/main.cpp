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
#include "tools/model/PageFigures.h"

#ifndef ZERDALI_VERSION
#error "ZERDALI_VERSION: the project version"
#endif

namespace {

const char* const Usage =
    "usage: zerdali-model --font FILE [--font FILE]... [--add MODEL] --out MODEL [OPTION]...\n"
    "       zerdali-model --version | --help\n"
    "\n"
    "Draws every character of each face that zerdali-read's refined reading\n"
    "reads (the 87 of its table: capitals, lower case, digits, punctuation) by\n"
    "every renderer kind at every size, as drawn and 1 px bolder and thinner\n"
    "(the grey kinds also turned by 2 degrees and back), places each drawing\n"
    "in a sample text line of the same drawings for its line features, adds\n"
    "each character's drawings to MODEL (or to a new model), and prints how\n"
    "well the result reads each face's held-out drawings on lines of capitals\n"
    "and mixed-case lines, and its held-out pages of capitals.\n"
    "\n"
    "  --font FILE        a TrueType or OpenType face to draw; may be repeated\n"
    "  --index N          face N of a collection file (one --font only; default 0)\n"
    "  --add MODEL        start from the characters' sums in MODEL\n"
    "  --out MODEL        the model file to write (may be the --add one)\n"
    "  --threads T        draw on T threads (default: one per core, at most 64)\n"
    "  --grid N           the ink grid's side, 4, 6 or 8 (default 8; an added\n"
    "                     model keeps its own)\n"
    "  --measure FILE     a face only measured, not added (a face outside the\n"
    "                     model); may be repeated\n"
    "  --report FILE      the figures as Markdown, between the refined-figures\n"
    "                     marks of FILE when it has them, else added at its end\n"
    "  --pages DIR        keep the held-out pages there as BMP files with their text\n"
    "  --leave-one-out    also read each face drawn by the model built without it\n"
    "  --version          print the version\n"
    "  -h, --help         this text\n"
    "\n"
    "Exit status: 0 the model written, 1 a font or model could not be read or\n"
    "written, 2 bad usage.\n";

// The held-out figures favour the 8 x 8 grid, above all with strokes 1 px
// thinner: see docs/accuracy.md.
constexpr int DefaultGridSide = 8;

// What Parse hands to Run. An empty path means the option was not given. Parse replaces a Threads
// of 0 before it returns, while a Grid of 0 reaches Run, which must tell a chosen side from the
// default.
struct Options {
  std::vector<std::string> Fonts;
  std::vector<std::string> Measure;
  // Goes to every font opened, which is why Parse ties a value other than 0 to a single face.
  int Index = 0;
  std::string Add;
  std::string Out;
  std::string Report;
  std::string Pages;
  int Threads = 0;
  int Grid = 0;  // 0: the added model's, else DefaultGridSide
  bool LeaveOneOut = false;
};

// Converts with std::stoi and then demands that the whole text was used: 12x converts to 12 but
// uses 2 of its 3 characters, so it is refused. Both bounds are allowed values.
int WholeNumber(const std::string& text, const std::string& option, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Text without a number and a number too large for int both land here. The 0 then differs from
    // the size of any text but an empty one, which is why that has its own test below.
    used = 0;
  }
  if (used != text.size() || text.empty() || value < low || value > high) {
    throw std::invalid_argument(option + " takes a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

// Goes through the words once. Those without a value are dealt with first; any other word takes
// the next one as its value, even if that starts with dashes. --font and --measure collect their
// values, while for the others the last one given stands. Checks that involve several options wait
// until the loop is done, so their order does not matter.
Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Exits at once, so help works without the required options.
    if (word == "--help" || word == "-h") {
      std::fputs(Usage, stdout);
      std::exit(0);
    }
    if (word == "--version") {
      std::puts("zerdali-model " ZERDALI_VERSION);
      std::exit(0);
    }
    if (word == "--leave-one-out") {
      options.LeaveOneOut = true;
      continue;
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
    else if (word == "--measure") options.Measure.push_back(value);
    else if (word == "--grid") {
      options.Grid = WholeNumber(value, word, 4, 8);
      // The range has let through 4 to 8; refusing odd numbers leaves 4, 6 and 8.
      if (options.Grid % 2 != 0) throw std::invalid_argument("--grid takes 4, 6 or 8, not '" + value + "'");
    }
    else throw std::invalid_argument("unknown option " + word);
  }
  if (options.Fonts.empty()) throw std::invalid_argument("--font is required");
  if (options.Out.empty()) throw std::invalid_argument("--out is required");
  // Fonts has at least one entry by now, so a sum of 1 means one --font and no --measure.
  if (options.Index != 0 && options.Fonts.size() + options.Measure.size() != 1) {
    throw std::invalid_argument("--index goes with a single --font");
  }
  // hardware_concurrency may return 0 when the number is unknown; max turns that into one thread.
  if (options.Threads == 0) options.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return options;
}

// A progress line on a terminal, nothing in a log.
void ShowProgress(const std::string& what, std::size_t done, std::size_t total) {
  if (isatty(STDERR_FILENO) == 0) return;
  // The carriage return goes back to the start of the line, so each count overwrites the last, and
  // only the final one ends the line.
  std::fprintf(stderr, "\r%s: %zu of %zu drawings", what.c_str(), done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// "Liberation Sans Bold" -> "liberation-sans-bold", for file names.
std::string Slug(const std::string& name) {
  // A run of other characters becomes one dash, and none is put at the start: "A  (B" gives "a-b".
  std::string slug;
  for (char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') slug.push_back(static_cast<char>(c - 'A' + 'a'));
    else if (word) slug.push_back(c);
    else if (!slug.empty() && slug.back() != '-') slug.push_back('-');
  }
  return slug;
}

// One row per face, with its pages run together in the second cell: 2 wrong of 80 letters at 36 px
// adds " 36 px: 2 of 80 (2.5 %);".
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

// Both marks are searched for as exact text. If their wording changes, a report written earlier no
// longer matches and gets a second section at its end.
constexpr const char* SectionStart = "<!-- refined figures: written by zerdali-model --report -->";
constexpr const char* SectionEnd = "<!-- end of refined figures -->";

// The figures between the two marks of an existing report, or added at
// its end when it has no marks (a new file when there is none): the other
// readings' sections of the report are never touched.
void WriteReportSection(const std::string& path, const std::string& figures) {
  std::string text;
  {
    // A file that cannot be opened yields no characters, so text stays empty and a new report
    // begins. The block closes the input before the same path is opened for writing.
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t start = text.find(SectionStart);
  const std::size_t end = start == std::string::npos ? start : text.find(SectionEnd, start);
  const std::string section = std::string(SectionStart) + "\n\n" + figures + "\n" + SectionEnd;
  if (start != std::string::npos && end != std::string::npos) {
    // The section carries its own marks, so the cut takes in both old ones, and the next run finds
    // the new ones again.
    text = text.substr(0, start) + section + text.substr(end + std::string(SectionEnd).size());
  } else {
    // A last line without a newline gets one first, so that the mark starts a line of its own.
    text += (text.empty() || text.back() == '\n' ? "" : "\n") + section + "\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Uses the same f in Figures, Bolder, Thinner and Mixed, which relies on MeasureFaces adding one
// entry per face to each of them in the same order.
void PrintFigures(const char* what, const AssembledModel& assembled) {
  std::printf("%s, lines of capitals, renderer kinds alike:\n", what);
  for (std::size_t f = 0; f < assembled.Figures.size(); ++f) {
    std::printf("  %s; 1 px bolder %.2f %%, thinner %.2f %%; mixed-case lines %.2f %%\n",
                FaceLine(assembled.Figures[f].first, assembled.Figures[f].second).c_str(),
                100.0 * assembled.Bolder[f].second.Overall.Balanced(), 100.0 * assembled.Thinner[f].second.Overall.Balanced(),
                100.0 * assembled.Mixed[f].second.Overall.Balanced());
  }
  std::printf("  confusions: %s\n  on mixed-case lines: %s\n", ConfusionLine(assembled.Figures, 12).c_str(),
              ConfusionLine(assembled.Mixed, 12).c_str());
}

using NamedPages = std::vector<std::pair<std::string, std::vector<PageFigure>>>;

// Expects fonts[f] to be the file behind faces[f], as DrawFaces returns them. Results are added to
// pages, so Run can call this for the model's faces and then for the outside ones and get one
// table.
void ReadPages(const std::vector<std::string>& fonts, const std::vector<FaceDrawings>& faces, const Options& options,
               const LetterModel& model, NamedPages& pages) {
  for (std::size_t f = 0; f < faces.size(); ++f) {
    pages.emplace_back(faces[f].Name, ReadFacePages(fonts[f], options.Index, FullFamily(), model, options.Pages,
                                                    Slug(faces[f].Name)));
    std::string line = "  " + faces[f].Name + ":";
    for (const PageFigure& page : pages.back().second) {
      char cell[64];
      std::snprintf(cell, sizeof cell, " %d px %d of %d", page.PixelsPerEm, page.Wrong, page.Letters);
      line += cell;
    }
    std::printf("%s\n", line.c_str());
  }
}

// Draws the faces one after another, each with options.Threads. The result has one entry per font
// in the order given, and no fonts give an empty list.
std::vector<FaceDrawings> DrawFaces(const std::vector<std::string>& fonts, const char* role, const Options& options,
                                    int side) {
  std::vector<FaceDrawings> faces;
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    const std::string what = std::string(role) + " " + std::to_string(f + 1) + " of " + std::to_string(fonts.size());
    faces.push_back(DrawFace(fonts[f], options.Index, FullFamily(), side, options.Threads,
                             [&what](std::size_t done, std::size_t total) { ShowProgress(what, done, total); }));
    std::fprintf(stderr, "%s: %s, %llu training and %zu held-out drawings\n", what.c_str(), faces.back().Name.c_str(),
                 static_cast<unsigned long long>(faces.back().TrainingCount), faces.back().HeldOut.size());
  }
  return faces;
}

// Loads or starts a base, draws and adds the faces, writes the model, then measures outside faces
// and pages for the terminal and the report. Failures leave as exceptions, which main turns into
// an exit status.
int Run(const Options& options) {
  LetterModel base = EmptyModel(options.Grid != 0 ? options.Grid : DefaultGridSide);
  if (!options.Add.empty()) {
    base = LoadModelFile(options.Add);
    // A loaded model brings its own grid, so --grid can only confirm it. New drawings must be made
    // at the side its sums were gathered at, or the two could not be merged.
    if (options.Grid != 0 && options.Grid != base.GridSide) {
      throw std::invalid_argument("--grid " + std::to_string(options.Grid) + " differs from the added model's grid of " +
                                  std::to_string(base.GridSide));
    }
  }
  const std::vector<FaceDrawings> faces = DrawFaces(options.Fonts, "face", options, base.GridSide);
  const AssembledModel assembled = AssembleModel(base, faces, options.LeaveOneOut);
  const LetterModel& model = assembled.Model;
  // Comes before the outside faces and the pages are read, so an error in those steps ends with
  // status 1 although the model has been written. The base was loaded earlier, which lets --out
  // name the same file as --add.
  WriteModelFile(options.Out, model);
  PrintFigures("held-out drawings read", assembled);

  const std::vector<FaceDrawings> outsideFaces = DrawFaces(options.Measure, "outside face", options, model.GridSide);
  const AssembledModel outside = MeasureFaces(model, outsideFaces);
  if (!outside.Figures.empty()) PrintFigures("faces outside the model", outside);

  // A copy, as the report's tables still need the model's own faces apart from the outside ones.
  NamedFigures all = assembled.Figures;
  all.insert(all.end(), outside.Figures.begin(), outside.Figures.end());
  std::printf("%s", ConfidenceTable(all).c_str());

  NamedPages pages;
  std::printf("held-out pages, letters wrong:\n");
  ReadPages(options.Fonts, faces, options, model, pages);
  ReadPages(options.Measure, outsideFaces, options, model, pages);
  if (!options.Report.empty()) {
    // LeftOut is filled only when AssembleModel was asked to leave faces out and had at least two,
    // so its being empty decides how the heading ends.
    std::string report = "Model: " + std::to_string(model.Faces.size()) + " faces, " + std::to_string(model.GridSide) +
                         " x " + std::to_string(model.GridSide) + " grid, " + std::to_string(ClassCount) +
                         " characters, " + std::to_string(SerializeModel(model).size()) + " bytes.\n\n" +
                         "Every face, kinds alike, on lines of capitals (capitals, digits and punctuation) and on "
                         "mixed-case lines (every character)" +
                         (assembled.LeftOut.empty() ? std::string(":\n\n") : ", each beside the model built without it:\n\n") +
                         LeftOutTable(assembled.Figures, assembled.LeftOut, assembled.Mixed, assembled.MixedLeftOut) +
                         "\nConfusions on lines of capitals: " + ConfusionLine(assembled.Figures, 16) +
                         ".\n\nConfusions on mixed-case lines: " + ConfusionLine(assembled.Mixed, 16) +
                         ".\n\nLines of capitals by face, kind, size and character:\n\n" + MarkdownTables(assembled.Figures) +
                         "\nMixed-case lines by size and character:\n\n" + MarkdownTables(assembled.Mixed) +
                         "\nStrokes 1 px bolder and thinner (held-out sizes from 36 px), kinds alike:\n\n" +
                         StrokeTable(assembled.Figures, assembled.Bolder, assembled.Thinner);
    // MeasureFaces fills no left-out lists, so empty ones stand in their place here.
    if (!outside.Figures.empty()) {
      report += "\nFaces outside the model:\n\n" + StrokeTable(outside.Figures, outside.Bolder, outside.Thinner) +
                "\nOn lines of capitals and mixed-case lines:\n\n" + LeftOutTable(outside.Figures, {}, outside.Mixed, {});
    }
    // Unlike the tables before it, the confidence table takes both groups of faces together, and
    // so does the table of pages.
    report += "\nConfidence bands, every held-out drawing above:\n\n" + ConfidenceTable(all) + "\n" + PagesTable(pages);
    WriteReportSection(options.Report, report);
  }
  return 0;
}

}  // namespace

// std::invalid_argument derives from std::exception, so its handler must come first, or bad usage
// would end with status 1. A --grid that differs from the loaded model's is thrown in Run but also
// ends with 2.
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
