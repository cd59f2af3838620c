// The teacher's password command, run as a separate process with the two
// entries on its standard input, and the setting delivered with the program.

#include <functional>
#include <ostream>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/admin_password.h"
#include "tool_test_support.h"

namespace {

using platform::AdminPasswordMatches;
using tooltest::HashInSetting;
using tooltest::HashParameters;
using tooltest::ReadSetting;
using tooltest::SettingPath;
using tooltest::WriteMinimalSetting;

const QString Heslo = QString::fromUtf8(KVIZOMAT_HESLO);
const QString OldPassword = QStringLiteral("stare41heslo");

// Outcome of one run of the command. finished is true only when the process started, ended within
// the wait and exited normally rather than by a signal. When the process never starts, exitCode
// keeps -1.
struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program with the given arguments and feeds input on its standard input. It waits up
// to 30 s for the start and 60 s for the end. inChild is handed to setChildProcessModifier, so it
// runs in the child after the fork and before the command is executed; an empty function sets
// nothing.
ToolRun RunTool(const QStringList& arguments, const QByteArray& input, const QString& program = Heslo,
                const QString& workingDirectory = {}, const std::function<void()>& inChild = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    ToolRun run;
    // A failed start returns with finished false, so each caller's ASSERT_TRUE(run.finished) stops
    // the test.
    if (!process.waitForStarted(30000))
        return run;
    process.write(input);
    // Closing the write channel gives the command end of input. Rows such as NoInput, OnlyOneEntry
    // and NoFinalLineEnd depend on reaching that end rather than waiting for more lines.
    process.closeWriteChannel();
    // A timeout or a crash both leave finished false. The exit code and both streams are still
    // read, but callers rely on them only after asserting finished.
    run.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Neither the entered passwords nor the stored hash may show in what the command prints.
void ExpectNoSecrets(const ToolRun& run, const QStringList& passwords, const QByteArray& hash)
{
    // Each password is searched for as its UTF-8 bytes, in both output streams.
    for (const QString& password : passwords) {
        EXPECT_FALSE(run.out.contains(password.toUtf8())) << "a password shows on stdout";
        EXPECT_FALSE(run.err.contains(password.toUtf8())) << "a password shows on stderr";
    }
    // Any Argon2 encoded hash is refused, not only the stored one, so a freshly computed hash
    // printed by mistake is caught too.
    EXPECT_FALSE(run.out.contains("$argon2") || run.err.contains("$argon2")) << "a hash shows in the output";
    // An empty hash would be found in any output, so the exact-hash check runs only when a setting
    // held one.
    if (!hash.isEmpty()) {
        EXPECT_FALSE(run.out.contains(hash) || run.err.contains(hash));
    }
}

// Algorithm and cost of the setting a teacher should get.
const QByteArray& InteractiveParameters()
{
    // Computed once per test binary, so the cost of an Interactive hash is paid a single time.
    // HashParameters keeps only the first four '$' parts (empty, algorithm, version, cost), so the
    // random salt of the "x" hash does not affect the comparison.
    static const QByteArray parameters = HashParameters(QByteArray::fromStdString(
        platform::HashAdminPassword(QStringLiteral("x"), platform::HashCost::Interactive)));
    return parameters;
}

// --- A new password, entered twice, replaces the old one. ---

struct NewPassword {
    const char* name;
    QByteArray input;
    // The near misses check that only line ends are stripped from an entry. For example, in
    // BlanksKept " mezera 1 " must match while "mezera 1" must not.
    QString password;       // what the login must accept afterwards
    QStringList nearMisses;  // what it must refuse, besides the old password
};
// A failing row is printed by its name alone, not by the bytes of its input.
void PrintTo(const NewPassword& row, std::ostream* out) { *out << row.name; }

class KvizomatHesloChanges : public testing::TestWithParam<NewPassword> {};

TEST_P(KvizomatHesloChanges, ThePasswordAndOnlyIt)
{
    const NewPassword& row = GetParam();
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), OldPassword);

