// The headers of the formats whose decoders would otherwise decode first
// and look at the size after: read here from the bytes, so that a page the
// reader refuses costs nothing to refuse.
#pragma once

#include <cstddef>
#include <cstdint>

struct DeclaredPage {
  int Width = 0;
  int Height = 0;
};

// GifFirstFrame(data, size, end)
// The logical screen's size, or more where the first frame reaches past
// it, after walking the blocks to the end of the first image's data; end is set
// to that offset, so a decoder given data[0 .. end) and a trailer byte
// decodes the first frame alone. Throws InvalidImageMessage(Gif), or
// TruncatedImageMessage(Gif) when the file ends inside the first image.
DeclaredPage GifFirstFrame(const std::uint8_t* data, std::size_t size, std::size_t& end);

// Jpeg2000Header(data, size)
// The image size of the codestream's SIZ segment (Xsiz - XOsiz, Ysiz -
// YOsiz), found through the box structure of a JP2 file or at the start of
// a bare codestream. Throws InvalidImageMessage(Jpeg2000).
DeclaredPage Jpeg2000Header(const std::uint8_t* data, std::size_t size);

// JpegFrame: what a JPEG's frame header (SOFn) declares.
struct JpegFrame {
  DeclaredPage Page;
  bool Arithmetic = false;  // SOF9..SOF15 but 12: no least size per block
  std::size_t At = 0;       // where the frame header starts
};

// JpegFrameHeader(data, size)
// Walks the markers from SOI to the first frame header. Throws
// InvalidImageMessage(Jpeg), TruncatedImageMessage(Jpeg).
JpegFrame JpegFrameHeader(const std::uint8_t* data, std::size_t size);

// JpegCanHold(frame, size)
// Whether size bytes can hold the frame at all: every 8 x 8 block of the
// full-resolution component codes at least one Huffman bit for its DC
// coefficient, whatever the mode, so a file of fewer bits than blocks is cut
// short. Arithmetic coding has no such least size (true).
bool JpegCanHold(const JpegFrame& frame, std::size_t size);

// JpegHasEnd(data, size, frame)
// Whether an end-of-image marker follows the frame header: inside the
// coded data 0xFF is always followed by 0 or a restart marker, so FF D9
// there is the end, and a file without one was cut short (a thumbnail's
// end lies before the frame, in its APP segment).
bool JpegHasEnd(const std::uint8_t* data, std::size_t size, const JpegFrame& frame);
