#pragma once
// The decimal separator of the system's region, as the range and the percent are written with
// it: "." where the region's is not a single byte.

#include <QLocale>

namespace app {

inline char DecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80) return point[0].toLatin1();
    return '.';
}

}  // namespace app