    const ToolRun run = RunTool({QStringLiteral("--folder"), folder.path()}, row.input);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0);
    // Success must print a confirmation on stdout and nothing on stderr.
    EXPECT_FALSE(run.out.isEmpty()) << "no confirmation";
    EXPECT_TRUE(run.err.isEmpty());

    EXPECT_TRUE(AdminPasswordMatches(folder.path(), row.password));
    // The old password must stop matching, which proves the hash was replaced and not added beside
    // the old one.
    EXPECT_FALSE(AdminPasswordMatches(folder.path(), OldPassword));
    for (const QString& miss : row.nearMisses)
        EXPECT_FALSE(AdminPasswordMatches(folder.path(), miss));

    const QByteArray setting = ReadSetting(folder.path());
    // The plain password must not appear in the setting; only its hash may.
    EXPECT_FALSE(setting.contains(row.password.toUtf8())) << "the password is stored in the clear";
    EXPECT_TRUE(HashParameters(HashInSetting(setting)) == InteractiveParameters()) << "not the interactive cost";
    ExpectNoSecrets(run, {row.password}, HashInSetting(setting));
}

// The empty first argument gives the suite no prefix, and the lambda names each instance after its
// row. WindowsLineEnds checks that CR is removed along with LF. NoFinalLineEnd accepts a second
// entry ended by end of input. CzechLetters checks that accented letters are kept as typed, not
// folded to ASCII.
INSTANTIATE_TEST_SUITE_P(
    , KvizomatHesloChanges,
    testing::Values(
        NewPassword{"LineFeeds", "nove heslo 7\nnove heslo 7\n", QStringLiteral("nove heslo 7"),
                    {QStringLiteral("nove heslo 7\n"), QStringLiteral("noveheslo7")}},
        NewPassword{"WindowsLineEnds", "abc12345\r\nabc12345\r\n", QStringLiteral("abc12345"),
                    {QStringLiteral("abc12345\r"), QStringLiteral("abc12345\r\n")}},
        NewPassword{"BlanksKept", " mezera 1 \n mezera 1 \n", QStringLiteral(" mezera 1 "),
                    {QStringLiteral("mezera 1"), QStringLiteral(" mezera 1")}},
        NewPassword{"NoFinalLineEnd", "posledni9\nposledni9", QStringLiteral("posledni9"), {QStringLiteral("posledni")}},
        NewPassword{"CzechLetters", "Žluťoučký kůň 5\nŽluťoučký kůň 5\n", QStringLiteral("Žluťoučký kůň 5"),
                    {QStringLiteral("Zlutoucky kun 5")}}),
    [](const testing::TestParamInfo<NewPassword>& info) { return std::string(info.param.name); });

// --- Anything else leaves the setting exactly as it was. ---

struct Refusal {
    const char* name;
    QStringList extraArguments;
    QByteArray input;
    // Only these strings are checked for leaks. A row with an empty list checks the output for
    // hashes alone.
    QStringList entered;  // must not show in the output
};
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class KvizomatHesloRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(KvizomatHesloRefuses, AndLeavesTheSettingUntouched)
{
    const Refusal& row = GetParam();
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), OldPassword);
    // A byte-exact snapshot, compared after the run, so any rewrite fails even if the password
    // stays the same.
    const QByteArray before = ReadSetting(folder.path());

    const ToolRun run = RunTool(QStringList{QStringLiteral("--folder"), folder.path()} + row.extraArguments, row.input);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    // A refusal must exit non-zero and give a reason on stderr.
    EXPECT_FALSE(run.err.isEmpty()) << "no reason given";
    EXPECT_TRUE(ReadSetting(folder.path()) == before) << "the setting changed";
    // The folder must still hold just the setting file. A temporary file left by an aborted write
    // raises the count above 1.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1)
        << "a stray file was left behind";
    ExpectNoSecrets(run, row.entered, HashInSetting(before));
}

