// Starting a test, "Nový test" and the one-second clock, through the handlers
// that the buttons and the timer run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "support/windows_fixture.h"
#include "test/test.h"

namespace {

// A question file whose texts name the set and the line they come from.
QByteArray QuestionFile(int set, int lineCount, const QByteArray& lineEnd = "\r\n")
{
    QByteArray bytes;
    for (int line = 0; line < lineCount; ++line)
        bytes += "set " + QByteArray::number(set) + " line " + QByteArray::number(line) + lineEnd;
    return bytes;
}

void WriteAllQuestionFiles(const FakePlatform& system, int lineCount = 75)
{
    // File N holds set N, so whichever file the start time picks, its texts show which one it was.
    for (int set = 1; set <= 5; ++set)
        system.WriteProgramFile(QStringLiteral("dubo0%1.dll").arg(set), QuestionFile(set, lineCount));
}

using Kind = FakePlatform::Kind;

// Root reads a file whatever its permissions, and CI runs as root. Runs one
// test function of this program again as the unprivileged user "nobody", from
// a copy that user can reach, and reports whether it passed there.
bool PassesAsUnprivilegedUser(const char* testFunction, QString* output)
{
    const passwd* nobody = getpwnam("nobody");
    // Both ids fall back to 65534 when the system has no "nobody" entry.
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;

    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("tst_test_run"));
    // QTemporaryDir creates its folder for the owner only, so read and execute rights for others
    // are added; without them the unprivileged child could not reach the copy.
    if (!copyFolder.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), copy)
        || !QFile::setPermissions(copyFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther)) {
        *output = QStringLiteral("cannot copy the test program");
        return false;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR and HOME point at /tmp and XDG_RUNTIME_DIR is dropped, so the child uses none of the
    // folders from root's environment.
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(QStringLiteral("/"));
    // Merged channels put the QTest log and any error output into the one text that a failure
    // reports.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // This runs in the child before the test program starts. Supplementary groups and the group id
    // are dropped before the user id, because once the user id is dropped the process may no
    // longer change its groups. Any failure exits with code 126, which the check below treats as
    // not passed.
    child.setChildProcessModifier([uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
    });
    // With the function's name as its only argument, QTest runs just that test function.
    child.start(copy, {QString::fromLatin1(testFunction)});
    // The wait lasts at most 120000 ms, two minutes, and a child still running after that counts
    // as not passed.
    const bool finished = child.waitForFinished(120000);
    *output = QString::fromLocal8Bit(child.readAll());
    // A pass needs a normal exit with code 0 and the PASS line for this function; a SKIP anywhere
    // in the log also counts as not passed.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
           && output->contains(QStringLiteral("PASS   : TestRun::%1()").arg(QString::fromLatin1(testFunction)))
           && !output->contains(QStringLiteral("SKIP"));
}

}  // namespace

class TestRun : public QObject {
    Q_OBJECT

private slots:
    // This runs after each test function and fails it when NoStrayWindows reports a window left
    // open.
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void stateTransitions();
    void selectsFileByStartTime_data();
    void selectsFileByStartTime();
    void missingQuestionFile_data();
    void missingQuestionFile();
    void shortFileLeavesHalfStartedTest();
    void unreadableFileKeepsQuestionSource();
    void lineEndsGiveSameTexts_data();
    void lineEndsGiveSameTexts();
    void textsShownExactlyAsWritten();
    void firstTickAfterStartUp();
    void firstTickOfRunningTest();
    void timeLimitEvaluatesTest();
    void earlyEvaluationGetsNoTimeLimitEnd();
    void timeLimitDuringScoreMessageDoesNotNest();
    void remainingTimeGoesNegativeAfterFailedPresenceCheck();
};

