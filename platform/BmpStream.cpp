// Uncompressed pixel data goes from the descriptor through a buffer the
// size of the cache into the pixel rows: each read fills what the buffer
// has room for, the whole rows in it are decoded, and a part row moves to
// its front. So the bytes cross memory once on their way in and the pixels
// once on their way out, with no copy of the file in between.
#include "platform/BmpStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/BmpBytes.h"
#include "platform/BmpError.h"
#include "platform/BmpLayout.h"
#include "platform/BmpRows.h"

namespace {

// File header, the longest info header, the masks that follow a 40-byte
// one and a full 8-bit palette: every byte ReadBmpLayout may look at.
constexpr std::size_t LongestHeaders = 14 + 124 + 12 + 256 * 4;
// Twice the widest row an accepted image can have (32768 pixels of 4
// bytes), so a part row left over always leaves room to read a whole one.
constexpr std::size_t ChunkBytes = 2 * 4 * static_cast<std::size_t>(MaxDecodedSide);

// Reads until [at, at + count) is full or the stream ends; returns how many
// bytes came. Each turn reads at least one byte or ends the loop.
std::size_t ReadUpTo(int descriptor, std::uint8_t* at, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = ::read(descriptor, at + filled, count - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowTruncated("read failed");
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

void AdoptDecoded(DecodedBmp&& decoded, PixelBuffer& pixels, BmpSize& size) {
  size = {decoded.Width, decoded.Height, decoded.Colours};
  pixels = std::move(decoded.Pixels);
}

// An RLE stream has no length to go by: the rest of the file, as far as
// any accepted image can reach, then the decoder on all of it.
BmpSize ReadRle(int descriptor, const std::uint8_t* head, std::size_t headSize, PixelBuffer& pixels,
                const BmpLimits& limits) {
  ByteBuffer bytes(head, head + headSize);
  while (bytes.size() < MaxBmpUsefulBytes) {
    const std::size_t before = bytes.size();
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(MaxBmpUsefulBytes - before, ChunkBytes));
    bytes.resize(before + room);
    const std::size_t got = ReadUpTo(descriptor, bytes.data() + before, room);
    bytes.resize(before + got);
    if (got < room) break;
  }
  BmpSize size;
  AdoptDecoded(DecodeBmp(bytes.data(), bytes.size(), limits), pixels, size);
  return size;
}

}  // namespace

namespace {

// The stream's rows, decoded as they arrive: begin(width, height, decoded)
// once the size is known (decoded: the image is in pixels already), then rowAt(y) gives where row y's pixels go and rowDone(y)
// is told once they are there. The RLE and whole-file cases decode into
// pixels first and hand the rows over from there.
template <class Begin, class RowAt, class RowDone>
BmpSize ReadRowsFrom(int descriptor, PixelBuffer& pixels, const BmpLimits& limits, BmpStreamStart start, Begin begin,
                     RowAt rowAt, RowDone rowDone) {
  std::uint8_t head[LongestHeaders];
  const std::size_t taken = std::min(start.Size, sizeof head);
  if (taken > 0) std::memcpy(head, start.Bytes, taken);
  // A start shorter than the headers was the whole stream; reading on finds its end.
  const std::size_t headSize = taken + ReadUpTo(descriptor, head + taken, sizeof head - taken);
  BmpSize size;
  const auto handOver = [&] {
    begin(size.Width, size.Height, true);
    for (int y = 0; y < size.Height; ++y) {
      std::uint32_t* row = rowAt(static_cast<std::uint64_t>(y));
      const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.Width);
      if (row != from) std::copy_n(from, size.Width, row);
      rowDone(static_cast<std::uint64_t>(y));
    }
    return size;
  };
  if (headSize < sizeof head) {  // the whole file: the decoder judges it as it is
    AdoptDecoded(DecodeBmp(head, headSize, limits), pixels, size);
    return handOver();
  }
  // Every byte the layout may look at is in head, so it reads as it would
  // from the whole file.
  const BmpLayout layout = ReadBmpLayout(head, headSize, limits);
  if (layout.Compression == BmpCompression::Rle8 || layout.Compression == BmpCompression::Rle4) {
    size = ReadRle(descriptor, head, headSize, pixels, limits);
    return handOver();
  }

