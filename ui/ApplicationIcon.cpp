#include "ui/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>

void SetApplicationIcon() {
  QIcon icon;
  // Both sizes, so that small title bars get the drawn 48 pixel image
  // rather than a scaled-down 256 pixel one.
  icon.addFile(QStringLiteral(":/icons/zerdali-48.png"));
  icon.addFile(QStringLiteral(":/icons/zerdali-256.png"));
  QApplication::setWindowIcon(icon);
}
