// The admin view on the first page: login, logout and its two lists.
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/admin_password.h"
#include "platform/pictures.h"
#include "support/windows_fixture.h"
#include "test/test.h"

namespace {

// The hint the password field shows whenever it is not being edited; it comes back after a refused
// login or a logout.
const QString kHint = QStringLiteral("Heslo pro přístup do admin sekce");
const QString kPassword = QStringLiteral("ucitel42");
// The single line the question list shows when no test is running.
const QString kNotStarted =
    QStringLiteral("Test není spuštěn -> nelze procházet zdrojovým souborem. Nejdříve spusťte test.");

void WriteSetting(const FakePlatform& system, const QString& password)
{
    QString error;
    // The hash uses the Minimal cost level. A failure aborts the whole test run through qFatal.
    const std::string hash = platform::HashAdminPassword(password, platform::HashCost::Minimal);
    if (!platform::WriteAdminSetting(system.programFolder, hash, &error))
        qFatal("cannot write the admin setting: %s", qPrintable(error));
}

void ClickInto(QLineEdit* edit)
{
    // Clicks 5 px from the left edge at half the field's height. Clicking into the field clears
    // the hint and switches it to password echo.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
}

// Types any text, Czech letters included, as key presses.
void Type(QLineEdit* edit, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void LogIn(TForm1& form, const QString& password)
{
    ClickInto(form.Edit1);
    Type(form.Edit1, password);
    // Presses the login button whatever the field holds, so wrong texts can be tried too.
    form.Button3->click();
}

bool AdminViewShown(const TForm1& form)
{
    // ListBox1 and ListBox2 are left out, because either one may be showing in the admin view.
    return form.Image1->isHidden() && form.Edit1->isHidden() && form.Button3->isHidden() && !form.Button4->isHidden()
           && !form.Edit2->isHidden() && !form.Edit3->isHidden() && !form.Edit4->isHidden() && !form.Label25->isHidden()
           && !form.Label29->isHidden() && !form.Label31->isHidden() && !form.Button6->isHidden()
           && !form.Button7->isHidden() && !form.ListBox3->isHidden();
}

bool NormalViewShown(const TForm1& form)
{
    // The normal view requires all three lists to be hidden, so nothing from an earlier admin
    // session may stay on screen.
    return !form.Image1->isHidden() && !form.Edit1->isHidden() && !form.Button3->isHidden() && form.Button4->isHidden()
           && form.Edit2->isHidden() && form.Edit3->isHidden() && form.Edit4->isHidden() && form.Label25->isHidden()
           && form.Label29->isHidden() && form.Label31->isHidden() && form.Button6->isHidden()
           && form.Button7->isHidden() && form.ListBox1->isHidden() && form.ListBox2->isHidden()
           && form.ListBox3->isHidden();
}

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

using Kind = FakePlatform::Kind;

// What the program writes on standard error while this lives.
class StderrCapture {
public:
    // Flushing first sends any earlier buffered output to the real stderr. The original descriptor
    // is duplicated, and stderr is then pointed at an unnamed temporary file; any failed step
    // aborts the run.
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        file_ = std::tmpfile();
        if (saved_ < 0 || !file_ || ::dup2(::fileno(file_), STDERR_FILENO) < 0)
            qFatal("cannot capture stderr");
    }
    ~StderrCapture()
    {
        // Restore does nothing if Lines already ran, so reading the lines and then destroying the
        // capture works in either order.
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QStringList Lines()
    {
        // Restoring first sends later output, test failures included, back to the real stderr
        // before the file is read.
        Restore();
        QFile file;
        // The QFile shares the temporary file's descriptor, whose offset sits at the end after
        // writing, so it seeks to the start. The descriptor is closed only by the destructor's
        // fclose.
        if (!file.open(::fileno(file_), QIODevice::ReadOnly) || !file.seek(0))
            return {QStringLiteral("<unreadable>")};
        // Qt's own warnings go to stderr too; only the program's lines count.
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(QCoreApplication::applicationName().toUtf8() + ": "))
                lines << QString::fromUtf8(line);
        return lines;
    }

private:
    void Restore()
    {
        // A saved descriptor of -1 marks stderr as already restored.
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// Sound is a valid setting file; each other value makes the setting unusable in a different way.
enum class Setting { Sound, Missing, Link, Folder, Empty, Truncated, WorldWritable, FolderWorldWritable };

}  // namespace

class Admin : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void logsInWithPassword();
    void rejectsOtherTexts_data();
    void rejectsOtherTexts();
    void hintIsRejectedWithoutEnteringField();
    void clickingAgainStartsPasswordOver();
    void keyboardFocusMasksField();
    void unusableSettingRefusesEveryone_data();
    void unusableSettingRefusesEveryone();
    void questionListByTestState();
    void questionListAfterShortFileStart();
    void listsSwitchInOnePlace();
    void logoutAndLoginShowNoList();
    void adminViewSurvivesWholeTest();
    void missingHelpFile();
};

void Admin::logsInWithPassword()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();
    // A fresh window starts in the normal view, even though a setting file exists.
    QVERIFY(NormalViewShown(form));

