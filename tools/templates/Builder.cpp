/*
 * Turns a font into 26 chosen letter bitmaps and then into BMP bytes. The training renderings
 * become weighted points, each letter's pool is reduced to distinct candidates, and the search
 * picks one candidate per letter from both. The pick is an index, which is followed back to the
 * request that produced the candidate, and that request is rendered again for the final glyph.
 * Encoding comes last, because it needs the canvas size gathered over all the chosen glyphs.
 */
#include "tools/templates/Builder.h"

#include <algorithm>
#include <set>

#include "platform/BmpWriter.h"
#include "tools/templates/GlyphFeatures.h"
#include "tools/templates/Renderings.h"

namespace {

// Candidates of one letter, one per distinct set of invariants: bitmaps the
// reader cannot tell apart are one choice for the search.
std::vector<Candidate> DistinctCandidates(const std::vector<Rendering>& renderings) {
  std::vector<Candidate> out;
  std::set<std::array<float, 7>> seen;
  for (std::size_t i = 0; i < renderings.size(); ++i) {
    // Phi is used in slots 1 to 7, the key in 0 to 6. The floats are compared exactly, without a
    // tolerance, so candidates that differ in the last bit both stay.
    std::array<float, 7> key{};
    for (int slot = 1; slot <= 7; ++slot) key[static_cast<std::size_t>(slot - 1)] = renderings[i].Phi[slot];
    // The first rendering of equal ones is kept, so the order of the requests decides which source
    // stands for the group.
    if (!seen.insert(key).second) continue;
    out.push_back(Candidate{ToPoint(renderings[i].Phi), i});
  }
  return out;
}

}  // namespace

std::vector<TrainingPoint> WeightedTrainingPoints(const std::vector<Rendering>& training) {
  // Every kind counts alike, and within a kind each size weighs 1/size:
  // text sizes spread over octaves, so 20..40 px counts as much as 40..80.
  std::array<double, RendererKindCount> kindMass{};
  // A first pass sums 1/size per kind, since a weight can only be scaled once its kind's total is
  // known. Sizes must be above zero.
  for (const Rendering& r : training) kindMass[static_cast<std::size_t>(r.Request.Kind)] += 1.0 / r.Request.PixelsPerEm;
  int kinds = 0;
  // Kinds without renderings are left out of the count; otherwise the weights would sum to less
  // than 1.
  for (double mass : kindMass) kinds += mass > 0;
  std::vector<TrainingPoint> points;
  points.reserve(training.size());
  for (const Rendering& r : training) {
    // With two kinds, one of them at 20 and 40 px, that kind's mass is 0.05 + 0.025 = 0.075. Its
    // 20 px rendering weighs 0.05 / (2 * 0.075) = 1/3 and its 40 px one 1/6, together the kind's
    // half.
    const double weight = 1.0 / r.Request.PixelsPerEm / (kinds * kindMass[static_cast<std::size_t>(r.Request.Kind)]);
    points.push_back(TrainingPoint{ToPoint(r.Phi), r.Eta, r.Request.Letter, weight, static_cast<int>(r.Request.Kind)});
  }
  return points;
}

BuiltTemplates BuildTemplates(const std::string& fontPath, const FamilyConfig& family, const SearchOptions& options) {
  GlyphRenderer renderer(fontPath);
  BuiltTemplates built;

  const std::vector<Rendering> training = RenderAll(renderer, TrainingRequests(family));
  const std::vector<TrainingPoint> points = WeightedTrainingPoints(training);
  built.TrainingRenderings = training.size();

  // Kept until the end of the function, because each candidate's Source is an index into its
  // letter's renderings.
  std::array<std::vector<Rendering>, 26> poolRenderings;
  std::array<std::vector<Candidate>, 26> pools;
  for (int letter = 0; letter < 26; ++letter) {
    const auto l = static_cast<std::size_t>(letter);
    poolRenderings[l] = RenderAll(renderer, PoolRequests(family, letter), true);
    pools[l] = DistinctCandidates(poolRenderings[l]);
    built.PoolCandidates += pools[l].size();
  }

  built.Search = SearchTemplates(points, pools, options);
  for (std::size_t l = 0; l < 26; ++l) {
    // Two indices are in play: the search returns a position in the pool, and Source is the
    // position among the renderings. They drift apart once a duplicate is dropped: if rendering 1
    // repeats rendering 0, pool entry 1 has Source 2.
    const Candidate& chosen = pools[l][built.Search.Candidate[l]];
    built.Sources[l] = poolRenderings[l][chosen.Source].Request;
    built.Glyphs[l] = renderer.Render(built.Sources[l]);
    built.CanvasWidth = std::max(built.CanvasWidth, built.Glyphs[l].Width + 2 * TemplateMargin);
    built.CanvasHeight = std::max(built.CanvasHeight, built.Glyphs[l].Rows + 2 * TemplateMargin);
  }
  return built;
}

std::array<std::vector<std::uint8_t>, 26> EncodeTemplates(const BuiltTemplates& built) {
  std::array<std::vector<std::uint8_t>, 26> files;
  for (std::size_t l = 0; l < 26; ++l) {
    const TBitmap image = TemplateImage(built.Glyphs[l], built.CanvasWidth, built.CanvasHeight);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()));
    // Pixels go out row by row with x running fastest, the order in which the encoder is given
    // them.
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) pixels.push_back(image.Pixel(x, y));
    }
    files[l] = EncodeBmp24(image.Width(), image.Height(), pixels);
  }
  return files;
}
