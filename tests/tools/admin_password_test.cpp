// The admin password setting: exact matching, salted hashes, and no way in
// through a missing, unreadable or garbled setting.

#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/admin_password.h"
#include "tool_test_support.h"

namespace {

using platform::AdminPasswordMatches;
using platform::HashAdminPassword;
using platform::HashCost;
using tooltest::ReadSetting;
using tooltest::SettingPath;
using tooltest::WriteMinimalSetting;
using tooltest::WriteRawSetting;

// Every near miss and broken row below spells its own variant of this password out, and later
// checks search for it literally, so changing it means changing those strings too.
const QString Delivered = QStringLiteral("ucitel42");

// --- A setting of the delivered password refuses every near miss. ---

struct NearMiss {
    // Used both by PrintTo and by the name generator in INSTANTIATE_TEST_SUITE_P, so it must be
    // unique among the rows and made only of letters, digits and underscores, as Google Test
    // requires of parameter names.
    const char* name;
    QString text;
};
// Rows print by name only: a test's output never shows a password.
void PrintTo(const NearMiss& row, std::ostream* out) { *out << row.name; }

// The setting is written once for the whole suite and shared by every row, so no row may rewrite
// it.
class AdminPasswordNearMiss : public testing::TestWithParam<NearMiss> {
protected:
    static void SetUpTestSuite()
    {
        // On the heap so the folder lives across all rows; deleting the QTemporaryDir removes the
        // folder and the setting with it.
        folder_ = new QTemporaryDir;
        WriteMinimalSetting(folder_->path(), Delivered);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    // Null outside the suite's lifetime; set and cleared only by the two suite hooks.
    static QTemporaryDir* folder_;
};
QTemporaryDir* AdminPasswordNearMiss::folder_ = nullptr;

// The exact password is checked in every row, so a refusal cannot pass merely because the setting
// failed to load.
TEST_P(AdminPasswordNearMiss, IsRefusedWhileTheExactPasswordMatches)
{
    EXPECT_TRUE(AdminPasswordMatches(folder_->path(), Delivered));
    EXPECT_FALSE(AdminPasswordMatches(folder_->path(), GetParam().text));
}

// Each value becomes one test named by its name field, for example
// DeliveredPassword/AdminPasswordNearMiss.IsRefusedWhileTheExactPasswordMatches/OtherCase.
INSTANTIATE_TEST_SUITE_P(
    DeliveredPassword, AdminPasswordNearMiss,
    testing::Values(NearMiss{"HintText", QStringLiteral("Heslo pro přístup do admin sekce")},
                    NearMiss{"Empty", QString()},
                    NearMiss{"OtherCase", QStringLiteral("UCITEL42")},
                    NearMiss{"OneCapital", QStringLiteral("Ucitel42")},
                    NearMiss{"BlankBefore", QStringLiteral(" ucitel42")},
                    NearMiss{"BlankAfter", QStringLiteral("ucitel42 ")},
                    NearMiss{"LineEndAfter", QStringLiteral("ucitel42\n")},
                    NearMiss{"Shorter", QStringLiteral("ucitel4")},
                    NearMiss{"Longer", QStringLiteral("ucitel421")},
                    NearMiss{"Accented", QStringLiteral("učitel42")}),
    [](const testing::TestParamInfo<NearMiss>& info) { return std::string(info.param.name); });

// --- Passwords beyond plain ASCII match exactly, byte for byte of their UTF-8. ---

TEST(AdminPassword, MatchesAnyTextExactlyAndOnlyTheLatestSetting)
{
    // Each near miss differs from its password only by accents, case, surrounding blanks or the
    // kind of whitespace.
    struct Row {
        QString password;
        std::vector<QString> nearMisses;
    };
    // The rows run in order against one folder, so each row after the first also checks that the
    // previous password was replaced.
    const Row rows[] = {
        {QStringLiteral("Žluťoučký kůň 5"), {QStringLiteral("Zlutoucky kun 5"), QStringLiteral("žluťoučký kůň 5")}},
        {QStringLiteral("  okraje  "), {QStringLiteral("okraje"), QStringLiteral(" okraje ")}},
        {QStringLiteral("a\tb"), {QStringLiteral("a b"), QStringLiteral("ab")}},
    };
    QTemporaryDir folder;
    // Starts null, so the first row skips the replacement check.
    QString previous;
    for (const Row& row : rows) {
        WriteMinimalSetting(folder.path(), row.password);
        EXPECT_TRUE(AdminPasswordMatches(folder.path(), row.password));
        for (const QString& miss : row.nearMisses)
            EXPECT_FALSE(AdminPasswordMatches(folder.path(), miss));
        // Rewriting the setting replaces the password: the old one no longer works.
        if (!previous.isNull()) {
            EXPECT_FALSE(AdminPasswordMatches(folder.path(), previous));
        }
        previous = row.password;
    }
}

TEST(AdminPassword, HashesAreSaltedArgon2idWithoutThePassword)
{
    // Two hashes of the same password, which must differ because each gets its own salt.
    const std::string first = HashAdminPassword(Delivered, HashCost::Minimal);
    const std::string second = HashAdminPassword(Delivered, HashCost::Minimal);

    // rfind with position 0 returns 0 only when the string starts with the prefix, so this is a
    // prefix test.
    EXPECT_EQ(first.rfind("$argon2id$", 0), 0u);
    EXPECT_NE(first, second) << "the same password must hash differently each time";
    EXPECT_EQ(first.find("ucitel42"), std::string::npos);

    // Both salts verify.
    QTemporaryDir folder;
    // Each hash in turn replaces the setting; both must verify even though they differ, since each
    // carries its own salt.
    for (const std::string& hash : {first, second}) {
        QString error;
        ASSERT_TRUE(platform::WriteAdminSetting(folder.path(), hash, &error));
        EXPECT_TRUE(AdminPasswordMatches(folder.path(), Delivered));
    }
}

TEST(AdminPassword, SettingFileExplainsItselfAndHoldsOneHashLine)
{
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), Delivered);
    const QByteArray text = ReadSetting(folder.path());

