#include "session/time_of_day.h"

#include <QRegularExpression>
#include <QTime>
#include <optional>

#include "core/csv_time.h"

namespace app {
namespace {

// The zone token with the brackets around it and the blanks or comma that set it apart.
QString WithoutZone(QString format) {
    static const QRegularExpression zone(
        QStringLiteral("[\\s,]*[\\(\\[]?\\s*t+\\s*[\\)\\]]?[\\s,]*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}

// The CSV export reads the times back from the record headers: kept are the formats whose
// texts it reads as the times they were made of.
bool ReadsBack(const QLocale& locale, const QString& format) {
    for (const QTime& time :
         {QTime(3, 4, 5), QTime(15, 10, 24), QTime(0, 0, 0), QTime(12, 30, 0)}) {
        const std::optional<std::int32_t> read =
            core::ReadTimeOfDay(locale.toString(time, format).toStdString());
        if (read != time.msecsSinceStartOfDay()) return false;
    }
    return true;
}

}  // namespace

TimeOfDay::TimeOfDay(const QLocale& locale)
    : locale_(locale), format_(WithoutZone(locale.timeFormat(QLocale::LongFormat))) {
    if (ReadsBack(locale_, format_)) return;
    locale_ = QLocale::c();
    format_ = QStringLiteral("H:mm:ss");
}

QString TimeOfDay::Text(const QTime& time) const {
    return locale_.toString(time, format_);
}

}  // namespace app
