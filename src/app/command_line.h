#pragma once
// What the program is asked to do by its arguments: open its window (the arguments are then
// Qt's own, and any other is refused), record without a window, export a data file as CSV,
// tell what the lab's store holds, or tell its usage or version.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "app/lan_address.h"

namespace app {

// The settings of a record without a window. A setting not given keeps the text its field
// starts with in the windows; a meter given fills in the settings it needs first, and the
// settings given then take their place.
struct HeadlessSettings {
    QString port;
    std::optional<LanAddress> lan;  // the port named a meter on the LAN
    std::optional<QString> meter;   // a profile's name
    QString out;
    std::optional<QString> baudRate;
    std::optional<QString> byteSize;
    std::optional<QString> parity;
    std::optional<QString> stopBits;
    std::optional<QString> query;
    std::optional<QString> terminator;
    QStringList setupLines;
    std::optional<QString> sigrokDriver;
    std::optional<QString> range;
    std::optional<int> spanRow;  // a row of the time span group
    std::optional<bool> overwrite;
    std::optional<QString> notes;
    bool verbose = false;  // Qt's own messages reach the standard error too
    // The lab's store, when given (see app/store_setup.h): its URL and the bench's name.
    std::optional<QString> store;
    std::optional<QString> bench;
};

struct CsvExportFiles {
    QString in;
    QString out;
};

struct CommandLine {
    enum class Mode { Window, Headless, ToCsv, Help, Version, StoreStatus };
    Mode mode = Mode::Window;
    HeadlessSettings headless;
    CsvExportFiles csv;
    QString storeStatusUrl;
};

// A bad option or value; its message names it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name. Raises UsageError.
CommandLine ParseCommandLine(const QStringList& arguments);

QString HelpText();
QString VersionText();

}  // namespace app