    EXPECT_FALSE(text.contains("ucitel42"));
    EXPECT_TRUE(text.startsWith('#'));
    EXPECT_TRUE(text.contains("kvizomat-heslo"));

    // Counts the lines that are neither blank nor comments; exactly one is allowed, and it must be
    // the hash line.
    int hashLines = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        EXPECT_TRUE(line.startsWith("admin_password_hash=$argon2id$"));
        ++hashLines;
    }
    EXPECT_EQ(hashLines, 1);
    // An empty QString means no problem was found with the setting.
    EXPECT_EQ(platform::AdminSettingProblem(folder.path()), QString());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(SettingPath(folder.path())).constData(), &status), 0);
    // The mask drops the file-type bits and keeps the permission bits plus the setuid, setgid and
    // sticky bits; 0644 is owner read and write, everyone else read only.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST(AdminPassword, SettingWithWindowsLineEndsStillWorks)
{
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), Delivered);
    QByteArray text = ReadSetting(folder.path());
    // Every "\n" becomes "\r\n", so the hash line now ends in a carriage return.
    text.replace("\n", "\r\n");
    WriteRawSetting(folder.path(), text);

    EXPECT_TRUE(AdminPasswordMatches(folder.path(), Delivered));
    // The carriage return counts as part of the line end, not as part of the password.
    EXPECT_FALSE(AdminPasswordMatches(folder.path(), QStringLiteral("ucitel42\r")));
}

// --- A setting that is missing, unreadable or garbled lets no one in. ---

enum class Broken { Missing, Directory, Content };
// One way the setting can be missing or broken, with the text the explanation must contain.
struct BrokenSetting {
    const char* name;
    Broken kind;
    // Written as the file's content; "@" stands for a genuine hash of "ucitel42".
    QByteArray content;
    // Part of the reason given to the administrator.
    QString reason;
};
void PrintTo(const BrokenSetting& row, std::ostream* out) { *out << row.name; }

class AdminPasswordBrokenSetting : public testing::TestWithParam<BrokenSetting> {};

TEST_P(AdminPasswordBrokenSetting, RefusesEverything)
{
    const BrokenSetting& row = GetParam();
    QTemporaryDir folder;
    // Missing writes nothing at all; Directory puts a folder where the setting file belongs.
    switch (row.kind) {
    case Broken::Missing:
        break;
    case Broken::Directory:
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(platform::AdminSettingFileName)));
        break;
    case Broken::Content: {
        QByteArray content = row.content;
        // "@#": the genuine hash without its last character, as a cut-off copy leaves it.
        const QByteArray hash = QByteArray::fromStdString(HashAdminPassword(Delivered, HashCost::Minimal));
        // "@#" must be replaced before "@"; otherwise "@#" would become the full hash followed by
        // "#". For "admin_password_hash=@#" the result is the hash without its last character and
        // with no line end.
        content.replace("@#", hash.chopped(1));
        content.replace("@", hash);
        WriteRawSetting(folder.path(), content);
        break;
    }
    }

    // Even the genuine password must fail, because rows such as TwoHashLines hold a real hash of
    // it.
    for (const QString& attempt : {Delivered, QString(), QStringLiteral("Heslo pro přístup do admin sekce")})
        EXPECT_FALSE(AdminPasswordMatches(folder.path(), attempt));
    const QString problem = platform::AdminSettingProblem(folder.path());
    // The reason is only a fragment of the message; on failure the whole message is printed.
    EXPECT_TRUE(problem.contains(row.reason)) << problem.toStdString();
    // The explanation may say what is wrong but must never echo the hash itself.
    EXPECT_FALSE(problem.contains(QStringLiteral("$argon2"))) << "the hash shows in the reason";
}