    ClickInto(form.Edit1);
    // Clicking into the field clears the hint and masks the input.
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.Edit1->echoMode(), QLineEdit::Password);
    Type(form.Edit1, kPassword);
    // Eight masked characters, one for each letter of the password.
    QCOMPARE(form.Edit1->displayText(), QStringLiteral("********"));
    form.Button3->click();

    QVERIFY(windows.system().messages.isEmpty());
    QVERIFY(AdminViewShown(form));
    QVERIFY(form.ListBox1->isHidden());
    QVERIFY(form.ListBox2->isHidden());
    // After a successful login the field shows a confirmation in plain echo, and neither list is
    // open.
    QCOMPARE(form.Edit1->text(), QStringLiteral("Přístup OK"));
    QCOMPARE(form.Edit1->echoMode(), QLineEdit::Normal);
}

void Admin::rejectsOtherTexts_data()
{
    QTest::addColumn<QString>("typed");
    // Only the exact password passes: changed case, a blank on either side, a one-letter-short
    // prefix, an empty field and the hint text itself are each refused with one warning.
    QTest::newRow("hint text") << kHint;
    QTest::newRow("empty") << QString();
    QTest::newRow("other case") << QStringLiteral("UCITEL42");
    QTest::newRow("blank before") << QStringLiteral(" ucitel42");
    QTest::newRow("blank after") << QStringLiteral("ucitel42 ");
    QTest::newRow("too short") << QStringLiteral("ucitel4");
}

void Admin::rejectsOtherTexts()
{
    QFETCH(QString, typed);
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();

    LogIn(form, typed);

    QCOMPARE(windows.system().TextsOf(Kind::Warning), QStringList{QStringLiteral("Heslo je špatné.")});
    QVERIFY(NormalViewShown(form));
    QCOMPARE(form.Edit1->text(), kHint);
    QCOMPARE(form.Edit1->echoMode(), QLineEdit::Normal);
}

void Admin::hintIsRejectedWithoutEnteringField()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    // Without a click the field still holds the hint, which is refused like any other wrong text.
    windows.form().Button3->click();
    QCOMPARE(windows.system().TextsOf(Kind::Warning), QStringList{QStringLiteral("Heslo je špatné.")});
    QVERIFY(NormalViewShown(windows.form()));
}

void Admin::clickingAgainStartsPasswordOver()
{
    WindowsFixture windows;
    // The second click must discard "uci", so only "tel42" is submitted. If the first part were
    // kept, the text would be "ucitel42" and would be refused.
    WriteSetting(windows.system(), QStringLiteral("tel42"));
    TForm1& form = windows.form();
    ClickInto(form.Edit1);
    Type(form.Edit1, QStringLiteral("uci"));
    ClickInto(form.Edit1);
    Type(form.Edit1, QStringLiteral("tel42"));
    form.Button3->click();
    QVERIFY(windows.system().messages.isEmpty());
    QVERIFY(AdminViewShown(form));
}

void Admin::keyboardFocusMasksField()
{
    WindowsFixture windows;
    TForm1& form = windows.form();
    form.activateWindow();
    form.Button5->setFocus();
    // Reaching the field with Tab from Button5 must clear the hint and mask the field, just as a
    // click does.
    QTest::keyClick(&form, Qt::Key_Tab);
    QTRY_VERIFY(form.Edit1->hasFocus());
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.Edit1->echoMode(), QLineEdit::Password);
}

