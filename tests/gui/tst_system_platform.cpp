// The real platform layer: its message boxes answered like a user would,
// and the names and folder it reads from the system.
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "platform/handler_guard.h"
#include "platform/platform.h"
#include "test/program.h"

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

// Standard output of a command, without the final line end; empty when it fails.
QString CommandOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).chopped(1);
}

// Started with this option, the test program prints its program folder and ends.
const char* const kPrintProgramFolder = "--print-program-folder";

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
    void confirmationButtonsSpeakCzech();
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
    // A copy of this program in a folder of its own, started from elsewhere,
    // must find that folder whatever its current directory.
    QTemporaryDir copyFolder;
    QTemporaryDir elsewhere;
    QVERIFY(copyFolder.isValid() && elsewhere.isValid());
    const QString copy = copyFolder.filePath(QStringLiteral("kopie programu"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));

    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    process.start(copy, {QString::fromLatin1(kPrintProgramFolder)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString expected = QDir(copyFolder.path()).canonicalPath() + QLatin1Char('/');
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), expected);
}

void SystemPlatformTest::namesComeFromSystem()
{
    platform::SystemPlatform system;
    QCOMPARE(system.ComputerName(), CommandOutput(QStringLiteral("uname"), {QStringLiteral("-n")}));

    // The session's login name; without a login session (as under CI) the
    // account name stands in.
    QString expected = CommandOutput(QStringLiteral("logname"), {});
    if (expected.isEmpty())
        expected = CommandOutput(QStringLiteral("id"), {QStringLiteral("-run")});
    QVERIFY(!expected.isEmpty());
    QCOMPARE(system.UserName(), expected);
}

void SystemPlatformTest::confirmationButtonsSpeakCzech()
{
    QTranslator* translator =
        kvizomat::InstallToolkitTranslations(*qApp, QLocale(QLocale::Czech, QLocale::Czechia));
    QVERIFY2(translator, "Qt's own Czech translations (qt6-translations-l10n) are missing");
    QStringList captions;
    QTimer::singleShot(0, qApp, [&captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            captions << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    platform::SystemPlatform system;
    const bool answer = system.Confirmation(QStringLiteral("Opravdu chcete program ukončit?"));
    QCoreApplication::removeTranslator(translator);
    delete translator;

    QVERIFY(!answer);
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne")}));
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kPrintProgramFolder) == 0) {
        std::fputs(qPrintable(platform::SystemPlatform().ProgramFolder()), stdout);
        return 0;
    }
    SystemPlatformTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_platform.moc"
