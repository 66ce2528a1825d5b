#pragma once
// A pseudo-terminal standing in for the serial cable: the test holds the meter's side (the
// master) and the program opens the other side by its name relative to /dev ("pts/4").

#include <string>

#include "support/line_end.h"

namespace testing_support {

class PtyPair : public LineEnd {
public:
    PtyPair();

    // The port name as the settings dialog takes it.
    const std::string& Name() const { return name_; }

    // True when no program holds the port's side open.
    bool PortClosed() const;

private:
    std::string name_;
};

}  // namespace testing_support
