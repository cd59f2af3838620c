// The results file against every way the system can refuse it: a file that
// outgrows its size limit, a full file system (a small tmpfs, where mounting
// is allowed), a full disk and an I/O error (through the preloaded fault shim), a folder that the pupil may not write, and a folder or a
// symbolic link in the file's place. Each time the error shows, the test stays
// Running, an earlier file keeps its bytes, no temporary file is left, and the
// next evaluation succeeds once the fault is gone.
#include <dlfcn.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/windows_fixture.h"
#include "test/test.h"

namespace {

using Kind = FakePlatform::Kind;

const QByteArray kEarlier = "an earlier result\r\n";
constexpr uid_t kNobody = 65534;

enum class Fault {
    SizeLimit,      // RLIMIT_FSIZE: EFBIG part-way through the write
    FullTmpfs,      // a real full file system: a small tmpfs (root only)
    DiskFullWrite,  // the shim: write fails with ENOSPC
    DiskFullSync,   // the shim: fsync fails with ENOSPC
    IoErrorWrite,   // the shim: write fails with EIO
    IoErrorSync,    // the shim: fsync fails with EIO
    IoErrorRename,  // the shim: the final rename fails with EIO
    ReadOnlyFolder, // the results folder is not the pupil's to write
    FolderInPlace,  // a folder where the file should be
    SymlinkInPlace, // a symbolic link where the file should be
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs `body` in a child process, as an unprivileged user when this process is
// root (root may write anywhere). The child reports failed checks through a
// pipe; Qt Test's macros would return into the test runner's copy.
QString InChildProcess(const std::function<QStringList()>& body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (child == 0) {
        close(channel[0]);
        QStringList failures;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            failures << QStringLiteral("cannot drop privileges");
        else if (geteuid() == 0)
            failures << QStringLiteral("still root");
        else
            failures = body();
        const QByteArray report = failures.join(QLatin1Char('\n')).toUtf8();
        ssize_t ignored = ::write(channel[1], report.constData(), static_cast<size_t>(report.size()));
        (void)ignored;
        _exit(failures.isEmpty() ? 0 : 1);
    }
    close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return QStringLiteral("the child process died (status %1)").arg(status);
    return QString::fromUtf8(report);
}

}  // namespace

class WriteFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QVERIFY(NoStrayWindows()); }

    void refusedWrite_data();
    void refusedWrite();
};

void WriteFaults::initTestCase()
{
    QVERIFY2(dlsym(RTLD_DEFAULT, "kvizomat_fault_shim"), "the fault shim is not preloaded");
    // The size limit ends a write with EFBIG instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void WriteFaults::refusedWrite_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("errorStart");  // "%1" is the results file's full path
    const QString cannotCreate = QStringLiteral("Cannot create file \"%1\". ");
    const QString streamWrite = QStringLiteral("Stream write error");
    QTest::newRow("file outgrows its size limit") << Fault::SizeLimit << streamWrite;
    QTest::newRow("full file system") << Fault::FullTmpfs << streamWrite;
    QTest::newRow("disk full on write") << Fault::DiskFullWrite << streamWrite;
    QTest::newRow("disk full on sync") << Fault::DiskFullSync << streamWrite;
    QTest::newRow("I/O error on write") << Fault::IoErrorWrite << streamWrite;
    QTest::newRow("I/O error on sync") << Fault::IoErrorSync << streamWrite;
    QTest::newRow("I/O error on rename") << Fault::IoErrorRename << cannotCreate;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << cannotCreate;
    QTest::newRow("folder in the file's place") << Fault::FolderInPlace << cannotCreate;
    QTest::newRow("symbolic link in the file's place") << Fault::SymlinkInPlace << cannotCreate;
}

