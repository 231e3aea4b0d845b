/*
 * Draws one font face in many variants and reduces each drawing to mark features: training
 * drawings are added up per letter, held-out ones are kept singly with their request. DrawFace
 * puts all requests into one job list, from which the threads take chunks through a shared
 * counter. Each thread has its own renderer and its own sums, merged under a mutex when it finds
 * no more work. Held-out features are sorted into their three lists only after the threads have
 * been joined. An error in one thread makes the others stop at their next chunk and reaches the
 * caller as a runtime_error.
 */
#include "tools/model/FaceRenderings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/model/StrokeWidth.h"
#include "tools/templates/GlyphFeatures.h"

namespace {

// Jobs a thread takes at a time; it is also how often a thread notices a failure elsewhere and how
// finely progress moves.
constexpr std::size_t ChunkSize = 512;

enum class Use : std::uint8_t { Training, HeldOut, Bolder, Thinner };

struct Job {
  RenderRequest Request;
  Use For;
};

std::array<LetterSums, LetterCount> NoSums(int side) { return EmptyModel(side).Sums; }

}  // namespace

std::vector<RenderRequest> ModelTrainingRequests(const FamilyConfig& family) {
  std::vector<RenderRequest> out;
  for (const RenderRequest& request : TrainingRequests(family)) {
    // Keeps only requests whose x and y phases agree, which cuts a 4 x 4 set of phases down to its
    // 4 diagonal ones.
    if (request.PhaseX8 != request.PhaseY8) continue;
    for (int strength : {0, StrokeStep64, -StrokeStep64}) {
      RenderRequest varied = request;
      varied.Embolden64 = strength;
      out.push_back(varied);
    }
    // Letters as a deskewed page leaves them, turned one way or the other
    // by size, so that their ragged edges are not read as other marks.
    if (request.Kind != RendererKind::UnhintedGray50 && request.Kind != RendererKind::HintedGray50) continue;
    RenderRequest turned = request;
    // Size 12 is turned by 1 and size 13 by -1. The copy comes from the request itself, so turned
    // letters keep the strength they came with.
    turned.Turn = request.PixelsPerEm % 2 == 0 ? 1 : -1;
    out.push_back(turned);
  }
  return out;
}

MarkPixels MarkOf(const GlyphBitmap& glyph) { return MarkPixels{glyph.Width, glyph.Rows, glyph.Ink}; }

FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int side, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
  FaceDrawings face;
  face.Name = GlyphRenderer(path, index).FaceName();
  face.Training = NoSums(side);
  std::vector<Job> jobs;
  for (const RenderRequest& request : ModelTrainingRequests(family)) jobs.push_back({request, Use::Training});
  for (const RenderRequest& request : HeldOutRequests(family)) {
    jobs.push_back({request, Use::HeldOut});
    // Smaller sizes are measured only as drawn; from StressFromSize up each request makes three
    // jobs.
    if (request.PixelsPerEm < StressFromSize) continue;
    RenderRequest varied = request;
    varied.Embolden64 = StrokeStep64;
    jobs.push_back({varied, Use::Bolder});
    varied.Embolden64 = -StrokeStep64;
    jobs.push_back({varied, Use::Thinner});
  }

  // Held-out results go to their own slots and training drawings into
  // sums of whole numbers, so nothing depends on which thread drew what.
  std::vector<MarkFeatures> results(jobs.size());
  std::atomic<std::size_t> nextChunk{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::string failure;
  std::mutex merging;
  std::uint64_t trainingCount = 0;
  const auto work = [&]() {
    try {
      // A FreeType face must not be used by several threads at once, so each opens its own.
      GlyphRenderer renderer(path, index);
      std::array<LetterSums, LetterCount> sums = NoSums(side);
      std::uint64_t count = 0;
      for (;;) {
        // fetch_add gives each thread a different range. With 1200 jobs the chunks start at 0, 512
        // and 1024, the last one cut to end at 1200; the next caller gets 1536 and leaves the
        // loop.
        const std::size_t begin = nextChunk.fetch_add(ChunkSize);
        if (begin >= jobs.size() || failed) break;
        const std::size_t end = std::min(begin + ChunkSize, jobs.size());
        for (std::size_t i = begin; i < end; ++i) {
          const GlyphBitmap glyph = renderer.Render(jobs[i].Request);
          if (glyph.Ink.empty() || ComponentCount(glyph) != 1) continue;
          // Applies to training only: held-out drawings made thinner are measured however thin
          // they get.
          if (jobs[i].Request.Embolden64 < 0 && jobs[i].For == Use::Training && StrokeWidth(glyph) < ThinnestStroke) continue;
          const MarkFeatures features = ComputeMarkFeatures(MarkOf(glyph), side);
          if (jobs[i].For == Use::Training) {
            AddDrawing(sums[static_cast<std::size_t>(jobs[i].Request.Letter)], features);
            ++count;
          } else {
            results[i] = features;
          }
        }
        done += end - begin;
      }
      const std::lock_guard<std::mutex> lock(merging);
      for (int letter = 0; letter < LetterCount; ++letter) {
        MergeSums(face.Training[static_cast<std::size_t>(letter)], sums[static_cast<std::size_t>(letter)]);
      }
      trainingCount += count;
    } catch (const std::exception& error) {
      // exchange lets only the first failing thread write the message, which is read after the
      // joins. An exception that left a thread's function would end the program.
      if (!failed.exchange(true)) failure = error.what();
    }
  };
  std::vector<std::thread> helpers;
  // Starts one helper fewer than threads, as the caller does a share itself; 0 or a negative
  // number leaves the caller working alone.
  for (int t = 1; t < std::max(threads, 1); ++t) helpers.emplace_back(work);
  std::thread watcher;
  // The calling thread draws too; progress is reported between its chunks.
  std::atomic<bool> finished{false};
  if (progress) {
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
  // The watcher may still be in its 500 ms sleep, so this can take that long. Joining it before
  // the final call keeps two threads from being in progress at once.
  if (watcher.joinable()) watcher.join();
  if (progress) progress(jobs.size(), jobs.size());
  if (failed) throw std::runtime_error(failure);

  face.TrainingCount = trainingCount;
  // Going through the slots in job order gives the three lists the same order whatever the number
  // of threads.
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].For == Use::Training || results[i].Count == 0) continue;
    std::vector<LabelledFeatures>& into = jobs[i].For == Use::HeldOut  ? face.HeldOut
                                          : jobs[i].For == Use::Bolder ? face.HeldOutBolder
                                                                       : face.HeldOutThinner;
    into.push_back({jobs[i].Request, results[i]});
  }
  return face;
}
