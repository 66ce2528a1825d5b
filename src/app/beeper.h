#pragma once
// The system's default beep, behind an interface so tests can count beeps.

#include <QApplication>

namespace app {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

class SystemBeeper : public Beeper {
public:
    void Beep() override { QApplication::beep(); }
};

}  // namespace app
