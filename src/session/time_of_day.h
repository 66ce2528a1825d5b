#pragma once
// How the time of day is written for a locale: its long time format without the time zone,
// since the time of day names no zone, and without the brackets or separator that some
// locales put around the zone ("H:mm:ss (t)", "Bh:mm:ss [t]", "h:mm:ss AP, t").
//
// The field that shows it and the record headers that copy it take only the forms that the
// CSV export reads back (see core::ReadTimeOfDay): ASCII digits with ":" or "." between them
// and an AM/PM mark it knows. A locale whose long format writes anything else, words or letters
// ("H นาฬิกา mm นาที", "H時mm分ss秒", "下午h:mm:ss"), a mark of its own language ("3:10:24 GD")
// or digits that are not ASCII ("٣:٠٩:٤١"), gets H:mm:ss in ASCII digits instead.

#include <QLocale>
#include <QString>

class QTime;

namespace app {

class TimeOfDay {
public:
    explicit TimeOfDay(const QLocale& locale);

    QString Text(const QTime& time) const;

private:
    QLocale locale_;
    QString format_;
};

}  // namespace app
