// TOpenDialog over Qt's own (non-native) QFileDialog, in the mode that
// accepts any name, so checking that the file exists stays with the caller.
#include "platform/widgets/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTreeView>
#include <algorithm>

#include "platform/widgets/Form.h"
#include "platform/widgets/TestSeams.h"

// The form keeps the pointer and deletes it in its destructor, so the dialog must be created with
// new and not deleted elsewhere. owner must not be null.
TOpenDialog::TOpenDialog(TForm* owner) : TComponent(owner) { owner->AddComponent(this); }

// Splits at '|' and joins the pairs with ";;", turning ';' between masks into a space:
// "Images|*.bmp;*.png|All|*" gives "Images (*.bmp *.png);;All (*)". An empty filter splits into
// one part, forms no pair and gives "".
std::string QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // A last part without a partner is dropped: "A|*.a|B" yields only "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;")).toStdString();
}

std::string OpenDialogFolder(const std::string& fileName) {
  // A relative name is resolved against the current directory; whether the folder exists is not
  // checked here.
  if (!fileName.empty()) return QFileInfo(QString::fromStdString(fileName)).absolutePath().toStdString();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures.toStdString();
  return QDir::homePath().toStdString();
}

namespace {

// Room for the name, size, type and date columns side by side, within the
// screen.
void SizeForReadableColumns(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  QSize size(820, 500);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // On an 800 x 600 available area the limit is 720 x 540, so the dialog becomes 720 x 500.
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  }
  dialog.resize(size);
  // The list is found by the object name Qt gives it internally; if that finds nothing, the
  // columns keep Qt's own layout.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise overwrite it; the name column
    // takes the width the others leave.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

}  // namespace

bool TOpenDialog::Execute() {
  const std::string qtFilters = QtNameFilters(filter_);
  if (ModalScript* script = ModalScript::Active()) {
    std::optional<std::string> answer = script->NextAnswer(qtFilters, fileName_);
    // No value means cancel, so fileName_ stays as it was.
    if (!answer) return false;
    fileName_ = *answer;
    return true;
  }

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The description already names its masks; Qt would show them twice.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!qtFilters.empty()) dialog.setNameFilter(QString::fromStdString(qtFilters));
  SizeForReadableColumns(dialog);
  dialog.setDirectory(QString::fromStdString(OpenDialogFolder(fileName_)));
  // Only the bare name is passed, so the directory has to be set first.
  if (!fileName_.empty()) dialog.selectFile(QFileInfo(QString::fromStdString(fileName_)).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString();
  return true;
}
