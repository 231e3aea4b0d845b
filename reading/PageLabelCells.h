// Label cells for a page larger than the window's: the read's label grid
// holds MaxImageSide x MaxImageSide, so for a larger page the reader gives
// it storage of the page's own size for as long as the page is read.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Limits.h"
#include "core/Workspace.h"

class PageLabelCells {
 public:
  // PageLabelCells(width, height)
  // Nothing for a page within MaxImageSide (the workspace's own grid);
  // otherwise width x height cells, given to the read until destruction.
  PageLabelCells(int width, int height) {
    if (width <= MaxImageSide && height <= MaxImageSide) return;
    cells_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    UseLabelCells({cells_.data(), height, width});
  }
  ~PageLabelCells() {
    if (!cells_.empty()) UseLabelCells(DefaultLabelCells());
  }
  PageLabelCells(const PageLabelCells&) = delete;
  PageLabelCells& operator=(const PageLabelCells&) = delete;

 private:
  std::vector<std::int16_t> cells_;
};
