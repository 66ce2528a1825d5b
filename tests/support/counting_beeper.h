#pragma once
// A beeper that counts its beeps instead of sounding them.

#include "session/beeper.h"

namespace testing_support {

class CountingBeeper : public app::Beeper {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace testing_support
