// The image a read works on, for the segmentation files only.
#pragma once

#include "core/Workspace.h"
#include "platform/Bitmap.h"

// CurrentWorkImage()
// Workspace.WorkImage, or an empty bitmap while none has been created, so
// that every step sees width and height 0 instead of a null pointer.
inline const TBitmap& CurrentWorkImage() {
  static const TBitmap empty;
  return Workspace.WorkImage ? *Workspace.WorkImage : empty;
}
