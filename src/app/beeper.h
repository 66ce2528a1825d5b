#pragma once
// The system's default beep.

#include <QApplication>

#include "session/beeper.h"

namespace app {

class SystemBeeper : public Beeper {
public:
    void Beep() override { QApplication::beep(); }
};

}  // namespace app
