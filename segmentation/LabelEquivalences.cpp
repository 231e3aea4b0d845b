#include "segmentation/LabelEquivalences.h"

#include <utility>

void LabelEquivalences::Start() noexcept {
  count_ = 0;
  nodes_ = 0;
  setOfValue_.fill(None);
  AddLabel();  // label 0, the border's
}

std::int32_t LabelEquivalences::NewNode(std::int32_t value) noexcept {
  const std::int32_t node = nodes_++;
  parent_[static_cast<std::size_t>(node)] = node;
  value_[static_cast<std::size_t>(node)] = value;
  size_[static_cast<std::size_t>(node)] = 1;
  return node;
}

void LabelEquivalences::AddLabel() noexcept {
  // No entry holds a label before it exists: entries only ever hold lower ones.
  const std::int32_t node = NewNode(count_);
  nodeOfLabel_[static_cast<std::size_t>(count_)] = node;
  setOfValue_[static_cast<std::size_t>(count_)] = node;
  ++count_;
}

std::int32_t LabelEquivalences::Root(std::int32_t node) noexcept {
  std::int32_t root = node;
  while (parent_[static_cast<std::size_t>(root)] != root) root = parent_[static_cast<std::size_t>(root)];
  while (node != root) {  // halve later walks
    const std::int32_t next = parent_[static_cast<std::size_t>(node)];
    parent_[static_cast<std::size_t>(node)] = root;
    node = next;
  }
  return root;
}

std::int32_t LabelEquivalences::Entry(std::int32_t label) noexcept {
  return value_[static_cast<std::size_t>(Root(nodeOfLabel_[static_cast<std::size_t>(label)]))];
}

void LabelEquivalences::Rewrite(std::int32_t from, std::int32_t to) noexcept {
  std::int32_t moving = setOfValue_[static_cast<std::size_t>(from)];
  if (moving == None) return;
  setOfValue_[static_cast<std::size_t>(from)] = None;
  std::int32_t staying = setOfValue_[static_cast<std::size_t>(to)];
  if (staying == None) {
    value_[static_cast<std::size_t>(moving)] = to;
    setOfValue_[static_cast<std::size_t>(to)] = moving;
    return;
  }
  if (size_[static_cast<std::size_t>(moving)] > size_[static_cast<std::size_t>(staying)]) std::swap(moving, staying);
  parent_[static_cast<std::size_t>(moving)] = staying;
  size_[static_cast<std::size_t>(staying)] += size_[static_cast<std::size_t>(moving)];
  value_[static_cast<std::size_t>(staying)] = to;
  setOfValue_[static_cast<std::size_t>(to)] = staying;
}

std::int32_t LabelEquivalences::Merge(std::int32_t first, std::int32_t second) noexcept {
  if (first == second) return first;
  const std::int32_t lo = first < second ? first : second;
  const std::int32_t hi = first < second ? second : first;
  const std::int32_t t = Entry(hi);
  if (t == hi) {
    // Only hi's own entry changes: it joins the labels that hold lo's
    // entry; labels that hold hi keep holding it.
    const std::int32_t target = Entry(lo);
    std::int32_t& set = setOfValue_[static_cast<std::size_t>(target)];
    if (set == None) set = NewNode(target);
    nodeOfLabel_[static_cast<std::size_t>(hi)] = set;
    return lo;
  }
  if (t == lo) return lo;
  // Label 0 is never rewritten: MergeLabels' scans start at 1, and no
  // label above 0 holds 0's value unless it holds 0, which is never moved.
  if (t < lo) {
    Rewrite(lo, t);
  } else {
    Rewrite(t, lo);  // hi holds t, so it goes along
  }
  return lo;
}

void LabelEquivalences::WriteTo(std::array<std::int32_t, MaxLabels>& map) noexcept {
  for (std::int32_t label = 1; label < count_; ++label) map[static_cast<std::size_t>(label)] = Entry(label);
}
