// zerdali-model: draws faces by the template family and writes the refined
// reading's model: a new one, or an existing one with faces added.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "recognition/refined/ModelFile.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/FiguresReport.h"
#include "tools/model/ModelScale.h"
#include "tools/model/Thinning.h"

namespace {

const char* const Usage =
    "usage: zerdali-model --font FILE [--index N] [--font FILE]... [--add MODEL] --out MODEL\n"
    "           [--threads T] [--cell C] [--neighbours K] [--report FILE]\n"
    "  draws each face's capitals by every renderer kind at every size, adds\n"
    "  the invariants to MODEL (or to a new model) and prints how well the\n"
    "  result reads each face's held-out drawings\n";

// Grid cell of the thinning, in scaled units: measured on held-out data to
// cost under 0.3 points while it halves the model or better.
constexpr float DefaultCell = 0.02f;

struct Options {
  std::vector<std::string> Fonts;
  int Index = 0;
  std::string Add;
  std::string Out;
  std::string Report;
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
    if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
    const std::string value = argv[++i];
    if (word == "--font") options.Fonts.push_back(value);
    else if (word == "--index") options.Index = WholeNumber(value, word, 0, 65535);
    else if (word == "--add") options.Add = value;
    else if (word == "--out") options.Out = value;
    else if (word == "--report") options.Report = value;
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

double MeanBalanced(const PointIndex& index, const std::vector<FaceDrawings>& faces, int k) {
  double sum = 0;
  for (const FaceDrawings& face : faces) sum += MeasureFace(index, face.HeldOut, k).Overall.Balanced();
  return faces.empty() ? 0 : sum / static_cast<double>(faces.size());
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

  model.Scale = SpreadScale(points);
  model.Points = ThinOnGrid(points, model.Scale, options.Cell);
  std::fprintf(stderr, "%zu points, %zu kept after thinning\n", points.size(), model.Points.size());

  PointIndex index(model);
  int k = options.Neighbours;
  if (k == 0 && !options.Add.empty()) k = static_cast<int>(model.Neighbours);
  if (k == 0) {
    // The weighted vote of a few neighbours against the nearest alone,
    // on the held-out drawings; a larger k must earn its place.
    double best = -1;
    for (int candidate : {1, 3, 5}) {
      const double share = MeanBalanced(index, faces, candidate);
      std::fprintf(stderr, "k = %d: %.2f %% held-out, faces alike\n", candidate, 100.0 * share);
      if (share > best + 1e-9) {
        best = share;
        k = candidate;
      }
    }
  }
  model.Neighbours = static_cast<std::uint32_t>(k);

  NamedFigures figures;
  std::vector<float> distances;
  for (const FaceDrawings& face : faces) {
    figures.emplace_back(face.Name, MeasureFace(index, face.HeldOut, k));
    const std::vector<float>& right = figures.back().second.RightDistances;
    distances.insert(distances.end(), right.begin(), right.end());
  }
  // Half confidence at the 90th percentile of the distances of correct
  // readings: most right letters read above 50, far-off marks well below.
  if (options.Add.empty() && !distances.empty()) {
    std::sort(distances.begin(), distances.end());
    model.HalfConfidenceDistance = std::max(distances[distances.size() * 9 / 10], 1e-3f);
  }
  WriteModelFile(options.Out, model);

  std::printf("held-out drawings read, renderer kinds alike (k = %d, %zu points):\n", k, model.Points.size());
  for (const auto& [name, face] : figures) std::printf("  %s\n", FaceLine(name, face).c_str());
  if (!options.Report.empty()) {
    std::ofstream report(options.Report);
    report << MarkdownTables(figures);
    if (!report) throw std::runtime_error("cannot write " + options.Report);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(Parse(argc, argv));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "zerdali-model: %s\n%s", error.what(), Usage);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerdali-model: %s\n", error.what());
    return 1;
  }
}
