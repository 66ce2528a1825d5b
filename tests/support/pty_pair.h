#pragma once
// A pseudo-terminal standing in for the serial cable: the test holds the meter's side (the
// master) and the program opens the other side by its name relative to /dev ("pts/4").

#include <string>
#include <string_view>

#include "support/line_end.h"

namespace testing_support {

class PtyPair : public LineEnd {
public:
    PtyPair();

    // The port name as the settings dialog takes it.
    const std::string& Name() const { return name_; }

    // True when no program holds the port's side open.
    bool PortClosed() const;

    // Sends bytes and waits (at most kPatience) until they wait at the port's side as this
    // process holds it open, for the recorder's next read to find them; false when this
    // process does not hold it open or they did not come.
    bool SendToPort(std::string_view bytes) const;

private:
    std::string name_;
};

}  // namespace testing_support
