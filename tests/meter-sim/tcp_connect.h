#pragma once
// A test's client of the simulated SCPI meter on the LAN.

#include "support/line_end.h"

namespace meter_sim_test {

// A connection to 127.0.0.1:port, held as a line end (Send, Read, WaitForHangUp); closed
// when the connection was refused.
testing_support::LineEnd ConnectTcp(int port);

// Connects again and again (at most kPatience) until a connection is taken.
testing_support::LineEnd ConnectTcpWhenListening(int port);

}  // namespace meter_sim_test
