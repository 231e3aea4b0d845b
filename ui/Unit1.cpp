// TForm1: construction (the controls as designed, the templates, the
// layout) and the five event handlers. The handlers stay thin: the work is
// in segmentation/ and recognition/.
#include "ui/Unit1.h"

#include <string>

#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/FileExists.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Screen.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"
#include "ui/ReadingChoice.h"
#include "ui/FormReadProgress.h"

TForm1* Form1 = nullptr;

namespace {

constexpr TFont FormFont{11};
constexpr TFont BigButtonFont{13};

TButton* DesignedButton(TForm1& form, const char* caption, int width, const TFont& font, int tabOrder) {
  auto* button = new TButton(&form);
  button->SetCaption(caption);
  button->SetWidth(width);
  button->SetHeight(25);
  button->SetFont(font);
  button->SetTabOrder(tabOrder);
  return button;
}

// The controls with their design-time settings, in declaration order, and
// the events wired to the handlers.
void CreateDesignedControls(TForm1& form) {
  form.SetFont(FormFont);
  form.Button1 = DesignedButton(form, TextReadButton, 105, BigButtonFont, 0);
  form.Button2 = DesignedButton(form, TextLoadButton, 97, BigButtonFont, 1);
  form.Button4 = DesignedButton(form, "Button4", 75, FormFont, 2);
  form.Button4->SetVisible(false);

  form.Memo1 = new TMemo(&form);
  form.Memo1->SetBounds(0, 0, 185, 33);
  form.Memo1->Lines->SetText(TextMemoInitialLine);
  form.Memo1->SetTabOrder(3);

  form.OpenDialog1 = new TOpenDialog(&form);

  form.ProgressBar1 = new TProgressBar(&form);
  form.ProgressBar1->SetBounds(0, 0, 150, 21);
  form.ProgressBar1->SetTabOrder(4);

  form.Button3 = DesignedButton(form, TextAboutButton, 105, FormFont, 5);

  form.Button1->OnClick = [&form](TObject* sender) { form.Button1Click(sender); };
  form.Button2->OnClick = [&form](TObject* sender) { form.Button2Click(sender); };
  form.Button4->OnClick = [&form](TObject* sender) { form.Button4Click(sender); };
  form.Button3->OnClick = [&form](TObject* sender) { form.Button3Click(sender); };
  form.OnPaint = [&form](TObject* sender) { form.FormPaint(sender); };
}

// The bottom row, each control ending 10 pixels above the client area's
// bottom and the memo 5 pixels before its right edge.
void LayOutBottomRow(TForm1& form) {
  const int clientHeight = form.ClientHeight();
  form.Button2->SetLeft(5);
  form.Button2->SetTop(clientHeight - 35);
  form.Button1->SetLeft(115);
  form.Button1->SetTop(clientHeight - 35);
  form.ProgressBar1->SetLeft(230);
  form.ProgressBar1->SetTop(clientHeight - 31);
  form.Button3->SetLeft(395);
  form.Button3->SetTop(clientHeight - 35);
  form.Memo1->SetLeft(505);
  form.Memo1->SetTop(clientHeight - 43);
  form.Memo1->SetWidth(form.ClientWidth() - 510);
}

// Where the image is drawn: from the client area's top-left corner to 95 %
// of its width and 90 % of its height, truncated.
TRect ImageArea(const TForm& form) {
  return Rect(0, 0, static_cast<int>(form.ClientWidth() * 0.95L), static_cast<int>(form.ClientHeight() * 0.9L));
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  CreateDesignedControls(*this);
  LoadTemplates();

  SetLeft(50);
  SetTop(50);
  SetCaption(TextApplicationCaption);
  SetBorderStyle(bsDialog);
  SetWidth(static_cast<int>(Screen->Width() * 0.9L));
  SetHeight(static_cast<int>(Screen->Height() * 0.9L));

  LayOutBottomRow(*this);
  Button1->SetEnabled(false);
  // Where the frame is known only once the window is up, Show() corrects
  // the client size; the row follows it.
  OnResize = [this](TObject*) { LayOutBottomRow(*this); };

  Show();
}

void TForm1::Button1Click(TObject* Sender) {
  // The refined reading labels the page its own way, in the reading room.
  if (RefinedReading() == nullptr) {
    FormReadProgress progress(*ProgressBar1, *Canvas);
    SegmentWorkImage(progress);
  }  // the last row's bar and counter are on screen from here
  Form1->Button4Click(Sender);
}

void TForm1::Button2Click(TObject* /*Sender*/) {
  OpenDialog1->SetFilter(TextOpenFilter);
  std::string chosenName;
  for (;;) {
    while (!FileExists(chosenName)) {
      OpenDialog1->Execute();  // confirmed or cancelled: FileName tells
      chosenName = OpenDialog1->FileName();
      if (!FileExists(chosenName)) ShowMessage(TextChooseFile);
    }
    Workspace.WorkImage->LoadFromFile(chosenName);
    if (Workspace.WorkImage->Width() <= MaxImageSide && Workspace.WorkImage->Height() <= MaxImageSide) break;
    ShowMessage(TextImageTooLarge);
    chosenName.clear();
  }
  Button1->SetEnabled(true);
  Canvas->StretchDraw(ImageArea(*Form1), *Workspace.WorkImage);
}

void TForm1::Button4Click(TObject* /*Sender*/) {
  if (const LetterModel* model = RefinedReading()) {
    Workspace.ResultText = RefinedReadingText(*model);
  } else {
    FormReadProgress progress(*ProgressBar1, *Canvas);
    ClassifyComponents(progress);
  }  // the full bar is on screen before the memo and the box change anything
  Memo1->Lines->Add(Workspace.ResultText);
  ShowMessage(Workspace.ResultText);
}

void TForm1::FormPaint(TObject* /*Sender*/) { Canvas->StretchDraw(ImageArea(*Form1), *Workspace.WorkImage); }

void TForm1::Button3Click(TObject* /*Sender*/) { ShowMessage(TextAbout); }