void Admin::unusableSettingRefusesEveryone_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("reason");  // empty: nothing for the administrator
    QTest::newRow("sound setting, wrong passwords") << Setting::Sound << QString();
    QTest::newRow("missing") << Setting::Missing << QStringLiteral("soubor chybí");
    QTest::newRow("link to a sound setting") << Setting::Link << QStringLiteral("symbolický odkaz");
    QTest::newRow("folder") << Setting::Folder << QStringLiteral("je to složka");
    QTest::newRow("empty") << Setting::Empty << QStringLiteral("prázdný");
    QTest::newRow("truncated") << Setting::Truncated << QStringLiteral("zkrácený");
    QTest::newRow("anyone may write it") << Setting::WorldWritable << QStringLiteral("kdokoli (práva 0666)");
    QTest::newRow("anyone may write the folder") << Setting::FolderWorldWritable << QStringLiteral("složky programu");
}

void Admin::unusableSettingRefusesEveryone()
{
    QFETCH(Setting, setting);
    QFETCH(QString, reason);
    WindowsFixture windows;
    FakePlatform& system = windows.system();
    const QString path = platform::AdminSettingPath(system.programFolder);
    const QByteArray settingPath = QFile::encodeName(path);
    const QByteArray folderPath = QFile::encodeName(system.programFolder);
    // Missing and Folder never create the file; Folder puts a directory under the setting's name
    // instead.
    if (setting != Setting::Missing && setting != Setting::Folder)
        WriteSetting(system, kPassword);
    switch (setting) {
    case Setting::Sound:
    case Setting::Missing:
        break;
    case Setting::Link:
        // The real file is moved aside and the setting path becomes a symbolic link to it, so the
        // content is still sound and only the link makes it unusable.
        QVERIFY(QFile::rename(path, system.programFolder + QStringLiteral("elsewhere.conf")));
        QVERIFY(QFile::link(system.programFolder + QStringLiteral("elsewhere.conf"), path));
        break;
    case Setting::Folder:
        QVERIFY(QDir(system.programFolder).mkdir(QString::fromLatin1(platform::AdminSettingFileName)));
        break;
    case Setting::Empty:
        QVERIFY(QFile::resize(path, 0));
        break;
    case Setting::Truncated:
        // Cuts the last 20 bytes off a valid file.
        QVERIFY(QFile::resize(path, QFileInfo(path).size() - 20));
        break;
    case Setting::WorldWritable:
        QCOMPARE(::chmod(settingPath.constData(), 0666), 0);
        break;
    case Setting::FolderWorldWritable:
        QCOMPARE(::chmod(folderPath.constData(), 0777), 0);
        break;
    }

    // For a sound setting only wrong texts are tried. For every unusable setting the correct
    // password comes first and must be refused as well.
    const QStringList attempts = setting == Setting::Sound ? QStringList{kHint, QStringLiteral("ucitel4")}
                                                            : QStringList{kPassword, kHint, QString()};
    // Capturing starts after the setup, so only output caused by the logins is counted.
    StderrCapture stderrLines;
    for (const QString& typed : attempts) {
        LogIn(windows.form(), typed);
        QVERIFY(NormalViewShown(windows.form()));
    }
    const QStringList lines = stderrLines.Lines();
    ::chmod(folderPath.constData(), 0700);

    // Every attempt gives the same warning, whatever the reason for refusing it.
    QCOMPARE(system.TextsOf(Kind::Warning), QStringList(attempts.size(), QStringLiteral("Heslo je špatné.")));
    if (reason.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    QCOMPARE(lines.size(), attempts.size());  // one line per refused login
    // The first line must name both the setting's path and the data row's reason.
    QVERIFY2(lines.front().contains(path), qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(reason), qPrintable(lines.front()));
}

void Admin::questionListByTestState()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();
    LogIn(form, kPassword);

    // Idle: one line, also when pressed twice.
    form.Button6->click();
    // A second press still leaves one line, so the list is refilled rather than appended to.
    form.Button6->click();
    QCOMPARE(Lines(form.ListBox1), QStringList{kNotStarted});
    QVERIFY(!form.ListBox1->isHidden());

    // Running and evaluated: the whole file, lines from 75 on included.
    windows.system().InstallSampleData();
    QByteArray file;
    // Eighty CR LF lines are written into each of the five set files, dubo01.dll to dubo05.dll.
    for (int line = 0; line < 80; ++line)
        file += "line " + QByteArray::number(line) + "\r\n";
    for (int set = 1; set <= 5; ++set)
        windows.system().WriteProgramFile(QStringLiteral("dubo0%1.dll").arg(set), file);
    form.Button5->click();
    form.Button6->click();
    QCOMPARE(form.ListBox1->count(), 80);
    QCOMPARE(form.ListBox1->item(79)->text(), QStringLiteral("line 79"));
    // Once the test has been evaluated, the question list still shows the whole file.
    form.Button2->click();
    form.Button6->click();
    QCOMPARE(form.ListBox1->count(), 80);

    // After "Nový test" the message replaces the lines.
    form.Button8->click();
    form.Button6->click();
    QCOMPARE(Lines(form.ListBox1), QStringList{kNotStarted});
}

