#pragma once
// The settings dialog pointed at a test's line.

#include <QLineEdit>
#include <QString>
#include <string>

#include "app/set_rs.h"
#include "support/port_name.h"

namespace testing_support {

// The port by name, with the 8 data bits a pseudo-terminal accepts: it refuses the dialog's
// initial 7.
inline void PointAt(TForm2& form, const std::string& portName) {
    form.PortName->setText(QString::fromStdString(portName));
    form.ByteSize->setText(QStringLiteral("8"));
}

}  // namespace testing_support
