#pragma once
// The one place where errors raised inside handlers reach the user: the program owns one and
// hands it to the windows, the crash journal and the application object. A handler runs through
// RunGuarded with it; an error it raises ends it and is shown in a critical message box captioned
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
    ErrorReport() = default;
    // A box still open goes with its report.
    ~ErrorReport() override;

    // The window the box stays on top of; without one, the active window.
    void SetOwner(QWidget* window) { owner_ = window; }

    void Show(const QString& message);
    // At once and waiting for OK, for an error that ends the program when no event loop runs
    // any more.
    void ShowNow(const QString& message);
    // A box is open, or messages wait for it.
    bool IsOpen() const { return !messages_.isEmpty(); }

    // Tests and the headless mode replace the message box: the presenter is given each message
    // the box would add, in turn, and the box counts as open until it has returned.
    using Presenter = std::function<void(const QString& text)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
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

// Runs a handler; an exception leaving it goes to the report.
void RunGuarded(ErrorReport& report, const std::function<void()>& handler);

}  // namespace app
