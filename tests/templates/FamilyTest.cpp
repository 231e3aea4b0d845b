// The split rule: nothing the search may see (training renderings and every
// letter's candidate pool) has a held-out size or a held-out phase, and
// every held-out rendering has both.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tools/templates/Family.h"

namespace {

bool SeenBySearchAllowed(const FamilyConfig& family, const RenderRequest& r) {
  return !IsHeldOutSize(family, r.PixelsPerEm) && !IsHeldOutPhase(r.PhaseX8) && !IsHeldOutPhase(r.PhaseY8);
}

TEST(Family, NoHeldOutSizeOrPhaseReachesTheSearch) {
  const FamilyConfig family = FullFamily();
  for (const RenderRequest& r : TrainingRequests(family)) {
    ASSERT_TRUE(SeenBySearchAllowed(family, r)) << Describe(r);
  }
  for (int letter = 0; letter < 26; ++letter) {
    const std::vector<RenderRequest> pool = PoolRequests(family, letter);
    ASSERT_FALSE(pool.empty());
    for (const RenderRequest& r : pool) {
      ASSERT_TRUE(SeenBySearchAllowed(family, r)) << Describe(r);
      ASSERT_EQ(r.Letter, letter) << "a candidate made from another letter: " << Describe(r);
    }
  }
}

TEST(Family, HeldOutRenderingsHaveOnlyHeldOutSizesAndPhases) {
  const FamilyConfig family = FullFamily();
  const std::vector<RenderRequest> heldOut = HeldOutRequests(family);
  std::set<int> sizes;
  std::set<std::tuple<int, int, int>> perKindSize;  // kind, size, phases seen
  for (const RenderRequest& r : heldOut) {
    EXPECT_TRUE(IsHeldOutSize(family, r.PixelsPerEm)) << Describe(r);
    if (HasSubPixelPhases(r.Kind)) {
      EXPECT_TRUE(IsHeldOutPhase(r.PhaseX8) && IsHeldOutPhase(r.PhaseY8)) << Describe(r);
    } else {
      EXPECT_EQ(r.PhaseX8 + r.PhaseY8, 0) << Describe(r);
    }
    sizes.insert(r.PixelsPerEm);
  }
  EXPECT_EQ(sizes, (std::set<int>{28, 36, 56, 72}));
  // Every kind and letter at every held-out size; 16 phases for the unhinted kinds.
  EXPECT_EQ(heldOut.size(), 4u * 26u * (5u + 2u * 16u));
}

TEST(Family, TrainingAndPoolsCoverEveryOtherSizeFrom20To100OddAndEven) {
  const FamilyConfig family = FullFamily();
  std::set<int> expected;
  for (int size = 20; size <= 100; ++size) {
    if (size != 28 && size != 36 && size != 56 && size != 72) expected.insert(size);
  }
  std::set<int> sizes;
  for (const RenderRequest& r : TrainingRequests(family)) sizes.insert(r.PixelsPerEm);
  EXPECT_EQ(sizes, expected);
  // Every letter's pool holds its renderings at all of them (and larger
  // sizes for candidates only).
  for (int letter : {0, 7, 25}) {
    std::set<int> poolSizes;
    for (const RenderRequest& r : PoolRequests(family, letter)) {
      if (r.PixelsPerEm <= 100) poolSizes.insert(r.PixelsPerEm);
    }
    EXPECT_EQ(poolSizes, expected) << static_cast<char>('A' + letter);
  }
}

}  // namespace