// FolderWithoutValue passes --folder a second time with no value after it. In ControlCharacter the
// \x01 byte splits the entry, so only its readable tail "zeni8" is checked for a leak.
INSTANTIATE_TEST_SUITE_P(
    , KvizomatHesloRefuses,
    testing::Values(
        Refusal{"Mismatch", {}, "prvni123\ndruhe456\n", {QStringLiteral("prvni123"), QStringLiteral("druhe456")}},
        Refusal{"MismatchInCase", {}, "velke12\nVELKE12\n", {QStringLiteral("velke12"), QStringLiteral("VELKE12")}},
        Refusal{"MismatchInTrailingBlank", {}, "mezera12\nmezera12 \n", {QStringLiteral("mezera12")}},
        Refusal{"EmptyTwice", {}, "\n\n", {}},
        Refusal{"EmptyThenText", {}, "\nzbytek99\n", {QStringLiteral("zbytek99")}},
        Refusal{"NoInput", {}, "", {}},
        Refusal{"OnlyOneEntry", {}, "jednou55\n", {QStringLiteral("jednou55")}},
        Refusal{"ControlCharacter", {}, "ri\x01zeni8\nri\x01zeni8\n", {QStringLiteral("zeni8")}},
        Refusal{"NotUtf8", {}, "chyba\xff\nchyba\xff\n", {QStringLiteral("chyba")}},
        Refusal{"UnknownOption", {QStringLiteral("--heslo=tajne77")}, "tajne77\ntajne77\n", {}},
        Refusal{"FolderWithoutValue", {QStringLiteral("--folder")}, "tajne77\ntajne77\n", {QStringLiteral("tajne77")}}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(KvizomatHeslo, RefusesAFolderThatDoesNotExist)
{
    QTemporaryDir parent;
    const QString missing = QDir(parent.path()).filePath(QStringLiteral("chybi"));

    // The folder is not created beforehand; only its parent exists.
    const ToolRun run = RunTool({QStringLiteral("--folder"), missing}, "tajne77\ntajne77\n");
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.err.isEmpty());
    // A refusal must not create the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // No setting exists here, so the hash is empty and only the passwords and the "$argon2" prefix
    // are checked.
    ExpectNoSecrets(run, {QStringLiteral("tajne77")}, {});
}

// Without --folder the setting goes beside the command itself, wherever it is started from.
TEST(KvizomatHeslo, WritesBesideItsOwnExecutableNotTheCurrentFolder)
{
    QTemporaryDir programFolder;
    QTemporaryDir currentFolder;
    // A copy in a fresh folder gives the command a location different from both the build folder
    // and the working directory.
    const QString copy = QDir(programFolder.path()).filePath(QStringLiteral("kvizomat-heslo"));
    ASSERT_TRUE(QFile::copy(Heslo, copy));

    // The run has no --folder argument and uses currentFolder as its working directory.
    const ToolRun run = RunTool({}, "vedle123\nvedle123\n", copy, currentFolder.path());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0);

    EXPECT_TRUE(AdminPasswordMatches(programFolder.path(), QStringLiteral("vedle123")));
    // Nothing may be written to the working directory.
    EXPECT_FALSE(QFile::exists(SettingPath(currentFolder.path())));
}

TEST(KvizomatHeslo, HelpExplainsUsageAndChangesNothing)
{
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), OldPassword);
    const QByteArray before = ReadSetting(folder.path());

    // --help is given together with a valid folder and two matching entries. Usage must still win:
    // exit 0, and the setting is left as it was.
    const ToolRun run = RunTool({QStringLiteral("--folder"), folder.path(), QStringLiteral("--help")},
                                "tajne77\ntajne77\n");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--folder"));
    EXPECT_TRUE(run.out.contains(platform::AdminSettingFileName));
    EXPECT_TRUE(ReadSetting(folder.path()) == before);
}

// --- Only whoever may write the program folder changes the password. ---

// The permission bits and owner of `path` itself, a link not followed.
struct stat Status(const QString& path)
{
    struct stat status {};
    // lstat describes a link itself rather than its target. On failure st_mode is set to 0, so the
    // caller sees neither a file type nor any permission bits.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        status.st_mode = 0;
    return status;
}

// A pupil: an account that does not own the folder. As root (CI) the command
// runs as nobody; otherwise the folder is made read-only for its owner.
TEST(KvizomatHeslo, RefusesACallerWhoMayNotWriteTheFolder)
{
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), OldPassword);
    // Mode 0555 removes write permission from everyone, including the owner, which is the whole
    // case when the test is not run as root.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const QByteArray before = ReadSetting(folder.path());
    // nobody must be able to reach the command, wherever the build lies.
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("kvizomat-heslo"));
    // The folder is made writable only long enough to copy the command into it, then returned to
    // 0555.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_TRUE(QFile::copy(Heslo, copy));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);

    std::function<void()> asPupil;
    // A root process is not stopped by mode bits, so under root the child drops to nobody before
    // the command starts.
    if (::geteuid() == 0) {
        asPupil = [] {
            // setgroups and setgid need privilege, so they must come before setuid. If any drop
            // fails, exit 127 makes the test fail on the exit code instead of running as root.
            constexpr uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(127);
        };
    }
    // After this run the folder is reopened with 0700, so the temporary folder can remove its
    // contents.
    const ToolRun run = RunTool({}, "cizi12345\ncizi12345\n", copy, {}, asPupil);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);

    ASSERT_TRUE(run.finished);
    // The refusal must exit with exactly 1 and name, on stderr, both the missing right and the
    // sudo form of the command.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("nemáte právo zapisovat"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("sudo kvizomat-heslo"));
    EXPECT_TRUE(ReadSetting(folder.path()) == before) << "the setting changed";
    // The folder must hold exactly two entries, the setting and the copied command. Hidden and
    // System are included so that dot files and leftover temporary files also count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2)
        << "a stray file was left behind";
    ExpectNoSecrets(run, {QStringLiteral("cizi12345")}, HashInSetting(before));
}

