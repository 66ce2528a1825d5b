// Every text of both windows shows whole in the stand-in font, each control at its laid-out
// place and size: measured against the room the style's content rectangle leaves it.

#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "recorder_fixture.h"
#include "support/caption_room.h"

namespace {

using testing_support::CaptionAdvance;
using testing_support::CaptionedControls;
using testing_support::CaptionRoom;
using testing_support::CaptionsOf;
using testing_support::RecorderTest;

class CaptionFitTest : public RecorderTest {
protected:
    CaptionFitTest() {
        form2->Host->setText(QStringLiteral("192.168.100.200"));  // the widest IPv4 address
        form2->SigrokDriver->setText(QStringLiteral("uni-t-ut61e-ser"));
        form1->show();
        form2->show();
        TickAfter(0);  // the time of day in NowTime
    }
};

// Qt names the font by its English or, in a Japanese locale, its Japanese name; the suite also
// runs this test in a Japanese locale.
TEST_F(CaptionFitTest, BothWindowsDrawInTheChosenStandInFont) {
    const QStringList chosen = {QStringLiteral("Ume P Gothic"), QStringLiteral("梅Pゴシック")};
    for (const QWidget* window : {static_cast<QWidget*>(form1), static_cast<QWidget*>(form2)}) {
        const QFontInfo font(window->font());
        EXPECT_TRUE(chosen.contains(font.family())) << font.family().toStdString();
        EXPECT_EQ(font.pixelSize(), 12);
    }
}

TEST_F(CaptionFitTest, EveryTextFitsItsControl) {
    const std::pair<const QWidget*, qsizetype> windows[] = {{form1, 34}, {form2, 33}};
    for (const auto& [window, count] : windows) {
        const QList<QWidget*> controls = CaptionedControls(window);
        EXPECT_EQ(controls.size(), count) << window->objectName().toStdString();
        for (const QWidget* control : controls) {
            EXPECT_LE(CaptionAdvance(control, control->font()), CaptionRoom(control))
                << control->objectName().toStdString() << ": "
                << CaptionsOf(control).join(" / ").toStdString();
        }
    }
}

TEST_F(CaptionFitTest, NoLabelReachesIntoItsNeighbour) {
    for (const QWidget* window : {static_cast<QWidget*>(form1), static_cast<QWidget*>(form2)}) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            for (const QObject* object : label->parentWidget()->children()) {
                auto* neighbour = qobject_cast<const QWidget*>(object);
                if (!neighbour || neighbour == label || !neighbour->isVisible()) continue;
                EXPECT_FALSE(label->geometry().intersects(neighbour->geometry()))
                    << label->objectName().toStdString() << " and "
                    << neighbour->objectName().toStdString();
            }
        }
    }
}

}  // namespace
