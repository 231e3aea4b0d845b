/*
 * Turns a face into model sums and held-out samples by working through a list of jobs, one per
 * drawing context, on several threads. Each job draws all classes first, then estimates four
 * sample lines from those drawings, and only then sets the line features, which depend on the
 * other letters of the same context. Training drawings go into sums that each thread keeps for
 * itself and merges under a lock at its end. Held-out drawings go into one slot per job and are
 * sorted into their lists once the threads have joined.
 */
#include "tools/model/FaceRenderings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>
#include <stdexcept>
#include <thread>

#include "layout/LineLevels.h"
#include "tools/model/StrokeWidth.h"
#include "tools/templates/GlyphFeatures.h"

namespace {

constexpr std::size_t ChunkSize = 4;

enum class Use : std::uint8_t { Training, HeldOut, Bolder, Thinner };

// Letter and Code of Context are replaced for each drawing, so one job stands for all classes and
// their alternates.
struct Job {
  RenderRequest Context;
  Use For;
};

// One class drawn at a context: its features (line features not yet set)
// and its rows with the baseline at row 0.
struct Drawn {
  MarkFeatures Features;
  MarkRows Rows;
};

std::array<LetterSums, ClassCount> NoSums(int side) { return EmptyModel(side).Sums; }

// The levels of a sample line made of the context's drawings; the marks of
// several pieces are left out, as the page stage sees their pieces.
LineLevels SampleLineLevels(std::string_view text, const std::vector<std::optional<Drawn>>& drawn) {
  std::vector<MarkRows> rows;
  for (const char ch : text) {
    const int c = ClassOf(ch);
    if (c < 0 || Characters[static_cast<std::size_t>(c)].Pieces > 1) continue;
    if (drawn[static_cast<std::size_t>(c)]) rows.push_back(drawn[static_cast<std::size_t>(c)]->Rows);
  }
  return EstimateLineLevels(rows);
}

// Fills the slots from LineStart(side) on and relies on InkWidth, so ComputeMarkFeatures must have
// run with the same side before.
void SetLine(MarkFeatures& features, const MarkRows& rows, const LineLevels& line, int side) {
  LineFeatures(rows.Top, rows.Bottom, features.InkWidth, line, features.Values.data() + LineStart(side));
}

// Which sample line a training drawing is measured against: the two kinds
// of line alike, spread over classes and sizes.
std::size_t TrainingLine(const RenderRequest& request) {
  return static_cast<std::size_t>(request.Letter + request.PixelsPerEm + request.PhaseX8 / 2 +
                                  static_cast<int>(request.Kind)) % 4;
}

}  // namespace

std::vector<RenderRequest> ModelTrainingContexts(const FamilyConfig& family) {
  std::vector<RenderRequest> out;
  for (const RenderRequest& request : TrainingRequests(family)) {
    // Class 0 stands for its whole context, since DrawFace puts in each class itself; equal phases
    // leave the diagonal of the phase grid.
    if (request.Letter != 0 || request.PhaseX8 != request.PhaseY8) continue;
    for (int strength : {0, StrokeStep64, -StrokeStep64}) {
      RenderRequest varied = request;
      varied.Embolden64 = strength;
      out.push_back(varied);
    }
    // Letters as a deskewed page leaves them, turned one way or the other
    // by size, so that their ragged edges are not read as other marks.
    if (request.Kind != RendererKind::UnhintedGray50 && request.Kind != RendererKind::HintedGray50) continue;
    // Copied from request and not from varied, so the turned drawing keeps the request's own
    // stroke; a grey context thus gives four entries, the others three.
    RenderRequest turned = request;
    turned.Turn = request.PixelsPerEm % 2 == 0 ? 1 : -1;
    out.push_back(turned);
  }
  return out;
}

MarkPixels MarkOf(const PlacedGlyph& placed) {
  MarkPixels mark{placed.Glyph.Width, placed.Glyph.Rows, placed.Glyph.Ink};
  mark.Left = placed.Left;
  // Rows count downwards here and Top upwards in the placed glyph: a Top of 20 becomes row -20,
  // and 20 rows of ink then end at the baseline.
  mark.Top = -placed.Top;
  return mark;
}

FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int side, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
  FaceDrawings face;
  face.Name = GlyphRenderer(path, index).FaceName();
  face.Training = NoSums(side);
  std::vector<Job> jobs;
  for (const RenderRequest& context : ModelTrainingContexts(family)) jobs.push_back({context, Use::Training});
  for (const RenderRequest& request : HeldOutRequests(family)) {
    if (request.Letter != 0) continue;
    jobs.push_back({request, Use::HeldOut});
    if (request.PixelsPerEm < StressFromSize) continue;
    RenderRequest varied = request;
    varied.Embolden64 = StrokeStep64;
    jobs.push_back({varied, Use::Bolder});
    varied.Embolden64 = -StrokeStep64;
    jobs.push_back({varied, Use::Thinner});
  }

  // Held-out results go to their own slots and training drawings into
  // sums of whole numbers, so nothing depends on which thread drew what.
  std::vector<std::vector<LabelledFeatures>> results(jobs.size());
  std::atomic<std::size_t> nextChunk{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::string failure;
  std::mutex merging;
  std::uint64_t trainingCount = 0;
  const auto work = [&]() {
    try {
      GlyphRenderer renderer(path, index);
      std::array<LetterSums, ClassCount> sums = NoSums(side);
      std::uint64_t count = 0;
      // Kept from job to job; the loop over the classes overwrites each slot, with nothing where
      // draw() refuses, so no drawing is carried over.
      std::vector<std::optional<Drawn>> drawn(ClassCount);
      for (;;) {
        // Each call hands out a range no other thread gets. With 10 jobs the ranges begin at 0, 4
        // and 8, the last cut to two jobs, and a thread that gets 12 stops.
        const std::size_t begin = nextChunk.fetch_add(ChunkSize);
        if (begin >= jobs.size() || failed) break;
        const std::size_t end = std::min(begin + ChunkSize, jobs.size());
        for (std::size_t i = begin; i < end; ++i) {
          const Job& job = jobs[i];
          const auto draw = [&](int c, char32_t code) -> std::optional<Drawn> {
            RenderRequest request = job.Context;
            request.Letter = c;
            request.Code = code;
            const PlacedGlyph placed = renderer.RenderPlaced(request);
            const GlyphBitmap& glyph = placed.Glyph;
            // Fewer pieces than the class has are accepted, as when the dot and stem of a letter
            // run together.
            if (glyph.Ink.empty() || ComponentCount(glyph) > Characters[static_cast<std::size_t>(c)].Pieces) return {};
            // Thin strokes are dropped from training only; the Thinner jobs keep them, so they
            // count in what is measured.
            if (request.Embolden64 < 0 && job.For == Use::Training && StrokeWidth(glyph) < ThinnestStroke) return {};
            const MarkPixels mark = MarkOf(placed);
            // The empty levels are a placeholder: the lines can be estimated only when all classes
            // of this context are drawn.
            const MarkFeatures features = ComputeMarkFeatures(mark, side, LineLevels{});
            if (features.Count == 0) return {};
            return Drawn{features, MarkRows{static_cast<double>(mark.Top), static_cast<double>(mark.Top + glyph.Rows)}};
          };
          // The alternates (curly quotes, dashes) the face draws, read as
          // their class; the sample lines are made of the classes' own.
          std::vector<std::pair<int, char32_t>> alternates;
          std::vector<std::optional<Drawn>> alternateDrawn;
          for (int c = 0; c < ClassCount; ++c) {
            drawn[static_cast<std::size_t>(c)] = draw(c, Characters[static_cast<std::size_t>(c)].Code);
            for (const char32_t code : Characters[static_cast<std::size_t>(c)].Alternates) {
              if (!renderer.Draws(code)) continue;
              alternates.emplace_back(c, code);
              // Pushed even when refused, so that both lists keep the same index.
              alternateDrawn.push_back(draw(c, code));
            }
          }
          const std::array<LineLevels, 4> lines{
              SampleLineLevels(CapitalLines[0], drawn), SampleLineLevels(CapitalLines[1], drawn),
              SampleLineLevels(MixedLines[0], drawn), SampleLineLevels(MixedLines[1], drawn)};
          for (std::size_t k = 0; k < ClassCount + alternates.size(); ++k) {
            const bool own = k < ClassCount;
            const int c = own ? static_cast<int>(k) : alternates[k - ClassCount].first;
            std::optional<Drawn>& one = own ? drawn[k] : alternateDrawn[k - ClassCount];
            if (!one) continue;
            RenderRequest request = job.Context;
            request.Letter = c;
            request.Code = own ? Characters[static_cast<std::size_t>(c)].Code : alternates[k - ClassCount].second;
            if (job.For == Use::Training) {
              SetLine(one->Features, one->Rows, lines[TrainingLine(request)], side);
              AddDrawing(sums[static_cast<std::size_t>(c)], one->Features);
              ++count;
              continue;
            }
            LabelledFeatures labelled{request, one->Features, {}};
            SetLine(labelled.Features, one->Rows, lines[static_cast<std::size_t>(c % 2)], side);
            MarkFeatures mixed = one->Features;
            SetLine(mixed, one->Rows, lines[2 + static_cast<std::size_t>(c % 2)], side);
            std::copy_n(mixed.Values.begin() + LineStart(side), LineFeatureCount, labelled.MixedLine.begin());
            results[i].push_back(labelled);
          }
        }
        done += end - begin;
      }
      const std::lock_guard<std::mutex> lock(merging);
      for (int c = 0; c < ClassCount; ++c) {
        MergeSums(face.Training[static_cast<std::size_t>(c)], sums[static_cast<std::size_t>(c)]);
      }
      trainingCount += count;
    } catch (const std::exception& error) {
      if (!failed.exchange(true)) failure = error.what();
    }
  };
  std::vector<std::thread> helpers;
  // With threads at 4 three helpers start, as the caller is the fourth; 0 or less leaves the
  // caller to draw alone.
  for (int t = 1; t < std::max(threads, 1); ++t) helpers.emplace_back(work);
  std::thread watcher;
  // The calling thread draws too; progress is reported between its chunks.
  std::atomic<bool> finished{false};
  if (progress) {
    // Polls from a thread of its own, which is joined before the last call below, so two calls
    // never overlap.
    watcher = std::thread([&]() {
      while (!finished) {
        progress(std::min(done.load(), jobs.size()), jobs.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  finished = true;
  if (watcher.joinable()) watcher.join();
  if (progress) progress(jobs.size(), jobs.size());
  // Thrown only now, after the joins, because a std::thread still joinable when destroyed ends the
  // program.
  if (failed) throw std::runtime_error(failure);

  face.TrainingCount = trainingCount;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].For == Use::Training) continue;
    std::vector<LabelledFeatures>& into = jobs[i].For == Use::HeldOut  ? face.HeldOut
                                          : jobs[i].For == Use::Bolder ? face.HeldOutBolder
                                                                       : face.HeldOutThinner;
    into.insert(into.end(), results[i].begin(), results[i].end());
  }
  return face;
}
