// TScreen over QGuiApplication's primary screen.
#include "platform/widgets/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen screenObject;

QSize PrimaryScreenSize() {
  // Null while there is no screen to ask, which gives 0 x 0. geometry() is the full screen,
  // including areas that taskbars reserve.
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(0, 0);
}
}  // namespace

TScreen* const Screen = &screenObject;

// An override wins over the real screen, which is otherwise asked afresh on each call.
int TScreen::Width() const { return override_ ? override_->Width : PrimaryScreenSize().width(); }

int TScreen::Height() const { return override_ ? override_->Height : PrimaryScreenSize().height(); }
