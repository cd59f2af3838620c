// kvizomat-ucitel on the command line, run as a script would run it.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/result_log.h"

namespace {

// Builds a complete question file of 15 blocks of five CRLF lines, 75 lines in all, in which every
// text carries the set and question number. For example, set 3 question 15 gives "Q3.15?", "a
// 3.15", "b 3.15" and "c 3.15". The header byte \xE1 is a single byte, not UTF-8.
QByteArray GoodFile(int set)
{
    QByteArray bytes;
    for (int q = 1; q <= 15; ++q) {
        const QByteArray id = QByteArray::number(set) + '.' + QByteArray::number(q);
        bytes += "Ot\xE1zka " + QByteArray::number(q) + "\r\nQ" + id + "?\r\na " + id + "\r\nb " + id +
                 "\r\nc " + id + "\r\n";
    }
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, because the result files sit two levels deep.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A file that cannot be written aborts the whole run, since every later check would be
    // meaningless.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, which then fails the caller's comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TeacherCommandLine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exitCodes_data();
    void exitCodes();
    void writesCsvAndChart();

private:
    struct Run {
        // Holds -1 when the command did not exit normally.
        int exitCode;
        QString out;
        QString err;
    };
    Run Start(const QStringList& arguments);

    // Replaced in init, so each test function and data row starts from fresh files.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Lays out five good question files and the help file in otazky/. pc01 gets ema's log with 15
// points, and pc02 gets jan's log with 4 points plus a file that is not a result log at all.
void TeacherCommandLine::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString questions = dir_->filePath(QStringLiteral("otazky/"));
    for (int set = 1; set <= 5; ++set)
        Write(questions + QStringLiteral("dubo0%1.dll").arg(set), GoodFile(set));
    Write(questions + QStringLiteral("dubo_hlp.dll"), "N\xE1pov\xEC" "da\r\n");
    // Converts the log lines to the exact bytes the program writes for a result file.
    const auto result = [](std::vector<std::string> log) {
        const std::string bytes = kvizomat::ResultsFileBytes(log);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    Write(dir_->filePath(QStringLiteral("pc01/results/ema_15.dll")), result({"15 min 0 s", "15", "ema ", "pc01 "}));
    Write(dir_->filePath(QStringLiteral("pc02/results/jan_ 4.dll")), result({" 3 minut a  5 sekund", " 4", "jan ", "pc02 "}));
    Write(dir_->filePath(QStringLiteral("pc02/results/x_ 1.dll")), "nonsense");
}

TeacherCommandLine::Run TeacherCommandLine::Start(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KVIZOMAT_UCITEL), arguments);
    // A hang aborts the whole test binary rather than leaving a stray process.
    if (!process.waitForFinished(60000))
        qFatal("kvizomat-ucitel did not finish");
    // A crash is reported as exit code -1, which matches none of the expected codes.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// "@" in an argument stands for the temporary folder and is replaced in exitCodes.
void TeacherCommandLine::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("brokenFile");  // written before the run, in otazky/
    QTest::addColumn<QByteArray>("brokenBytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    const QStringList check = {QStringLiteral("--kontrola"), QStringLiteral("@/otazky")};
    QByteArray shortFile = GoodFile(3);
    shortFile.truncate(shortFile.lastIndexOf("c 3.15"));
    QTest::newRow("clean folder") << check << QString() << QByteArray() << 0 << QStringLiteral("Vše v pořádku.");
    QTest::newRow("74 lines") << check << QStringLiteral("dubo03.dll") << shortFile << 1
                              << QStringLiteral("dubo03.dll:75: chyba: Soubor má jen 74 řádků");
    QByteArray utf8 = GoodFile(2);
    // Every question header is rewritten as UTF-8. That alone is only information, so the exit
    // code stays 0.
    utf8.replace("Ot\xE1zka", "Otázka");
    QTest::newRow("UTF-8 is information only") << check << QStringLiteral("dubo02.dll") << utf8 << 0
                                               << QStringLiteral("dubo02.dll: informace: Soubor je v UTF-8 bez BOM.");
    QByteArray wide = GoodFile(4);
    wide.replace("a 4.2", QByteArray(150, 'W'));
    QTest::newRow("cut answer is a warning") << check << QStringLiteral("dubo04.dll") << wide << 0
                                             << QStringLiteral("dubo04.dll:8: varování: Odpověď a otázky 2 je o");
    // A folder that does not exist reports its first expected file as missing and exits 1.
    QTest::newRow("missing folder") << QStringList{QStringLiteral("--kontrola"), QStringLiteral("@/none")} << QString()
                                    << QByteArray() << 1 << QStringLiteral("dubo01.dll: chyba: Soubor chybí.");
    // The nonsense file is not counted. The two scores 15 and 4 give a mean and median of (15+4)/2
    // = 9.5.
    QTest::newRow("results") << QStringList{QStringLiteral("--vysledky"), QStringLiteral("@/pc01"), QStringLiteral("@/pc02")}
                             << QString() << QByteArray() << 0
                             << QStringLiteral("Výsledků: 2 · průměr 9,50 · medián 9,5");
    // The chart format is unknown, so the run fails with 1, yet stdout still lists the result for
    // ema.
    QTest::newRow("unknown chart format") << QStringList{QStringLiteral("--vysledky"), QStringLiteral("@/pc01"),
                                                         QStringLiteral("--graf"), QStringLiteral("@/graf.gif")}
                                          << QString() << QByteArray() << 1 << QStringLiteral("ema");
    // Rows that expect exit code 2 are usage errors; exitCodes also requires the usage text on
    // stderr for them.
    QTest::newRow("no folder to check") << QStringList{QStringLiteral("--kontrola")} << QString() << QByteArray() << 2 << QString();
    QTest::newRow("no results folder") << QStringList{QStringLiteral("--vysledky"), QStringLiteral("--csv"), QStringLiteral("x.csv")}
                                       << QString() << QByteArray() << 2 << QString();
    QTest::newRow("--csv without file") << QStringList{QStringLiteral("--vysledky"), QStringLiteral("@/pc01"), QStringLiteral("--csv")}
                                        << QString() << QByteArray() << 2 << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--smazat")} << QString() << QByteArray() << 2 << QString();
}

void TeacherCommandLine::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, brokenFile);
    QFETCH(QByteArray, brokenBytes);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // The damaged file overwrites the good one that init wrote under the same name.
    if (!brokenFile.isEmpty())
        Write(dir_->filePath(QStringLiteral("otazky/") + brokenFile), brokenBytes);
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("@"), dir_->path());

    const Run run = Start(arguments);

    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(output), qPrintable(run.out + run.err));
    if (exitCode == 2)
        QVERIFY(run.err.contains(QStringLiteral("Použití:")));
}