void TestRun::stateTransitions()
{
    WindowsFixture windows;
    TForm1& form = windows.form();

    // Idle at start-up.
    QVERIFY(form.Button5->isEnabled());
    QVERIFY(!form.TestRunning());
    QVERIFY(!form.Label28->isHidden());
    QVERIFY(form.Button8->isHidden());
    // Before any start the first label still shows its initial text "otazka 1", in lowercase,
    // unlike the "Otazka 1" that "Nový test" writes later.
    QCOMPARE(form.Label1->text(), QStringLiteral("otazka 1"));

    // Running.
    windows.StartTest();
    QVERIFY(form.TestRunning());
    QVERIFY(!form.Button5->isEnabled());
    // The evaluate button sits at x 168 while a test runs and moves to 88 once the test is
    // evaluated, which leaves room for "Nový test" at x 248.
    QCOMPARE(form.Button2->x(), 168);
    QVERIFY(form.Label28->isHidden());
    QVERIFY(!form.Label24->isHidden());
    QVERIFY(!form.Label30->isHidden());
    QVERIFY(form.Label17->isHidden());
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    for (int q = 1; q <= 15; ++q)
        QVERIFY(form.Position(q).group->isEnabled());
    QCOMPARE(form.ListBox1->count(), 75);
    QCOMPARE(form.Label1->text(), form.ListBox1->item(1)->text());
    // Button texts double each "&" so that none becomes a mnemonic, and undoing that gives back
    // the raw file line.
    QCOMPARE(form.RadioButton45->text().replace(QStringLiteral("&&"), QStringLiteral("&")), form.ListBox1->item(74)->text());

    // Evaluated.
    form.RadioButton2->click();
    form.Button2->click();
    QVERIFY(!form.TestRunning());
    QVERIFY(!form.Button5->isEnabled());
    QVERIFY(!form.Button8->isHidden());
    QVERIFY(form.Button8->isEnabled());
    QCOMPARE(form.Button2->x(), 88);
    QCOMPARE(form.Button8->x(), 248);
    QVERIFY(!form.Label27->isHidden());
    QVERIFY(form.Label24->isHidden());
    QVERIFY(form.Label30->isHidden());
    // After evaluation the result list holds four entries; the time-limit tests show that entry 0
    // is the time taken.
    QCOMPARE(form.ListBox3->count(), 4);
    // The answers stay open to review until "Nový test".
    for (int q = 1; q <= 15; ++q)
        QVERIFY(form.Position(q).group->isEnabled());
    QVERIFY(form.RadioButton2->isChecked());

    // Idle after "Nový test".
    form.PageControl1->setCurrentIndex(5);
    form.Button8->click();
    QVERIFY(form.Button5->isEnabled());
    QVERIFY(!form.Button8->isEnabled());
    QVERIFY(!form.Button8->isHidden());
    QCOMPARE(form.Button2->x(), 88);
    QVERIFY(!form.TestRunning());
    QVERIFY(!form.Label17->isHidden());
    QVERIFY(form.Label27->isHidden());
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QCOMPARE(form.ListBox3->count(), 0);
    QCOMPARE(form.ListBox1->count(), 75);  // the source stays until the next start
    // Each position goes back to its "Otazka q" heading and the three "Odpoved" answers, with no
    // answer checked and its group disabled.
    for (int q = 1; q <= 15; ++q) {
        const TForm1::QuestionPosition position = form.Position(q);
        QVERIFY(!position.group->isEnabled());
        QCOMPARE(position.label->text(), QStringLiteral("Otazka %1").arg(q));
        QCOMPARE(position.answers[0]->text(), QStringLiteral("Odpoved a"));
        QCOMPARE(position.answers[1]->text(), QStringLiteral("Odpoved b"));
        QCOMPARE(position.answers[2]->text(), QStringLiteral("Odpoved c"));
        for (QRadioButton* answer : position.answers)
            QVERIFY(!answer->isChecked());
    }

    // Running again.
    form.Button5->click();
    QVERIFY(form.TestRunning());
    QCOMPARE(form.Button2->x(), 168);
    QVERIFY(form.Button8->isHidden());
    QVERIFY(!form.Label30->isHidden());
}

void TestRun::selectsFileByStartTime_data()
{
    QTest::addColumn<QTime>("startTime");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("questionSet");
    // In these rows the expected set follows the seconds of the start time modulo five, with 0
    // giving set 5: 37 gives 2, 38 gives 3, and 30 and 05 give 5. The start text follows the
    // system's time format and includes its trailing space.
    QTest::newRow("one-digit hour") << QTime(9, 5, 37) << QStringLiteral("h:mm:ss") << QStringLiteral("9:05:37 ") << 2;
    QTest::newRow("two-digit hour") << QTime(19, 5, 30) << QStringLiteral("h:mm:ss") << QStringLiteral("19:05:30 ") << 5;
    QTest::newRow("leading zero") << QTime(9, 5, 38) << QStringLiteral("HH:mm:ss") << QStringLiteral("09:05:38 ") << 3;
    QTest::newRow("12-hour") << QTime(12, 0, 5) << QStringLiteral("h:mm:ss AP") << QStringLiteral("12:00:05 PM ") << 5;
}

