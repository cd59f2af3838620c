// The main window's question positions: the rule that finds their controls,
// how their answers exclude each other, and where the answers stand.

#include <memory>
#include <optional>
#include <stdexcept>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/platform.h"
#include "support/windows_fixture.h"
#include "test/test.h"

namespace {

// Fifteen questions of three answers each, so the answer numbers run from 1 to 45 and the
// questions fill pages 1 to 5 in threes.
constexpr int kQuestions = 15;

// Where a user clicks a radio button: its circle, not merely its rectangle.
QPoint IndicatorCentre(const QRadioButton* button)
{
    // The option takes the button's state and its whole rectangle, so the style places the circle
    // where it paints it; the centre is in the button's own coordinates, which is what
    // QTest::mouseClick expects.
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
}

void ClickAnswer(QRadioButton* button)
{
    // Clicking the circle rather than the rectangle's middle reaches the button as a user would,
    // even when its text is long.
    QTest::mouseClick(button, Qt::LeftButton, Qt::KeyboardModifiers(), IndicatorCentre(button));
}

QList<QRadioButton*> CheckedRadioButtons()
{
    QList<QRadioButton*> checked;
    // Walking the answers in number order lists checked buttons by question and then by answer,
    // the order the expected lists in the tests are built in.
    for (int n = 1; n <= 3 * kQuestions; ++n)
        if (Form1->RadioButtonNumber(n)->isChecked())
            checked << Form1->RadioButtonNumber(n);
    return checked;
}

void AddPositionRows()
{
    // One row per question, 1 to 15, shared by every data function that checks a single position.
    QTest::addColumn<int>("q");
    for (int q = 1; q <= kQuestions; ++q)
        QTest::addRow("question %d", q) << q;
}

}  // namespace

class TestMainWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithNoAnswerAndDisabledGroups();
    void positionRuleWalksEveryControl_data();
    void positionRuleWalksEveryControl();
    void positionRuleCoversTheWindowOnce();
    void positionRuleRejectsOutOfRange_data();
    void positionRuleRejectsOutOfRange();
    void answersExcludeOnlyWithinTheirGroup_data();
    void answersExcludeOnlyWithinTheirGroup();
    void clickBeforeStartChangesNothing_data();
    void clickBeforeStartChangesNothing();
    void answersStandOnTheSameRows_data();
    void answersStandOnTheSameRows();
    void sampleTextsFitTheirControls_data();
    void sampleTextsFitTheirControls();

private:
    // Optional so that init builds a fresh fixture for each test function and cleanup can destroy
    // it before checking the windows.
    std::optional<WindowsFixture> windows_;
};

void TestMainWindowLayout::init()
{
    windows_.emplace();
    QVERIFY(Form1->isVisible());
}

