/*
 * Measures how often a template set names the right letter. The templates are loaded from disk and
 * reduced to invariants, each rendering's invariants are matched to the nearest template, and the
 * result is counted per renderer kind in several breakdowns. The shares are worked out from those
 * counts only when asked for.
 */
#include "tools/templates/Evaluation.h"

#include <cmath>
#include <filesystem>

#include "core/ExtendedMath.h"
#include "platform/Bitmap.h"
#include "recognition/HuMoments.h"
#include "recognition/Recognition.h"

TemplateSet LoadTemplateSet(const std::string& directory) {
  std::array<TBitmap, 26> images;
  for (int i = 0; i < 26; ++i) {
    images[static_cast<std::size_t>(i)].LoadFromFile((std::filesystem::path(directory) / TemplateFileName(i)).string());
  }
  // The window's corners are inclusive, hence the - 1. All images are measured through this one
  // window, so they should share template 0's size.
  const ScanWindow window{0, 0, images[0].Width() - 1, images[0].Height() - 1};
  TemplateSet set{};
  for (std::size_t i = 0; i < 26; ++i) ComputeWindowInvariants(images[i], window, set[i]);
  return set;
}

int NearestLetter(const HuFeatures& features, const TemplateSet& templates) {
  constexpr Extended OneSeventh = 1.0L / 7.0L;
  // A distance must be below this start value to win; if none is, the answer stays 0, the letter
  // A.
  float best = 1e10f;
  int chosen = 0;
  for (int index = 0; index < 26; ++index) {
    float accumulator = 0.0f;
    for (int slot = 1; slot <= 7; ++slot) {
      const Extended d = static_cast<Extended>(features[slot]) -
                         static_cast<Extended>(templates[static_cast<std::size_t>(index)][slot]);
      // The sum is rounded to float after every slot. Keeping it in higher precision or adding in
      // another order could change the last bit, and with it the winner of a close match.
      accumulator = StoreSingle(accumulator + d * d);
    }
    const float distance = StoreSingle(sqrtl(static_cast<double>(accumulator)) * OneSeventh);
    if (distance < best) {
      best = distance;
      chosen = index;
    }
  }
  return chosen;
}

// With 90 of 100 right in one kind and 1 of 2 in another, this gives (0.9 + 0.5) / 2 = 0.7, while
// Plain() counts 91 of 102, about 0.89.
double KindTallies::Balanced() const {
  double sum = 0;
  int kinds = 0;
  for (const Tally& tally : Kinds) {
    if (tally.Total == 0) continue;
    sum += tally.Share();
    ++kinds;
  }
  return kinds > 0 ? sum / kinds : 0.0;
}

Tally KindTallies::Plain() const {
  Tally all;
  for (const Tally& tally : Kinds) {
    all.Right += tally.Right;
    all.Total += tally.Total;
  }
  return all;
}

Evaluation Evaluate(const std::vector<Rendering>& renderings, const TemplateSet& templates) {
  Evaluation result;
  for (const Rendering& rendering : renderings) {
    const int truth = rendering.Request.Letter;
    const int read = NearestLetter(rendering.Phi, templates);
    const auto kind = static_cast<std::size_t>(rendering.Request.Kind);
    const int right = read == truth ? 1 : 0;
    // One rendering goes into all three breakdowns, so the totals by size and by letter each add
    // up to the overall total. A size's entry in the map is created when it is first met.
    for (KindTallies* tallies : {&result.Overall, &result.BySize[rendering.Request.PixelsPerEm],
                                 &result.ByLetter[static_cast<std::size_t>(truth)]}) {
      tallies->Kinds[kind].Right += right;
      tallies->Kinds[kind].Total += 1;
    }
    ++result.Confusions[static_cast<std::size_t>(truth)][static_cast<std::size_t>(read)];
  }
  return result;
}
