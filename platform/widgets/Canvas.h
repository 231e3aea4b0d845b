// TCanvas: drawing on a form's client area. Inside the paint event it draws
// straight into the window. Outside it (a row counter while a read runs, an
// image drawn right after loading) it repaints just the affected rectangle
// at once and draws there, so the result is on screen without the message
// loop; the next ordinary paint of that part no longer shows it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/widgets/Classes.h"

class QPainter;
class QRect;
class QRegion;
class TForm;

class TCanvas {
 public:
  explicit TCanvas(TForm& form) : form_(form) {}

  // StretchDraw(rect, bitmap)
  // The whole bitmap scaled into rect, width and height independently,
  // thin strokes kept when it shrinks and pixels sharp when it grows
  // (StretchForDisplay). An empty bitmap or an empty rect draws nothing.
  void StretchDraw(const TRect& rect, const TBitmap& bitmap);

  // TextOut(x, y, text)
  // UTF-8 text with its top-left corner at (x, y), in the form's font and
  // window-text colour, on the form's background colour (the background is
  // drawn first, so earlier text underneath is covered).
  void TextOut(int x, int y, std::string_view text);

  // For TForm's paint event: runs onPaint with this canvas drawing through
  // painter, unless the paint only shows drawing made outside it, then
  // adds that drawing.
  void Paint(QPainter& painter, const QRegion& region, const std::function<void()>& onPaint);

 private:
  void Draw(const QRect& area, const std::function<void(QPainter&)>& drawing);

  TForm& form_;
  QPainter* painter_ = nullptr;
  // Drawing made outside a paint event, while its repaint runs.
  const std::function<void(QPainter&)>* pending_ = nullptr;
  const QRect* pendingArea_ = nullptr;
};
