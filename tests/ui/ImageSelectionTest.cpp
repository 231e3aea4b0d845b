// Button2Click's choose-and-load loop: what the user is asked and told for
// each kind of answer, which image ends up loaded, and Button1's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/Workspace.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Unit1.h"

namespace {

class ImageSelection : public testing::Test {
 protected:
  ImageSelection() {
    WriteSmallTemplates(folder.Path());
    WriteBmp(folder.File("small.bmp"), Filled(3, 2, 0x00FFFFFF));
    WriteBmp(folder.File("largest.bmp"), Filled(2000, 2000, 0x00FFFFFF));
    WriteBmp(folder.File("too-wide.bmp"), Filled(2001, 1, 0x00FFFFFF));
    WriteBmp(folder.File("too-high.bmp"), Filled(1, 2001, 0x00FFFFFF));
    std::ofstream(folder.File("empty.bmp"));  // zero bytes
    std::ofstream(folder.File("notes.bmp")) << "Bu bir resim değil, yalnızca yazı.\n";
    std::filesystem::create_directory(folder.File("folder.bmp"));
  }

  // "box <title>|<icon>|<text>" of a box the form shows.
  static std::string Box(const std::string& text) { return "box " + Application->Title() + "|none|" + text; }
  static std::string ErrorBox(const std::string& text) { return "box " + Application->Title() + "|stop|" + text; }

  TempDir folder;
};

const std::string ChooseFile = "Bir dosya seçin";
const std::string TooLarge = "Resmin boyutu en fazla 2000x2000 olabilir, başka bir dosya seçin.";

TEST_F(ImageSelection, AsksAgainUntilAnExistingImageWithinTheSizeLimitLoads) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> answers;  // file names; nullopt cancels
    std::vector<std::string> seen;
    int width, height;
    bool readEnabled;
  } const cases[] = {
      {"cancel before any choice", {std::nullopt, std::nullopt, "small.bmp"},
       {"dialog", Box(ChooseFile), "dialog", Box(ChooseFile), "dialog"}, 3, 2, true},
      {"a folder or a missing name", {"folder.bmp", "missing.bmp", "small.bmp"},
       {"dialog", Box(ChooseFile), "dialog", Box(ChooseFile), "dialog"}, 3, 2, true},
      {"exactly 2000 x 2000", {"largest.bmp"}, {"dialog"}, 2000, 2000, true},
      {"one pixel too wide, then too high", {"too-wide.bmp", "too-high.bmp", "small.bmp"},
       {"dialog", Box(TooLarge), "dialog", Box(TooLarge), "dialog"}, 3, 2, true},
      {"an empty file gives an empty image", {"empty.bmp"}, {"dialog"}, 0, 0, true},
      {"no bitmap", {"notes.bmp"}, {"dialog", ErrorBox("Bitmap image is not valid.")}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainFormUnderTest form(folder.Path());
    ModalScript script;
    for (const auto& answer : c.answers) {
      if (answer) {
        script.Confirm(folder.File(*answer));
      } else {
        script.Cancel();
      }
    }
    Click(*Form1->Button2);
    EXPECT_EQ(Describe(script.Events()), c.seen);
    EXPECT_EQ(script.UnusedAnswers(), 0u);
    EXPECT_EQ(Workspace.WorkImage->Width(), c.width);
    EXPECT_EQ(Workspace.WorkImage->Height(), c.height);
    EXPECT_EQ(Form1->Button1->Enabled(), c.readEnabled);
    // Every dialog offers the one filter.
    for (const ModalEvent& event : script.Events()) {
      if (event.kind == ModalEvent::Kind::OpenDialog) {
        EXPECT_EQ(event.Title, "Bitmap resimler (*.bmp) (*.bmp)");
      }
    }
  }
}

TEST_F(ImageSelection, AFailedLoadKeepsThePreviousImageAndTheReadButton) {
  MainFormUnderTest form(folder.Path());
  ModalScript script;
  script.Confirm(folder.File("small.bmp"));
  Click(*Form1->Button2);
  ASSERT_TRUE(Form1->Button1->Enabled());

  script.Confirm(folder.File("notes.bmp"));
  Click(*Form1->Button2);
  EXPECT_EQ(Describe(script.Boxes()), std::vector<std::string>{ErrorBox("Bitmap image is not valid.")});
  EXPECT_EQ(Workspace.WorkImage->Width(), 3);
  EXPECT_EQ(Workspace.WorkImage->Height(), 2);
  EXPECT_TRUE(Form1->Button1->Enabled());

  // The program goes on: the next choice loads.
  script.Confirm(folder.File("largest.bmp"));
  Click(*Form1->Button2);
  EXPECT_EQ(Workspace.WorkImage->Width(), 2000);
}

// A refused image stays in WorkImage while the dialog asks again; if the
// next load then fails, the read button is still enabled from before. The
// read must refuse that image instead of labelling past its grid.
TEST_F(ImageSelection, AReadOfARefusedImageLeftByAFailedLoadIsRefused) {
  MainFormUnderTest form(folder.Path());
  ModalScript script;
  script.Confirm(folder.File("small.bmp"));
  Click(*Form1->Button2);
  ASSERT_TRUE(Form1->Button1->Enabled());

  script.Confirm(folder.File("too-wide.bmp"));
  script.Confirm(folder.File("notes.bmp"));
  Click(*Form1->Button2);
  EXPECT_EQ(Describe(script.Boxes()),
            (std::vector<std::string>{Box(TooLarge), ErrorBox("Bitmap image is not valid.")}));
  ASSERT_EQ(Workspace.WorkImage->Width(), 2001);
  ASSERT_TRUE(Form1->Button1->Enabled());

  Click(*Form1->Button1);
  EXPECT_EQ(Describe(script.Boxes()).back(), ErrorBox(TooLarge));
  EXPECT_EQ(Form1->Memo1->Lines->Count(), 1);
}

TEST_F(ImageSelection, CancelAfterAConfirmedNameLoadsThatNameAgain) {
  MainFormUnderTest form(folder.Path());
  ModalScript script;
  const std::string page = folder.File("page.bmp");
  WriteBmp(page, Filled(5, 4, 0x00FFFFFF));
  script.Confirm(page);
  Click(*Form1->Button2);
  ASSERT_EQ(Workspace.WorkImage->Width(), 5);

  // The same name now holds another picture; a cancel must read it afresh.
  WriteBmp(page, Filled(7, 6, 0x00FFFFFF));
  script.Cancel();
  Click(*Form1->Button2);
  EXPECT_EQ(Workspace.WorkImage->Width(), 7);
  EXPECT_EQ(Workspace.WorkImage->Height(), 6);
  EXPECT_TRUE(script.Boxes().empty());
  // The second dialog proposed the confirmed name.
  ASSERT_EQ(script.Events().size(), 2u);
  EXPECT_EQ(script.Events()[0].Text, "");
  EXPECT_EQ(script.Events()[1].Text, page);
}

}  // namespace
