// The icon compiled into the program is the one in assets/icons, at both
// sizes, and every window gets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <string>

#include "ui/ApplicationIcon.h"

namespace {

// Sets the program icon on a real QApplication, then reads it back through a plain widget that was
// given no icon itself, and compares the pixmap at each size with the PNG in the source tree.
TEST(ApplicationIcon, EveryWindowShowsTheCommittedApricotAtBothSizes) {
  int argumentCount = 1;
  char programName[] = "zerdali";
  // QApplication keeps references to the argument count and array, so these locals must outlive
  // it.
  char* arguments[] = {programName, nullptr};
  QApplication application(argumentCount, arguments);

  SetApplicationIcon();
  const QWidget window;
  const QIcon icon = window.windowIcon();

  for (const int size : {48, 256}) {
    SCOPED_TRACE(size);
    const std::string committed = std::string(ZERDALI_SOURCE_DIR) + "/assets/icons/zerdali-" + std::to_string(size) + ".png";
    // Image equality depends on the pixel format too, so both sides are converted to one.
    const QImage expected = QImage(QString::fromStdString(committed)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull()) << committed;
    const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.size(), QSize(size, size));
    EXPECT_TRUE(shown == expected) << "the window's icon at " << size << " px is not " << committed;
  }
}

}  // namespace
