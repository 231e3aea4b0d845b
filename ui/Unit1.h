// TForm1, the program's one window: the image, the buttons that load and
// read it, the progress bar and the memo that collects the results.
#pragma once

#include "platform/widgets/Classes.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/OpenDialog.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/StdCtrls.h"

class TForm1 : public TForm {
 public:
  TButton* Button1;            // "Karakter Oku": the read
  TButton* Button2;            // "Dosya Yükle": choose and load the image
  TButton* Button4;            // never shown; its handler is the classification step
  TMemo* Memo1;                // "Memo1", then one line per read
  TOpenDialog* OpenDialog1;    // used by Button2Click
  TProgressBar* ProgressBar1;  // the read's progress
  TButton* Button3;            // "Program hakkında"

  // Button1Click(Sender)
  // The read: segmentation of WorkImage, then Button4Click(Sender).
  void Button1Click(TObject* Sender);
  // Button2Click(Sender)
  // Asks for a file until an existing one loads within MaxImageSide on both
  // sides, enables Button1 and draws the image. A load error ends it with
  // WorkImage and Button1 as they were.
  void Button2Click(TObject* Sender);
  // Button4Click(Sender)
  // Classification; adds ResultText to Memo1 and shows it in a box.
  void Button4Click(TObject* Sender);
  // FormPaint(Sender)
  // WorkImage stretched over the image area; nothing for an empty image.
  void FormPaint(TObject* Sender);
  // Button3Click(Sender)
  // The about message.
  void Button3Click(TObject* Sender);

  // TForm1(Owner)
  // Creates the controls, loads the letter templates (their error ends the
  // construction), lays the window out from the screen size and shows it.
  explicit TForm1(TComponent* Owner);
};

// The one main window; set by Application->CreateForm before the
// constructor body runs.
extern TForm1* Form1;