void TestRun::selectsFileByStartTime()
{
    QFETCH(QTime, startTime);
    QFETCH(QString, pattern);
    QFETCH(QString, startText);
    QFETCH(int, questionSet);

    WindowsFixture windows;
    // The fake platform's clock and time format decide the start time, and with it which of the
    // five files is read.
    windows.system().now = startTime;
    windows.system().timeFormat.pattern = pattern.toStdString();
    WriteAllQuestionFiles(windows.system());
    windows.form().Button5->click();

    QCOMPARE(windows.form().Edit3->text(), startText);
    QCOMPARE(windows.form().Label1->text(), QStringLiteral("set %1 line 1").arg(questionSet));
}

void TestRun::missingQuestionFile_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("file missing") << false;
    // A folder with the file's name must also count as no source file.
    QTest::newRow("folder of that name") << true;
}

void TestRun::missingQuestionFile()
{
    QFETCH(bool, asFolder);
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    WriteAllQuestionFiles(system);
    // Only dubo03.dll goes missing, while the start time chooses dubo01.dll, so the start fails
    // even though the chosen file exists.
    QFile::remove(system.programFolder + QStringLiteral("dubo03.dll"));
    if (asFolder)
        QVERIFY(QDir(system.programFolder).mkdir(QStringLiteral("dubo03.dll")));
    system.now = QTime(10, 0, 1);  // would choose dubo01.dll
    // Five ticks before the start give the clock a count, and the failed start must bring
    // ElapsedSeconds back to 0.
    windows.Tick(5);

    form.Button5->click();

    // Exactly one error is shown and the form stays idle: the start button is enabled, group 1 is
    // disabled, no lines are loaded, Label24 shows the remaining time and Label17 is hidden.
    QCOMPARE(system.TextsOf(Kind::Error),
             QStringList{QStringLiteral("Zdrojový soubor otázek neexistuje! Program nelze spustit!")});
    QCOMPARE(ElapsedSeconds, 0);
    QVERIFY(!form.Label24->isHidden());
    QVERIFY(form.Label17->isHidden());
    QVERIFY(!form.Label28->isHidden());
    QVERIFY(!form.TestRunning());
    QVERIFY(form.Button5->isEnabled());
    QVERIFY(!form.GroupBox1->isEnabled());
    QCOMPARE(form.ListBox1->count(), 0);
    QCOMPARE(form.Label1->text(), QStringLiteral("otazka 1"));
}

void TestRun::shortFileLeavesHalfStartedTest()
{
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    WriteAllQuestionFiles(system);
    system.now = QTime(9, 5, 37);  // dubo02.dll
    system.WriteProgramFile(QStringLiteral("dubo02.dll"), QuestionFile(2, 74));

    form.Button5->click();

    QCOMPARE(system.TextsOf(Kind::Error), QStringList{QStringLiteral("List index out of bounds (74)")});
    QCOMPARE(form.ListBox1->count(), 74);
    QCOMPARE(form.Label15->text(), QStringLiteral("set 2 line 71"));
    QCOMPARE(form.RadioButton43->text(), QStringLiteral("set 2 line 72"));
    QCOMPARE(form.RadioButton44->text(), QStringLiteral("set 2 line 73"));
    QCOMPARE(form.RadioButton45->text(), QStringLiteral("odpoved c"));
    // The form is left half started: it counts as running, yet the start button stays enabled,
    // Label28 (shown when idle) stays visible and the remaining-time label Label30 stays hidden.
    QVERIFY(form.Button5->isEnabled());
    QVERIFY(form.TestRunning());
    QVERIFY(form.GroupBox15->isEnabled());
    QVERIFY(!form.Label28->isHidden());
    QVERIFY(form.Label30->isHidden());

    // The clock counts it as running; a second press starts over.
    windows.Tick(3);
    // Edit4 shows the elapsed seconds right-aligned in four characters, so 3 becomes "   3".
    QCOMPARE(form.Edit4->text(), QStringLiteral("   3"));
    system.WriteProgramFile(QStringLiteral("dubo02.dll"), QuestionFile(2, 75));
    // With the file whole again, the start button, still enabled, starts over and resets the count
    // to 0.
    form.Button5->click();
    QCOMPARE(ElapsedSeconds, 0);
    QVERIFY(!form.Button5->isEnabled());
    QCOMPARE(form.RadioButton45->text(), QStringLiteral("set 2 line 74"));
    QVERIFY(!form.Label30->isHidden());
}

