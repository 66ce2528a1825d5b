// The settings dialog as a window: its controls, their places and texts, the tab order, showing
// and hiding, and the buttons reaching the port operations.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "app/error_report.h"
#include "app/set_rs.h"
#include "session/port_setup.h"
#include "support/case_name.h"
#include "support/patience.h"
#include "support/port_setup.h"

#include <gtest/gtest.h>

namespace {

using serial::HandleState;

struct ControlCase {
    const char* name;
    QRect geometry;  // within Panel1
    QString text;    // caption or initial text
    QStringList items;
};

// The text a control shows, whatever its kind.
QString TextOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
    return QStringLiteral("<no text>");
}

QStringList ItemsOf(const QWidget* control) {
    QStringList items;
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

const std::vector<ControlCase> kControls{
    {"L_Port", {16, 24, 21, 12}, "Port", {}},
    {"PortName", {88, 24, 57, 20}, "COM1", {}},
    {"L_BaudRate", {16, 48, 50, 12}, "BaudRate", {}},
    {"BaudRate", {88, 48, 57, 20}, "1200", {"28800", "19200", "9800", "2400", "1200"}},
    {"L_ByteSize", {16, 72, 45, 12}, "ByteSize", {}},
    {"ByteSize", {120, 72, 25, 20}, "7", {}},
    {"L_Parity", {16, 96, 30, 12}, "Parity", {}},
    {"Parity", {112, 96, 33, 20}, "0", {"0", "1", "2"}},
    {"L_StopBits", {16, 120, 44, 12}, "StopBits", {}},
    {"StopBits", {112, 120, 33, 20}, "2", {"0", "2", "1"}},
    {"L_TermChar", {16, 224, 48, 12}, "末尾文字", {}},
    {"LastCh", {80, 216, 65, 20}, "None", {"Return", "NewLine", "None"}},
    {"L_Error", {232, 24, 85, 12}, "エラーメッセージ", {}},
    {"ERROR_MESS", {336, 24, 153, 20}, "ERROR_MESS", {}},
    {"L_SEND", {232, 56, 76, 12}, "送信メッセージ", {}},
    {"Send_Mess", {336, 56, 153, 20}, "D", {}},
    {"L_RECEIVE", {232, 88, 76, 12}, "受信メッセージ", {}},
    {"Recieve_Mess", {336, 88, 153, 20}, "0", {}},
    {"Open", {440, 120, 75, 25}, "Open", {}},
    {"Send", {440, 152, 75, 25}, "Send", {}},
    {"Read", {440, 184, 75, 25}, "Read", {}},
    {"Close", {440, 216, 75, 25}, "Close", {}},
    {"Label1", {316, 236, 57, 12}, "まだ使えん", {}},
    {"Save_Cond", {316, 252, 75, 25}, "Save Cond.", {}},
    {"BitBtn1", {424, 304, 75, 25}, "設定", {}},
};

const QStringList kTabOrder{"BitBtn1", "ERROR_MESS", "PortName", "ByteSize",  "Open",
                            "Send",    "Read",       "Close",    "Send_Mess", "Recieve_Mess",
                            "Parity",  "StopBits",   "BaudRate", "Save_Cond", "LastCh"};

class SetRsDialogTest : public ::testing::Test {
protected:
    void ShowForm() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testing_support::kPatienceMs));
    }

    // The text of every field the user can edit, in a fixed order.
    QStringList FieldTexts() const {
        return {
            form.PortName->text(),      form.BaudRate->currentText(), form.ByteSize->text(),
            form.Parity->currentText(), form.StopBits->currentText(), form.LastCh->currentText(),
            form.Send_Mess->text(),     form.Recieve_Mess->text(),    form.ERROR_MESS->text()};
    }

    void EditEveryField() {
        form.PortName->setText("ttyS1");
        form.BaudRate->setCurrentText("4800");
        form.ByteSize->setText("8");
        form.Parity->setCurrentText("1");
        form.StopBits->setCurrentText("0");
        form.LastCh->setCurrentText("Return");
        form.Send_Mess->setText("MEAS?");
        form.Recieve_Mess->setText("reply");
        form.ERROR_MESS->setText("In ReadFile");
    }

    app::ErrorReport report;
    app::PortSetup line;
    TForm2 form{report, line};
};

class ControlTest : public SetRsDialogTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTest, SitsOnThePanelWithItsTextAndFont) {
    const ControlCase& c = GetParam();
    const auto* control = form.findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), form.Panel1);
    EXPECT_EQ(control->geometry(), c.geometry);
    EXPECT_EQ(TextOf(control), c.text);
    EXPECT_EQ(ItemsOf(control), c.items);
    EXPECT_EQ(control->font().families().value(0), "ＭＳ Ｐゴシック");
    EXPECT_EQ(control->font().pixelSize(), 12);
    if (qobject_cast<const QLabel*>(control)) {
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlTest, ::testing::ValuesIn(kControls),
                         testing_support::CaseName());

