// The time of day as the window shows it and the record headers copy it, per locale, and the
// CSV export reading it back.

#include "session/time_of_day.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <QTime>
#include <string>

#include "core/csv_export.h"
#include "core/record_format.h"

namespace {

struct LocaleCase {
    const char* name;
    const char* morning;    // 03:04:05
    const char* afternoon;  // 15:10:24
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeOfDayTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(TimeOfDayTest, NoZoneNoBracketsNoWords) {
    const app::TimeOfDay timeOfDay{QLocale(QString::fromLatin1(GetParam().name))};
    EXPECT_EQ(timeOfDay.Text(QTime(3, 4, 5)).toStdString(), GetParam().morning);
    EXPECT_EQ(timeOfDay.Text(QTime(15, 10, 24)).toStdString(), GetParam().afternoon);
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeOfDayTest,
                         ::testing::Values(LocaleCase{"C", "03:04:05", "15:10:24"},
                                           LocaleCase{"en_US", "3:04:05 AM", "3:10:24 PM"},
                                           LocaleCase{"de_DE", "03:04:05", "15:10:24"},
                                           // "H時mm分ss秒": words
                                           LocaleCase{"ja_JP", "3:04:05", "15:10:24"},
                                           // "H:mm:ss (t)"
                                           LocaleCase{"es_ES", "3:04:05", "15:10:24"},
                                           // "Bh:mm:ss [t]": a stray letter
                                           LocaleCase{"zh_TW", "3:04:05", "15:10:24"},
                                           // Persian digits
                                           LocaleCase{"fa_IR", "3:04:05", "15:10:24"},
                                           LocaleCase{"th_TH", "3:04:05", "15:10:24"},
                                           // Arabic-Indic digits and an Arabic AM/PM mark
                                           LocaleCase{"ar_EG", "3:04:05", "15:10:24"},
                                           // AM/PM marks that are words of another script
                                           LocaleCase{"zh_HK", "3:04:05", "15:10:24"},
                                           LocaleCase{"ta_IN", "3:04:05", "15:10:24"},
                                           LocaleCase{"ar_DZ", "3:04:05", "15:10:24"},
                                           // "H.mm.ss"
                                           LocaleCase{"fi_FI", "3.04.05", "15.10.24"},
                                           LocaleCase{"da_DK", "03.04.05", "15.10.24"},
                                           LocaleCase{"id_ID", "03.04.05", "15.10.24"},
                                           // the mark before the clock
                                           LocaleCase{"ks_Deva_IN", "AM 3:04:05", "PM 3:10:24"},
                                           // ASCII marks of the locale's own language
                                           LocaleCase{"so_SO", "3:04:05", "15:10:24"},
                                           LocaleCase{"ak_GH", "3:04:05", "15:10:24"},
                                           LocaleCase{"ms_MY", "3:04:05", "15:10:24"}),
                         testing_support::CaseName());

// Every locale Qt knows: ASCII only, no zone and no brackets.
TEST(TimeOfDayAllLocales, NeverCarriesAZoneOrItsBrackets) {
    const auto locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const QString text = app::TimeOfDay(locale).Text(QTime(15, 10, 24));
        SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
        EXPECT_FALSE(text.contains(QStringLiteral("UTC")));
        for (const QChar c : QStringLiteral("()[]"))
            EXPECT_FALSE(text.contains(c));
        EXPECT_TRUE(text.contains(QStringLiteral("10")));
        for (const QChar c : text)
            EXPECT_LT(c.unicode(), 0x80);
    }
}

// The start and time_of_day cells of the one sample, 250 ms into the record, of a header
// with that time of day.
std::pair<std::string, std::string> CsvTimes(const std::string& headerTime) {
    const std::string log =
        core::RecordHeader({"", "3600", headerTime, "10"}, true) + "\r\n250, 001.00\r\n";
    const std::string csv = core::RecordLogCsv(log, '.');
    const std::size_t row = csv.find("\r\n") + 2;
    const std::size_t start = csv.find(',', row) + 1;
    const std::size_t elapsed = csv.find(',', start) + 1;
    const std::size_t timeOfDay = csv.find(',', elapsed) + 1;
    return {csv.substr(start, elapsed - 1 - start),
            csv.substr(timeOfDay, csv.find(',', timeOfDay) - timeOfDay)};
}

// Every locale Qt knows: the CSV export reads the time of day of every header written there.
TEST(TimeOfDayAllLocales, TheCsvReadsEveryHeadersTimeOfDay) {
    const auto locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const app::TimeOfDay timeOfDay(locale);
        for (const QTime& time : {QTime(3, 4, 5), QTime(15, 10, 24), QTime(0, 0, 0),
                                  QTime(12, 30, 0), QTime(23, 59, 59)}) {
            const std::string text = timeOfDay.Text(time).toStdString();
            SCOPED_TRACE(locale.name().toStdString() + " " + text);
            const auto [start, csvTime] = CsvTimes(text);
            EXPECT_EQ(start, text);
            EXPECT_EQ(csvTime,
                      time.addMSecs(250).toString(QStringLiteral("HH:mm:ss.zzz")).toStdString());
        }
    }
}

}  // namespace