void TestRun::unreadableFileKeepsQuestionSource()
{
    // Root reads the file despite its cleared permissions, so as root the check runs again in a
    // child as "nobody", and only that result counts.
    if (geteuid() == 0) {
        QString output;
        QVERIFY2(PassesAsUnprivilegedUser(QTest::currentTestFunction(), &output), qPrintable(output));
        return;
    }
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    WriteAllQuestionFiles(system);
    system.now = QTime(9, 5, 37);
    // A full start, evaluation and "Nový test" first load the 75 lines of dubo02.dll, so the test
    // can see that the later failure leaves them in place.
    form.Button5->click();
    form.Button2->click();
    form.Button8->click();
    // Clearing every permission makes dubo02.dll unreadable while it still exists, which is a
    // different case from a missing file.
    QFile::setPermissions(system.programFolder + QStringLiteral("dubo02.dll"), QFileDevice::Permissions());

    form.Button5->click();

    // One error names the file; the list keeps the earlier 75 lines and the labels keep the texts
    // that "Nový test" wrote.
    QCOMPARE(system.TextsOf(Kind::Error).size(), 1);
    QVERIFY(system.TextsOf(Kind::Error).front().contains(QStringLiteral("dubo02.dll")));
    QCOMPARE(form.ListBox1->count(), 75);
    QCOMPARE(form.Label1->text(), QStringLiteral("Otazka 1"));
}

void TestRun::lineEndsGiveSameTexts_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("LF") << QByteArray("\n");
}

void TestRun::lineEndsGiveSameTexts()
{
    QFETCH(QByteArray, lineEnd);
    WindowsFixture windows;
    WriteAllQuestionFiles(windows.system());
    // The expected set 2 texts show that this start reads dubo02.dll, so only that file gets the
    // row's line ending.
    windows.system().WriteProgramFile(QStringLiteral("dubo02.dll"), QuestionFile(2, 75, lineEnd));
    windows.form().Button5->click();

    QVERIFY(windows.system().messages.isEmpty());
    QCOMPARE(windows.form().ListBox1->count(), 75);
    QCOMPARE(windows.form().Label15->text(), QStringLiteral("set 2 line 71"));
    QCOMPARE(windows.form().RadioButton45->text(), QStringLiteral("set 2 line 74"));
}

void TestRun::textsShownExactlyAsWritten()
{
    WindowsFixture windows;
    WriteAllQuestionFiles(windows.system());
    QByteArray file = QuestionFile(2, 75);
    file.replace("set 2 line 1\r\n", "  <b>tu\xe8n\xec</b> & co  \r\n");  // Windows-1250 "tučně"
    file.replace("set 2 line 2\r\n", "R&D\r\n");
    windows.system().WriteProgramFile(QStringLiteral("dubo02.dll"), file);
    TForm1& form = windows.form();
    form.Button5->click();

    // Leading and trailing spaces and the markup are kept, and plain-text format stops "<b>" from
    // being rendered.
    QCOMPARE(form.Label1->text(), QStringLiteral("  <b>tučně</b> & co  "));
    QCOMPARE(form.Label1->textFormat(), Qt::PlainText);
    // Shown as "R&D": no mnemonic is made of the "&".
    QVERIFY(QKeySequence::mnemonic(form.RadioButton1->text()).isEmpty());
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("R&&D"));
}

void TestRun::firstTickAfterStartUp()
{
    WindowsFixture windows;
    windows.system().now = QTime(8, 1, 2);
    // A single idle tick fills the clock edit and already counts the remaining time down: 900 s
    // less 1 gives 14 min 59 s on both labels, while Label30 stays hidden.
    windows.Tick();
    TForm1& form = windows.form();
    QCOMPARE(form.Edit2->text(), QStringLiteral("8:01:02"));
    QCOMPARE(form.Edit4->text(), QStringLiteral("Test neběží"));
    QCOMPARE(form.Edit3->text(), QStringLiteral("Test nebyl spuštěn"));
    QCOMPARE(form.Label30->text(), QStringLiteral("Zbývající čas: 14 min 59 s"));
    QCOMPARE(form.Label24->text(), QStringLiteral("Zbývající čas: 14 min 59 s"));
    QVERIFY(form.Label30->isHidden());
}

void TestRun::firstTickOfRunningTest()
{
    WindowsFixture windows;
    windows.Tick(1200);  // a start twenty minutes after start-up counts from 0 again
    windows.StartTest();
    const QString startText = windows.form().Edit3->text();
    windows.Tick();
    // The count shows 1, not 1201, and the remaining time shows 899 s.
    QCOMPARE(windows.form().Edit4->text(), QStringLiteral("   1"));
    // Ticking leaves the start text in Edit3 as it was.
    QCOMPARE(windows.form().Edit3->text(), startText);
    QCOMPARE(windows.form().Label30->text(), QStringLiteral("Zbývající čas: 14 min 59 s"));
}