TEST_F(SetRsDialogTest, WindowIsAFixedDialogWithOnePanel) {
    EXPECT_EQ(form.windowTitle(), "Set & Test RS232C (Korvane Lab.) ");
    EXPECT_EQ(form.size(), QSize(532, 348));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(form.font().families(), QStringList({"ＭＳ Ｐゴシック", "梅Pゴシック", "Ume P Gothic",
                                                   "IPAPGothic", "Noto Sans CJK JP"}));
    EXPECT_EQ(form.Panel1->objectName(), "Panel1");
    EXPECT_EQ(form.Panel1->geometry(), QRect(-4, 0, 537, 349));
    EXPECT_EQ(form.Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
              static_cast<qsizetype>(kControls.size()));
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
}

TEST_F(SetRsDialogTest, TabOrderRunsFromTheCloseButton) {
    QStringList order{form.BitBtn1->objectName()};
    for (QWidget* w = form.BitBtn1->nextInFocusChain(); w != form.BitBtn1;
         w = w->nextInFocusChain())
        if (w->parentWidget() == form.Panel1 && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    EXPECT_EQ(order.join(' ').toStdString(), kTabOrder.join(' ').toStdString());
}

TEST_F(SetRsDialogTest, FocusStartsAtTheCloseButton) {
    ShowForm();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form, testing_support::kPatienceMs));
    EXPECT_EQ(QApplication::focusWidget(), form.BitBtn1);
}

TEST_F(SetRsDialogTest, HiddenAtStartAndShownCentredWithoutBeingModal) {
    EXPECT_FALSE(form.isVisible());
    ShowForm();
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form.geometry().center(), form.screen()->geometry().center());
}

struct HideCase {
    const char* name;
    std::function<void(TForm2&)> hide;
};

class HideTest : public SetRsDialogTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideTest, HidesAndKeepsEveryText) {
    ShowForm();
    EditEveryField();
    const QStringList before = FieldTexts();
    GetParam().hide(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FieldTexts(), before);
    ShowForm();
    EXPECT_EQ(FieldTexts(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, HideTest,
                         ::testing::Values(HideCase{"SettingButton",
                                                    [](TForm2& form) {
                                                        QTest::mouseClick(form.BitBtn1,
                                                                          Qt::LeftButton);
                                                    }},
                                           HideCase{"CloseBox",
                                                    [](TForm2& form) { form.close(); }}),
                         testing_support::CaseName());

struct TypedCase {
    const char* name;
    const char* combo;
    const char* typed;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedTextTest : public SetRsDialogTest, public ::testing::WithParamInterface<TypedCase> {};

// Typed over the whole text, then Tab: the text stays as typed, and the list keeps its items.
TEST_P(TypedTextTest, DropDownKeepsExactlyWhatWasTyped) {
    ShowForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, testing_support::kPatienceMs));
    auto* combo = form.findChild<QComboBox*>(GetParam().combo);
    const QStringList items = ItemsOf(combo);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), GetParam().typed);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), combo);
    EXPECT_EQ(combo->currentText().toStdString(), GetParam().typed);
    EXPECT_EQ(ItemsOf(combo), items);
    combo->showPopup();
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedTextTest,
                         ::testing::Values(TypedCase{"OtherCase", "LastCh", "return"},
                                           TypedCase{"FirstLetter", "LastCh", "R"},
                                           TypedCase{"StartOfAnItem", "LastCh", "New"},
                                           TypedCase{"FirstDigit", "BaudRate", "1"},
                                           TypedCase{"OtherRate", "BaudRate", "4800"},
                                           TypedCase{"Parity", "Parity", "2"},
                                           TypedCase{"StopBits", "StopBits", "1"}),
                         testing_support::CaseName());

TEST_F(SetRsDialogTest, SaveCondDoesNothing) {
    ShowForm();
    EditEveryField();
    const QStringList before = FieldTexts();
    QTest::mouseClick(form.Save_Cond, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(FieldTexts(), before);
    EXPECT_EQ(form.Link().Port().State(), HandleState::NeverOpened);
}

TEST_F(SetRsDialogTest, ButtonsRunThePortOperations) {
    testing_support::PtyPair meter;
    testing_support::PointAt(form, meter.Name());
    ShowForm();

    QTest::mouseClick(form.Open, Qt::LeftButton);
    EXPECT_EQ(form.ERROR_MESS->text(), "");
    EXPECT_EQ(form.Link().Port().State(), HandleState::Open);
    QTest::mouseClick(form.Send, Qt::LeftButton);
    EXPECT_EQ(meter.Receive(), "D");
    QTest::mouseClick(form.Read, Qt::LeftButton);
    EXPECT_EQ(form.Recieve_Mess->text(), "");  // read at once, before any reply
    QTest::mouseClick(form.Close, Qt::LeftButton);
    EXPECT_EQ(form.Link().Port().State(), HandleState::Closed);
}

TEST_F(SetRsDialogTest, SettingThatIsNotANumberReachesTheErrorReport) {
    testing_support::PtyPair meter;
    QStringList reports;
    report.SetPresenter([&](const QString& text) { reports << text; });
    form.PortName->setText(QString::fromStdString(meter.Name()));
    form.BaudRate->setCurrentText("abc");
    ShowForm();

    QTest::mouseClick(form.Open, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, testing_support::kPatienceMs));
    EXPECT_EQ(reports, QStringList{"'abc' は数値ではありません."});
    EXPECT_EQ(form.ERROR_MESS->text(), "");
}

}  // namespace
