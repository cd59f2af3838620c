// Preloaded into a test process (LD_PRELOAD) to make the system refuse writes
// on demand. Inert until KVIZOMAT_FAULT says what to refuse:
//   KVIZOMAT_FAULT=CALL:ERRNO:PATH    e.g. write:ENOSPC:/tmp/x/results/
// CALL is write, fsync (fsync and fdatasync) or rename (rename, renameat,
// renameat2); ERRNO is ENOSPC, EIO, EFBIG, EDQUOT or EROFS; only files whose
// path contains PATH are refused (an unnamed temporary file's path is its
// folder's). The variable is read at every call, so a test can arm and disarm
// the fault in its own process.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ErrorNumber(const char* name, std::size_t length)
{
    static const struct {
        const char* name;
        int value;
    } known[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EFBIG", EFBIG}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS}};
    for (const auto& entry : known)
        if (std::strlen(entry.name) == length && std::strncmp(entry.name, name, length) == 0)
            return entry.value;
    return EIO;
}

// The errno to fail `call` on `path` with, or 0.
int Fault(const char* call, const char* path)
{
    const char* armed = std::getenv("KVIZOMAT_FAULT");
    if (!armed || !path)
        return 0;
    const char* first = std::strchr(armed, ':');
    const char* second = first ? std::strchr(first + 1, ':') : nullptr;
    if (!second)
        return 0;
    if (static_cast<std::size_t>(first - armed) != std::strlen(call) || std::strncmp(armed, call, first - armed) != 0)
        return 0;
    if (std::strstr(path, second + 1) == nullptr)
        return 0;
    return ErrorNumber(first + 1, static_cast<std::size_t>(second - first - 1));
}

int FaultOnDescriptor(const char* call, int fd)
{
    if (!std::getenv("KVIZOMAT_FAULT"))
        return 0;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return 0;
    path[length] = '\0';
    return Fault(call, path);
}

// The same for a path relative to a folder's descriptor (the *at calls).
int FaultAt(const char* call, int folder, const char* path)
{
    if (!std::getenv("KVIZOMAT_FAULT") || !path)
        return 0;
    if (folder == AT_FDCWD || path[0] == '/')
        return Fault(call, path);
    char link[64];
    char full[8192];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    const ssize_t length = readlink(link, full, 4096);
    if (length < 0)
        return 0;
    std::snprintf(full + length, sizeof full - static_cast<std::size_t>(length), "/%s", path);
    return Fault(call, full);
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// Lets a test see that the shim is loaded.
int kvizomat_fault_shim = 1;

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (const int error = FaultOnDescriptor("write", fd)) {
        errno = error;
        return -1;
    }
    return next(fd, buffer, count);
}

int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (const int error = FaultOnDescriptor("fsync", fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    if (const int error = FaultOnDescriptor("fsync", fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

int rename(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (const int error = Fault("rename", to)) {
        errno = error;
        return -1;
    }
    return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    if (const int error = FaultAt("rename", toFolder, to)) {
        errno = error;
        return -1;
    }
    return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (const int error = FaultAt("rename", toFolder, to)) {
        errno = error;
        return -1;
    }
    return next(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
