#pragma once
// The one place where errors raised inside handlers reach the user. A handler runs through
// RunGuarded; an error it raises ends it and is shown in a critical message box captioned
// "record" once the handler has returned, so timer ticks keep running while the box is open.
// While a box is open, further errors do not pile up more boxes.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace app {

// The message as shown: a "." is added when its last byte sorts after ".".
QString ReportText(const QString& message);

class ErrorReport : public QObject {
    Q_OBJECT
public:
    static ErrorReport& Instance();

    void Show(const QString& message);
    // At once, for an error that ends the program when no event loop runs any more.
    void ShowNow(const QString& message) { Present(ReportText(message)); }
    bool IsOpen() const { return open_ || pending_; }

    // Tests replace the message box with a recorder of messages.
    using Presenter = std::function<void(const QString& text)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    ErrorReport() = default;
    void Present(const QString& text);

    Presenter presenter_;
    bool pending_ = false;
    bool open_ = false;
};

// Runs a handler; an exception leaving it goes to the error report.
void RunGuarded(const std::function<void()>& handler);

}  // namespace app
