// The main window as constructed: its state, its layout from the screen
// size, its keyboard order, the image area and the about message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "core/Workspace.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Unit1.h"

namespace {

// Builds the main window in each test on a folder of small letter templates, then compares its
// properties, Qt widgets and screen pixels with fixed expectations. The local MainFormUnderTest
// has to come first, because the checks reach the window through the global Form1. Clicks that may
// open a dialog or box run under a ModalScript, which supplies the answers and records what was
// shown. Layout expectations are computed from the measured client area, so they do not depend on
// how thick the window frame is.
class MainForm : public testing::Test {
 protected:
  // The templates must be on disk before a test body starts, since the form is constructed on this
  // folder.
  MainForm() { WriteSmallTemplates(templates.Path()); }
  TempDir templates;
};

TEST_F(MainForm, StartsWithReadDisabledEmptyImageMemo1AndAnEmptyBar) {
  MainFormUnderTest form(templates.Path());
  EXPECT_TRUE(Form1->Visible());
  EXPECT_EQ(Form1->Caption(), "Zerdali");
  EXPECT_EQ(Form1->Left(), 50);
  EXPECT_EQ(Form1->Top(), 50);
  EXPECT_FALSE(Form1->Button1->Enabled());
  EXPECT_TRUE(Form1->Button2->Enabled());
  EXPECT_FALSE(Form1->Button4->Visible());
  EXPECT_TRUE(Workspace.WorkImage->Empty());
  ASSERT_EQ(Form1->Memo1->Lines->Count(), 1);
  EXPECT_EQ((*Form1->Memo1->Lines)[0], "Memo1");
  EXPECT_EQ(Form1->ProgressBar1->Min(), 0);
  EXPECT_EQ(Form1->ProgressBar1->Max(), 100);
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);

  struct Caption {
    TButton* button;
    const char* text;
    int pixelHeight;
  } const captions[] = {{Form1->Button1, "Karakter Oku", 13},
                        {Form1->Button2, "Dosya Yükle", 13},
                        {Form1->Button3, "Program hakkında", 11}};
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.button->Caption(), c.text);
    EXPECT_EQ(c.button->Handle()->font().pixelSize(), c.pixelHeight);
  }

  // A click on the disabled read button does nothing at all.
  ModalScript script;
  // The script has no answers queued; an empty event list shows that the click opened neither the
  // file dialog nor a box.
  Click(*Form1->Button1);
  EXPECT_TRUE(script.Events().empty());
}

TEST_F(MainForm, IsAFixedDialogWindowWithoutMinimiseOrMaximise) {
  MainFormUnderTest form(templates.Path());
  const QWidget* window = Form1->Handle();
  // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainForm, TakesNinetyPercentOfTheScreenAndLaysTheBottomRowOutFromTheClientArea) {
  // Expected sizes are 90 percent of the screen with the fraction dropped: 1024 x 768 gives 921.6
  // and 691.2, so 921 x 691.
  struct Case {
    int screenWidth, screenHeight;
    bool realScreen;  // the offscreen screen itself is 1024 x 768
    int width, height;
  } const cases[] = {
      {1024, 768, true, 921, 691},
      {800, 600, false, 720, 540},
      {1400, 1050, false, 1260, 945},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
    // Declared before the form so that the replaced screen size is in force while the form
    // computes its layout, and is given up only after the form is destroyed.
    std::optional<ScopedScreenSize> screen;
    if (!c.realScreen) screen.emplace(c.screenWidth, c.screenHeight);
    MainFormUnderTest form(templates.Path());

    // The outer size, frame included, as the window system has it.
    EXPECT_EQ(Form1->Handle()->frameGeometry().size(), QSize(c.width, c.height));
    EXPECT_EQ(Form1->Width(), c.width);
    EXPECT_EQ(Form1->Height(), c.height);
    // The offscreen platform draws a frame, so the client area is smaller.
    const int clientWidth = Form1->Handle()->width();
    const int clientHeight = Form1->Handle()->height();
    EXPECT_LT(clientWidth, c.width);
    EXPECT_EQ(Form1->ClientWidth(), clientWidth);
    EXPECT_EQ(Form1->ClientHeight(), clientHeight);

    struct Placement {
      const char* name;
      TControl* control;
      int left, width, height;
    } const row[] = {
        {"Button2", Form1->Button2, 5, 97, 25},
        {"Button1", Form1->Button1, 115, 105, 25},
        {"ProgressBar1", Form1->ProgressBar1, 230, 150, 21},
        {"Button3", Form1->Button3, 395, 105, 25},
        {"Memo1", Form1->Memo1, 505, clientWidth - 510, 33},
    };
    for (const Placement& p : row) {
      SCOPED_TRACE(p.name);
      // Controls of different heights share a bottom edge 10 pixels above the client area's end: a
      // 25 pixel button starts at clientHeight - 35, the 33 pixel memo at clientHeight - 43.
      EXPECT_EQ(p.control->Handle()->geometry(), QRect(p.left, clientHeight - p.height - 10, p.width, p.height));
    }
    // QRect::right() is the last column inside the rectangle, hence the + 1. The memo starts at
    // 505 and is clientWidth - 510 wide, which leaves a margin of 5.
    EXPECT_EQ(Form1->Memo1->Handle()->geometry().right() + 1, clientWidth - 5);
  }
}

