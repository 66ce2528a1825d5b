// Prints, as a Markdown table, how wide every text of both windows is in each candidate
// stand-in font at the windows' 12 pixels, against the room its control gives it; a label's
// width is its caption's width in the window font "ＭＳ Ｐゴシック", so the labels also show how
// far each candidate is from that font.
//   QT_QPA_PLATFORM=offscreen caption-widths

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstdlib>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/program_windows.h"
#include "session/clock.h"
#include "support/caption_room.h"

namespace {

// Each candidate by its names, the one in the table last; Ume P Gothic is looked up by its
// Japanese name first, as its English name also belongs to UmePlus P Gothic in a Japanese locale.
const QList<QStringList> kCandidates = {{"梅Pゴシック", "Ume P Gothic"},
                                        {"VL PGothic"},
                                        {"UmePlus P Gothic"},
                                        {"TakaoPGothic"},
                                        {"IPAPGothic"}};

QString CandidateNames() {
    QStringList names;
    for (const QStringList& families : kCandidates)
        names << families.last();
    return names.join(" | ");
}

QFont InCandidate(QFont font, const QStringList& families) {
    font.setFamilies(families);
    font.setStretch(QFont::Unstretched);
    return font;
}

// "54" when it fits, "**62**" when it does not.
QString Cell(int advance, int room) {
    const QString figure = QString::number(advance);
    return advance <= room ? figure : QStringLiteral("**%1**").arg(figure);
}

struct Totals {
    QList<int> labelMisfit = QList<int>(kCandidates.size(), 0);
    QList<int> overflows = QList<int>(kCandidates.size(), 0);
};

void PrintRows(const QWidget* window, Totals& totals) {
    using namespace testing_support;
    for (const QWidget* control : CaptionedControls(window)) {
        const int room = CaptionRoom(control);
        QString line = QStringLiteral("| %1 | %2 | %3 |")
                           .arg(control->objectName(), CaptionsOf(control).join(" / "))
                           .arg(room);
        for (int i = 0; i < kCandidates.size(); ++i) {
            const int advance =
                CaptionAdvance(control, InCandidate(control->font(), kCandidates[i]));
            line += QStringLiteral(" %1 |").arg(Cell(advance, room));
            totals.overflows[i] += advance > room;
            if (qobject_cast<const QLabel*>(control))
                totals.labelMisfit[i] += std::abs(advance - control->width());
        }
        const int shown = CaptionAdvance(control, control->font());
        line +=
            QStringLiteral(" %1 (%2 %) |")
                .arg(Cell(shown, room))
                .arg(control->font().stretch() == QFont::AnyStretch ? int{QFont::Unstretched}
                                                                    : control->font().stretch());
        std::puts(qPrintable(line));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    app::ErrorReport report;
    app::SystemClock clock;
    app::SystemBeeper beeper;
    app::SystemDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    windows.form1.show();
    windows.Form2().show();
    windows.form1.Timer1Timer();  // the time of day in NowTime
    std::puts(qPrintable(QStringLiteral("| control | texts | room | %1 | as shown (stretch) |")
                             .arg(CandidateNames())));
    std::puts(qPrintable(QStringLiteral("|---|---|---|") +
                         QStringLiteral("---|").repeated(kCandidates.size() + 1)));
    Totals totals;
    PrintRows(&windows.form1, totals);
    PrintRows(&windows.Form2(), totals);
    QString misfit = QStringLiteral("| labels: sum of \\|advance − original width\\| | | |");
    QString overflow = QStringLiteral("| controls whose text does not fit | | |");
    for (int i = 0; i < kCandidates.size(); ++i) {
        misfit += QStringLiteral(" %1 |").arg(totals.labelMisfit[i]);
        overflow += QStringLiteral(" %1 |").arg(totals.overflows[i]);
    }
    std::puts(qPrintable(misfit + " |"));
    std::puts(qPrintable(overflow + " |"));
    return 0;
}
