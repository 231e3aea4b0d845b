// LabelEquivalences: the raster pass's label table, kept so that
// MergeLabels' rule costs about the same however many labels a page has.
// MergeLabels rewrites every entry that holds one value to another by a
// scan of the whole table, which on pages of large or complex marks made
// the pass cost labels x merges; here the entries that hold one value form
// one set, a rewrite joins two sets, and only a single entry's write moves
// one label. Entry(n) and the table written out at the end are exactly
// what MergeLabels would have left in LabelMap.
#pragma once

#include <array>
#include <cstdint>

#include "core/Limits.h"

class LabelEquivalences {
 public:
  // Start(): no labels yet; entry 0 holds 0.
  void Start() noexcept;
  // AddLabel(): entry Count() = Count(), then Count() + 1. Count() < MaxLabels.
  void AddLabel() noexcept;
  std::int32_t Count() const noexcept { return count_; }

  // Merge(first, second): MergeLabels(first, second, Count()) on this
  // table; both labels lie in 0 .. Count()-1. Returns the smaller.
  std::int32_t Merge(std::int32_t first, std::int32_t second) noexcept;

  // Entry(label): what LabelMap[label] would hold. 0 <= label < Count().
  std::int32_t Entry(std::int32_t label) noexcept;

  // WriteTo(map): map[1 .. Count()-1] = their entries.
  void WriteTo(std::array<std::int32_t, MaxLabels>& map) noexcept;

 private:
  static constexpr std::int32_t None = -1;
  // A label's entry is the value of the root of its set's node.
  std::int32_t Root(std::int32_t node) noexcept;
  std::int32_t NewNode(std::int32_t value) noexcept;
  // Entries holding `from` hold `to` from now on.
  void Rewrite(std::int32_t from, std::int32_t to) noexcept;

  std::int32_t count_ = 0;
  std::int32_t nodes_ = 0;
  std::array<std::int32_t, MaxLabels> nodeOfLabel_{};
  std::array<std::int32_t, MaxLabels> setOfValue_{};  // root of the labels holding the value, or None
  // A label gets one node when it is made and at most one more (its one
  // write of lo's entry), so nodes never outnumber twice the labels.
  std::array<std::int32_t, 2 * MaxLabels> parent_{};
  std::array<std::int32_t, 2 * MaxLabels> value_{};  // at roots
  std::array<std::int32_t, 2 * MaxLabels> size_{};   // at roots: nodes below
};
