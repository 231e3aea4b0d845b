// The read from the window: a sample page end to end with the real letter
// templates, a blank page's error, and progress that reaches the screen
// while no window message is handled, at the display's pace.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <QWidget>
#include <chrono>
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

// Clocks for FormReadProgress: one that is a frame later at every look, and
// one that stands still.
FormReadProgress::TimePoint ClockSteppingAFrame() {
  static FormReadProgress::TimePoint now{};
  now += FormReadProgress::FrameTime;
  return now;
}
FormReadProgress::TimePoint ClockStandingStill() { return FormReadProgress::TimePoint{}; }

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints() const noexcept { return paints_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

const QRect RowCounterArea(FormReadProgress::RowCounterLeft, FormReadProgress::RowCounterTop, 60, 10);

// The row counter as the canvas draws text on a freshly painted form.
QImage RowCounterDrawnAlone(const char* text) {
  Form1->Handle()->repaint();
  Form1->Canvas->TextOut(FormReadProgress::RowCounterLeft, FormReadProgress::RowCounterTop, text);
  return ScreenOfForm1().copy(RowCounterArea);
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
  const QRect counter = RowCounterArea;
  const QImage before = ScreenOfForm1();
  FormReadProgress progress(*Form1->ProgressBar1, *Form1->Canvas, &ClockSteppingAFrame);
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

// Within a frame the numbers move and the screen waits; when the read ends
// the screen shows the last row, also when no frame time has passed.
TEST(Read, RowsWithinAFrameWaitAndTheEndShowsTheLastRow) {
  TempDir folder;
  WriteSmallTemplates(folder.Path());
  ScopedScreenSize screen(1400, 1050);
  MainFormUnderTest form(folder.Path());
  const QRect bar = Form1->ProgressBar1->Handle()->geometry();
  PaintCounter barPaints(Form1->ProgressBar1->Handle());
  {
    FormReadProgress progress(*Form1->ProgressBar1, *Form1->Canvas, &ClockStandingStill);
    progress.SetMin(1);
    progress.SetMax(100);
    progress.SetPosition(1);
    progress.ShowRowCounter("1  ");
    const int paintsAfterFirstRow = barPaints.Paints();
    const QImage firstRow = ScreenOfForm1();
    for (int row = 2; row <= 98; ++row) {
      progress.SetPosition(row);
      progress.ShowRowCounter(std::to_string(row) + "  ");
      ASSERT_EQ(Form1->ProgressBar1->Position(), row) << "the position waits for the screen";
    }
    EXPECT_EQ(barPaints.Paints(), paintsAfterFirstRow);
    const QImage lastRow = ScreenOfForm1();
    EXPECT_EQ(lastRow.copy(bar), firstRow.copy(bar));
    EXPECT_EQ(lastRow.copy(RowCounterArea), firstRow.copy(RowCounterArea));
  }
  const QImage ended = ScreenOfForm1();
  EXPECT_EQ(ended.copy(RowCounterArea), RowCounterDrawnAlone("98  "));
  Form1->ProgressBar1->SetPosition(98);  // paints at once
  EXPECT_EQ(ended.copy(bar), ScreenOfForm1().copy(bar));
}

// A whole page read from the window: the bar, the row counter and the memo
// end as they always have, and the bar is painted more than once but far
// less often than once per row.
TEST(Read, ALongReadPaintsTheBarAtTheDisplaysPaceAndEndsAsBefore) {
  ScopedScreenSize screen(1400, 1050);
  MainFormUnderTest form(SourceDir / "assets" / "templates");
  ModalScript script;
  script.Confirm((SourceDir / "samples" / "full-page.bmp").string());
  Click(*Form1->Button2);
  PaintCounter barPaints(Form1->ProgressBar1->Handle());

  Click(*Form1->Button1);
  const QImage ended = ScreenOfForm1();
  const std::string text = SampleText("full-page");
  ASSERT_EQ(Form1->Memo1->Lines->Count(), 2);
  EXPECT_EQ((*Form1->Memo1->Lines)[1], text);
  // The classification's range: one step per mark, the last one reached.
  EXPECT_EQ(Form1->ProgressBar1->Min(), 1);
  EXPECT_EQ(Form1->ProgressBar1->Max(), 1449);
  EXPECT_EQ(Form1->ProgressBar1->Position(), 1449);
  const int rows = 2000 - 2;
  EXPECT_GT(barPaints.Paints(), 1);
  EXPECT_LT(barPaints.Paints(), rows);
  EXPECT_EQ(ended.copy(RowCounterArea), RowCounterDrawnAlone("1998  ")) << "the last labelled row";
}

}  // namespace
