// The window layer's own rules: the error box text, the application title,
// the progress bar's range rule, CreateForm's early pointer, and errors in
// event handlers that are shown while the program goes on.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <stdexcept>

#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/StdCtrls.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// The rule looks at the last byte alone and compares it with '.' (0x2E). The Turkish cases end in
// the bytes 0xB1 and 0x9F, which sort after '.' only when taken as unsigned; as signed chars they
// would be negative and get no full stop. An empty message stays empty.
TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  } const cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"abc.", "abc."},
      {"a)", "a)"},    // ')' sorts before '.'
      {"a-", "a-"},    // so does '-'
      {"a ", "a "},    // and the space
      {"a/", "a/."},   // '/' is the first character after '.'
      {"Cannot open file arial36_3.bmp", "Cannot open file arial36_3.bmp."},
      {"Dosya bulunamadı", "Dosya bulunamadı."},  // ends in a two-byte letter
      {"Resim çok büyüş", "Resim çok büyüş."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

// Only the last extension goes, and everything after the first letter becomes lower case:
// "Ana.Program.bin" loses ".bin" and the P of "Program" turns small.
TEST(ApplicationTitle, IsTheProgramFileNameCapitalisedWithoutFolderAndExtension) {
  struct Case {
    const char* path;
    const char* title;
  } const cases[] = {
      {"/usr/local/bin/zerdali", "Zerdali"},
      {"zerdali", "Zerdali"},
      {"C:/Program Files/ZERDALI.EXE", "Zerdali"},
      {"/opt/Ana.Program.bin", "Ana.program"},
      {"/x/ui_window_test", "Ui_window_test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TitleFromProgramPath(c.path), c.title);
  }
}

// The three calls run in one sequence, so the third event proves that the two errors before it did
// not stop the program. The error texts gain a full stop on the way to the box, while the
// ShowMessage text "sonra" appears as given and without the stop icon.
TEST(Application, ShowsAnErrorEscapingAHandlerInTheStopBoxAndGoesOn) {
  ModalScript script;
  Application->HandleEvent([] { throw Exception("Division by zero"); });
  Application->HandleEvent([] { throw std::runtime_error("not ours"); });
  Application->HandleEvent([] { ShowMessage("sonra"); });
  // The title is read from the application, so the expected strings hold whatever the test program
  // is called.
  const std::string title = Application->Title();
  EXPECT_EQ(Describe(script.Events()),
            (std::vector<std::string>{"box " + title + "|stop|Division by zero.", "box " + title + "|stop|not ours.",
                                      "box " + title + "|none|sonra"}));
}

class EarlyForm : public TForm {
 public:
  static inline EarlyForm* instance = nullptr;
  static inline bool pointerSetInConstructor = false;
  static inline bool failInConstructor = false;
  explicit EarlyForm(TComponent* owner) : TForm(owner) {
    // The comparison can be true only if CreateForm has written the address into instance before
    // this body runs. A form whose constructor uses its own global pointer depends on that order.
    pointerSetInConstructor = instance == this;
    if (failInConstructor) throw Exception("Cannot open file x.bmp");
  }
};

TEST(Application, CreateFormStoresTheFormBeforeItsConstructorRunsAndClearsItOnFailure) {
  Application->CreateForm(EarlyForm::instance);
  EXPECT_TRUE(EarlyForm::pointerSetInConstructor);
  EXPECT_EQ(Application->MainForm(), EarlyForm::instance);
  // Deleting the form must also clear MainForm, so that the failing creation below starts without
  // a main form. instance itself still holds the old address here, so the null check after the
  // throw shows that CreateForm reset it.
  delete EarlyForm::instance;
  EXPECT_EQ(Application->MainForm(), nullptr);

  EarlyForm::failInConstructor = true;
  EXPECT_THROW(Application->CreateForm(EarlyForm::instance), Exception);
  EXPECT_EQ(EarlyForm::instance, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The flag is static and outlives this test, so a later EarlyForm would throw too if it stayed
  // set.
  EarlyForm::failInConstructor = false;
}

TEST(ProgressBar, RefusesAMaxBelowMinAndKeepsItsRange) {
  TForm form(nullptr);
  TProgressBar bar(&form);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetMin(1);
  bar.SetMax(1);  // equal is allowed
  try {
    // Min is 1 by now, so 0 lies just below it. Should no exception come, FAIL ends the test here.
    bar.SetMax(0);
    FAIL() << "a Max below Min was accepted";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "TProgressBar property out of range");
  }
  EXPECT_EQ(bar.Min(), 1);
  EXPECT_EQ(bar.Max(), 1);
}

// Position returns the number that was set, even 250 in a range of 0 to 100, while the Qt bar
// underneath shows it held to the nearest end. The expected fraction is (position - min) / (max -
// min): 8 in 1..10 gives 7/9. Where min equals max that formula has no value, and the table asks
// for full at the position and empty below it.
TEST(ProgressBar, ShowsPositionsOutsideTheRangeAsEmptyOrFull) {
  TForm form(nullptr);
  TProgressBar bar(&form);
  const auto* qtBar = static_cast<const QProgressBar*>(bar.Handle());
  struct Case {
    int min, max, position;
    double shownFraction;
  } const cases[] = {
      {1, 7, 0, 0.0},    // the classifier starts below its range
      {1, 7, 4, 0.5},
      {1, 10, 8, 7.0 / 9.0},
      {1, 7, 7, 1.0},
      {1, 1, 1, 1.0},    // a one-component read ends full
      {1, 1, 0, 0.0},
      {0, 100, 250, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.position);
    // With Min back at 0, SetMax accepts each Max of the table whatever range the previous case
    // left; Min is raised only after that.
    bar.SetMin(0);
    bar.SetMax(c.max);
    bar.SetMin(c.min);
    bar.SetPosition(c.position);
    EXPECT_EQ(bar.Position(), c.position);
    // The fraction is taken over the Qt bar's own range, which need not be the range set above.
    // That range must not be empty even for 1..1, or this would divide by zero. The tolerance
    // leaves room for a whole-number scale.
    const double shown = static_cast<double>(qtBar->value() - qtBar->minimum()) / (qtBar->maximum() - qtBar->minimum());
    EXPECT_NEAR(shown, c.shownFraction, 1e-3);
  }
}

TEST(Memo, AddsLinesAfterTheExistingOnes) {
  TForm form(nullptr);
  TMemo memo(&form);
  EXPECT_EQ(memo.Lines->Count(), 0);
  memo.Lines->SetText("Memo1");
  memo.Lines->Add("ZERDALI");
  // An empty string still counts as a line of its own, which makes the count 3.
  memo.Lines->Add("");
  // ASSERT rather than EXPECT, because the lines below index up to 2 and must not run on a shorter
  // list.
  ASSERT_EQ(memo.Lines->Count(), 3);
  EXPECT_EQ((*memo.Lines)[0], "Memo1");
  EXPECT_EQ((*memo.Lines)[1], "ZERDALI");
  EXPECT_EQ((*memo.Lines)[2], "");
}

}  // namespace
