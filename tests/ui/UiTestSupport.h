// Shared helpers of the window tests (offscreen, and under a real window
// manager): scratch folders, BMP files written from TBitmap, a main form
// built in a folder of templates, and what the screen shows.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/widgets/StdCtrls.h"
#include "platform/widgets/TestSeams.h"

// A fresh folder under the system's temporary folder, removed with its
// contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const noexcept { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A uniform width x height bitmap.
TBitmap Filled(int width, int height, std::uint32_t colour);
// Writes bitmap as a 24-bit bottom-up BMP file.
void WriteBmp(const std::string& fileName, const TBitmap& bitmap);
// Writes arial36_0.bmp .. arial36_<count-1>.bmp: small non-blank letters
// that are enough for the form to start (not for reading).
void WriteSmallTemplates(const std::filesystem::path& folder, int count = 26);

// The main form, built by Application->CreateForm in a given folder and
// shown; destroyed at the end, the current folder restored.
class MainFormUnderTest {
 public:
  explicit MainFormUnderTest(const std::filesystem::path& templateFolder);
  ~MainFormUnderTest();
  MainFormUnderTest(const MainFormUnderTest&) = delete;
  MainFormUnderTest& operator=(const MainFormUnderTest&) = delete;

 private:
  std::filesystem::path previousFolder_;
};

// A user's click on the button (nothing happens when it is disabled).
void Click(TButton& button);
// What the screen shows of Form1's client area now, without letting Qt
// handle any pending event first.
QImage ScreenOfForm1();
// The form's background colour.
QRgb FormBackground();
// Events as short strings: "dialog", or "box <title>|<icon>|<text>".
std::vector<std::string> Describe(const std::vector<ModalEvent>& events);