void TestMainWindowLayout::cleanup()
{
    // Resetting first lets the fixture close its windows; any top-level window still visible after
    // that is reported by its object name.
    windows_.reset();
    for (const QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestMainWindowLayout::startsWithNoAnswerAndDisabledGroups()
{
    // Six pages: index 0 is the start page, TabSheet6, and indexes 1 to 5 hold the questions, so a
    // fresh window opens on the page without answers.
    QCOMPARE(Form1->PageControl1->count(), 6);
    QCOMPARE(Form1->PageControl1->currentIndex(), 0);
    QCOMPARE(Form1->PageControl1->currentWidget(), Form1->TabSheet6);
    QCOMPARE(CheckedRadioButtons(), QList<QRadioButton*>());
    for (int q = 1; q <= kQuestions; ++q) {
        const TForm1::QuestionPosition position = Form1->Position(q);
        QVERIFY2(!position.group->isEnabled(), qPrintable(position.group->objectName()));
        // Only the group is disabled; its answers keep their own enabled state.
        for (const QRadioButton* answer : position.answers)
            QVERIFY(!answer->testAttribute(Qt::WA_ForceDisabled));
    }
}

void TestMainWindowLayout::positionRuleWalksEveryControl_data()
{
    AddPositionRows();
}

void TestMainWindowLayout::positionRuleWalksEveryControl()
{
    QFETCH(int, q);
    const TForm1::QuestionPosition position = Form1->Position(q);

    // Integer division puts three questions on each page starting at page 1: q 1 to 3 give page 1,
    // q 4 gives page 2, and q 15 gives page 5.
    const int pageIndex = (q + 2) / 3;
    QCOMPARE(position.pageIndex, pageIndex);
    QCOMPARE(position.page, Form1->PageControl1->widget(pageIndex));
    QCOMPARE(position.page->objectName(), QStringLiteral("TabSheet%1").arg(pageIndex));

    QCOMPARE(position.group->objectName(), QStringLiteral("GroupBox%1").arg(q));
    QCOMPARE(position.group->parentWidget(), position.page);
    QCOMPARE(position.label->objectName(), QStringLiteral("Label%1").arg(q));
    QCOMPARE(position.label->parentWidget(), position.group);

    for (int i = 0; i < 3; ++i) {
        // Question q owns answers 3q-2 to 3q; for question 2 that is 4, 5 and 6, which the check
        // on RadioButton4 below pins down.
        const int number = 3 * q - 2 + i;
        QRadioButton* const answer = position.answers[static_cast<std::size_t>(i)];
        QCOMPARE(answer, Form1->RadioButtonNumber(number));
        QCOMPARE(answer->objectName(), QStringLiteral("RadioButton%1").arg(number));
        QCOMPARE(answer->parentWidget(), position.group);
    }
    if (q == 2)
        QCOMPARE(position.answers[0], Form1->RadioButton4);

    // The group is the n-th from the top of its page.
    const int nth = (q - 1) % 3;
    for (int other = 3 * pageIndex - 2; other <= 3 * pageIndex; ++other) {
        const int otherNth = (other - 1) % 3;
        const int top = Form1->Position(other).group->y();
        if (otherNth < nth)
            QVERIFY(top < position.group->y());
        if (otherNth > nth)
            QVERIFY(top > position.group->y());
    }
}

void TestMainWindowLayout::positionRuleCoversTheWindowOnce()
{
    // Sets drop duplicates, so reaching a size of 45 and equalling all of the window's radio
    // buttons and groups shows that the rule reaches each control exactly once.
    QSet<QRadioButton*> reached;
    QSet<QGroupBox*> groups;
    for (int q = 1; q <= kQuestions; ++q) {
        const TForm1::QuestionPosition position = Form1->Position(q);
        groups.insert(position.group);
        for (QRadioButton* answer : position.answers)
            reached.insert(answer);
    }
    const QList<QRadioButton*> all = Form1->findChildren<QRadioButton*>();
    QCOMPARE(reached.size(), 45);
    QCOMPARE(reached, QSet<QRadioButton*>(all.cbegin(), all.cend()));
    const QList<QGroupBox*> allGroups = Form1->findChildren<QGroupBox*>();
    QCOMPARE(groups, QSet<QGroupBox*>(allGroups.cbegin(), allGroups.cend()));
}

void TestMainWindowLayout::positionRuleRejectsOutOfRange_data()
{
    // Positions are valid from 1 to 15 and answer numbers from 1 to 45; the rows take each end
    // plus one, and a negative position.
    QTest::addColumn<bool>("isPosition");
    QTest::addColumn<int>("argument");
    QTest::newRow("position 0") << true << 0;
    QTest::newRow("position 16") << true << 16;
    QTest::newRow("position -1") << true << -1;
    QTest::newRow("radio button 0") << false << 0;
    QTest::newRow("radio button 46") << false << 46;
}

void TestMainWindowLayout::positionRuleRejectsOutOfRange()
{
    QFETCH(bool, isPosition);
    QFETCH(int, argument);
    if (isPosition)
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Form1->Position(argument));
    else
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Form1->RadioButtonNumber(argument));
}

void TestMainWindowLayout::answersExcludeOnlyWithinTheirGroup_data()
{
    AddPositionRows();
}

