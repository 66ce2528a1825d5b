#include "app/dialogs.h"

#include <QDialog>
#include <QMessageBox>

#include "app/unsaved_question.h"

namespace app {

bool SystemDialogs::Exec(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

int SystemDialogs::AskDiscardUnsaved(QWidget& parent) {
    return AskSaveUnsaved(parent);
}

// A box that a termination signal closed has no answer.
std::optional<bool> SystemDialogs::AskRestore(QWidget* parent, const QString& question) {
    const QMessageBox::StandardButton answer =
        QMessageBox::question(parent, QStringLiteral("record"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) return std::nullopt;
    return answer == QMessageBox::Yes;
}

}  // namespace app
