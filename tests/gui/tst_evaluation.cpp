// "Vyhodnotit": score, verdict, the results dialog's contents, the result log
// and the results file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/evaluation.h"
#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_vyhodnoceni/test_vyhodnoceni.h"

namespace {

using Kind = FakePlatform::Kind;

// Answers the first `correct` positions with the key's letter and the rest
// with another letter.
void Answer(TForm1& form, int correct)
{
    // Positions run from 1 to 15, and the key's button number comes from KeyButtonNumber.
    for (int q = 1; q <= 15; ++q) {
        const int key = kvizomat::KeyButtonNumber(q);
        // Even positions get a button next to the key: one below when the key is 3 * q, one above
        // otherwise. For q = 2, key 4 gives 5 and key 6 gives 5. Odd positions get 0.
        const int other = (q % 2 == 0) ? (key == 3 * q ? key - 1 : key + 1) : 0;
        if (q <= correct)
            form.RadioButtonNumber(key)->click();
        else if (other != 0)
            form.RadioButtonNumber(other)->click();  // odd positions stay unanswered
    }
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The permission bits of `path` itself (a link is not followed); -1 if missing.
int FileMode(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return static_cast<int>(status.st_mode & 07777);
}

const QString kTopLine = QStringLiteral("Základy problematiky počítačů jste zvládl a můžete se pustit do programování,");
const QString kMiddleLine = QStringLiteral("Jako běžný uživatel počítačů určitě obstojíte dobře, ale máte se ještě co učit.");
const QString kBottomLine = QStringLiteral("Buďte rád, že tento test není klasifikován.");
const QString kTopSecond = QStringLiteral("psaní webů či PC grafiky.");
const QString kBottomSecond = QStringLiteral("Snažte se o počítačích dozvídat co nejvíce, dnes se bez nich neobejde nikdo.");

}  // namespace

class Evaluation : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void verdictBands_data();
    void verdictBands();
    void middleBandHidesSecondLineUntilLaterBandShowsIt();
    void onlyKeyButtonsCount();
    void durationText_data();
    void durationText();
    void resultsFileBytesAndName_data();
    void resultsFileBytesAndName();
    void sameNameAndScoreReplacesFile();
    void failedWriteKeepsTestRunning_data();
    void failedWriteKeepsTestRunning();
    void afterwardsNewTestIsOffered();
};

void Evaluation::verdictBands_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");  // empty: hidden
    QTest::addColumn<bool>("thirdLineShown");
    // Scores 0 to 6 fall in the bottom band with the third line shown; 7 to 12 in the middle band
    // with the second line hidden; 13 to 15 in the top band, whose message gains a prefix. The
    // score is right-aligned in two characters, " 6" against "12".
    QTest::newRow("0") << 0 << QStringLiteral("Váš bodový součet je  0") << kBottomLine << kBottomSecond << true;
    QTest::newRow("6") << 6 << QStringLiteral("Váš bodový součet je  6") << kBottomLine << kBottomSecond << true;
    QTest::newRow("7") << 7 << QStringLiteral("Váš bodový součet je  7") << kMiddleLine << QString() << false;
    QTest::newRow("12") << 12 << QStringLiteral("Váš bodový součet je 12") << kMiddleLine << QString() << false;
    QTest::newRow("13") << 13 << QStringLiteral("Blahopřeji, váš bodový součet je 13") << kTopLine << kTopSecond << false;
    QTest::newRow("15") << 15 << QStringLiteral("Blahopřeji, váš bodový součet je 15") << kTopLine << kTopSecond << false;
}

void Evaluation::verdictBands()
{
    QFETCH(int, correct);
    QFETCH(QString, message);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QFETCH(bool, thirdLineShown);

    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    Answer(form, correct);
    form.Button2->click();

    // Exactly one information message holds the score.
    QCOMPARE(windows.system().TextsOf(Kind::Information), QStringList{message});
    QCOMPARE(AboutBox1->Label10->text(), firstLine);
    QCOMPARE(AboutBox1->Label11->isHidden(), secondLine.isEmpty());
    if (!secondLine.isEmpty())
        QCOMPARE(AboutBox1->Label11->text(), secondLine);
    QCOMPARE(!AboutBox1->Label12->isHidden(), thirdLineShown);
    QCOMPARE(AboutBox1->Label12->text(),
             QStringLiteral("Místo brouzdání po internetu se raději podívejte do nápovědy pro Windows."));
    // Label4 repeats the message's last two characters, which are the padded score.
    QCOMPARE(AboutBox1->Label4->text(), message.right(2));
    // Answer makes the first `correct` positions right, so each position shows exactly one of its
    // right and wrong markers.
    for (int q = 1; q <= 15; ++q) {
        const bool right = q <= correct;
        QCOMPARE(!AboutBox1->RightAnswerButton(q)->isHidden(), right);
        QCOMPARE(!AboutBox1->WrongAnswerButton(q)->isHidden(), !right);
    }
    // The results dialog is shown modally exactly once.
    QCOMPARE(windows.system().modalsShown, QList<QDialog*>{AboutBox1});
    QCOMPARE(AboutBox1->windowTitle(), QStringLiteral("Vyhodnocení testu"));
}