  const std::uint64_t stride = (static_cast<std::uint64_t>(layout.Width) * layout.BitsPerPixel + 31) / 32 * 4;
  const auto rows = static_cast<std::uint64_t>(layout.Height);
  thread_local ByteBuffer chunk;  // kept: its pages stay mapped from one load to the next
  chunk.resize(ChunkBytes);

  // Up to the pixel data: what head holds past the offset is their start;
  // an offset past head skips what lies between.
  std::size_t held = 0;  // pixel bytes at the front of chunk
  if (layout.DataOffset <= headSize) {
    held = headSize - static_cast<std::size_t>(layout.DataOffset);
    std::memcpy(chunk.data(), head + layout.DataOffset, held);
  } else {
    std::uint64_t toSkip = layout.DataOffset - headSize;  // at most MaxBmpDataOffset
    while (toSkip > 0) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(toSkip, ChunkBytes));
      const std::size_t got = ReadUpTo(descriptor, chunk.data(), want);
      if (got < want) ThrowTruncated("data offset past end");
      toSkip -= got;
    }
  }

  begin(layout.Width, layout.Height, false);
  std::optional<BmpError> invalidRow;  // kept until every byte is known to be there, as DecodeBmp checks
  BmpColours colours = BmpColours::Unknown;
  {
    const BmpRowDecoder rowDecoder(layout);
    bool everyRowBlackAndWhite = true;
    std::uint64_t toRead = stride * rows - std::min<std::uint64_t>(held, stride * rows);
    std::uint64_t row = 0;
    const auto rowStride = static_cast<std::size_t>(stride);
    while (row < rows) {
      if (held < rowStride) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(toRead, ChunkBytes - held));
        const std::size_t got = ReadUpTo(descriptor, chunk.data() + held, want);
        held += got;
        toRead -= got;
        if (got < want) ThrowTruncated("pixel data cut short");
      }
      std::size_t used = 0;
      for (; row < rows && held - used >= rowStride; ++row, used += rowStride) {
        if (invalidRow) continue;
        const std::uint64_t y = layout.TopDown ? row : rows - 1 - row;
        try {
          everyRowBlackAndWhite &= rowDecoder.Decode(chunk.data() + used, rowAt(y));
          rowDone(y);
        } catch (const BmpError& error) {
          invalidRow = error;
        }
      }
      std::memmove(chunk.data(), chunk.data() + used, held - used);
      held -= used;
    }
    colours = rowDecoder.ImageColours(everyRowBlackAndWhite);
  }
  if (invalidRow) throw *invalidRow;
  return {layout.Width, layout.Height, colours};
}

}  // namespace

BmpSize ReadBmpFrom(int descriptor, PixelBuffer& pixels, const BmpLimits& limits, BmpStreamStart start) {
  // The rows go straight into pixels, sized once the header is known.
  std::uint64_t width = 0;
  const auto begin = [&](int w, int h, bool decoded) {
    width = static_cast<std::uint64_t>(w);
    if (decoded) return;
    pixels.clear();  // nothing to carry over if the buffer has to grow
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  };
  const auto rowAt = [&](std::uint64_t y) { return pixels.data() + y * width; };
  return ReadRowsFrom(descriptor, pixels, limits, start, begin, rowAt, [](std::uint64_t) {});
}

BmpSize ReadBmpRowsFrom(int descriptor, const BmpRowsBegin& begun, const BmpRowSink& sink, const BmpLimits& limits,
                        BmpStreamStart start) {
  PixelBuffer whole;  // only for an RLE or a whole-file image
  PixelBuffer row;
  const auto begin = [&](int w, int h, bool) {
    row.resize(static_cast<std::size_t>(w));
    begun(w, h);
  };
  const auto rowAt = [&](std::uint64_t) { return row.data(); };
  const auto rowDone = [&](std::uint64_t y) { sink(static_cast<int>(y), row.data()); };
  return ReadRowsFrom(descriptor, whole, limits, start, begin, rowAt, rowDone);
}