TEST_F(MainForm, TabGoesThroughTheVisibleControlsInDesignOrder) {
  MainFormUnderTest form(templates.Path());
  // A disabled widget is skipped by Tab, so without this the round could not come back to Button1.
  Form1->Button1->SetEnabled(true);  // as after the first load
  // Qt reports a focus widget only for the active window.
  QApplication::setActiveWindow(Form1->Handle());
  Form1->Button1->Handle()->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), Form1->Button1->Handle());
  // Button4 (hidden) and the bar (no keyboard use) are passed over.
  const TControl* const expected[] = {Form1->Button2, Form1->Memo1, Form1->Button3, Form1->Button1};
  for (const TControl* control : expected) {
    // The key goes to whichever control has the focus now, so each step starts where the last one
    // ended; the fourth wraps round to Button1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control->Handle());
  }
}

TEST_F(MainForm, PaintsNothingBeforeAnImageIsLoaded) {
  MainFormUnderTest form(templates.Path());
  Form1->Handle()->repaint();
  const QImage screen = ScreenOfForm1();
  const QRgb background = FormBackground();
  // The image area is 95 percent of the client width and 90 percent of its height; sampling every
  // seventh pixel keeps the scan short.
  const int right = static_cast<int>(Form1->ClientWidth() * 0.95);
  const int bottom = static_cast<int>(Form1->ClientHeight() * 0.9);
  for (int y = 0; y < bottom; y += 7) {
    for (int x = 0; x < right; x += 7) {
      ASSERT_EQ(screen.pixel(x, y), background) << x << "," << y;
    }
  }
}

// A 10 x 10 page fills the image area of a 905 x 600 client area, which
// ends before (859, 540), and is shown both right after loading and when
// the window is painted later.
TEST_F(MainForm, StretchesTheImageOverTheImageArea) {
  MainFormUnderTest form(templates.Path());
  // SetWidth and SetHeight take the outer size, so the frame is measured first and added to get
  // the wanted client area. 905 * 0.95 is 859.75, cut to 859, and 600 * 0.9 is 540.
  const int frameWidth = Form1->Width() - Form1->ClientWidth();
  const int frameHeight = Form1->Height() - Form1->ClientHeight();
  Form1->SetWidth(905 + frameWidth);
  Form1->SetHeight(600 + frameHeight);
  // Lets Qt handle pending resize events before the client size is checked.
  QTest::qWait(0);
  ASSERT_EQ(Form1->ClientWidth(), 905);
  ASSERT_EQ(Form1->ClientHeight(), 600);

  TBitmap page = Filled(10, 10, 0);            // black
  // Colours are 0x00BBGGRR, so this is red. Enlarged to 859 columns, the last source column starts
  // near x = 773, which leaves the probe at x = 700 black.
  for (int y = 0; y < 10; ++y) page.SetPixel(9, y, 0x000000FF);  // last column red
  WriteBmp(templates.File("page.bmp"), page);
  ModalScript script;
  script.Confirm(templates.File("page.bmp"));
  Click(*Form1->Button2);
  ASSERT_EQ(Describe(script.Events()), std::vector<std::string>{"dialog"});

  int paints = 0;
  // The form's own handler is kept and called from the counting one, so painting still works while
  // it is counted.
  const TNotifyEvent formPaint = Form1->OnPaint;
  Form1->OnPaint = [&](TObject* sender) {
    ++paints;
    formPaint(sender);
  };
  const QRgb black = qRgb(0, 0, 0);
  const QRgb red = qRgb(255, 0, 0);
  const QRgb background = FormBackground();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "drawn by Button2Click" : "drawn by FormPaint");
    if (pass == 1) {
      // A full paint erases the client area first; only FormPaint can
      // bring the image back.
      const int before = paints;
      Form1->Handle()->repaint();
      // Without a counted paint, the pixel checks below could pass on what the click had drawn.
      ASSERT_GT(paints, before);
    }
    const QImage screen = ScreenOfForm1();
    EXPECT_EQ(screen.pixel(0, 0), black);
    EXPECT_EQ(screen.pixel(0, 539), black);
    EXPECT_EQ(screen.pixel(700, 300), black);
    EXPECT_EQ(screen.pixel(858, 0), red);      // the image's last column, enlarged
    EXPECT_EQ(screen.pixel(858, 539), red);
    EXPECT_EQ(screen.pixel(859, 0), background);
    EXPECT_EQ(screen.pixel(0, 540), background);
  }
}

TEST_F(MainForm, AboutShowsOneLineOfCreditsInTheMessageBox) {
  MainFormUnderTest form(templates.Path());
  ModalScript script;
  Click(*Form1->Button3);
  EXPECT_EQ(Describe(script.Events()),
            std::vector<std::string>{"box " + Application->Title() + "|none|Zerdali: basılı büyük harfleri okuyan program."});
}

}  // namespace