void Evaluation::middleBandHidesSecondLineUntilLaterBandShowsIt()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    // AboutBox1 is reused across runs, so a label hidden by the middle band stays hidden until a
    // later band shows it again; the bottom band of the last run does.
    for (int correct : {15, 9, 3}) {
        windows.StartTest();
        Answer(form, correct);
        form.Button2->click();
        form.Button8->click();
        if (correct == 9)
            QVERIFY(AboutBox1->Label11->isHidden());
    }
    QVERIFY(!AboutBox1->Label11->isHidden());
    QCOMPARE(AboutBox1->Label11->text(), kBottomSecond);
}

void Evaluation::onlyKeyButtonsCount()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    windows.StartTest();
    // Every position answered, none with the key's letter.
    for (int q = 1; q <= 15; ++q) {
        const int key = kvizomat::KeyButtonNumber(q);
        // Clicks the position's first button, 3 * q - 2, or the next button when the first is the
        // key, so every position is answered wrongly.
        form.RadioButtonNumber(key == 3 * q - 2 ? key + 1 : 3 * q - 2)->click();
    }
    form.Button2->click();
    QCOMPARE(windows.system().TextsOf(Kind::Information), QStringList{QStringLiteral("Váš bodový součet je  0")});
}

void Evaluation::durationText_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("duration");
    QTest::newRow("before the first tick") << 0 << QStringLiteral(" 0 minut a  0 sekund");
    QTest::newRow("75 s") << 75 << QStringLiteral(" 1 minut a 15 sekund");
    QTest::newRow("600 s") << 600 << QStringLiteral("10 minut a  0 sekund");
    QTest::newRow("899 s") << 899 << QStringLiteral("14 minut a 59 sekund");
    QTest::newRow("time limit") << 900 << QStringLiteral("15 min 0 s");
}

void Evaluation::durationText()
{
    QFETCH(int, ticks);
    QFETCH(QString, duration);
    WindowsFixture windows;
    TForm1& form = windows.form();
    // Ticks before the start must not count, since the zero-tick row expects zero seconds.
    windows.Tick(30);
    windows.StartTest();
    windows.Tick(ticks);
    // At 900 ticks the test evaluates on its own without Button2, and the duration reads in a
    // shorter form.
    if (ticks < 900)
        form.Button2->click();

    QCOMPARE(AboutBox1->Label9->text(), duration);
    // The same duration text is the first line of ListBox3.
    QCOMPARE(form.ListBox3->item(0)->text(), duration);
}

void Evaluation::resultsFileBytesAndName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("correct");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // The file is named after the user, an underscore and the score padded to two characters. Each
    // value in the file is followed by a blank and CR LF.
    QTest::newRow("one-digit score") << QStringLiteral("zak") << QStringLiteral("ucebna-01") << 9
                                     << QStringLiteral("zak_ 9.dll")
                                     << QByteArray(" 1 minut a 15 sekund\r\n 9\r\nzak \r\nucebna-01 \r\n");
    QTest::newRow("full score") << QStringLiteral("zak") << QStringLiteral("ucebna-01") << 15
                                << QStringLiteral("zak_15.dll")
                                << QByteArray(" 1 minut a 15 sekund\r\n15\r\nzak \r\nucebna-01 \r\n");
    QTest::newRow("no names") << QString() << QString() << 9 << QStringLiteral("_ 9.dll")
                              << QByteArray(" 1 minut a 15 sekund\r\n 9\r\n \r\n \r\n");
    // Each Czech letter is stored as a single byte in the file, while the file name keeps the
    // letters as they are.
    QTest::newRow("Czech name") << QStringLiteral("Jiří") << QStringLiteral("učebna") << 9
                                << QStringLiteral("Jiří_ 9.dll")
                                << QByteArray(" 1 minut a 15 sekund\r\n 9\r\nJi\xf8\xed \r\nu\xe8\x65\x62na \r\n");
    // Slashes become underscores in the file name only, so the file stays inside results; the
    // content keeps them.
    QTest::newRow("slash stays inside results") << QStringLiteral("../a/b") << QStringLiteral("pc") << 9
                                                << QStringLiteral(".._a_b_ 9.dll")
                                                << QByteArray(" 1 minut a 15 sekund\r\n 9\r\n../a/b \r\npc \r\n");
}

void Evaluation::resultsFileBytesAndName()
{
    QFETCH(QString, user);
    QFETCH(QString, computer);
    QFETCH(int, correct);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);

    WindowsFixture windows;
    FakePlatform& system = windows.system();
    system.userName = user;
    system.computerName = computer;
    windows.StartTest();
    Answer(windows.form(), correct);
    windows.Tick(75);
    windows.form().Button2->click();

    const QDir results(system.programFolder + QStringLiteral("results"));
    // Listing hidden files as well means a leftover temporary file would also fail the comparison.
    QCOMPARE(results.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{fileName});
    QCOMPARE(ReadFile(results.filePath(fileName)), bytes);
    QCOMPARE(FileMode(results.filePath(fileName)), 0640);
    // Label15 shows the user name with the same trailing blank as the file.
    QCOMPARE(AboutBox1->Label15->text(), user + QLatin1Char(' '));
}

