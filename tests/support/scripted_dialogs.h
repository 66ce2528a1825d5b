#pragma once
// The windows' dialogs and questions answered by the test: each one the test scripts runs its
// function instead of waiting for a user; one it leaves unscripted is shown and waited on as the
// program does.

#include <QString>
#include <functional>
#include <optional>

#include "app/dialogs.h"

namespace testing_support {

class ScriptedDialogs : public app::SystemDialogs {
public:
    bool Exec(QDialog& dialog) override {
        return exec ? exec(dialog) : app::SystemDialogs::Exec(dialog);
    }
    int AskDiscardUnsaved(QWidget& parent) override {
        return askDiscardUnsaved ? askDiscardUnsaved()
                                 : app::SystemDialogs::AskDiscardUnsaved(parent);
    }
    std::optional<bool> AskRestore(QWidget* parent, const QString& question) override {
        return askRestore ? askRestore(parent, question)
                          : app::SystemDialogs::AskRestore(parent, question);
    }

    // Whether the dialog was confirmed; the test may fill it in or look at it first.
    std::function<bool(QDialog& dialog)> exec;
    // QMessageBox::Save, Discard or Cancel.
    std::function<int()> askDiscardUnsaved;
    // Whether the left record is taken back; nothing for a question left unanswered.
    std::function<std::optional<bool>(QWidget* parent, const QString& question)> askRestore;
};

}  // namespace testing_support
