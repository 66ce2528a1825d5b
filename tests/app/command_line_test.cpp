// The program's arguments: the modes, every setting of a record without a window, and the
// message that names a bad option or value.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <tuple>

#include "app/command_line.h"
#include "app/program_windows.h"
#include "support/case_name.h"
#include "support/counting_beeper.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"

namespace {

using app::CommandLine;
using app::ParseCommandLine;

QStringList Words(std::initializer_list<const char*> words) {
    QStringList list;
    for (const char* word : words)
        list << QString::fromUtf8(word);
    return list;
}

TEST(CommandLineTest, ChoosesTheModeByTheFirstArgument) {
    EXPECT_EQ(ParseCommandLine({}).mode, CommandLine::Mode::Window);
    EXPECT_EQ(ParseCommandLine(Words({"-platform", "xcb"})).mode, CommandLine::Mode::Window);
    EXPECT_EQ(
        ParseCommandLine(Words({"--style", "fusion", "-reverse", "-qwindowtitle", "--port"})).mode,
        CommandLine::Mode::Window)
        << "Qt's own options, with one dash or two, and their values";
    EXPECT_EQ(
        ParseCommandLine(Words({"-style=fusion", "-display", ":1", "--qmljsdebugger=port:1"})).mode,
        CommandLine::Mode::Window);
    EXPECT_EQ(ParseCommandLine(Words({"--help"})).mode, CommandLine::Mode::Help);
    EXPECT_EQ(ParseCommandLine(Words({"--headless", "--help"})).mode, CommandLine::Mode::Help);
    EXPECT_EQ(ParseCommandLine(Words({"--version"})).mode, CommandLine::Mode::Version);
    const CommandLine csv = ParseCommandLine(Words({"--to-csv", "in.dat", "out.csv"}));
    EXPECT_EQ(csv.mode, CommandLine::Mode::ToCsv);
    EXPECT_EQ(csv.csv.in, QStringLiteral("in.dat"));
    EXPECT_EQ(csv.csv.out, QStringLiteral("out.csv"));
}

TEST(CommandLineTest, TakesEverySettingInBothForms) {
    const CommandLine command = ParseCommandLine(
        Words({"--headless", "--port",      "pts/3",  "--out=rec.dat", "--baud",
               "9600",       "--byte-size", "8",      "--parity=1",    "--stop-bits",
               "1",          "--query",     "READ?",  "--terminator",  "Return",
               "--range",    "200",         "--span", "24h",           "--overwrite",
               "off",        "--notes",     "試料 A", "--verbose"}));
    ASSERT_EQ(command.mode, CommandLine::Mode::Headless);
    const app::HeadlessSettings& s = command.headless;
    EXPECT_EQ(s.port, QStringLiteral("pts/3"));
    EXPECT_EQ(s.out, QStringLiteral("rec.dat"));
    EXPECT_EQ(s.baudRate, QStringLiteral("9600"));
    EXPECT_EQ(s.byteSize, QStringLiteral("8"));
    EXPECT_EQ(s.parity, QStringLiteral("1"));
    EXPECT_EQ(s.stopBits, QStringLiteral("1"));
    EXPECT_EQ(s.query, QStringLiteral("READ?"));
    EXPECT_EQ(s.terminator, QStringLiteral("Return"));
    EXPECT_EQ(s.range, QStringLiteral("200"));
    EXPECT_EQ(s.spanRow, 4);
    EXPECT_EQ(s.overwrite, false);
    EXPECT_EQ(s.notes, QStringLiteral("試料 A"));
    EXPECT_TRUE(s.verbose);

    const app::HeadlessSettings bare =
        ParseCommandLine(Words({"--headless", "--port", "p", "--out", "o"})).headless;
    EXPECT_FALSE(bare.baudRate || bare.byteSize || bare.parity || bare.stopBits || bare.query ||
                 bare.terminator || bare.range || bare.spanRow || bare.overwrite || bare.notes ||
                 bare.verbose || bare.meter || bare.lan);
    EXPECT_TRUE(bare.setupLines.isEmpty());
}

TEST(CommandLineTest, TakesTheMeterItsSetUpLinesAndALanPort) {
    const app::HeadlessSettings s =
        ParseCommandLine(Words({"--headless", "--meter", "scpi", "--port", "tcp:10.0.0.5:5024",
                                "--out", "o", "--setup", "*RST", "--setup=CONF:VOLT:DC 10"}))
            .headless;
    EXPECT_EQ(s.meter, QStringLiteral("scpi"));
    EXPECT_EQ(s.port, QStringLiteral("tcp:10.0.0.5:5024"));
    EXPECT_EQ(s.lan, (app::LanAddress{QStringLiteral("10.0.0.5"), QStringLiteral("5024")}));
    EXPECT_EQ(s.setupLines, Words({"*RST", "CONF:VOLT:DC 10"}));

    for (const auto& [port, host, tcpPort] : {std::tuple{"tcp:meter.lan", "meter.lan", "5025"},
                                              std::tuple{"tcp:[fe80::1]:7000", "fe80::1", "7000"},
                                              std::tuple{"tcp:[::1]", "::1", "5025"}}) {
        const app::HeadlessSettings lan =
            ParseCommandLine(Words({"--headless", "--meter", "scpi", "--port", port, "--out", "o"}))
                .headless;
        EXPECT_EQ(lan.lan, (app::LanAddress{QString::fromUtf8(host), QString::fromUtf8(tcpPort)}))
            << port;
    }
    const app::HeadlessSettings sigrok =
        ParseCommandLine(
            Words({"--headless", "--meter", "sigrok", "--sigrok-driver", "demo", "--out", "o"}))
            .headless;
    EXPECT_EQ(sigrok.sigrokDriver, QStringLiteral("demo"));
    EXPECT_EQ(sigrok.port, QString()) << "a driver that needs no port";
    EXPECT_FALSE(ParseCommandLine(
                     Words({"--headless", "--port", "tcp:h:1", "--port", "ttyUSB0", "--out", "o"}))
                     .headless.lan)
        << "the last port given counts";
}

struct BadArguments {
    const char* name;
    std::vector<const char*> words;
    const char* message;
};

class CommandLineErrors : public testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineErrors, NameTheOptionOrValue) {
    QStringList words;
    for (const char* word : GetParam().words)
        words << QString::fromUtf8(word);
    try {
        ParseCommandLine(words);
        ADD_FAILURE() << "accepted";
    } catch (const app::UsageError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(
        BadArguments{"NoPort", {"--headless", "--out", "o"}, "--port を指定してください"},
        BadArguments{"NoOut", {"--headless", "--port", "p"}, "--out を指定してください"},
        BadArguments{"Unknown",
                     {"--headless", "--port", "p", "--out", "o", "--speed", "1"},
                     "不明な引数です: --speed"},
        BadArguments{"NoValue", {"--headless", "--port", "p", "--out"}, "--out の値がありません"},
        BadArguments{"Baud",
                     {"--headless", "--port", "p", "--out", "o", "--baud", "fast"},
                     "--baud の値 'fast' は使えません: 整数を指定してください"},
        BadArguments{"StopBits",
                     {"--headless", "--port", "p", "--out", "o", "--stop-bits=1.5"},
                     "--stop-bits の値 '1.5' は使えません: 整数を指定してください"},
        BadArguments{"Span",
                     {"--headless", "--port", "p", "--out", "o", "--span", "3h"},
                     "--span の値 '3h' は使えません: 30m, 1h, 2h, 10h, 24h のどれかを指定して"
                     "ください"},
        BadArguments{"Terminator",
                     {"--headless", "--port", "p", "--out", "o", "--terminator", "CR"},
                     "--terminator の値 'CR' は使えません: Return, NewLine, None のどれかを指定"
                     "してください"},
        BadArguments{"Overwrite",
                     {"--headless", "--port", "p", "--out", "o", "--overwrite", "yes"},
                     "--overwrite の値 'yes' は使えません: on, off のどれかを指定してください"},
        BadArguments{"RangeText",
                     {"--headless", "--port", "p", "--out", "o", "--range", "ten"},
                     "--range の値 'ten' は使えません: 0 でない数値 (mV) を指定してください"},
        BadArguments{"RangeZero",
                     {"--headless", "--port", "p", "--out", "o", "--range", "0"},
                     "--range の値 '0' は使えません: 0 でない数値 (mV) を指定してください"},
        BadArguments{"RangeTooLarge",
                     {"--headless", "--port", "p", "--out", "o", "--range", "1e400"},
                     "--range の値 '1e400' は使えません: "
                     "読みを百分率にできる大きさの数値 (mV) を指定してください"},
        BadArguments{"RangeTooSmall",
                     {"--headless", "--port", "p", "--out", "o", "--range", "1e-40"},
                     "--range の値 '1e-40' は使えません: "
                     "読みを百分率にできる大きさの数値 (mV) を指定してください"},
        BadArguments{"LongQuery",
                     {"--headless", "--port", "p", "--out", "o", "--query",
                      "0123456789012345678901234567890123456789012345678901234567890123456789"
                      "0123456789012345678901234567"},
                     "--query の値 "
                     "'0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567' は使えません: 97 バイトまでにしてください"},
        BadArguments{"Meter",
                     {"--headless", "--port", "p", "--out", "o", "--meter", "ut61e"},
                     "--meter の値 'ut61e' は使えません: standard, scpi, fs9721, fs9922, "
                     "es51922, sigrok のどれかを指定してください"},
        BadArguments{"SigrokWithoutDriver",
                     {"--headless", "--meter", "sigrok", "--port", "ttyUSB0", "--out", "o"},
                     "--sigrok-driver を指定してください"},
        BadArguments{"SetupForTheStandardMeter",
                     {"--headless", "--port", "p", "--out", "o", "--setup", "*RST"},
                     "--setup は --meter scpi か sigrok の設定です"},
        BadArguments{
            "SetupForAStreamingMeter",
            {"--headless", "--meter", "fs9922", "--port", "p", "--out", "o", "--setup", "*RST"},
            "--setup は --meter scpi か sigrok の設定です"},
        BadArguments{"DriverForAnotherMeter",
                     {"--headless", "--meter", "scpi", "--port", "p", "--out", "o",
                      "--sigrok-driver", "demo"},
                     "--sigrok-driver は --meter sigrok の設定です"},
        BadArguments{
            "LanPortForAChipMeter",
            {"--headless", "--meter", "fs9721", "--port", "tcp:127.0.0.1:5025", "--out", "o"},
            "--port tcp:HOST:PORT は --meter scpi の設定です"},
        BadArguments{"LanPortNotANumber",
                     {"--headless", "--port", "tcp:meter.lan:scpi", "--out", "o"},
                     "--port の値 'tcp:meter.lan:scpi' は使えません: tcp:HOST:PORT の形で、PORT "
                     "は 1 から 65535 の整数を指定してください"},
        BadArguments{"LanPortOutOfRange",
                     {"--headless", "--port=tcp:10.0.0.5:65536", "--out", "o"},
                     "--port の値 'tcp:10.0.0.5:65536' は使えません: tcp:HOST:PORT の形で、PORT "
                     "は 1 から 65535 の整数を指定してください"},
        BadArguments{"LanNoHost",
                     {"--headless", "--port", "tcp::5025", "--out", "o"},
                     "--port の値 'tcp::5025' は使えません: tcp:HOST:PORT の形で、PORT "
                     "は 1 から 65535 の整数を指定してください"},
        BadArguments{"LanUnclosedAddress",
                     {"--headless", "--port", "tcp:[::1:5025", "--out", "o"},
                     "--port の値 'tcp:[::1:5025' は使えません: tcp:HOST:PORT の形で、PORT "
                     "は 1 から 65535 の整数を指定してください"},
        BadArguments{"LongSetupLine",
                     {"--headless", "--port", "p", "--out", "o", "--setup", "*RST", "--setup",
                      "0123456789012345678901234567890123456789012345678901234567890123456789"
                      "0123456789012345678901234567"},
                     "--setup の値 "
                     "'0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567' は使えません: 97 バイトまでにしてください"},
        BadArguments{"WindowMeter", {"--meter", "scpi"}, "--meter は --headless の記録の設定です"},
        BadArguments{"CsvOneFile",
                     {"--to-csv", "in.dat"},
                     "--to-csv にはデータファイルと CSV ファイルの 2 つを指定してください"},
        BadArguments{"VerboseTakesNoValue",
                     {"--headless", "--port", "p", "--out", "o", "--verbose=yes"},
                     "不明な引数です: --verbose=yes"},
        BadArguments{"WindowUnknown", {"--bogus"}, "不明な引数です: --bogus"},
        BadArguments{
            "WindowQtLookAlike", {"-platform", "xcb", "-plaftorm"}, "不明な引数です: -plaftorm"},
        BadArguments{"WindowStray", {"rec.dat"}, "不明な引数です: rec.dat"},
        BadArguments{"WindowSetting", {"--port", "X"}, "--port は --headless の記録の設定です"},
        BadArguments{
            "WindowSettingWithEquals", {"--out=rec.dat"}, "--out は --headless の記録の設定です"},
        BadArguments{"WindowVerbose", {"--verbose"}, "--verbose は --headless の記録の設定です"},
        BadArguments{"HeadlessNotFirst",
                     {"-style", "fusion", "--headless"},
                     "--headless と --to-csv は最初の引数にしてください"}),
    testing_support::CaseName());

// A setting left out keeps the field's first text, which the usage tells as its default.
TEST(CommandLineTest, TheUsageTellsTheWindowsInitialTextsAsDefaults) {
    app::ErrorReport report;
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    const TForm2& form2 = windows.Form2();
    const TForm1& form1 = windows.form1;
    const QString help = app::HelpText();
    for (const auto& [option, text] : {std::pair{"--baud N", form2.BaudRate->currentText()},
                                       std::pair{"--byte-size N", form2.ByteSize->text()},
                                       std::pair{"--parity N", form2.Parity->currentText()},
                                       std::pair{"--stop-bits N", form2.StopBits->currentText()},
                                       std::pair{"--query TEXT", form2.Send_Mess->text()},
                                       std::pair{"--range MV", form1.Range->text()}}) {
        const qsizetype line = help.indexOf(QString::fromLatin1(option));
        ASSERT_GE(line, 0) << option;
        EXPECT_EQ(help.mid(line, help.indexOf(QLatin1Char('\n'), line) - line)
                      .endsWith(QStringLiteral("(%1)").arg(text)),
                  true)
            << option << " " << text.toStdString();
    }
    EXPECT_TRUE(help.contains(QStringLiteral("(%1)").arg(form2.LastCh->currentText())));
    EXPECT_EQ(form1.Session().TimeScaleIndex(), 1) << "1h";
    EXPECT_TRUE(form1.OverWrite->isChecked()) << "on";
    EXPECT_EQ(form1.Memo1->toPlainText(), QStringLiteral("X axsis:10^-3 sec.\nSample&Condition\n"));
}

}  // namespace
