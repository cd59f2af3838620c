// Start-up, the height fit, closing and the about box button.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScopeGuard>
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

// Covers window creation order, the height fit to the work area, close and session-end
// confirmations, and the about box caption.
class StartUp : public QObject {
    Q_OBJECT

private slots:
    // Each test must leave NoStrayWindows() true, otherwise it fails here.
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void createsThreeWindowsInOrder();
    void fitsHeightToWorkArea_data();
    void fitsHeightToWorkArea();
    void closeAnsweredNoKeepsRunningTest();
    void closeAnsweredYesWritesNothing();
    void sessionEndAsksOnce_data();
    void sessionEndAsksOnce();
    void aboutBoxCaptionOnEveryShowing();
};

namespace {

// Notes the top-level windows in the order they start getting children, which
// each window does from its constructor on.
class ConstructionOrder : public QObject {
public:
    // Top-level windows in the order of their first added child, each listed only once.
    QList<QObject*> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow() && !windows.contains(watched))
            windows << watched;
        // Returning false lets every event continue to its target unchanged.
        return false;
    }
};

}  // namespace

void StartUp::createsThreeWindowsInOrder()
{
    ConstructionOrder order;
    // A filter on the application sees events for every object, including windows still being
    // constructed. It is removed right after the fixture so later children do not add entries.
    qApp->installEventFilter(&order);
    WindowsFixture windows;
    qApp->removeEventFilter(&order);
    QVERIFY(Form1 && AboutBox && AboutBox1);
    QList<QObject*> threeWindows;
    // Other top-level widgets that gain children are dropped; only the relative order of the three
    // windows is compared.
    for (QObject* window : order.windows)
        if (window == Form1 || window == AboutBox || window == AboutBox1)
            threeWindows << window;
    QCOMPARE(threeWindows, (QList<QObject*>{Form1, AboutBox, AboutBox1}));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kvizomat"));
    QVERIFY(AboutBox->isHidden());
    QVERIFY(AboutBox1->isHidden());
    QCOMPARE(ElapsedSeconds, 0);
    QCOMPARE(Form1->Timer1->interval(), 1000);
}

void StartUp::fitsHeightToWorkArea_data()
{
    QTest::addColumn<int>("workArea");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<int>("height");
    // Outer sizes, title bar and borders included.
    const QMargins none;
    const QMargins titleBar(4, 23, 4, 4);
    // A 590 work area gives a 590 outer height. 600 and above, and anything below 570, keep the
    // 570 height. The frame rows give the same heights as outer sizes.
    QTest::newRow("large screen") << 1000 << none << 570;
    QTest::newRow("600") << 600 << none << 570;
    QTest::newRow("590") << 590 << none << 590;
    QTest::newRow("570") << 570 << none << 570;
    QTest::newRow("small screen") << 450 << none << 570;
    QTest::newRow("framed, large screen") << 1000 << titleBar << 570;
    QTest::newRow("framed, 590") << 590 << titleBar << 590;
    QTest::newRow("framed, 570") << 570 << titleBar << 570;
    QTest::newRow("framed, small screen") << 450 << titleBar << 570;
}

void StartUp::fitsHeightToWorkArea()
{
    QFETCH(int, workArea);
    QFETCH(QMargins, frame);
    QFETCH(int, height);
    FakePlatform system;
    system.workAreaHeight = workArea;
    system.frameMargins = frame;
    // The fake platform is installed before CreateWindows so the windows read its work area and
    // frame.
    platform::ScopedPlatform installed(system);
    kvizomat::CreateWindows();
    // The guard is declared after installed, so windows are destroyed before the platform is
    // uninstalled, even when a check returns early.
    const auto destroyWindows = qScopeGuard([] { kvizomat::DestroyWindows(); });
    // Stopping the timer keeps ticks from changing the form while it is measured.
    Form1->Timer1->stop();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    // Adding the frame turns client sizes into outer sizes, e.g. 4 + 4 wide and 23 + 4 high for
    // the title-bar row.
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    QCOMPARE(Form1->size() + border, QSize(490, height));
    QCOMPARE(Form1->minimumSize() + border, QSize(490, 570));
    QCOMPARE(Form1->maximumSize() + border, QSize(490, 600));
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Every control stays within the smaller client area.
    for (const QWidget* control : Form1->findChildren<QWidget*>())
        if (control->isVisible())
            QVERIFY2(Form1->rect().contains(QRect(control->mapTo(Form1, QPoint(0, 0)), control->size())),
                     qPrintable(control->objectName()));
}

void StartUp::closeAnsweredNoKeepsRunningTest()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    // Five ticks and then one more after the refused close must show 6, proving the timer kept
    // running.
    windows.Tick(5);
    windows.system().confirmationAnswer = false;

    // A No answer makes close return false and leaves the test running.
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
    // Confirmed closing of a running test neither informs the user nor creates the results folder
    // under the program folder.
    QVERIFY(!QDir(windows.system().programFolder + QStringLiteral("results")).exists());
}

void StartUp::sessionEndAsksOnce_data()
{
    QTest::addColumn<bool>("sessionAnswer");
    QTest::addColumn<bool>("closeAnswer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("questions");
    // After a Yes the toolkit closes the window; a second question there
    // could no longer stop the log-off.
    QTest::newRow("Yes, then the closing") << true << false << true << 1;
    QTest::newRow("No, then the user closes: asked again, No") << false << false << false << 2;
    QTest::newRow("No, then the user closes: asked again, Yes") << false << true << true << 2;
}

void StartUp::sessionEndAsksOnce()
{
    QFETCH(bool, sessionAnswer);
    QFETCH(bool, closeAnswer);
    QFETCH(bool, closed);
    QFETCH(int, questions);
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();

    windows.system().confirmationAnswer = sessionAnswer;
    bool canClose = true;
    // The session-end query sets canClose to the user's answer, yet leaves the window open either
    // way.
    form.SessionEndQuery(&form, canClose);
    QCOMPARE(canClose, sessionAnswer);
    QVERIFY(form.isVisible());

    windows.system().confirmationAnswer = closeAnswer;
    // After a Yes, close succeeds without asking again even though closeAnswer is false. After a
    // No, the user's close asks a second time and follows that answer.
    QCOMPARE(form.close(), closed);
    QCOMPARE(windows.system().TextsOf(FakePlatform::Kind::Confirmation),
             QStringList(questions, QStringLiteral("Opravdu chcete program ukončit?")));
}

void StartUp::aboutBoxCaptionOnEveryShowing()
{
    WindowsFixture windows;
    for (int showing = 0; showing < 2; ++showing) {
        // Resetting the title before each click shows that the button sets the caption on every
        // showing, not only the first.
        AboutBox->setWindowTitle(QStringLiteral("About"));
        windows.form().Button1->click();
        // modalsShown grows by one per click, and its last entry must be the about box.
        QCOMPARE(windows.system().modalsShown.size(), showing + 1);
        QCOMPARE(windows.system().modalsShown.back(), AboutBox);
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About Kvizomat"));
    }
}

QTEST_MAIN(StartUp)
#include "tst_start_up.moc"
