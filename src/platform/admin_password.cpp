#include "platform/admin_password.h"
#include "platform/admin_password_internal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <sodium.h>

namespace platform {
namespace {

constexpr char HashKey[] = "admin_password_hash=";
// A real setting is a few hundred bytes; anything far larger is not ours.
constexpr qint64 MaxSettingSize = 16 * 1024;

bool SodiumReady()
{
    // sodium_init() is itself idempotent; the static only keeps its result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString SettingPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(AdminSettingFileName));
}

// Wipes the password's bytes once they are no longer needed.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& password) : bytes_(password.toUtf8()) {}
    ~PasswordBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// 0, or the errno of the write that failed.
int WriteWhole(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += written;
    }
    return 0;
}

}  // namespace

namespace internal {

bool LooksLikeHash(const QByteArray& hash)
{
    if (hash.isEmpty() || hash.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES)
        || !hash.startsWith("$argon2")) {
        return false;
    }
    for (const char c : hash) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

QByteArray HashFromSetting(const QByteArray& text)
{
    QByteArray hash;
    bool seen = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (seen || !trimmed.startsWith(HashKey))
            return {};
        seen = true;
        hash = trimmed.mid(qsizetype(sizeof(HashKey) - 1)).trimmed();
    }
    return LooksLikeHash(hash) ? hash : QByteArray();
}

}  // namespace internal

std::string HashAdminPassword(const QString& password, HashCost cost)
{
    if (!SodiumReady())
        throw std::runtime_error("libsodium could not be initialised");

    const bool interactive = cost == HashCost::Interactive;
    const unsigned long long opslimit =
        interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const size_t memlimit = interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;

    const PasswordBytes bytes(password);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, bytes.data(), bytes.size(), opslimit, memlimit) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return std::string(out);
}

bool AdminPasswordMatches(const QString& programFolder, const QString& password)
{
    if (!SodiumReady())
        return false;

    QFile file(SettingPath(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(MaxSettingSize + 1);
    if (text.size() > MaxSettingSize || file.error() != QFileDevice::NoError)
        return false;

    const QByteArray hash = internal::HashFromSetting(text);
    if (hash.isEmpty())
        return false;

    const PasswordBytes bytes(password);
    // constData() is NUL-terminated, as the verify call needs.
    return crypto_pwhash_str_verify(hash.constData(), bytes.data(), bytes.size()) == 0;
}

bool WriteAdminSetting(const QString& programFolder, const std::string& hash, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };

    const QByteArray hashBytes = QByteArray::fromStdString(hash);
    // Also keeps a stray line break from smuggling a second line into the file.
    if (!internal::LooksLikeHash(hashBytes))
        return fail(QStringLiteral("Zadaná hodnota není hash hesla."));

    const QString path = SettingPath(programFolder);
    if (!QDir(programFolder).exists())
        return fail(QStringLiteral("Složka %1 neexistuje.").arg(QDir::toNativeSeparators(programFolder)));

    QByteArray content;
    content += "# Heslo pro admin sekci Kvizomatu, uložené jen jako solený hash (Argon2id).\n";
    content += "# Heslo změníte příkazem ./kvizomat-heslo spuštěným ve složce programu;\n";
    content += "# soubor neupravujte ručně. Bez tohoto souboru se do admin sekce nikdo nepřihlásí.\n";
    content += HashKey;
    content += hashBytes;
    content += '\n';

    // QSaveFile would write through a link to wherever it points.
    if (QFileInfo(path).isSymLink())
        return fail(QStringLiteral("Soubor %1 nelze otevřít pro zápis: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(ELOOP))));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Soubor %1 nelze otevřít pro zápis: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Straight to the descriptor: QFileDevice forgets errno when a write stops
    // part-way (at a size limit), and the teacher needs the reason. The sync
    // is ours too: commit() ignores a failed one.
    int failure = WriteWhole(file.handle(), content);
    if (failure == 0 && ::fsync(file.handle()) != 0)
        failure = errno;
    if (failure != 0) {
        file.cancelWriting();
        return fail(QStringLiteral("Zápis do souboru %1 selhal: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(failure))));
    }
    if (!file.commit())
        return fail(QStringLiteral("Soubor %1 nelze uložit: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}

}  // namespace platform