void WriteFaults::refusedWrite()
{
    QFETCH(Fault, fault);
    QFETCH(QString, errorStart);

    WindowsFixture windows;
    FakePlatform& system = windows.system();
    TForm1& form = windows.form();
    const QString results = system.programFolder + QStringLiteral("results");
    const QString target = results + QStringLiteral("/zak_ 0.dll");
    const QString elsewhere = system.programFolder + QStringLiteral("elsewhere.dll");
    QVERIFY(QDir().mkpath(results));
    QStringList expectedEntries = {QStringLiteral("zak_ 0.dll")};
    struct Unmount {
        QByteArray path;
        ~Unmount()
        {
            if (!path.isEmpty())
                umount2(path.constData(), MNT_DETACH);
        }
    } unmount;
    if (fault == Fault::FullTmpfs) {
        if (geteuid() != 0)
            QSKIP("mounting a tmpfs needs root; the shim's cases stand in for it");
        if (mount("tmpfs", QFile::encodeName(results).constData(), "tmpfs", 0, "size=16k") != 0)
            QSKIP(qPrintable(QStringLiteral("mounting a tmpfs is not allowed here: ") + QString::fromLocal8Bit(std::strerror(errno))));
        unmount.path = QFile::encodeName(results);
    }
    switch (fault) {
    case Fault::FolderInPlace:
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        break;
    case Fault::SymlinkInPlace:
        // A pupil's link to a file of someone else's: never written through.
        QVERIFY(WriteAll(elsewhere, kEarlier));
        QVERIFY(QFile::link(elsewhere, target));
        break;
    case Fault::FullTmpfs: {
        QVERIFY(WriteAll(target, kEarlier));
        // Fill the rest to the last block.
        QFile filler(results + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        expectedEntries.prepend(QStringLiteral("filler"));
        break;
    }
    default:
        QVERIFY(WriteAll(target, kEarlier));
        break;
    }
    windows.StartTest();
    windows.Tick(42);

    // Arms the fault, presses "Vyhodnotit" and checks what a refused write
    // must leave; returns the failed checks.
    const auto evaluateRefused = [&]() -> QStringList {
        QStringList failures;
        const auto check = [&failures](bool ok, const QString& what) {
            if (!ok)
                failures << what;
        };
        rlimit savedLimit{};
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        const QByteArray shimPath = results.toLocal8Bit() + '/';
        switch (fault) {
        case Fault::SizeLimit: {
            const rlimit small{8, savedLimit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
            break;
        }
        case Fault::DiskFullWrite:
            qputenv("KVIZOMAT_FAULT", "write:ENOSPC:" + shimPath);
            break;
        case Fault::DiskFullSync:
            qputenv("KVIZOMAT_FAULT", "fsync:ENOSPC:" + shimPath);
            break;
        case Fault::IoErrorWrite:
            qputenv("KVIZOMAT_FAULT", "write:EIO:" + shimPath);
            break;
        case Fault::IoErrorSync:
            qputenv("KVIZOMAT_FAULT", "fsync:EIO:" + shimPath);
            break;
        case Fault::IoErrorRename:
            qputenv("KVIZOMAT_FAULT", "rename:EIO:" + shimPath);
            break;
        default:
            break;
        }
        form.Button2->click();
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        qunsetenv("KVIZOMAT_FAULT");

        const QStringList errors = system.TextsOf(Kind::Error);
        const QString expected = errorStart.contains(QLatin1String("%1")) ? errorStart.arg(target) : errorStart;
        check(errors.size() == 1, QStringLiteral("%1 error messages").arg(errors.size()));
        if (!errors.isEmpty()) {
            const bool exact = !expected.endsWith(QLatin1Char(' '));
            check(exact ? errors.front() == expected
                        : errors.front().startsWith(expected) && errors.front().size() > expected.size(),
                  QStringLiteral("error \"%1\", expected \"%2\"").arg(errors.front(), expected));
        }
        check(form.TestRunning(), QStringLiteral("the test is no longer running"));
        check(system.modalsShown.isEmpty(), QStringLiteral("the results dialog was shown"));
        check(form.Button8->isHidden(), QStringLiteral("\"Nový test\" is offered"));
        check(form.ListBox3->count() == 4, QStringLiteral("%1 log lines").arg(form.ListBox3->count()));
        if (fault == Fault::FolderInPlace) {
            check(QFileInfo(target).isDir() && QFileInfo::exists(target + QStringLiteral("/inside")),
                  QStringLiteral("the folder in the file's place was changed"));
        } else if (fault == Fault::SymlinkInPlace) {
            check(QFileInfo(target).isSymLink(), QStringLiteral("the link was replaced"));
            check(ReadAll(elsewhere) == kEarlier, QStringLiteral("the file behind the link was written"));
        } else {
            check(ReadAll(target) == kEarlier, QStringLiteral("the earlier file now holds \"%1\"").arg(QString::fromLatin1(ReadAll(target))));
        }
        const QStringList entries = QDir(results).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        check(entries == expectedEntries, QStringLiteral("the results folder holds %1").arg(entries.join(QStringLiteral(", "))));
        return failures;
    };

    if (fault == Fault::ReadOnlyFolder) {
        // The folder belongs to the pupil's account but is read-only, so the
        // pupil can make it writable again: the fault is gone.
        QVERIFY(QFile::setPermissions(system.programFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                | QFile::ReadOther | QFile::ExeOther));
        if (geteuid() == 0) {
            QVERIFY(chown(QFile::encodeName(results).constData(), kNobody, kNobody) == 0);
            QVERIFY(chown(QFile::encodeName(target).constData(), kNobody, kNobody) == 0);
        }
        QVERIFY(QFile::setPermissions(results, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        const QString failures = InChildProcess([&]() -> QStringList {
            QStringList childFailures = evaluateRefused();
            if (!QFile::setPermissions(results, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                childFailures << QStringLiteral("cannot make the folder writable again");
            form.Button2->click();
            if (form.TestRunning() || ReadAll(target).count('\n') != 8)
                childFailures << QStringLiteral("the evaluation after the fault did not write its file");
            return childFailures;
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
        return;
    }

    const QStringList failures = evaluateRefused();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));

    // The fault gone, the next evaluation writes both attempts' lines.
    if (fault == Fault::FullTmpfs)
        QVERIFY(QFile::remove(results + QStringLiteral("/filler")));
    if (fault == Fault::FolderInPlace)
        QVERIFY(QDir(target).removeRecursively());
    if (fault == Fault::SymlinkInPlace)
        QVERIFY(QFile::remove(target));
    form.Button2->click();
    QVERIFY(!form.TestRunning());
    QCOMPARE(system.TextsOf(Kind::Error).size(), 1);
    const QList<QByteArray> lines = ReadAll(target).split('\n');
    QCOMPARE(lines.size(), 9);  // eight lines, each ending in CR LF
    QCOMPARE(lines[0], QByteArray(" 0 minut a 42 sekund\r"));
    QCOMPARE(lines[4], QByteArray("15 min 0 s\r"));
    QCOMPARE(QDir(results).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("zak_ 0.dll")});
    if (fault == Fault::SymlinkInPlace)
        QCOMPARE(ReadAll(elsewhere), kEarlier);
}

int main(int argc, char** argv)
{
    // The fault shim must be in place before the process starts.
    if (!dlsym(RTLD_DEFAULT, "kvizomat_fault_shim")) {
        setenv("LD_PRELOAD", KVIZOMAT_FAULT_SHIM, 1);
        execv("/proc/self/exe", argv);
        std::perror("re-running with the fault shim");
        return 1;
    }
    QApplication application(argc, argv);
    WriteFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_write_faults.moc"
