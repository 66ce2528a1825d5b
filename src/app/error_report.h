#pragma once
// The one place where errors raised inside handlers reach the user. A handler runs through
// RunGuarded; an error it raises ends it and is shown in a critical message box captioned
// "record" once the handler has returned. The box stays above the main window without
// blocking it, so ticks keep running and a bad field can be fixed while it is shown. While a
// box is open, further errors do not pile up more boxes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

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
    bool IsOpen() const { return open_ || pending_; }

    // Tests replace the message box with a recorder of messages.
    using Presenter = std::function<void(const QString& text)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    ErrorReport() = default;
    void Open(const QString& text);
    QWidget* Owner() const;

    Presenter presenter_;
    QPointer<QWidget> owner_;
    bool pending_ = false;
    bool open_ = false;
};

// Runs a handler; an exception leaving it goes to the error report.
void RunGuarded(const std::function<void()>& handler);

}  // namespace app
