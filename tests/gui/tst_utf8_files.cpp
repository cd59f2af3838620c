// The pupil's program with question and help files saved as UTF-8, and the
// same texts in Windows-1250: the pupil sees the same either way.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/windows_fixture.h"
#include "test/test.h"

namespace {

// Question 1 with Czech letters, the other positions plain; `utf8` picks the encoding.
QByteArray QuestionFile(bool utf8)
{
    const QString question = QStringLiteral("Která součást počítače zpracovává instrukce?");
    const QStringList answers = {QStringLiteral("operační paměť"), QStringLiteral("procesor – CPU"), QStringLiteral("zdroj")};
    QByteArray bytes;
    // Each line becomes UTF-8 followed by CR LF, the same ending the Windows-1250 bytes use.
    const auto add = [&bytes](const QString& line) { bytes += line.toUtf8() + "\r\n"; };
    if (!utf8) {
        // Windows-1250 bytes of the same texts.
        bytes = "Ot\xE1zka 1\r\nKter\xE1 sou\xE8\xE1st po\xE8\xEDta\xE8\x65 zpracov\xE1v\xE1 instrukce?\r\n"
                "opera\xE8n\xED pam\xEC\x9D\r\nprocesor \x96 CPU\r\nzdroj\r\n";
    } else {
        add(QStringLiteral("Otázka 1"));
        add(question);
        for (const QString& answer : answers)
            add(answer);
    }
    // Positions 2 to 15 add five plain lines each: an empty heading, "Question", and answers a to
    // c. Together with the five lines of position 1, the file holds 75 lines.
    for (int q = 2; q <= 15; ++q)
        for (const char* text : {"", "Question", "a", "b", "c"})
            bytes += QByteArray(text) + "\r\n";
    return bytes;
}

}  // namespace

class Utf8Files : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }
    void questionFileShowsTheSameInEitherEncoding_data();
    void questionFileShowsTheSameInEitherEncoding();
    void helpFileInUtf8();
};

void Utf8Files::questionFileShowsTheSameInEitherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1250") << QuestionFile(false);
    QTest::newRow("UTF-8") << QuestionFile(true);
    // EF BB BF is the UTF-8 byte order mark.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + QuestionFile(true));
}

void Utf8Files::questionFileShowsTheSameInEitherEncoding()
{
    QFETCH(QByteArray, bytes);
    WindowsFixture windows;
    // The same bytes go into all five files, so whichever file the start reads shows the same
    // texts.
    for (int set = 1; set <= 5; ++set)
        windows.system().WriteProgramFile(QStringLiteral("dubo0%1.dll").arg(set), bytes);
    TForm1& form = windows.form();
    form.Button5->click();
    // None of the three encodings produces a message.
    QVERIFY(windows.system().messages.isEmpty());
    QCOMPARE(form.Label1->text(), QStringLiteral("Která součást počítače zpracovává instrukce?"));
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("operační paměť"));
    QCOMPARE(form.RadioButton2->text(), QStringLiteral("procesor – CPU"));
    QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("Otázka 1"));  // no BOM left in front
    QCOMPARE(form.ListBox1->count(), 75);
}

void Utf8Files::helpFileInUtf8()
{
    WindowsFixture windows;
    windows.system().InstallSampleData();
    // The help file has a byte order mark and an empty second line.
    windows.system().WriteProgramFile(QStringLiteral("dubo_hlp.dll"), "\xEF\xBB\xBFNápověda\r\n\r\ndruhý řádek\r\n");
    TForm1& form = windows.form();
    form.Button7Click(form.Button7);
    QStringList lines;
    for (int i = 0; i < form.ListBox2->count(); ++i)
        lines << form.ListBox2->item(i)->text();
    // Three lines are expected: the empty one is kept and no mark remains before the first.
    QCOMPARE(lines, (QStringList{QStringLiteral("Nápověda"), QString(), QStringLiteral("druhý řádek")}));
}

QTEST_MAIN(Utf8Files)
#include "tst_utf8_files.moc"
