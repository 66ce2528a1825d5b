#include "app/recorder_application.h"

#include <QLibraryInfo>
#include <exception>

#include "app/banded_frame_style.h"
#include "app/error_report.h"
#include "app/program_icon.h"

namespace app {

std::vector<std::unique_ptr<QTranslator>> LoadQtTranslations(const QString& folder) {
    std::vector<std::unique_ptr<QTranslator>> loaded;
    for (const char* catalogue : {"qtbase_ja", "qtserialport_ja"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromLatin1(catalogue), folder))
            loaded.push_back(std::move(translator));
    }
    return loaded;
}

RecorderApplication::RecorderApplication(int& argc, char** argv, ErrorReport& report)
    : QApplication(argc, argv), report_(report) {
    setApplicationName(QStringLiteral("record"));
    setDesktopFileName(QString::fromLatin1(kDesktopName));
    setWindowIcon(ProgramIcon());
    translations_ = LoadQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const auto& translator : translations_)
        installTranslator(translator.get());
    setStyle(new BandedFrameStyle(style()));
}

bool RecorderApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_.Show(QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace app
