#pragma once
// The application object: an error that escapes an event handler reaches the error report
// instead of ending the program, Qt's own dialogs and buttons speak the windows' Japanese, and
// every window carries the program's icon.

#include <QApplication>
#include <QTranslator>
#include <memory>
#include <vector>

namespace app {

class ErrorReport;

// Qt's own Japanese texts (file and print dialogs, message box buttons) from the catalogues in
// this folder, whatever the system's locale; catalogues missing or unreadable are left out,
// and their texts stay English.
std::vector<std::unique_ptr<QTranslator>> LoadQtTranslations(const QString& folder);

class RecorderApplication : public QApplication {
public:
    // Errors escaping an event handler go to the report.
    RecorderApplication(int& argc, char** argv, ErrorReport& report);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorReport& report_;
    std::vector<std::unique_ptr<QTranslator>> translations_;
};

}  // namespace app
