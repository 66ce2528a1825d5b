#pragma once
// The modal dialogs and questions the windows wait on, behind an interface: the program asks the
// user, and a test or a tool that builds the same windows answers them itself.

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace app {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Runs a modal dialog and tells whether the user confirmed it.
    virtual bool Exec(QDialog& dialog) = 0;
    // Whether unsaved entries may be discarded, before closing, a new screen or a load:
    // QMessageBox::Save, Discard or Cancel.
    virtual int AskDiscardUnsaved(QWidget& parent) = 0;
    // Whether the user wants a record an earlier run left back, asked with the question; nothing
    // when the question went unanswered (a termination signal ended it).
    virtual std::optional<bool> AskRestore(QWidget* parent, const QString& question) = 0;
};

// On screen, waiting for the user.
class SystemDialogs : public Dialogs {
public:
    bool Exec(QDialog& dialog) override;
    int AskDiscardUnsaved(QWidget& parent) override;
    std::optional<bool> AskRestore(QWidget* parent, const QString& question) override;
};

}  // namespace app