void TestRun::timeLimitEvaluatesTest()
{
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    windows.StartTest();
    bool label30HiddenAtEvaluation = false;
    QString edit4AtEvaluation;
    // The form is recorded while the score message, of the information kind, is open, because by
    // the time Tick returns the evaluation has finished.
    system.whileMessageOpen = [&](const FakePlatform::Message& message) {
        if (message.kind == Kind::Information) {
            label30HiddenAtEvaluation = form.Label30->isHidden();
            edit4AtEvaluation = form.Edit4->text();
        }
    };

    // 899 seconds stay inside the limit, and the 900th tick reaches it.
    windows.Tick(899);
    QVERIFY(system.messages.isEmpty());
    QVERIFY(form.TestRunning());
    windows.Tick();

    // At the limit a warning comes first and the score after it; at that moment Label30 is hidden
    // and Edit4 reads 900, and the time taken is written as "15 min 0 s".
    QCOMPARE(system.TextsOf(Kind::Warning),
             QStringList{QStringLiteral("Čas pro vyhotovení testu vypršel, test bude vyhodnocen")});
    QCOMPARE(system.TextsOf(Kind::Information).size(), 1);
    QVERIFY(label30HiddenAtEvaluation);
    QCOMPARE(edit4AtEvaluation, QStringLiteral("900"));
    QCOMPARE(form.ListBox3->item(0)->text(), QStringLiteral("15 min 0 s"));
    QVERIFY(!form.TestRunning());
    QVERIFY(form.Button8->isEnabled());
}

void TestRun::earlyEvaluationGetsNoTimeLimitEnd()
{
    WindowsFixture windows;
    windows.StartTest();
    // The test is evaluated by hand ten seconds in, and 1000 more ticks then take the count to
    // 1010, past the 900 s limit.
    windows.Tick(10);
    windows.form().Button2->click();
    const qsizetype messagesAfterEvaluation = windows.system().messages.size();

    windows.Tick(1000);

    QCOMPARE(windows.system().messages.size(), messagesAfterEvaluation);
    QCOMPARE(windows.form().ListBox3->count(), 4);
    // The remaining time keeps counting after evaluation: 900 - 1010 = -110 s, and truncating
    // division gives -1 min -50 s rather than -2 min 10 s.
    QCOMPARE(windows.form().Label30->text(), QStringLiteral("Zbývající čas: -1 min -50 s"));
}

void TestRun::timeLimitDuringScoreMessageDoesNotNest()
{
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    windows.StartTest();
    // 895 s is five seconds short of the limit.
    windows.Tick(895);
    // The clock keeps ticking while the score message is open, past the limit.
    system.whileMessageOpen = [&](const FakePlatform::Message& message) {
        if (message.kind == Kind::Information)
            windows.Tick(10);
    };

    form.Button2->click();

    // Only one score message and one modal dialog appear: passing the limit while the message is
    // open brings no warning and no second evaluation. The time taken keeps the manual form "14
    // minut a 55 sekund", unlike the "15 min 0 s" of a time-limit end.
    QCOMPARE(system.TextsOf(Kind::Information).size(), 1);
    QVERIFY(system.TextsOf(Kind::Warning).isEmpty());
    QCOMPARE(system.modalsShown.size(), 1);
    QCOMPARE(form.ListBox3->count(), 4);
    QCOMPARE(form.ListBox3->item(0)->text(), QStringLiteral("14 minut a 55 sekund"));
    QVERIFY(!form.TestRunning());
}

void TestRun::remainingTimeGoesNegativeAfterFailedPresenceCheck()
{
    WindowsFixture windows;
    windows.form().Button5->click();  // no question files at all
    // With no question files the start fails, yet the count goes on: 900 - 1559 = -659 s, shown as
    // -10 min -59 s, with no space after the colon, unlike the label's start-up text, and no
    // time-limit warning.
    windows.Tick(1559);
    QVERIFY(!windows.form().Label24->isHidden());
    QCOMPARE(windows.form().Label24->text(), QStringLiteral("Zbývající čas:-10 min -59 s"));
    QCOMPARE(windows.system().TextsOf(Kind::Warning).size(), 0);
}

QTEST_MAIN(TestRun)
#include "tst_test_run.moc"
