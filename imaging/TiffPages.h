// The pages of a TIFF file in memory, through one open handle: the pages
// are taken one after another, each directory read once, so a file of N
// pages costs N directory reads, not N^2 / 2. Strips and tiles are decoded
// a part at a time straight into the page's 1-bit or 8-bit form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/PixHandle.h"

struct tiff;

class TiffPages {
 public:
  // TiffPages(data, size): the bytes stay the caller's and must outlive
  // this. Errors (Exception): not a TIFF the library opens.
  TiffPages(const std::uint8_t* data, std::size_t size);
  ~TiffPages();
  TiffPages(const TiffPages&) = delete;
  TiffPages& operator=(const TiffPages&) = delete;

  // PageCount(limit)
  // The pages, counted by walking the directory chain without reading the
  // directories, up to limit + 1 (a file of more is not walked to its end).
  int PageCount(int limit);

  // DecodePage(index, fit, keepColour)
  // Page index (from 0): 1-bit (1 = ink) for a bilevel page, else 8-bit
  // grey, alpha laid over white; with keepColour a colour page keeps its
  // colours (32-bit, alpha laid over white). Pages in order cost one directory read
  // each. The header is judged first (PageWithinLimit); a strip or tile
  // past the end of the file is "truncated" before anything is decoded.
  PixHandle DecodePage(int index, bool fit, bool keepColour = false);

  struct Source;  // the bytes and the read position libtiff's callbacks use

 private:
  std::unique_ptr<Source> source_;
  tiff* tiff_ = nullptr;
  int directory_ = 0;  // the directory the handle stands on
  std::uint64_t directories_ = 0;  // counted once; 0: not yet
};
