// The real platform layer: its message boxes answered like a user would,
// and the names and folder it reads from the system.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

#include "platform/handler_guard.h"
#include "platform/platform.h"

namespace {

// Presses a button of the message box as soon as it is open.
void AnswerNextMessageBox(QMessageBox::StandardButton answer, QString* seenText = nullptr)
{
    QTimer::singleShot(0, qApp, [answer, seenText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            qWarning("no message box is open");
            return;
        }
        if (seenText)
            *seenText = box->text();
        box->button(answer)->click();
    });
}

}  // namespace

class SystemPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void confirmationAnswers_data();
    void confirmationAnswers();
    void handlerErrorGoesToErrorBox();
    void showModalWaitsForDialog();
    void programFolderIsExecutablesFolder();
    void namesComeFromSystem();
};

void SystemPlatformTest::confirmationAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void SystemPlatformTest::confirmationAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    platform::SystemPlatform system;
    QString seen;
    AnswerNextMessageBox(static_cast<QMessageBox::StandardButton>(answer), &seen);
    QCOMPARE(system.Confirmation(QStringLiteral("Opravdu chcete program ukončit?")), result);
    QCOMPARE(seen, QStringLiteral("Opravdu chcete program ukončit?"));
}

void SystemPlatformTest::handlerErrorGoesToErrorBox()
{
    // Rich-text look-alikes stay plain text in the box.
    QString seen;
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    platform::Guarded([] { throw std::runtime_error("List index out of bounds (74) <b>"); });
    QCOMPARE(seen, QStringLiteral("List index out of bounds (74) <b>"));
}

void SystemPlatformTest::showModalWaitsForDialog()
{
    platform::SystemPlatform system;
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    QCOMPARE(system.ShowModal(dialog), int(QDialog::Accepted));
}

void SystemPlatformTest::programFolderIsExecutablesFolder()
{
    platform::SystemPlatform system;
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    QCOMPARE(system.ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void SystemPlatformTest::namesComeFromSystem()
{
    platform::SystemPlatform system;
    char host[256] = {};
    QVERIFY(gethostname(host, sizeof host - 1) == 0);
    QCOMPARE(system.ComputerName(), QString::fromLocal8Bit(host));

    // Without a login session (as under CI) the account name stands in.
    char login[256] = {};
    const QString expected = getlogin_r(login, sizeof login) == 0 && login[0]
                                 ? QString::fromLocal8Bit(login)
                                 : QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
    QCOMPARE(system.UserName(), expected);
    QVERIFY(!system.UserName().isEmpty());
}

QTEST_MAIN(SystemPlatformTest)
#include "tst_system_platform.moc"
