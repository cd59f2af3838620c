// Whole texts in every state: a walk through the program's states, checking
// at each step that no visible label is narrower than its text and that no
// visible control reaches past its window's client area.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "core/evaluation.h"
#include "platform/admin_password.h"
#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace {

QString Describe(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The faults of one window as it shows now.
QStringList FaultsShown(QWidget* window)
{
    QStringList faults;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && label->width() < label->sizeHint().width())
            faults << QStringLiteral("%1 is %2 px wide for its %3 px text \"%4\"")
                          .arg(Describe(label))
                          .arg(label->width())
                          .arg(label->sizeHint().width())
                          .arg(label->text());
    }
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->isWindow())
            continue;
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(place))
            faults << QStringLiteral("%1 at (%2, %3) %4 x %5 reaches past the %6 x %7 client area")
                          .arg(Describe(control))
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height())
                          .arg(window->width())
                          .arg(window->height());
    }
    return faults;
}

// The same on every page of the window's page controls, one page at a time;
// the current pages are restored afterwards.
QStringList Faults(QWidget* window)
{
    QStringList faults = FaultsShown(window);
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        if (!pages->isVisible())
            continue;
        const int current = pages->currentIndex();
        for (int index = 0; index < pages->count(); ++index) {
            pages->setCurrentIndex(index);
            for (const QString& fault : FaultsShown(window))
                faults << pages->tabText(index) + QStringLiteral(": ") + fault;
        }
        pages->setCurrentIndex(current);
    }
    faults.removeDuplicates();
    return faults;
}

void WriteAdminSetting(const FakePlatform& system)
{
    QString error;
    const std::string hash = platform::HashAdminPassword(QStringLiteral("ucitel42"), platform::HashCost::Minimal);
    if (!platform::WriteAdminSetting(system.programFolder, hash, &error))
        qFatal("cannot write the admin setting: %s", qPrintable(error));
}

// Checks the key answer of the first `correct` positions.
void AnswerCorrectly(TForm1& form, int correct)
{
    for (int q = 1; q <= correct; ++q)
        form.RadioButtonNumber(kvizomat::KeyButtonNumber(q))->click();
}

}  // namespace

class WholeTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void everyStateShowsWholeTexts();

private:
    // Notes the faults of `window` at `step`; the test fails at its end if any.
    void Check(QWidget* window, const QString& step);
    // The results dialog's three views while it is open: the prompt, the note
    // of a right answer and the solution of a wrong one.
    void CheckResultsDialogViews(const QString& step);

    QStringList faults_;
};

void WholeTexts::Check(QWidget* window, const QString& step)
{
    if (!window->isVisible()) {
        faults_ << step + QStringLiteral(": ") + Describe(window) + QStringLiteral(" is not shown");
        return;
    }
    for (const QString& fault : Faults(window))
        faults_ << step + QStringLiteral(": ") + fault;
}

void WholeTexts::CheckResultsDialogViews(const QString& step)
{
    Check(AboutBox1, step + QStringLiteral(", results dialog"));
    for (int q = 1; q <= 15; ++q) {
        if (AboutBox1->RightAnswerButton(q)->isVisible()) {
            AboutBox1->RightAnswerButton(q)->click();
            Check(AboutBox1, step + QStringLiteral(", results dialog, right answer %1").arg(q));
            break;
        }
    }
    // The solutions of all wrong answers: each question's own texts.
    for (int q = 1; q <= 15; ++q) {
        if (AboutBox1->WrongAnswerButton(q)->isVisible()) {
            AboutBox1->WrongAnswerButton(q)->click();
            Check(AboutBox1, step + QStringLiteral(", results dialog, wrong answer %1").arg(q));
        }
    }
}

void WholeTexts::everyStateShowsWholeTexts()
{
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    QString step;
    system.whileModalOpen = [&](QDialog& dialog) {
        if (&dialog == AboutBox1)
            CheckResultsDialogViews(step);
        else
            Check(&dialog, step + QStringLiteral(", ") + Describe(&dialog));
    };

    Check(&form, QStringLiteral("start-up"));

    // A start that fails its presence check leaves the remaining time shown,
    // and the clock takes it below zero.
    form.Button5->click();
    windows.Tick(1559);
    QCOMPARE(form.Label24->text(), QStringLiteral("Zbývající čas:-10 min -59 s"));
    Check(&form, QStringLiteral("-10 min -59 s after a failed start"));

    // Running, and the time-limit end with its evaluation.
    system.InstallSampleData();
    form.Button5->click();
    QVERIFY(form.TestRunning());
    Check(&form, QStringLiteral("running at 0 s"));
    AnswerCorrectly(form, 2);
    windows.Tick(899);
    Check(&form, QStringLiteral("running at 899 s"));
    step = QStringLiteral("time limit");
    windows.Tick();
    QVERIFY(!form.TestRunning());
    QCOMPARE(AboutBox1->Label4->text(), QStringLiteral(" 2"));
    Check(&form, QStringLiteral("evaluated after 900 s"));

    // Each verdict band; the start times pick the other four question files.
    const struct {
        int score;
        int second;
    } bands[] = {{15, 31}, {9, 44}, {0, 53}, {6, 55}};
    for (const auto& band : bands) {
        form.Button8->click();
        Check(&form, QStringLiteral("new test before score %1").arg(band.score));
        system.now = QTime(10, 20, band.second);
        form.Button5->click();
        QVERIFY(form.TestRunning());
        AnswerCorrectly(form, band.score);
        windows.Tick(75);
        step = QStringLiteral("score %1").arg(band.score);
        form.Button2->click();
        QCOMPARE(AboutBox1->Label4->text(), QString::fromStdString(kvizomat::ScoreText(band.score)));
        Check(&form, QStringLiteral("evaluated with score %1").arg(band.score));
    }

    // The admin view with each of its lists.
    WriteAdminSetting(system);
    form.Edit1Click(form.Edit1);
    form.Edit1->setText(QStringLiteral("ucitel42"));
    form.Button3->click();
    QVERIFY(form.Button4->isVisible());
    Check(&form, QStringLiteral("admin view"));
    form.Button6->click();
    QVERIFY(form.ListBox1->isVisible());
    Check(&form, QStringLiteral("admin view, question list"));
    form.Button7->click();
    QVERIFY(form.ListBox2->isVisible());
    Check(&form, QStringLiteral("admin view, loading help"));
    form.Button4->click();

    // The about box.
    step = QStringLiteral("about box");
    form.Button1->click();
    QCOMPARE(system.modalsShown.back(), AboutBox);

    QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n'))));
}

QTEST_MAIN(WholeTexts)
#include "tst_whole_texts.moc"
