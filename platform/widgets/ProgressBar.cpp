// TProgressBar over QProgressBar. Qt ignores values outside its range and
// shows a busy animation for an empty one, so the bar is driven on a fixed
// scale of its own with the fraction the range gives.
#include "platform/widgets/ProgressBar.h"

#include <QProgressBar>

namespace {
constexpr int BarSteps = 10000;
}

TProgressBar::TProgressBar(TForm* owner) : TControl(owner, std::make_unique<QProgressBar>()) {
  auto* bar = static_cast<QProgressBar*>(Handle());
  bar->setRange(0, BarSteps);
  bar->setTextVisible(false);
  bar->setFocusPolicy(Qt::NoFocus);
  // Opaque, so repainting the bar does not repaint the form underneath.
  bar->setAutoFillBackground(true);
  bar->resize(150, 16);
  PaintNow();
}

void TProgressBar::SetMin(int value) {
  range_.SetMin(value);
  PaintNow();
}

void TProgressBar::SetMax(int value) {
  range_.SetMax(value);
  PaintNow();
}

void TProgressBar::SetPosition(int value) {
  range_.SetPosition(value);
  PaintNow();
}

void TProgressBar::PaintNow() {
  const long long span = static_cast<long long>(range_.Max()) - range_.Min();
  const long long done = static_cast<long long>(range_.Position()) - range_.Min();
  int steps = 0;
  if (span <= 0) {
    steps = range_.Position() >= range_.Max() ? BarSteps : 0;
  } else if (done >= span) {
    steps = BarSteps;
  } else if (done > 0) {
    steps = static_cast<int>(done * BarSteps / span);
  }
  auto* bar = static_cast<QProgressBar*>(Handle());
  bar->setValue(steps);
  bar->repaint();
}
