/*
 * Swaps two of the window's failure texts, matched whole, for the reader's own; without a
 * WorkImage the too-large text passes unchanged.
 */
#include "reading/ReaderMessages.h"

#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "imaging/ImageMessages.h"

std::string ReaderMessage(const std::string& message) {
  if (message == TextImageTooLarge) {
    const TBitmap* page = Workspace.WorkImage.get();
    return page ? PageOverLimitMessage(page->Width(), page->Height(), false) : message;
  }
  if (message == TextTooManyMarks) return TooManyMarksMessage;
  return message;
}
