// TCanvas over QPainter. Drawing outside a paint event is kept for the
// length of one synchronous repaint of its rectangle; the paint event then
// skips the form's OnPaint when that rectangle is all it has to show, so a
// row counter drawn per row costs no redraw of the image.
#include "platform/widgets/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/widgets/DisplayScaling.h"
#include "platform/widgets/Form.h"

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
  const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
  if (bitmap.Empty() || area.isEmpty()) return;
  Draw(area, [&bitmap, area](QPainter& painter) {
    painter.drawImage(area.topLeft(), StretchForDisplay(bitmap, area.width(), area.height()));
  });
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const QString qtText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = ToQFont(form_.Font());
  const QFontMetrics metrics(font);
  const QRect area(x, y, metrics.horizontalAdvance(qtText), metrics.height());
  const QPalette palette = form_.Handle()->palette();
  Draw(area, [&](QPainter& painter) {
    painter.fillRect(area, palette.color(QPalette::Window));
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QPoint(x, y + metrics.ascent()), qtText);
  });
}

void TCanvas::Draw(const QRect& area, const std::function<void(QPainter&)>& drawing) {
  if (painter_ != nullptr) {
    drawing(*painter_);
    return;
  }
  // repaint() paints before it returns, or not at all while the window is
  // hidden; either way the drawing is not kept for a later paint.
  pending_ = &drawing;
  pendingArea_ = &area;
  form_.ClientWidget()->repaint(area);
  pending_ = nullptr;
  pendingArea_ = nullptr;
}

void TCanvas::Paint(QPainter& painter, const QRegion& region, const std::function<void()>& onPaint) {
  painter_ = &painter;
  const bool onlyPendingArea = pending_ != nullptr && region.subtracted(QRegion(*pendingArea_)).isEmpty();
  if (!onlyPendingArea) onPaint();
  if (pending_ != nullptr) (*pending_)(painter);
  painter_ = nullptr;
}