void Evaluation::sameNameAndScoreReplacesFile()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    const QString folder = windows.system().programFolder + QStringLiteral("results/");
    // Both runs score 9 under the default names. The file keeps only the second run's 600 s, so
    // the clock restarts at each start and an existing file is replaced.
    for (int ticks : {75, 600}) {
        windows.StartTest();
        Answer(form, 9);
        windows.Tick(ticks);
        form.Button2->click();
        form.Button8->click();
    }
    windows.StartTest();
    Answer(form, 10);
    form.Button2->click();

    // A third run that scores 10 adds a second file instead of replacing the first.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("zak_ 9.dll"), QStringLiteral("zak_10.dll")}));
    QCOMPARE(ReadFile(folder + QStringLiteral("zak_ 9.dll")), QByteArray("10 minut a  0 sekund\r\n 9\r\nzak \r\nucebna-01 \r\n"));
}

void Evaluation::failedWriteKeepsTestRunning_data()
{
    QTest::addColumn<bool>("resultsIsAFile");
    QTest::newRow("target is a folder") << false;
    QTest::newRow("results is a file") << true;
}

void Evaluation::failedWriteKeepsTestRunning()
{
    QFETCH(bool, resultsIsAFile);
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    const QString results = system.programFolder + QStringLiteral("results");
    const QString target = results + QStringLiteral("/zak_ 0.dll");
    if (resultsIsAFile) {
        // Two ways to make the write fail: results is a plain file, or the target's own path
        // already exists as a directory. The name carries a score of 0, because nothing is
        // answered.
        system.WriteProgramFile(QStringLiteral("results"), "earlier content");
    } else {
        QVERIFY(QDir().mkpath(target));
    }
    windows.StartTest();
    windows.Tick(42);

    form.Button2->click();

    const QStringList errors = system.TextsOf(Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The error starts with a fixed text quoting the target, and the next line requires more text,
    // a reason, after it.
    QVERIFY2(errors.front().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target)), qPrintable(errors.front()));
    QVERIFY(errors.front().size() > QStringLiteral("Cannot create file \"%1\". ").arg(target).size());
    // A failed write keeps the test running, shows no results dialog, keeps Button8 and Label30
    // hidden, and still puts four lines into ListBox3.
    QVERIFY(form.TestRunning());
    QVERIFY(system.modalsShown.isEmpty());
    QVERIFY(form.Button8->isHidden());
    QVERIFY(form.Label30->isHidden());
    QCOMPARE(form.ListBox3->count(), 4);
    if (resultsIsAFile)
        QCOMPARE(ReadFile(results), QByteArray("earlier content"));
    else  // no temporary file left behind
        QCOMPARE(QDir(results).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("zak_ 0.dll")});

    // Once the folder is writable, evaluating again writes both attempts.
    if (resultsIsAFile)
        QVERIFY(QFile::remove(results));
    else
        QVERIFY(QDir(target).removeRecursively());
    // The second evaluation succeeds. The file then holds two four-line records, the first with
    // the 42 s of the failed attempt.
    form.Button2->click();
    QVERIFY(!form.TestRunning());
    const QList<QByteArray> lines = ReadFile(target).split('\n');
    // Splitting on LF leaves an empty ninth piece after the final CR LF.
    QCOMPARE(lines.size(), 9);  // eight lines, each ending in CR LF
    QCOMPARE(lines[0], QByteArray(" 0 minut a 42 sekund\r"));
    QCOMPARE(lines[4], QByteArray("15 min 0 s\r"));
}

void Evaluation::afterwardsNewTestIsOffered()
{
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    windows.StartTest();
    Answer(form, 9);
    // Starts as true, so the test also fails if the hook never runs.
    bool newTestOfferedDuringDialog = true;
    // The hook runs while the results dialog is open and records whether Button8 is visible at
    // that moment.
    system.whileModalOpen = [&](QDialog&) {
        newTestOfferedDuringDialog = !form.Button8->isHidden();
    };
    form.Button2->click();

    QVERIFY(!newTestOfferedDuringDialog);
    QVERIFY(form.Button8->isEnabled());
    // After the dialog closes, Button2 and Button8 stand at these x positions.
    QCOMPARE(form.Button2->x(), 88);
    QCOMPARE(form.Button8->x(), 248);
    // Label27 keeps the last score, right-aligned in two characters.
    QCOMPARE(form.Label27->text(), QStringLiteral("Počet naposledy dosažených bodů je  9"));
}

QTEST_MAIN(Evaluation)
#include "tst_evaluation.moc"
