// The main window draws its captions in its font alone and they look just as they do with the
// font finding other fonts for missing characters; its fields still find other fonts for what
// is typed into them; a window whose font lacks a character of a caption keeps finding them.

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "app/caption_font.h"
#include "app/window_font.h"
#include "recorder_fixture.h"
#include "support/case_name.h"

namespace {

using testing_support::RecorderTest;

bool DrawsAlone(const QWidget& widget) {
    return widget.font().styleStrategy() & QFont::NoFontMerging;
}

TEST_F(RecorderTest, CaptionsLookAsTheyDoWithTheFontFindingOtherFonts) {
    form1->show();
    const QImage alone = form1->grab().toImage();
    form1->setFont(app::WindowFont());
    EXPECT_EQ(form1->grab().toImage(), alone);
}

TEST_F(RecorderTest, FieldsFindOtherFontsForWhatIsTypedIntoThem) {
    int fields = 0;
    for (const QWidget* widget : form1->findChildren<QWidget*>()) {
        if (!qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QPlainTextEdit*>(widget))
            continue;
        ++fields;
        EXPECT_FALSE(DrawsAlone(*widget)) << widget->objectName().toStdString();
    }
    EXPECT_EQ(fields, 5);
}

struct CaptionCase {
    const char* name;
    std::function<void(QWidget& window, const QString& caption)> add;
    const char32_t* caption;
    bool alone;
};

// No font has a character of the last plane's private use.
const CaptionCase kCaptionCases[] = {
    {"LabelInTheFont", [](QWidget& w, const QString& c) { new QLabel(c, &w); }, U"時刻 (秒)", true},
    {"LabelNotInTheFont", [](QWidget& w, const QString& c) { new QLabel(c, &w); }, U"時\U0010FFFD",
     false},
    {"ButtonNotInTheFont", [](QWidget& w, const QString& c) { new QPushButton(c, &w); },
     U"保\U0010FFFD", false},
    {"GroupBoxNotInTheFont", [](QWidget& w, const QString& c) { new QGroupBox(c, &w); },
     U"描\U0010FFFD", false},
};

class CaptionFont : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionFont, DrawsAloneOnlyWhereTheFontHasEveryCharacterOfTheCaptions) {
    QWidget window;
    window.setFont(app::Alone(app::WindowFont()));
    new QLabel(QStringLiteral("メモ"), &window);
    GetParam().add(window, QString::fromUcs4(GetParam().caption));
    app::FindOtherFontsUnlessCaptionsFit(window);
    EXPECT_EQ(DrawsAlone(window), GetParam().alone);
    EXPECT_EQ(window.font().families(), app::WindowFont().families());
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionFont, ::testing::ValuesIn(kCaptionCases),
                         testing_support::CaseName());

}  // namespace
