// The line to a meter that another program reads: the program's output is what the meter sends,
// a program that ends is a lost line that a reopen starts again, and a program that is not there
// is refused as a missing device is, and told as missing.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "serial/frame_cut.h"
#include "serial/meter_link.h"
#include "support/patience.h"

namespace {

using serial::HandleState;
using serial::MeterLink;

const QString kShell = QStringLiteral("sh");

// A program that prints what it is given, then stays until the file named is there.
QStringList Prints(const QString& text, const QString& endFile = QStringLiteral("/nonexistent")) {
    return {
        QStringLiteral("-c"),
        QStringLiteral("printf '%1'; while [ ! -e '%2' ]; do sleep 0.05; done").arg(text, endFile)};
}

class ProgramLinkTest : public testing::Test {
protected:
    void SetUp() override { link.SetFramer(serial::NewestLfLine); }

    // Samples until the link reads text (at most kPatience).
    bool Reads(const std::string& text) {
        return QTest::qWaitFor(
            [&] {
                link.ReadNewestReply();
                return link.ReceivedText() == text;
            },
            testing_support::kPatienceMs);
    }

    MeterLink link;
};

TEST_F(ProgramLinkTest, ASampleReadsTheNewestLineTheProgramPrinted) {
    link.OpenProgram(kShell, Prints(QStringLiteral("A0: 1 V\\nA0: 2 V\\nA0: 3")));
    EXPECT_EQ(link.OpenFault(), QString());
    EXPECT_EQ(link.OpenedName(), kShell);
    EXPECT_EQ(link.Line().State(), HandleState::Open);
    EXPECT_TRUE(Reads("A0: 2 V\n"));
    EXPECT_TRUE(link.HeardSinceOpen());
    EXPECT_FALSE(link.Line().LineLost());
    link.Close();
    EXPECT_EQ(link.Line().State(), HandleState::Closed);
}

TEST_F(ProgramLinkTest, AProgramThatEndsIsALostLineThatAReopenStartsAgain) {
    const QTemporaryDir folder;
    const QString end = folder.filePath(QStringLiteral("end"));
    link.OpenProgram(kShell, Prints(QStringLiteral("A0: 5 V\\n"), end));
    ASSERT_TRUE(Reads("A0: 5 V\n"));
    QFile(end).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.ReadNewestReply();
            return link.Line().LineLost();
        },
        testing_support::kPatienceMs));
    QFile::remove(end);
    link.Reopen();
    EXPECT_EQ(link.OpenFault(), QString());
    EXPECT_TRUE(Reads("A0: 5 V\n")) << "started again";
}

TEST_F(ProgramLinkTest, AProgramThatIsNotThereIsRefusedAndToldAsMissing) {
    link.OpenProgram(QStringLiteral("no-such-meter-tool"), {});
    EXPECT_EQ(link.OpenFault(), QStringLiteral("In CreateFile"));
    EXPECT_EQ(link.Line().State(), HandleState::Refused);
    EXPECT_TRUE(link.ProgramMissing());
    link.OpenProgram(kShell, Prints(QString()));
    EXPECT_FALSE(link.ProgramMissing());
}

}  // namespace
