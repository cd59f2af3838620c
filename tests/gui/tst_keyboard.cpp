// A pupil who uses only the keyboard takes a whole test: from "Spusť test"
// through the score message and the results dialog to "Nový test", with key
// events only and the real message box and modal dialog.
#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/evaluation.h"
#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace {

// The fake platform, but the score message and the results dialog are the
// real modal windows, so that only keys can close them.
class RealModalsPlatform : public FakePlatform {
public:
    void Information(const QString& text) override
    {
        FakePlatform::Information(text);
        platform::SystemPlatform().Information(text);
    }
    int ShowModal(QDialog& dialog) override
    {
        modalsShown << &dialog;
        return dialog.exec();
    }
};

QWidget* Focused()
{
    return QApplication::focusWidget();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = Focused() ? Focused() : QApplication::activeWindow();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// Presses Tab until `reached` holds for the focused widget; false if the
// focus chain never gets there.
template <typename Reached>
bool TabTo(Reached reached)
{
    for (int presses = 0; presses < 60; ++presses) {
        if (Focused() && reached(Focused()))
            return true;
        Press(Qt::Key_Tab);
    }
    return false;
}

}  // namespace

class Keyboard : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void wholeTestByKeysOnly();
    void groupsDescribeTheirQuestion();
};

void Keyboard::wholeTestByKeysOnly()
{
    WindowsFixture windows;
    RealModalsPlatform system;
    platform::ScopedPlatform installed(system);
    system.InstallSampleData();
    TForm1& form = windows.form();

    // Enter answers whatever modal window opens, as a pupil would.
    QStringList answeredModals;
    QTimer enter;
    enter.setInterval(10);
    connect(&enter, &QTimer::timeout, this, [&answeredModals] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal != QApplication::activeWindow())
            return;
        answeredModals << QString::fromLatin1(modal->metaObject()->className());
        QTest::keyClick(Focused() ? Focused() : modal, Qt::Key_Return);
    });
    enter.start();

    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Tab to "Spusť test", Space presses it.
    QVERIFY(TabTo([&](QWidget* widget) { return widget == form.Button5; }));
    Press(Qt::Key_Space);
    QVERIFY(form.TestRunning());

    // Ctrl+Tab to each question page; Tab to each group, arrows and Space to
    // choose the key's answer.
    for (int page = 1; page <= 5; ++page) {
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form.PageControl1->currentIndex(), page);
        for (int q = 3 * page - 2; q <= 3 * page; ++q) {
            const TForm1::QuestionPosition position = form.Position(q);
            QVERIFY2(TabTo([&](QWidget* widget) { return widget->parentWidget() == position.group; }),
                     qPrintable(QStringLiteral("question %1 not reached by Tab").arg(q)));
            QRadioButton* key = form.RadioButtonNumber(kvizomat::KeyButtonNumber(q));
            const int keyIndex = static_cast<int>(std::find(position.answers.begin(), position.answers.end(), key)
                                                  - position.answers.begin());
            for (int presses = 0; presses < 3 && Focused() != key; ++presses) {
                const auto at = std::find(position.answers.begin(), position.answers.end(), Focused());
                Press(at - position.answers.begin() < keyIndex ? Qt::Key_Down : Qt::Key_Up);
            }
            QCOMPARE(Focused(), key);
            Press(Qt::Key_Space);
            QVERIFY2(key->isChecked(), qPrintable(QStringLiteral("question %1").arg(q)));
        }
    }

    // Tab to "Vyhodnotit", Space; Enter answers the score message and closes
    // the results dialog.
    QVERIFY(TabTo([&](QWidget* widget) { return widget == form.Button2; }));
    Press(Qt::Key_Space);
    QCOMPARE(system.TextsOf(FakePlatform::Kind::Information),
             QStringList{QStringLiteral("Blahopřeji, váš bodový součet je 15")});
    QCOMPARE(answeredModals, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("TAboutBox1")}));
    QVERIFY(AboutBox1->isHidden());
    QCOMPARE(form.Label27->text(), QStringLiteral("Počet naposledy dosažených bodů je 15"));

    // Tab to "Nový test", Space: idle again on the first page.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(TabTo([&](QWidget* widget) { return widget == form.Button8; }));
    Press(Qt::Key_Space);
    QVERIFY(form.Button5->isEnabled());
    QVERIFY(!form.TestRunning());
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    enter.stop();
}

void Keyboard::groupsDescribeTheirQuestion()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    for (int q = 1; q <= 15; ++q) {
        const TForm1::QuestionPosition position = form.Position(q);
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(position.group);
        QVERIFY(group);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Otázka %1:").arg(q));
        QCOMPARE(group->text(QAccessible::Description), position.label->text());
        QVERIFY(!position.label->text().startsWith(QStringLiteral("otazka")));
    }
    form.Button8Click(form.Button8);
    QCOMPARE(QAccessible::queryAccessibleInterface(form.GroupBox7)->text(QAccessible::Description),
             QStringLiteral("Otazka 7"));
}

QTEST_MAIN(Keyboard)
#include "tst_keyboard.moc"