// --- --kontrola: whether the setting can be used, without showing it. ---

struct Check {
    const char* name;
    // Which damage is applied to the setting before the check runs. Sound and Missing apply none
    // beyond writing or not writing the file.
    enum class Setup { Sound, Missing, Link, Truncated, WorldWritable } setup;
    int exitCode;
    // Must appear somewhere in stdout or stderr, together with the file's full path.
    QString said;  // part of what the command prints
};
void PrintTo(const Check& row, std::ostream* out) { *out << row.name; }

class KvizomatHesloCheck : public testing::TestWithParam<Check> {};

TEST_P(KvizomatHesloCheck, TellsWhetherTheSettingIsUsable)
{
    const Check& row = GetParam();
    QTemporaryDir folder;
    const QString path = SettingPath(folder.path());
    // In the Missing case no setting is written, so before stays empty and there is no hash to
    // check for.
    if (row.setup != Check::Setup::Missing)
        WriteMinimalSetting(folder.path(), OldPassword);
    switch (row.setup) {
    case Check::Setup::Sound:
    case Check::Setup::Missing:
        break;
    case Check::Setup::Link:
        // The file is moved aside and the setting path becomes a symbolic link to it. The contents
        // stay readable through the link, yet the check must still report it.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".real")));
        ASSERT_TRUE(QFile::link(path + QStringLiteral(".real"), path));
        break;
    case Check::Setup::Truncated:
        // The file is cut to half its size, so the stored hash is incomplete.
        ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
        break;
    case Check::Setup::WorldWritable:
        // Mode 0646 lets other accounts write the file.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0646), 0);
        break;
    }
    const QByteArray before = ReadSetting(folder.path());

    // The check takes no input, so standard input is empty.
    const ToolRun run = RunTool({QStringLiteral("--folder"), folder.path(), QStringLiteral("--kontrola")}, "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, row.exitCode);
    // Both streams are joined, because the verdict may come on either one.
    const QString said = QString::fromUtf8(run.out + run.err);
    EXPECT_TRUE(said.contains(row.said)) << said.toStdString();
    EXPECT_TRUE(said.contains(path)) << "the file is not named";
    EXPECT_TRUE(ReadSetting(folder.path()) == before);
    // The check must neither print the password nor the hash it inspects.
    ExpectNoSecrets(run, {OldPassword}, HashInSetting(before));
}

INSTANTIATE_TEST_SUITE_P(
    , KvizomatHesloCheck,
    testing::Values(Check{"Sound", Check::Setup::Sound, 0, QStringLiteral("je v pořádku")},
                    Check{"Missing", Check::Setup::Missing, 1, QStringLiteral("soubor chybí")},
                    Check{"Link", Check::Setup::Link, 1, QStringLiteral("symbolický odkaz")},
                    Check{"Truncated", Check::Setup::Truncated, 1, QStringLiteral("zkrácený")},
                    Check{"WorldWritable", Check::Setup::WorldWritable, 1, QStringLiteral("práva 0646")}),
    [](const testing::TestParamInfo<Check>& info) { return std::string(info.param.name); });

// --- The setting delivered with the program. ---

TEST(DeliveredSetting, AcceptsTheDeliveredPasswordAtTheInteractiveCost)
{
    // KVIZOMAT_DATA_DIR names the folder that holds the setting delivered with the program.
    const QString dataFolder = QString::fromUtf8(KVIZOMAT_DATA_DIR);
    const QByteArray setting = ReadSetting(dataFolder);
    ASSERT_FALSE(setting.isEmpty());

    // The delivered password "ucitel42" may appear in the setting only as its hash, at the cost a
    // teacher's own change would get.
    EXPECT_FALSE(setting.contains("ucitel42")) << "the password is stored in the clear";
    EXPECT_TRUE(HashParameters(HashInSetting(setting)) == InteractiveParameters());
    EXPECT_TRUE(AdminPasswordMatches(dataFolder, QStringLiteral("ucitel42")));
    // A different phrase must be refused, so a setting that accepts any password would fail here.
    EXPECT_FALSE(AdminPasswordMatches(dataFolder, QStringLiteral("Heslo pro přístup do admin sekce")));
}

}  // namespace
