// Helpers of the window tests.
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/widgets/Application.h"
#include "platform/BmpWriter.h"
#include "ui/Unit1.h"

// The process id keeps test programs that run at the same time apart, and the static counter keeps
// the folders of one process apart: the names end in -0, -1, -2 and so on.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zerdali-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a run that was killed may have left a folder of this name; it
  // is cleared so that the new one starts empty.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error_code, remove_all reports file system errors there instead of throwing, which in
  // a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TBitmap Filled(int width, int height, std::uint32_t colour) {
  TBitmap bitmap;
  bitmap.SetSize(width, height, colour);
  return bitmap;
}

void WriteBmp(const std::string& fileName, const TBitmap& bitmap) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()));
  // Pixels are collected row by row from y = 0, left to right, which is the order WriteBmp24 is
  // given them in.
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Pixel(x, y));
  }
  WriteBmp24(fileName, bitmap.Width(), bitmap.Height(), pixels);
}

void WriteSmallTemplates(const std::filesystem::path& folder, int count) {
  for (int i = 0; i < count; ++i) {
    // An L shape whose foot grows with i, so no two templates are alike.
    TBitmap letter = Filled(16, 20, 0x00FFFFFF);
    for (int y = 2; y < 18; ++y) letter.SetPixel(3, y, 0);
    // The foot runs from x = 3 to x = 3 + i % 10: one pixel, already part of the stem, for i = 0,
    // and up to x = 12 for i = 9, still inside the 16 columns.
    for (int x = 3; x < 4 + i % 10; ++x) letter.SetPixel(x, 17, 0);
    WriteBmp((folder / ("arial36_" + std::to_string(i) + ".bmp")).string(), letter);
  }
}

MainFormUnderTest::MainFormUnderTest(const std::filesystem::path& templateFolder)
    : previousFolder_(std::filesystem::current_path()) {
  // previousFolder_ was saved in the initialiser list, before this change. The current folder and
  // Form1 belong to the whole process, so two of these objects must not overlap.
  std::filesystem::current_path(templateFolder);
  Application->CreateForm(Form1);
  // Offscreen windows can be drawn on only once Qt has handled their
  // expose event; a real user's first click comes later still.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Form1->Handle()));
}

MainFormUnderTest::~MainFormUnderTest() {
  delete Form1;
  // Form1 is a global, so it must not keep the address of the deleted form.
  Form1 = nullptr;
  std::filesystem::current_path(previousFolder_);
}

void Click(TButton& button) { static_cast<QAbstractButton*>(button.Handle())->click(); }

QImage ScreenOfForm1() {
  // Format_RGB32 gives pixels an alpha of 255, as rgb() does in FormBackground, so the two can be
  // compared directly.
  return QGuiApplication::primaryScreen()->grabWindow(Form1->Handle()->winId()).toImage().convertToFormat(
      QImage::Format_RGB32);
}

QRgb FormBackground() { return Form1->Handle()->palette().color(QPalette::Window).rgb(); }

std::vector<std::string> Describe(const std::vector<ModalEvent>& events) {
  std::vector<std::string> lines;
  for (const ModalEvent& event : events) {
    // Whatever is not an open dialog is described as a box, and an icon other than Stop reads
    // "none".
    if (event.kind == ModalEvent::Kind::OpenDialog) {
      lines.push_back("dialog");
    } else {
      lines.push_back("box " + event.Title + "|" + (event.Icon == BoxIcon::Stop ? "stop" : "none") + "|" +
                      event.Text);
    }
  }
  return lines;
}
