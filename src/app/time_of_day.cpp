#include "app/time_of_day.h"

#include <QRegularExpression>
#include <QTime>

namespace app {
namespace {

// The zone token with the brackets around it and the blanks or comma that set it apart.
QString WithoutZone(QString format) {
    static const QRegularExpression zone(
        QStringLiteral("[\\s,]*[\\(\\[]?\\s*t+\\s*[\\)\\]]?[\\s,]*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}

bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

// Only ASCII digits, ASCII punctuation and blanks are left once an ASCII AM/PM mark ("PM")
// is taken out; a mark in another script ("下午", "பிற்பகல்") is a word like any other.
bool WritesOnlyNumbers(const QLocale& locale, const QString& format) {
    for (const QTime& time : {QTime(3, 4, 5), QTime(15, 10, 24)}) {
        QString text = locale.toString(time, format);
        for (const QString& mark : {locale.amText(), locale.pmText()}) {
            if (!mark.isEmpty() && IsAscii(mark)) text.remove(mark);
        }
        for (const QChar c : text) {
            if (c.unicode() >= 0x80 || c.isLetter()) return false;
        }
    }
    return true;
}

}  // namespace

TimeOfDay::TimeOfDay(const QLocale& locale)
    : locale_(locale), format_(WithoutZone(locale.timeFormat(QLocale::LongFormat))) {
    if (WritesOnlyNumbers(locale_, format_)) return;
    locale_ = QLocale::c();
    format_ = QStringLiteral("H:mm:ss");
}

QString TimeOfDay::Text(const QTime& time) const {
    return locale_.toString(time, format_);
}

}  // namespace app
