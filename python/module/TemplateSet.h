// A loaded set of the 26 letter templates that reads can switch between.
// The workspace holds one template table; each set keeps its own copy and
// puts it back before a read when another set was used since.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Workspace.h"

class TemplateSet {
 public:
  // TemplateSet(folder)
  // Loads arial36_0.bmp .. arial36_25.bmp from folder as the reader does
  // (LoadTemplatesFrom; a failure in the reader's words, TemplateFailure).
  // Takes the workspace lock itself.
  explicit TemplateSet(const std::string& folder);

  // Install(): makes this the workspace's template table when it is not
  // already. The caller holds the workspace lock.
  void Install() const;

  const std::string& Folder() const noexcept { return folder_; }
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  // Invariants of letter 'A' + index, slots 1..7.
  const HuFeatures& Features(std::size_t index) const { return features_.at(index); }

 private:
  std::uint64_t id_;
  std::string folder_;
  std::array<TBitmap, TemplateCount> bitmaps_;
  std::array<HuFeatures, TemplateCount> features_{};
  int width_ = 0;
  int height_ = 0;
};
