// TOpenDialog: the modal open-file dialog for one file.
#pragma once

#include <string>

#include "platform/widgets/Classes.h"

class TForm;

class TOpenDialog : public TComponent {
 public:
  // Owned and destroyed by owner.
  explicit TOpenDialog(TForm* owner);

  // SetFilter(filter)
  // Pairs of description and pattern separated by '|', as in
  // "Bitmap resimler (*.bmp)|*.bmp"; a pattern may list several masks
  // separated by ';'.
  void SetFilter(const std::string& filter) { filter_ = filter; }

  // FileName()
  // Empty at first; the full name the user last confirmed. The dialog
  // proposes it when it opens.
  const std::string& FileName() const noexcept { return fileName_; }

  // Execute()
  // Runs the dialog modally, in the folder of FileName, or the first time
  // in the user's Pictures folder (OpenDialogFolder). True when the user
  // confirmed a name, which is then in FileName; false on cancel, FileName
  // unchanged. The dialog does not require the name to exist, and has no
  // read-only box.
  bool Execute();

 private:
  std::string filter_;
  std::string fileName_;
};

// QtNameFilters(filter)
// The filter in Qt's form, one "description (masks)" per pair:
// "Bitmap resimler (*.bmp)|*.bmp" -> "Bitmap resimler (*.bmp) (*.bmp)".
std::string QtNameFilters(const std::string& filter);

// OpenDialogFolder(fileName)
// The folder the dialog opens in: fileName's, else the user's Pictures
// folder where it exists, else the home folder.
std::string OpenDialogFolder(const std::string& fileName);