// Reads every result below the temporary folder, including the nonsense file, which is reported on
// stderr without failing the run.
void TeacherCommandLine::writesCsvAndChart()
{
    const QString csv = dir_->filePath(QStringLiteral("trida.csv"));
    const QString png = dir_->filePath(QStringLiteral("graf.png"));
    const Run run = Start({QStringLiteral("--vysledky"), dir_->path(), QStringLiteral("--csv"), csv, QStringLiteral("--graf"), png});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("x_ 1.dll: useknutý soubor")), qPrintable(run.err));
    const QByteArray bytes = ReadAll(csv);
    // The CSV starts with a UTF-8 BOM, uses semicolons and ends rows with CRLF. Minutes use a
    // decimal comma: jan's 3 min 5 s gives 3 + 5/60 ≈ 3,08, and his name loses the trailing blank
    // his log holds.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFJméno;Počítač;Body;Doba (min);"));
    QVERIFY(bytes.contains("\r\nema;pc01;15;15,00;"));
    QVERIFY(bytes.contains("\r\njan;pc02;4;3,08;"));
    // The chart has a fixed 720×400 size.
    QCOMPARE(QImage(png).size(), QSize(720, 400));
}

QTEST_GUILESS_MAIN(TeacherCommandLine)
#include "tst_teacher_command_line.moc"
