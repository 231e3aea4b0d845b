// zerdali-template-builder: chooses the 26 letter templates by measurement
// and reports how well they read renderings the search never saw.
//
//   zerdali-template-builder search --font FILE OUTDIR
//   zerdali-template-builder score --font FILE --templates DIR
//   zerdali-template-builder report --font FILE --templates DIR
//       [--robust-font NAME=FILE]... --pages DIR --out FILE
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/templates/Builder.h"
#include "tools/templates/Evaluation.h"
#include "tools/templates/Report.h"
#include "tools/templates/ReportSection.h"

namespace {

// Goes to stdout for --help, and to stderr with exit status 2 after an unknown mode or an
// std::invalid_argument. Parse accepts any option name, so a new option needs only a lookup in its
// mode and a line in this text.
const char* const Usage =
    "usage:\n"
    "  zerdali-template-builder search --font FILE [--steepness S]... [--epochs N] [--rounds N]\n"
    "      [--start DIR]... [--pairs N] [--pair-candidates M] [--kind-floor F --kind-penalty P]\n"
    "      [--threads T] OUTDIR\n"
    "      renders the family, searches (one start per GLVQ steepness S, 0 for\n"
    "      the class means, and one from the candidates nearest each set DIR;\n"
    "      N local-search rounds after; pair moves on the N most confused\n"
    "      pairs, M candidates each), writes\n"
    "      arial36_0.bmp .. arial36_25.bmp\n"
    "  zerdali-template-builder score --font FILE --templates DIR [--kind-floor F --kind-penalty P]\n"
    "      the set in DIR on the search's training objective\n"
    "  zerdali-template-builder report --font FILE --templates DIR\n"
    "      [--robust-font NAME=FILE]... --pages DIR --out FILE\n"
    "      held-out accuracy of the set in DIR (and of the earlier sets) as\n"
    "      Markdown between the template-figures marks of FILE (the rest of FILE\n"
    "      kept); the held-out pages and their text in --pages\n";

// Option names are stored without their dashes. A multimap holds repeated options such as --start
// and --steepness, and equal_range gives them back in command-line order.
struct Arguments {
  std::multimap<std::string, std::string> options;
  std::vector<std::string> positional;
};

Arguments Parse(int argc, char** argv) {
  Arguments parsed;
  // argv[0] is the program and argv[1] the mode, which main has already read, so the options begin
  // at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    // Each option takes exactly one value, the next word whatever it looks like, so "--rounds -1"
    // works and a flag without a value cannot be expressed. "search --font a.ttf out" gives font =
    // a.ttf and the one positional word out.
    if (word.rfind("--", 0) == 0) {
      if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
      parsed.options.emplace(word.substr(2), argv[++i]);
    } else {
      parsed.positional.push_back(word);
    }
  }
  return parsed;
}

std::string Required(const Arguments& args, const std::string& name) {
  // With several equal keys find may return any of them, so an option read through here should be
  // given once. Those that may repeat are read with equal_range instead.
  const auto found = args.options.find(name);
  if (found == args.options.end()) throw std::invalid_argument("--" + name + " is required");
  return found->second;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers both steps: a failed open sets the stream's fail state, and the write then
  // does nothing and leaves it set.
  if (!file) throw std::runtime_error("cannot write " + path);
}

// The search's settings: the defaults, changed by the options given.
SearchOptions ParseSearchOptions(const Arguments& args) {
  SearchOptions options;
  const auto steepness = args.options.equal_range("steepness");
  // The first --steepness given drops the default list; without this the given values would be
  // added to the defaults. "--steepness 0 --steepness 2" leaves exactly {0, 2}, and no --steepness
  // leaves the defaults.
  if (steepness.first != steepness.second) options.PrototypeSteepness.clear();
  for (auto it = steepness.first; it != steepness.second; ++it) options.PrototypeSteepness.push_back(std::stod(it->second));
  // An absent option leaves the default in place. The field's own type picks the parser: double
  // fields go through stod, the others through stoi. decltype(value) is a reference here, so
  // without remove_reference_t the comparison with double would never hold. Text that is no number
  // throws std::invalid_argument, which main answers with the usage.
  const auto number = [&args](const char* name, auto& value) {
    const auto found = args.options.find(name);
    if (found == args.options.end()) return;
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, double>) {
      value = std::stod(found->second);
    } else {
      value = std::stoi(found->second);
    }
  };
  number("rounds", options.LocalSearchRounds);
  number("epochs", options.PrototypeEpochs);
  number("pairs", options.PairCount);
  number("pair-candidates", options.PairCandidates);
  number("threads", options.Threads);
  number("kind-floor", options.KindFloor);
  number("kind-penalty", options.KindFloorPenalty);
  const auto starts = args.options.equal_range("start");
  for (auto it = starts.first; it != starts.second; ++it) {
    // Each --start adds one set of 26 points, index 0 for A to 25 for Z, in the feature space the
    // search compares in.
    const TemplateSet set = LoadTemplateSet(it->second);
    std::array<Point7, 26> points{};
    for (std::size_t l = 0; l < 26; ++l) points[l] = ToPoint(set[l]);
    options.ExtraStarts.push_back(points);
  }
  return options;
}

