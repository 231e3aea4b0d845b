// Everything the reader does to a page between decoding and the read:
// transparency laid on white, --fit, the black-and-white step and turning
// the page straight. The result goes into Workspace.WorkImage.
#pragma once

#include <memory>
#include <string>

#include "imaging/BlackAndWhite.h"
#include "imaging/Deskew.h"
#include "imaging/PageGeometry.h"
#include "imaging/PageOptions.h"
#include "imaging/PdfPicture.h"
#include "imaging/PixHandle.h"

struct PreparedPage {
  PageGeometry Geometry;
  BlackAndWhiteReport BlackAndWhite;  // Method "as-is" for a page read as decoded
  bool SkewMeasured = false;
  double SkewDegrees = 0.0;  // as found; the page was turned when Geometry.TurnedDegrees != 0
  // With options.InkPage: the page read, 1 bit a pixel, 1 where WorkImage
  // would not be exactly white (InkBitsOf reads it); WorkImage is then
  // left empty. Null when the page is in WorkImage.
  std::shared_ptr<Pix> Ink;
  // With options.KeepPicture: the page as decoded, for a searchable PDF.
  std::shared_ptr<const PdfPicture> Picture;

  // Whether the read saw anything but the file's own pixels.
  bool Changed() const { return BlackAndWhite.Method != "as-is" && BlackAndWhite.Method != "none"; }
};

// PreparePage(page, options)
// The decoded page into Workspace.WorkImage as the read will see it: at
// its own size, or with --fit scaled down to MaxImageSide when larger.
// page is let go as soon as the steps no longer need it, before the
// black-and-white page goes into WorkImage (or Ink). Errors: MakeBlackAndWhite's;
// a page over PageWithinLimit.
PreparedPage PreparePage(PixHandle page, const PageOptions& options);

// PrepareBmpPage(options)
// Workspace.WorkImage, decoded by the window's BMP decoder, stays exactly
// as it is when the options leave it so (--binarize none, or auto on a
// pure black-and-white page, and no scaling), even with InkPage; otherwise
// it goes through PreparePage, and with InkPage WorkImage is let go once
// its grey copy is made.
PreparedPage PrepareBmpPage(const PageOptions& options);

// PrepareBmpGreyPage(grey, pure, options)
// The same steps for a BMP decoded row by row into its grey page
// (ReadBmpGreyPage) instead of WorkImage, for a read with InkPage, no
// picture kept and a black-and-white step (not --binarize none): a pure black-and-white page
// read as it is becomes the ink page, the rest goes through PreparePage
// as PrepareBmpPage sends it.
PreparedPage PrepareBmpGreyPage(PixHandle grey, bool pure, const PageOptions& options);
