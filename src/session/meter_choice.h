#pragma once
// The meter chosen for the line: its profile by name, the settings it fills in when it is
// chosen, how the link cuts its replies, and the reading the log keeps for one of them.

#include <QByteArray>
#include <QString>
#include <string>

#include "core/meters/meter_profile.h"
#include "serial/frame_cut.h"

namespace app {

class PortSetup;

// The profile of that name; "standard" for a name no profile has.
const core::MeterProfile& ProfileOf(const QString& name);

// Makes the profile of that name the meter and fills in what it needs, as the settings window's
// choice and the command line's --meter do: the serial settings of a meter that needs its own,
// the line (serial or LAN), and the default query with its terminator for a meter that is asked.
// "standard" takes back the serial settings and the query the fields start with. A meter run as a
// program takes the port as its connection, and no connection for an empty port: the port the
// fields start with ("COM1", which names no device here) becomes empty, for a driver that needs
// none to start as it is; a port typed stays. Everything else stays as it was, for the user to
// change.
void ApplyProfileDefaults(PortSetup& setup, const QString& name);

// How the link cuts this profile's replies: empty for the standard rule.
serial::Framer FramerOf(const core::MeterProfile& profile);

// The reading the log keeps for a reply the link cut for this profile (not "standard"): the
// value in thousandths of its unit, written as the replay reads it back; empty for an overload
// and for a reply that gives no value.
std::string LoggedReadingOf(const core::MeterProfile& profile, const QByteArray& reply);

}  // namespace app
