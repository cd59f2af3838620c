// The admin setting written by kvizomat-heslo against every way the system can
// refuse the write: a size limit, a full disk and I/O errors (through the
// preloaded fault shim), a folder the teacher's account may not write, and a
// folder or a symbolic link in the setting's place. Each time the command says
// the password was not changed and fails, the old setting keeps its bytes, no
// temporary file is left, and the next run succeeds once the fault is gone.

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/admin_password.h"
#include "tool_test_support.h"

namespace {

using tooltest::ReadSetting;
using tooltest::SettingPath;
using tooltest::WriteMinimalSetting;

constexpr uid_t kNobody = 65534;
const QString kOldPassword = QStringLiteral("stare41heslo");
const QString kNewPassword = QStringLiteral("nove77heslo");

enum class Fault { SizeLimit, DiskFullWrite, DiskFullSync, IoErrorWrite, IoErrorSync, IoErrorRename, ReadOnlyFolder, FolderInPlace, SymlinkInPlace };

struct Case {
    const char* name;
    Fault fault;
    const char* shim;    // KVIZOMAT_FAULT without the path, or nullptr
    const char* reason;  // what the system said, as the command must pass it on
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

struct HesloRun {
    int exitCode = -1;
    QString err;
};

// The command with both entries on its input; `unprivileged` runs it as nobody
// when the test runs as root.
HesloRun RunHeslo(const QString& folder, const Case* fault, bool unprivileged)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (fault && fault->shim) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KVIZOMAT_FAULT_SHIM));
        environment.insert(QStringLiteral("KVIZOMAT_FAULT"), QString::fromLatin1(fault->shim) + QDir(folder).absolutePath() + QLatin1Char('/'));
    }
    process.setProcessEnvironment(environment);
    const bool sizeLimit = fault && fault->fault == Fault::SizeLimit;
    process.setChildProcessModifier([sizeLimit, unprivileged] {
        if (sizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{16, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        if (unprivileged && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(99);
        }
    });
    process.start(QStringLiteral(KVIZOMAT_HESLO), {QStringLiteral("--folder"), folder});
    HesloRun run;
    if (!process.waitForStarted(30000))
        return run;
    process.write((kNewPassword + QLatin1Char('\n') + kNewPassword + QLatin1Char('\n')).toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

class HesloWriteFault : public testing::TestWithParam<Case> {};

TEST_P(HesloWriteFault, RefusedWriteKeepsTheOldSetting)
{
    const Case& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Kvizomat"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString setting = SettingPath(folder);
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere.conf"));

    QByteArray earlier;
    if (c.fault == Fault::FolderInPlace) {
        ASSERT_TRUE(QDir().mkpath(setting + QStringLiteral("/inside")));
    } else if (c.fault == Fault::SymlinkInPlace) {
        WriteMinimalSetting(root.path(), kOldPassword);
        ASSERT_TRUE(QFile::rename(SettingPath(root.path()), elsewhere));
        ASSERT_TRUE(QFile::link(elsewhere, setting));
        earlier = ReadSetting(folder);  // through the link
    } else {
        WriteMinimalSetting(folder, kOldPassword);
        earlier = ReadSetting(folder);
    }
    const QStringList entriesBefore = Entries(folder);

    const bool readOnly = c.fault == Fault::ReadOnlyFolder;
    if (readOnly) {
        // The folder and the setting belong to the account, but the folder is
        // read-only; root could write anyway, so the command runs as nobody.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(QFile::encodeName(setting).constData(), kNobody, kNobody), 0);
            ASSERT_TRUE(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                               | QFile::ReadOther | QFile::ExeOther));
        }
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    }

    const HesloRun refused = RunHeslo(folder, &c, readOnly);
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Heslo nebylo změněno."))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.reason))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(kNewPassword));
    if (c.fault == Fault::FolderInPlace) {
        EXPECT_TRUE(QFileInfo(setting).isDir() && QFileInfo::exists(setting + QStringLiteral("/inside")));
    } else if (c.fault == Fault::SymlinkInPlace) {
        EXPECT_TRUE(QFileInfo(setting).isSymLink());
        QFile target(elsewhere);
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), earlier);
    } else {
        EXPECT_EQ(ReadSetting(folder), earlier);
        EXPECT_TRUE(platform::AdminPasswordMatches(folder, kOldPassword));
    }
    EXPECT_EQ(Entries(folder), entriesBefore);

    // The fault gone, the same command sets the new password.
    if (readOnly) {
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    } else if (c.fault == Fault::FolderInPlace) {
        ASSERT_TRUE(QDir(setting).removeRecursively());
    } else if (c.fault == Fault::SymlinkInPlace) {
        ASSERT_TRUE(QFile::remove(setting));
    }
    const HesloRun changed = RunHeslo(folder, nullptr, readOnly);
    EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_TRUE(platform::AdminPasswordMatches(folder, kNewPassword));
    EXPECT_EQ(Entries(folder), QStringList{QString::fromLatin1(platform::AdminSettingFileName)});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HesloWriteFault,
    testing::Values(Case{"SizeLimit", Fault::SizeLimit, nullptr, "File too large"},
                    Case{"DiskFullWrite", Fault::DiskFullWrite, "write:ENOSPC:", "No space left on device"},
                    Case{"DiskFullSync", Fault::DiskFullSync, "fsync:ENOSPC:", "No space left on device"},
                    Case{"IoErrorWrite", Fault::IoErrorWrite, "write:EIO:", "Input/output error"},
                    Case{"IoErrorSync", Fault::IoErrorSync, "fsync:EIO:", "Input/output error"},
                    Case{"IoErrorRename", Fault::IoErrorRename, "rename:EIO:", "Input/output error"},
                    Case{"ReadOnlyFolder", Fault::ReadOnlyFolder, nullptr, "nemáte právo zapisovat"},
                    Case{"FolderInPlace", Fault::FolderInPlace, nullptr, "directory"},
                    Case{"SymlinkInPlace", Fault::SymlinkInPlace, nullptr, "symbolic links"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