// The empty prefix gives names such as AdminPasswordBrokenSetting.RefusesEverything/Missing.
INSTANTIATE_TEST_SUITE_P(
    , AdminPasswordBrokenSetting,
    testing::Values(
        BrokenSetting{"Missing", Broken::Missing, {}, QStringLiteral("soubor chybí")},
        BrokenSetting{"DirectoryInItsPlace", Broken::Directory, {}, QStringLiteral("je to složka")},
        BrokenSetting{"Empty", Broken::Content, "", QStringLiteral("prázdný")},
        BrokenSetting{"CommentsOnly", Broken::Content, "# admin_password_hash=@\n", QStringLiteral("chybí v něm řádek")},
        BrokenSetting{"EmptyValue", Broken::Content, "admin_password_hash=\n", QStringLiteral("je prázdná")},
        BrokenSetting{"PasswordInClear", Broken::Content, "admin_password_hash=ucitel42\n", QStringLiteral("není hash hesla")},
        BrokenSetting{"BarePasswordLine", Broken::Content, "ucitel42\n", QStringLiteral("jiné řádky")},
        BrokenSetting{"OtherKey", Broken::Content, "password_hash=@\n", QStringLiteral("jiné řádky")},
        BrokenSetting{"TruncatedHash", Broken::Content, "admin_password_hash=$argon2id$v=19$m=8,t=1,p=1$c2FsdA\n", QStringLiteral("zkrácený")},
        BrokenSetting{"GarbageAfterHash", Broken::Content, "admin_password_hash=@ ucitel42\n", QStringLiteral("mezeru")},
        BrokenSetting{"ExtraLine", Broken::Content, "admin_password_hash=@\nucitel42\n", QStringLiteral("jiné řádky")},
        BrokenSetting{"TwoHashLines", Broken::Content, "admin_password_hash=@\nadmin_password_hash=@\n", QStringLiteral("víc než jeden")},
        BrokenSetting{"NotText", Broken::Content, QByteArray(1, '\0') + QByteArray("\xff\xfe admin_password_hash=@\n"),
                      QStringLiteral("jiné řádky")},
        BrokenSetting{"HashCutShort", Broken::Content, "admin_password_hash=@#", QStringLiteral("zkrácený")}),
    [](const testing::TestParamInfo<BrokenSetting>& info) { return std::string(info.param.name); });

// --- Writing the setting. ---

TEST(AdminPassword, WriteRefusesWhatIsNotAHashAndLeavesTheSettingAlone)
{
    QTemporaryDir folder;
    WriteMinimalSetting(folder.path(), Delivered);
    const QByteArray before = ReadSetting(folder.path());
    // A real hash of another password, used to build inputs that look almost like valid hashes.
    const std::string hash = HashAdminPassword(QStringLiteral("jine77"), HashCost::Minimal);

    // Four refusals: the plain password, an empty string, a real hash followed by a second setting
    // line, and a real hash with a space inserted after its tenth character.
    for (const std::string& notAHash : {std::string("ucitel42"), std::string(), hash + "\nadmin_password_hash=x",
                                        hash.substr(0, 10) + " " + hash.substr(10)}) {
        QString error;
        EXPECT_FALSE(platform::WriteAdminSetting(folder.path(), notAHash, &error));
        EXPECT_FALSE(error.isEmpty());
        // An error message must not repeat the value it was given.
        EXPECT_FALSE(error.contains(QStringLiteral("ucitel42")));
    }
    // After all four refusals the setting is byte for byte what it was before.
    EXPECT_TRUE(ReadSetting(folder.path()) == before);
}

TEST(AdminPassword, WriteIntoAMissingFolderFailsWithAReasonButNoSecret)
{
    QTemporaryDir parent;
    // The folder is named but never created; the write must fail and must not create it.
    const QString missing = QDir(parent.path()).filePath(QStringLiteral("chybi"));
    const std::string hash = HashAdminPassword(Delivered, HashCost::Minimal);

    QString error;
    EXPECT_FALSE(platform::WriteAdminSetting(missing, hash, &error));
    // The error names the missing folder, so the administrator can tell where the write failed.
    EXPECT_TRUE(error.contains(QStringLiteral("chybi")));
    EXPECT_FALSE(error.contains(QString::fromStdString(hash)));
    // Nothing was created at the setting's path, so a failed write leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(SettingPath(missing)));
}

}  // namespace
