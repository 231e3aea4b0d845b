// The window on a real X server under a window manager (Xvfb and openbox,
// started by the test on a display number of their own, 1024 x 768): the
// outer frame where the program puts it, the client area what the frame
// leaves, the bottom row laid out from that, a long result box inside the
// screen and centred, and Enter pressing the focused button.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/XSession.h"
#include "ui/Unit1.h"

// Rectangles in failure messages as x,y width x height.
void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << " x " << rect.height();
}

namespace {

// The size the X server is started with, and the one the result box is later checked against for
// staying inside and being centred.
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

// Runs once around all tests of the program. The environment variables must be set before
// Application->Initialize, because Qt chooses its platform plugin and connects to the display when
// its application object is created.
class WindowManagerSession : public testing::Environment {
 public:
  void SetUp() override {
    std::string missing;
    if (!XSession::ToolsInstalled(missing)) {
      GTEST_SKIP() << "Not run: " << missing << " missing (Debian packages xvfb, openbox, x11-utils, xdotool)";
    }
    std::string error;
    ASSERT_TRUE(session_.Start(ScreenWidth, ScreenHeight, error)) << error;
    ::setenv("DISPLAY", session_.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    Application->Initialize();
  }
  void TearDown() override {
    // The application goes first, while the server still runs: a Qt program that loses its X
    // connection is ended by Qt's xcb plugin.
    Application->ShutDown();
    session_.Stop();
  }

 private:
  XSession session_;
};

// Registration has to happen before the tests run, so it is done by initialising this otherwise
// unused variable. GoogleTest owns the environment and deletes it.
[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new WindowManagerSession);

// A top-level window as the X server and the window manager report it.
struct WindowOnScreen {
  QRect client;   // xwininfo: the client window, in screen coordinates
  QMargins frame;  // _NET_FRAME_EXTENTS
  QRect Outer() const { return client.marginsAdded(frame); }
};

// Reads the number after the first occurrence of label; atoi skips the blanks between them, so
// "Width:  919" gives 919. A label that is absent gives -1, which no real width or height can
// equal.
int Field(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

WindowOnScreen Measure(WId window) {
  const std::string id = std::to_string(window);
  const std::string info = Output("xwininfo -id " + id);
  WindowOnScreen measured;
  measured.client = QRect(Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                          Field(info, "Width:"), Field(info, "Height:"));
  const std::string extents = Output("xprop -id " + id + " _NET_FRAME_EXTENTS");
  int left = 0, right = 0, top = 0, bottom = 0;
  // xprop prints an equals sign only when the window has the property, as in
  // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5". Without it the margins stay 0 and Outer equals
  // client.
  const std::size_t values = extents.find('=');
  if (values != std::string::npos) {
    std::sscanf(extents.c_str() + values + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
  }
  // The property lists left, right, top, bottom, whereas QMargins takes left, top, right, bottom,
  // so the middle two change places.
  measured.frame = QMargins(left, top, right, bottom);
  return measured;
}

// Each test gets a new template folder. The form is a local of the test body, so it is destroyed,
// and the current folder restored, before the fixture removes the folder.
class UnderWindowManager : public testing::Test {
 protected:
  UnderWindowManager() { WriteSmallTemplates(templates.Path()); }
  TempDir templates;
};

TEST_F(UnderWindowManager, PlacesTheOuterFrameAndLaysTheRowOutFromWhatTheFrameLeaves) {
  for (const bool frameKnownBeforeShow : {true, false}) {
    SCOPED_TRACE(frameKnownBeforeShow ? "frame asked for before the first show" : "frame known only once shown");
    // Declared before the form, so that when it is set it is in force while the form is created
    // and shown, and ends only after the form is destroyed.
    std::optional<ScopedFrameUnknownBeforeShow> lateFrame;
    if (!frameKnownBeforeShow) lateFrame.emplace();
    MainFormUnderTest form(templates.Path());
    const WindowOnScreen window = Measure(Form1->Handle()->winId());
    // openbox draws a caption and a border, so the client area is smaller.
    EXPECT_GT(window.frame.top(), 0);
    // The form's position and size count the frame in. With margins of 1, 1, 20 and 5 (left,
    // right, top, bottom), for example, the client area would be 919 x 666 at 51,70.
    EXPECT_EQ(window.Outer(), QRect(50, 50, 921, 691));
    EXPECT_EQ(Form1->Left(), 50);
    EXPECT_EQ(Form1->Top(), 50);
    EXPECT_EQ(Form1->Width(), 921);
    EXPECT_EQ(Form1->Height(), 691);
    EXPECT_EQ(Form1->ClientWidth(), window.client.width());
    EXPECT_EQ(Form1->ClientHeight(), window.client.height());

    const int clientWidth = window.client.width();
    const int clientHeight = window.client.height();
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
    // The controls share a bottom edge 10 px above the client area's, so their tops differ with
    // their heights: in a client height of 666, Button2 sits at 631, ProgressBar1 at 635 and Memo1
    // at 623. Memo1 also takes the spare width, from 505 to 5 px before the right edge.
    for (const Placement& p : row) {
      SCOPED_TRACE(p.name);
      EXPECT_EQ(p.control->Handle()->geometry(), QRect(p.left, clientHeight - p.height - 10, p.width, p.height));
    }
  }
}

TEST_F(UnderWindowManager, ALongResultBoxStaysOnTheScreenCentredWithItsOkButtonInView) {
  MainFormUnderTest form(templates.Path());
  std::ifstream file(std::string(ZERDALI_SOURCE_DIR) + "/samples/full-page.txt");
  std::stringstream text;
  text << file.rdbuf();
  // A missing sample file leaves the text empty, so this also stops the test before a box is
  // opened that would prove nothing.
  ASSERT_GT(text.str().size(), 1500u);

  // Measured while the box is up, then closed with Return on its OK.
  std::optional<WindowOnScreen> box;
  QRect okOnScreen;
  bool textScrolls = false;
  bool closedByReturn = true;
  QElapsedTimer waited;
  QTimer watch;
  // ShowMessage does not return until the box is closed, so the measuring has to be done by a
  // timer that fires inside the box's own event loop.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    const bool ready = shown != nullptr && shown->objectName() == QLatin1String("MessageBox") &&
                       shown->windowHandle()->isExposed() && shown->isActiveWindow();
    // Until the box is exposed and active, its geometry may still change and a key could go to
    // another window. After 10 seconds the check goes ahead with whatever modal window is up; with
    // none, box stays empty and the assertion after ShowMessage reports it.
    if (!ready && waited.elapsed() < 10000) return;
    watch.stop();
    if (shown == nullptr) return;
    box = Measure(shown->winId());
    const auto* ok = shown->findChild<QPushButton*>();
    // mapToGlobal turns the button's corner into screen coordinates, the same ones xwininfo gives
    // for the client window.
    okOnScreen = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    textScrolls = shown->findChild<QTextEdit*>(QStringLiteral("MessageText"))->verticalScrollBar()->isVisible();
    Output("xdotool key Return");
    // Keeps the test from hanging when Return does not close the box: after 5 seconds it is closed
    // from here and the flag records that. With shown as the context object, Qt drops the call if
    // the box has been destroyed by then.
    QTimer::singleShot(5000, shown, [&closedByReturn, shown] {
      closedByReturn = false;
      shown->close();
    });
  });
  waited.start();
  watch.start(20);
  ShowMessage(text.str());

  ASSERT_TRUE(box.has_value()) << "no box came up";
  const QRect outer = box->Outer();
  EXPECT_TRUE(QRect(0, 0, ScreenWidth, ScreenHeight).contains(outer)) << testing::PrintToString(outer);
  // The centre should be 512,384. The 1 px tolerance covers odd sizes: a box 601 wide placed at x
  // = 211 has its centre at 511.5.
  EXPECT_NEAR(outer.x() + outer.width() / 2.0, ScreenWidth / 2.0, 1.0);
  EXPECT_NEAR(outer.y() + outer.height() / 2.0, ScreenHeight / 2.0, 1.0);
  EXPECT_TRUE(box->client.contains(okOnScreen));
  EXPECT_TRUE(textScrolls);
  EXPECT_TRUE(closedByReturn);
}

TEST_F(UnderWindowManager, EnterOrReturnOnTheFocusedButtonClicksIt) {
  MainFormUnderTest form(templates.Path());
  // xdotool's keys go to the window that has the X input focus, so the form must be active before
  // the first one is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Handle()));
  // The focus starts on "Dosya Yükle" and is drawn from the start.
  ASSERT_EQ(QApplication::focusWidget(), Form1->Button2->Handle());
  QStyleOptionButton option;
  // initFrom fills the option from the widget's present state, as a button does when it paints
  // itself. Many styles draw the focus rectangle only when both flags checked here are set.
  option.initFrom(Form1->Button2->Handle());
  EXPECT_TRUE(option.state.testFlag(QStyle::State_HasFocus));
  EXPECT_TRUE(option.state.testFlag(QStyle::State_KeyboardFocusChange));

  Form1->Button3->Handle()->setFocus(Qt::TabFocusReason);
  ModalScript script;
  for (const char* key : {"Return", "KP_Enter"}) {
    SCOPED_TRACE(key);
    // Counted before the key is sent. The key travels through the X server and arrives some time
    // later, so the wait below looks for one box more than this, for up to 5 seconds.
    const std::size_t before = script.Boxes().size();
    Output(std::string("xdotool key ") + key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Boxes().size() > before; }, 5000));
  }
  const std::string about = "box " + Application->Title() + "|none|Zerdali: basılı büyük harfleri okuyan program.";
  // Exactly two boxes: a key that clicked the button twice would fail here although the waits
  // above were satisfied.
  EXPECT_EQ(Describe(script.Boxes()), (std::vector<std::string>{about, about}));
}

}  // namespace
