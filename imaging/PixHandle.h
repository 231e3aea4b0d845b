// Ownership of the image objects of the imaging library the reader decodes
// with: one handle frees its image whatever way the code leaves.
#pragma once

#include <memory>

struct Pix;

struct PixRelease {
  void operator()(Pix* pix) const noexcept;
};

using PixHandle = std::unique_ptr<Pix, PixRelease>;
