// TOpenDialog over Qt's own (non-native) QFileDialog, in the mode that
// accepts any name, so checking that the file exists stays with the caller.
#include "platform/widgets/OpenDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/widgets/Form.h"
#include "platform/widgets/TestSeams.h"

TOpenDialog::TOpenDialog(TForm* owner) : TComponent(owner) { owner->AddComponent(this); }

std::string QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;")).toStdString();
}

bool TOpenDialog::Execute() {
  const std::string qtFilters = QtNameFilters(filter_);
  if (ModalScript* script = ModalScript::Active()) {
    std::optional<std::string> answer = script->NextAnswer(qtFilters, fileName_);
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
  if (!fileName_.empty()) {
    const QFileInfo last(QString::fromStdString(fileName_));
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString();
  return true;
}
