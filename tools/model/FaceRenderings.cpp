#include "tools/model/FaceRenderings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tools/templates/GlyphFeatures.h"
#include "tools/templates/GlyphRenderer.h"

namespace {

constexpr std::size_t ChunkSize = 512;

StoredPoint PointOf(const GlyphBitmap& glyph, int letter) {
  const HuFeatures phi = GlyphInvariants(glyph);
  StoredPoint point;
  std::copy(phi.begin() + 1, phi.end(), point.Phi.begin());
  point.Letter = static_cast<std::uint8_t>(letter);
  return point;
}

}  // namespace

std::vector<RenderRequest> ModelTrainingRequests(const FamilyConfig& family) {
  std::vector<RenderRequest> out;
  for (const RenderRequest& request : TrainingRequests(family)) {
    if (request.PhaseX8 == request.PhaseY8) out.push_back(request);
  }
  return out;
}

FaceDrawings DrawFace(const std::string& path, int index, const FamilyConfig& family, int threads,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
  FaceDrawings face;
  face.Name = GlyphRenderer(path, index).FaceName();
  std::vector<RenderRequest> requests = ModelTrainingRequests(family);
  const std::size_t trainingCount = requests.size();
  const std::vector<RenderRequest> heldOut = HeldOutRequests(family);
  requests.insert(requests.end(), heldOut.begin(), heldOut.end());

  // Each request's result goes to its own slot, so the order (and the
  // bytes of the model) never depends on which thread drew what.
  std::vector<LabelledInvariants> results(requests.size());
  std::vector<std::uint8_t> kept(requests.size(), 0);
  std::atomic<std::size_t> nextChunk{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::string failure;
  const auto work = [&]() {
    try {
      GlyphRenderer renderer(path, index);
      for (;;) {
        const std::size_t begin = nextChunk.fetch_add(ChunkSize);
        if (begin >= requests.size() || failed) return;
        const std::size_t end = std::min(begin + ChunkSize, requests.size());
        for (std::size_t i = begin; i < end; ++i) {
          const GlyphBitmap glyph = renderer.Render(requests[i]);
          if (glyph.Ink.empty() || ComponentCount(glyph) != 1) continue;
          results[i] = LabelledInvariants{requests[i], PointOf(glyph, requests[i].Letter)};
          kept[i] = 1;
        }
        done += end - begin;
      }
    } catch (const std::exception& error) {
      if (!failed.exchange(true)) failure = error.what();
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < std::max(threads, 1); ++t) helpers.emplace_back(work);
  std::thread watcher;
  // The calling thread draws too; progress is reported between its chunks.
  std::atomic<bool> finished{false};
  if (progress) {
    watcher = std::thread([&]() {
      while (!finished) {
        progress(std::min(done.load(), requests.size()), requests.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  finished = true;
  if (watcher.joinable()) watcher.join();
  if (progress) progress(requests.size(), requests.size());
  if (failed) throw std::runtime_error(failure);

  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!kept[i]) continue;
    (i < trainingCount ? face.Training : face.HeldOut).push_back(results[i]);
  }
  return face;
}
