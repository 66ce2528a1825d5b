// The time of day as the window shows it and the record headers copy it, per locale.

#include "app/time_of_day.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <QTime>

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
                                           LocaleCase{"ar_DZ", "3:04:05", "15:10:24"}),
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

}  // namespace
