#pragma once
// The one place where errors raised inside handlers reach the user. A handler runs through
// RunGuarded; an error it raises ends it and is shown in a critical message box captioned
// "record" once the handler has returned. The box stays above the main window without
// blocking it, so ticks keep running and a bad field can be fixed while it is shown. There is
// one box at a time: a message that arrives while it is open joins it, below the earlier ones,
// unless the box already shows that message. After OK the next message opens a new box.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMessageBox;

namespace app {

// The message as shown: a "." is added when its last byte sorts after ".".
QString ReportText(const QString& message);

class ErrorReport : public QObject {
    Q_OBJECT
public:
    static ErrorReport& Instance();

    // The window the box stays on top of; without one, the active window.
    void SetOwner(QWidget* window) { owner_ = window; }

    void Show(const QString& message);
    // At once and waiting for OK, for an error that ends the program when no event loop runs
    // any more.
    void ShowNow(const QString& message);
    // A box is open, or messages wait for it.
    bool IsOpen() const { return !messages_.isEmpty(); }
    // Closes the box and forgets every message shown or waiting, and the presenter and owner:
    // the report as the program starts with it.
    void Clear();

    // Tests and the headless mode replace the message box: the presenter is given each message
    // the box would add, in turn, and the box counts as open until it has returned.
    using Presenter = std::function<void(const QString& text)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    ErrorReport() = default;
    void Open();
    void Present();
    void Closed(const QMessageBox* box);
    QWidget* Owner() const;

    Presenter presenter_;
    QPointer<QWidget> owner_;
    QMessageBox* box_ = nullptr;
    // Every distinct text of the box open or about to open, oldest first.
    QStringList messages_;
    // An open is queued, or the presenter is being given the messages.
    bool opening_ = false;
};

// Runs a handler; an exception leaving it goes to the error report.
void RunGuarded(const std::function<void()>& handler);

}  // namespace app
