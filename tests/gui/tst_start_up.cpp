// Start-up, the height fit, closing and the about box button.
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/windows_fixture.h"
#include "test/program.h"
#include "test/test.h"
#include "test_about/test_about.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

class StartUp : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void createsThreeWindowsInOrder();
    void fitsHeightToWorkArea_data();
    void fitsHeightToWorkArea();
    void closeAnsweredNoKeepsRunningTest();
    void closeAnsweredYesWritesNothing();
    void aboutBoxCaptionOnEveryShowing();
};

void StartUp::createsThreeWindowsInOrder()
{
    WindowsFixture windows;
    QVERIFY(Form1 && AboutBox && AboutBox1);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kvizomat"));
    QVERIFY(AboutBox->isHidden());
    QVERIFY(AboutBox1->isHidden());
    QCOMPARE(ElapsedSeconds, 0);
    QCOMPARE(Form1->Timer1->interval(), 1000);
}

void StartUp::fitsHeightToWorkArea_data()
{
    QTest::addColumn<int>("workArea");
    QTest::addColumn<int>("height");
    QTest::newRow("large screen") << 1000 << 570;
    QTest::newRow("600") << 600 << 570;
    QTest::newRow("590") << 590 << 590;
    QTest::newRow("570") << 570 << 570;
    QTest::newRow("small screen") << 450 << 570;
}

void StartUp::fitsHeightToWorkArea()
{
    QFETCH(int, workArea);
    QFETCH(int, height);
    FakePlatform system;
    system.workAreaHeight = workArea;
    platform::ScopedPlatform installed(system);
    kvizomat::CreateWindows();
    Form1->Timer1->stop();
    QCOMPARE(Form1->height(), height);
    QCOMPARE(Form1->width(), 490);
    QCOMPARE(Form1->minimumSize(), QSize(490, 570));
    QCOMPARE(Form1->maximumSize(), QSize(490, 600));
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    kvizomat::DestroyWindows();
}

void StartUp::closeAnsweredNoKeepsRunningTest()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    windows.Tick(5);
    windows.system().confirmationAnswer = false;

    QVERIFY(!form.close());

    QCOMPARE(windows.system().TextsOf(FakePlatform::Kind::Confirmation),
             QStringList{QStringLiteral("Opravdu chcete program ukončit?")});
    QVERIFY(form.isVisible());
    QVERIFY(form.TestRunning());
    windows.Tick();
    QCOMPARE(form.Edit4->text(), QStringLiteral("   6"));
}

void StartUp::closeAnsweredYesWritesNothing()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    windows.system().confirmationAnswer = true;

    QVERIFY(form.close());

    QVERIFY(!form.isVisible());
    QVERIFY(windows.system().TextsOf(FakePlatform::Kind::Information).isEmpty());
    QVERIFY(!QDir(windows.system().programFolder + QStringLiteral("results")).exists());
}

void StartUp::aboutBoxCaptionOnEveryShowing()
{
    WindowsFixture windows;
    for (int showing = 0; showing < 2; ++showing) {
        AboutBox->setWindowTitle(QStringLiteral("About"));
        windows.form().Button1->click();
        QCOMPARE(windows.system().modalsShown.size(), showing + 1);
        QCOMPARE(windows.system().modalsShown.back(), AboutBox);
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About Kvizomat"));
    }
}

QTEST_MAIN(StartUp)
#include "tst_start_up.moc"