// Entries follow the RendererKind order, each a name and a share with four decimals, separated by
// ", ". The separator goes before every entry but the first, so none trails. snprintf cuts an
// entry that would not fit in part.
std::string Shares(const std::array<double, RendererKindCount>& shares) {
  std::string text;
  for (int k = 0; k < RendererKindCount; ++k) {
    char part[48];
    std::snprintf(part, sizeof part, "%s%s %.4f", k ? ", " : "", RendererKindName(static_cast<RendererKind>(k)),
                  shares[static_cast<std::size_t>(k)]);
    text += part;
  }
  return text;
}

void Score(const Arguments& args) {
  // The search's own option parser is used, because the kind floor and penalty enter the
  // objective: to compare this figure with a search's, give both runs the same two values.
  const SearchOptions options = ParseSearchOptions(args);
  GlyphRenderer renderer(Required(args, "font"));
  const std::vector<TrainingPoint> training =
      WeightedTrainingPoints(RenderAll(renderer, TrainingRequests(FullFamily())));
  const TemplateSet set = LoadTemplateSet(Required(args, "templates"));
  std::array<Point7, 26> templates{};
  for (std::size_t l = 0; l < 26; ++l) templates[l] = ToPoint(set[l]);
  const TrainingScore score = ScoreTemplates(training, templates, options);
  std::printf("%zu training renderings: objective %.6f, accuracy %.6f (kinds alike), mean margin %.6f\n"
              "per kind: %s\n",
              training.size(), score.Objective, score.Accuracy, score.MeanMargin, Shares(score.KindAccuracy).c_str());
}

void Search(const Arguments& args) {
  if (args.positional.size() != 1) throw std::invalid_argument("search takes one OUTDIR");
  const auto started = std::chrono::steady_clock::now();
  SearchOptions options = ParseSearchOptions(args);
  // The lambda holds started by reference, so it may only be called while this function runs. Each
  // line is flushed, so that a long search shows its progress even when stdout is a pipe or a
  // file.
  options.Log = [&](const std::string& line) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[%7.1f s] %s\n", seconds, line.c_str());
    std::fflush(stdout);
  };
  const BuiltTemplates built = BuildTemplates(Required(args, "font"), FullFamily(), options);
  const auto files = EncodeTemplates(built);
  // Nothing is written until the search and the encoding have both succeeded, so a failure there
  // leaves earlier templates in OUTDIR alone. OUTDIR must already exist, since opening a file
  // creates no directory. Index l ties together the file number, the letter and its source: 0 is
  // A, 25 is Z.
  for (std::size_t l = 0; l < 26; ++l) {
    WriteFile(args.positional[0] + "/arial36_" + std::to_string(l) + ".bmp", files[l]);
    std::printf("%c: %s\n", static_cast<char>('A' + l), Describe(built.Sources[l]).c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%zu training renderings, %zu distinct candidates; start %d won; objective %.6f, %.6f of training "
              "right (kinds alike), %d rounds kept; canvas %d x %d; %.0f s in all\nper kind: %s\n",
              built.TrainingRenderings, built.PoolCandidates, built.Search.Start, built.Search.Objective,
              built.Search.Accuracy, built.Search.RoundsKept, built.CanvasWidth, built.CanvasHeight, seconds,
              Shares(built.Search.KindAccuracy).c_str());
}

void Report(const Arguments& args) {
  ReportInputs inputs;
  inputs.Font = Required(args, "font");
  inputs.TemplateDirectory = Required(args, "templates");
  inputs.PageDirectory = Required(args, "pages");
  const auto range = args.options.equal_range("robust-font");
  for (auto it = range.first; it != range.second; ++it) {
    // Split at the first '=', so FILE may contain more of them but NAME may not: "Serif=a=b.ttf"
    // gives "Serif" and "a=b.ttf".
    const auto equals = it->second.find('=');
    if (equals == std::string::npos) throw std::invalid_argument("--robust-font takes NAME=FILE");
    inputs.RobustFonts.emplace_back(it->second.substr(0, equals), it->second.substr(equals + 1));
  }
  // The whole report is built before the --out file is touched, so an error while measuring leaves
  // that file as it was.
  const std::string markdown = BuildReport(inputs);
  // The refined reading's figures share the file: only this section is ours.
  WriteSection(Required(args, "out"), "<!-- template figures: written by zerdali-template-builder report -->",
               "<!-- end of template figures -->", markdown);
  std::fputs(markdown.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Without arguments the mode is empty, matches none of the three and ends in the usage with
  // status 2.
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "search") {
      Search(Parse(argc, argv));
    } else if (mode == "score") {
      Score(Parse(argc, argv));
    } else if (mode == "report") {
      Report(Parse(argc, argv));
    } else {
      std::fputs(Usage, mode == "--help" ? stdout : stderr);
      return mode == "--help" ? 0 : 2;
    }
  } catch (const std::invalid_argument& error) {
    // This handler has to stand before the std::exception one, its base class, which would
    // otherwise catch bad usage too and return 1. Status 2 means the command line was wrong, 1
    // that the work itself failed.
    std::fprintf(stderr, "zerdali-template-builder: %s\n%s", error.what(), Usage);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerdali-template-builder: %s\n", error.what());
    return 1;
  }
  return 0;
}
