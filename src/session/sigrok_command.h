#pragma once
// How the "sigrok" meter is read: the acquisition tool runs as a program of its own, with the
// driver and connection the user gives, printing the meter's values as analog lines.

#include <QString>
#include <QStringList>

namespace app {

struct PortSettings;

// The program's name, as it is looked up on the PATH.
QString SigrokProgram();

// The tool's arguments: the driver, with the port as its connection when one is given (a name
// without "/" is taken under /dev), each set-up line as a device setting, and the analog output.
// It reads for longer than the longest record span; every open starts it anew.
QStringList SigrokArguments(const PortSettings& settings);

// Whether a start finds the program by its name on the PATH.
bool ProgramOnPath(const QString& program);

// The report of a program that is not there.
QString MissingProgramText(const QString& program);

// The report of a program that ended, in its own last words (a driver it does not know, a
// device it cannot open); the record goes on and the program is started again.
QString ProgramEndedText(const QString& program, const QString& complaint);

}  // namespace app