void Admin::questionListAfterShortFileStart()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();
    // Every set file holds only three lines.
    for (int set = 1; set <= 5; ++set)
        windows.system().WriteProgramFile(QStringLiteral("dubo0%1.dll").arg(set), "a\r\nb\r\nc\r\n");
    form.Button5->click();
    // The test counts as running after the start.
    QVERIFY(form.Button5->isEnabled() && form.TestRunning());
    LogIn(form, kPassword);
    form.Button6->click();
    // Even so, the list shows the not-started message instead of the lines.
    QCOMPARE(Lines(form.ListBox1), QStringList{kNotStarted});
}

void Admin::listsSwitchInOnePlace()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    windows.system().InstallSampleData();
    TForm1& form = windows.form();
    LogIn(form, kPassword);

    form.Button7->click();
    QVERIFY(!form.ListBox2->isHidden() && form.ListBox1->isHidden());
    const int helpLines = form.ListBox2->count();
    // The sample help file yields more than ten lines.
    QVERIFY(helpLines > 10);
    form.Button6->click();
    QVERIFY(form.ListBox2->isHidden() && !form.ListBox1->isHidden());
    // The two lists swap in the same place, and the hidden help list keeps its content.
    QCOMPARE(form.ListBox2->count(), helpLines);

    // The help file is read anew at every press.
    windows.system().WriteProgramFile(QStringLiteral("dubo_hlp.dll"), "N\xe1" "pov\xec" "da\r\n\r\ndruh\xfd \xf8\xe1" "dek");
    form.Button7->click();
    // CR LF separates the lines, and the empty middle line is kept as an empty item.
    QCOMPARE(Lines(form.ListBox2), (QStringList{QStringLiteral("Nápověda"), QString(), QStringLiteral("druhý řádek")}));
}

void Admin::logoutAndLoginShowNoList()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    windows.system().InstallSampleData();
    TForm1& form = windows.form();
    LogIn(form, kPassword);
    form.Button7->click();

    // Logging out restores the normal view with the hint in plain echo.
    form.Button4->click();
    QVERIFY(NormalViewShown(form));
    QCOMPARE(form.Edit1->text(), kHint);
    QCOMPARE(form.Edit1->echoMode(), QLineEdit::Normal);

    LogIn(form, kPassword);
    QVERIFY(AdminViewShown(form));
    // A new login opens neither list, even though the help list was showing before the logout.
    QVERIFY(form.ListBox1->isHidden());
    QVERIFY(form.ListBox2->isHidden());
}

void Admin::adminViewSurvivesWholeTest()
{
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();
    LogIn(form, kPassword);
    form.PageControl1->setCurrentIndex(3);
    windows.StartTest();
    // Twelve ticks show as "  12" in Edit4, right-aligned in four characters.
    windows.Tick(12);
    QCOMPARE(form.Edit4->text(), QStringLiteral("  12"));
    QVERIFY(AdminViewShown(form));
    form.Button2->click();
    QVERIFY(AdminViewShown(form));
    // Evaluation writes four lines into ListBox3; the new test started by Button8 clears them.
    QCOMPARE(form.ListBox3->count(), 4);
    form.Button8->click();
    QVERIFY(AdminViewShown(form));
    QCOMPARE(form.ListBox3->count(), 0);
}

void Admin::missingHelpFile()
{
    // Without the sample data no help file exists.
    WindowsFixture windows;
    WriteSetting(windows.system(), kPassword);
    TForm1& form = windows.form();
    LogIn(form, kPassword);
    // The question list is opened first, so the test can check that the failed help press leaves
    // it showing.
    form.Button6->click();

    form.Button7->click();

    // The only warning is the missing-help message, and ListBox2 stays hidden.
    QCOMPARE(windows.system().TextsOf(Kind::Warning), QStringList{QStringLiteral("Soubor nápovědy neexistuje!")});
    QVERIFY(!form.ListBox1->isHidden());
    QVERIFY(form.ListBox2->isHidden());
}

QTEST_MAIN(Admin)
#include "tst_admin.moc"
