// The read from the window: a sample page end to end with the real letter
// templates, a blank page's error, and progress that reaches the screen
// while no window message is handled.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Workspace.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FormReadProgress.h"
#include "ui/Unit1.h"

namespace {

const std::filesystem::path SourceDir = ZERDALI_SOURCE_DIR;

// The reviewed text the templates read from a sample page (its one line).
std::string SampleText(const char* name) {
  std::ifstream file(SourceDir / "samples" / (std::string(name) + ".txt"));
  std::string line;
  std::getline(file, line);
  return line;
}

TEST(Read, ASamplePageEndsInTheMemoAndTheBoxWithTheBarFull) {
  MainFormUnderTest form(SourceDir / "assets" / "templates");
  ModalScript script;
  script.Confirm((SourceDir / "samples" / "word.bmp").string());
  Click(*Form1->Button2);
  ASSERT_TRUE(Form1->Button1->Enabled());

  Click(*Form1->Button1);
  // The page shows the one word ZERDALI: seven letters, seven components.
  // What the templates make of its letters is the sample's reviewed text.
  const std::string text = SampleText("word");
  ASSERT_EQ(text.size(), 7u);
  EXPECT_EQ(Describe(script.Boxes()), std::vector<std::string>{"box " + Application->Title() + "|none|" + text});
  ASSERT_EQ(Form1->Memo1->Lines->Count(), 2);
  EXPECT_EQ((*Form1->Memo1->Lines)[0], "Memo1");
  EXPECT_EQ((*Form1->Memo1->Lines)[1], text);
  EXPECT_EQ(Form1->ProgressBar1->Min(), 1);
  EXPECT_EQ(Form1->ProgressBar1->Max(), 7);
  EXPECT_EQ(Form1->ProgressBar1->Position(), 7);

  // A second read of the same page adds a second line.
  Click(*Form1->Button1);
  EXPECT_EQ(Form1->Memo1->Lines->Count(), 3);
  EXPECT_EQ(script.Boxes().size(), 2u);
}

TEST(Read, ABlankPageShowsDivisionByZeroAndTheProgramGoesOn) {
  TempDir folder;
  WriteSmallTemplates(folder.Path());
  WriteBmp(folder.File("blank.bmp"), Filled(20, 10, 0x00FFFFFF));
  MainFormUnderTest form(folder.Path());
  ModalScript script;
  script.Confirm(folder.File("blank.bmp"));
  Click(*Form1->Button2);

  Click(*Form1->Button1);
  EXPECT_EQ(Describe(script.Boxes()), std::vector<std::string>{"box " + Application->Title() + "|stop|Division by zero."});
  ASSERT_EQ(Form1->Memo1->Lines->Count(), 1);
  // The labeling's range stays: Min 1, Max the height, Position its last row H - 2.
  EXPECT_EQ(Form1->ProgressBar1->Min(), 1);
  EXPECT_EQ(Form1->ProgressBar1->Max(), 10);
  EXPECT_EQ(Form1->ProgressBar1->Position(), 8);

  Click(*Form1->Button3);
  EXPECT_EQ(script.Boxes().size(), 2u);
}

// The read handles no window message, so whatever it reports must be on
// the screen when the call returns, and must not make the form redraw the
// page for every row.
TEST(Read, ProgressAndRowCounterReachTheScreenAtOnce) {
  TempDir folder;
  WriteSmallTemplates(folder.Path());
  // Wide enough that the row counter at x = 1000 lies in the client area.
  ScopedScreenSize screen(1400, 1050);
  MainFormUnderTest form(folder.Path());
  int paints = 0;
  const TNotifyEvent formPaint = Form1->OnPaint;
  Form1->OnPaint = [&](TObject* sender) {
    ++paints;
    formPaint(sender);
  };

  const QRect bar = Form1->ProgressBar1->Handle()->geometry();
  const QRect counter(FormReadProgress::RowCounterLeft, FormReadProgress::RowCounterTop, 60, 10);
  const QImage before = ScreenOfForm1();
  FormReadProgress progress(*Form1->ProgressBar1, *Form1->Canvas);
  progress.SetMin(1);
  progress.SetMax(100);
  progress.SetPosition(60);
  progress.ShowRowCounter("888  ");
  const QImage during = ScreenOfForm1();
  EXPECT_NE(during.copy(bar), before.copy(bar)) << "the bar did not move on screen";
  EXPECT_NE(during.copy(counter), before.copy(counter)) << "no row counter on screen";

  // The next row's text covers the last one: the same text drawn on a
  // clean background looks exactly the same.
  progress.ShowRowCounter("111  ");
  const QImage overwritten = ScreenOfForm1().copy(counter);
  Form1->Handle()->repaint();
  EXPECT_EQ(ScreenOfForm1().copy(counter), before.copy(counter)) << "a full paint keeps the row counter";
  const int paintsBeforeRows = paints;
  progress.ShowRowCounter("111  ");
  EXPECT_EQ(ScreenOfForm1().copy(counter), overwritten);
  progress.SetPosition(61);
  EXPECT_EQ(paints, paintsBeforeRows) << "a row redrew the whole form";
}

}  // namespace
