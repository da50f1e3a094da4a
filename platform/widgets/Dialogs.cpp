#include "platform/widgets/Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zenkora {

std::string AskFileToWrite(QWidget* parent, const QString& title, const QString& filter,
                           const char* suffix, const QString& proposed) {
  const QFileInfo at(proposed);
  QFileDialog dialog(parent, title, at.absolutePath());
  dialog.setObjectName(QStringLiteral("fileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(QString::fromLatin1(suffix));
  dialog.selectFile(at.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

void ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("message"));
  box->show();
}

}  // namespace zenkora