void TestMainWindowLayout::answersExcludeOnlyWithinTheirGroup()
{
    QFETCH(int, q);
    const TForm1::QuestionPosition position = Form1->Position(q);
    // Every other question already answered c; the questions of a running test.
    for (int other = 1; other <= kQuestions; ++other) {
        const TForm1::QuestionPosition otherPosition = Form1->Position(other);
        // Enabled groups with c checked everywhere else reproduce a running test in which other
        // questions are already answered.
        otherPosition.group->setEnabled(true);
        if (other != q)
            otherPosition.answers[2]->setChecked(true);
    }
    // Shows the question's page before clicking its answers.
    Form1->PageControl1->setCurrentIndex(position.pageIndex);

    ClickAnswer(position.answers[1]);
    QVERIFY(position.answers[1]->isChecked());
    // Clicking a after b must uncheck b, while the other groups keep c; the expected list below is
    // built in the same question order as CheckedRadioButtons.
    ClickAnswer(position.answers[0]);

    QList<QRadioButton*> expected;
    for (int other = 1; other <= kQuestions; ++other)
        expected << Form1->Position(other).answers[other == q ? 0 : 2];
    QCOMPARE(CheckedRadioButtons(), expected);
    if (q == 2)
        QVERIFY(Form1->RadioButton4->isChecked());
}

void TestMainWindowLayout::clickBeforeStartChangesNothing_data()
{
    AddPositionRows();
}

void TestMainWindowLayout::clickBeforeStartChangesNothing()
{
    QFETCH(int, q);
    const TForm1::QuestionPosition position = Form1->Position(q);
    Form1->PageControl1->setCurrentIndex(position.pageIndex);
    // Before the start every group is disabled, so clicks on visible answers must leave all 45
    // unchecked.
    QVERIFY(position.answers[0]->isVisible());

    for (QRadioButton* answer : position.answers)
        ClickAnswer(answer);

    QCOMPARE(CheckedRadioButtons(), QList<QRadioButton*>());
}

void TestMainWindowLayout::answersStandOnTheSameRows_data()
{
    AddPositionRows();
}

void TestMainWindowLayout::answersStandOnTheSameRows()
{
    QFETCH(int, q);
    const TForm1::QuestionPosition position = Form1->Position(q);
    const TForm1::QuestionPosition reference = Form1->Position(3);
    // Answer centres in group coordinates, 24 px apart, the same in every group; question 3 is the
    // reference for the circles and x positions.
    constexpr int kRows[3] = {56, 80, 104};
    for (std::size_t i = 0; i < 3; ++i) {
        const QRadioButton* answer = position.answers[i];
        QCOMPARE(answer->geometry().center().y(), kRows[i]);
        // The style centres the circle too, so it lines up with every other group's.
        const QRadioButton* same = reference.answers[i];
        // The circle's centre in group coordinates is the button's y plus the centre found inside
        // the button.
        QCOMPARE(answer->y() + IndicatorCentre(answer).y(), same->y() + IndicatorCentre(same).y());
        QCOMPARE(answer->x(), same->x());
    }
}

void TestMainWindowLayout::sampleTextsFitTheirControls_data()
{
    // The start time's last digit of the seconds picks the file.
    QTest::addColumn<int>("second");
    // Seconds 51 to 55 end in 1 to 5, so each row starts a test from a different dubo0 file.
    for (int set = 1; set <= 5; ++set)
        QTest::addRow("dubo0%d", set) << 50 + set;
}

void TestMainWindowLayout::sampleTextsFitTheirControls()
{
    // In the program's own fonts, not in characters: an answer wider than its
    // radio button, or a question wider than its group, is cut off.
    QFETCH(int, second);
    // The fake clock must be set before StartTest, which reads the time to pick the file.
    windows_->system().now = QTime(8, 0, second);
    windows_->StartTest();
    QVERIFY(Form1->TestRunning());
    for (int q = 1; q <= kQuestions; ++q) {
        const TForm1::QuestionPosition position = Form1->Position(q);
        for (const QRadioButton* answer : position.answers)
            QVERIFY2(answer->sizeHint().width() <= answer->width(),
                     qPrintable(QStringLiteral("question %1: \"%2\" needs %3 px of %4")
                                    .arg(q)
                                    .arg(answer->text())
                                    .arg(answer->sizeHint().width())
                                    .arg(answer->width())));
        // The label's needed size placed at its position, in group coordinates; the contents
        // rectangle leaves out the group's frame and title.
        const QRect text(position.label->pos(), position.label->sizeHint());
        QVERIFY2(position.group->contentsRect().contains(text),
                 qPrintable(QStringLiteral("question %1 is cut: \"%2\"").arg(q).arg(position.label->text())));
    }
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
