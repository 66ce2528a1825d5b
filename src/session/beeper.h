#pragma once
// The beep of a countdown tick, behind an interface so tests can count beeps and a record
// without a window stays silent.

namespace app {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

}  // namespace app
