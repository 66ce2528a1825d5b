/*
 * Goes through the command line once and returns the first argument found in none of three lists,
 * or nothing when all pass. The lists tell apart options whose value is the next argument, options
 * with the value after an equals sign, and bare flags.
 */
#include "app/window_arguments.h"

namespace app {
namespace {

// The options Qt's application objects and its X11 platform take on Linux.
const QStringList kWithValue = {
    QStringLiteral("-platform"),
    QStringLiteral("-platformpluginpath"),
    QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),
    QStringLiteral("-qwindowgeometry"),
    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"),
    QStringLiteral("-session"),
    QStringLiteral("-display"),
    QStringLiteral("-geometry"),
    QStringLiteral("-title"),
    QStringLiteral("-icon"),
    QStringLiteral("-name"),
    QStringLiteral("-visual"),
    QStringLiteral("-style"),
    QStringLiteral("-stylesheet"),
};
const QStringList kWithValueAfterEquals = {
    QStringLiteral("-style="), QStringLiteral("-stylesheet="), QStringLiteral("-qmljsdebugger=")};
const QStringList kFlags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                            QStringLiteral("-nograb"), QStringLiteral("-dograb"),
                            QStringLiteral("-testability")};

// Qt reads "--name" as "-name".
QString AsQtReadsIt(const QString& argument) {
    // Only one dash goes: "---style" becomes "--style", which no list holds.
    return argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
}

bool TakesValueAfterEquals(const QString& option) {
    for (const QString& prefix : kWithValueAfterEquals) {
        if (option.startsWith(prefix)) return true;
    }
    return false;
}

}  // namespace

std::optional<QString> FirstNotForQt(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString option = AsQtReadsIt(arguments[i]);
        // The next argument is skipped unread, even if it looks like an option: of "--style",
        // "fusion", "extra", the last is returned. An option at the very end with no value is
        // accepted.
        if (kWithValue.contains(option)) {
            ++i;
        } else if (!kFlags.contains(option) && !TakesValueAfterEquals(option)) {
            // Returned as typed, not in its one-dash form.
            return arguments[i];
        }
    }
    return std::nullopt;
}

}  // namespace app
