#include "platform/safe_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>

namespace platform {
namespace {

// Closes a descriptor once, however the function is left.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // The close itself can report a failed write (NFS does), so it is checked.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

}  // namespace

bool ReplaceFile(const QString& folder, const QString& name, QByteArrayView bytes, mode_t mode, QString* reason,
                 ReplaceStep* failedStep)
{
    ReplaceStep step = ReplaceStep::Create;
    const auto fail = [reason, failedStep, &step](int error) {
        if (reason)
            *reason = qt_error_string(error);
        if (failedStep)
            *failedStep = step;
        return false;
    };

    // Everything below is relative to the folder as opened here, so the folder
    // cannot be swapped for another one half-way through. O_PATH, because a
    // shared results folder lets pupils add files but not list them.
    const Descriptor folderFd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0)
        return fail(errno);

    // A link at the name was put there by someone: refuse it rather than
    // quietly take its place. The rename below replaces a link that appears
    // after this look without following it, so a race gains nothing.
    const QByteArray encodedName = QFile::encodeName(name);
    struct stat existing {};
    if (::fstatat(folderFd.get(), encodedName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(existing.st_mode)) {
        return fail(ELOOP);
    }

    // A fresh name that nobody can have prepared: O_EXCL refuses anything that
    // is already there, a symbolic link included. Short and fixed in form, so a
    // long final name cannot make it too long.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = ".kvizomat-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        fd = ::openat(folderFd.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);
    Descriptor file(fd);

    const auto discard = [&](int error) {
        ::unlinkat(folderFd.get(), temporary.constData(), 0);
        return fail(error);
    };
    if (::fchmod(file.get(), mode) != 0)
        return discard(errno);
    step = ReplaceStep::Write;
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0)
        return discard(errno);
    if (!file.Close())
        return discard(errno);
    step = ReplaceStep::Create;
    if (::renameat(folderFd.get(), temporary.constData(), folderFd.get(), encodedName.constData()) != 0)
        return discard(errno);
    return true;
}

}  // namespace platform
