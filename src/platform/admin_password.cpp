#include "platform/admin_password.h"
#include "platform/admin_password_internal.h"

#include <cctype>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QScopeGuard>

#include "platform/safe_file.h"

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

// What is wrong with a hash string as crypto_pwhash_str writes it:
// "$argon2id$v=19$m=...,t=...,p=...$" then 16 bytes of salt and 32 of hash in
// unpadded base64. Empty when nothing is; the verify call takes it as it is.
QString HashProblem(const QByteArray& hash)
{
    if (hash.isEmpty())
        return QStringLiteral("hodnota admin_password_hash je prázdná");
    if (!hash.startsWith("$argon2id$") && !hash.startsWith("$argon2i$"))
        return QStringLiteral("hodnota admin_password_hash není hash hesla (heslo se do souboru nezapisuje)");
    for (const char c : hash) {
        if (c <= ' ' || c > '~')
            return QStringLiteral("hodnota admin_password_hash obsahuje mezeru nebo nedovolený znak");
    }
    const QList<QByteArray> parts = hash.split('$');
    const auto isBase64 = [](const QByteArray& text) {
        for (const char c : text) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/')
                return false;
        }
        return true;
    };
    if (parts.size() != 6 || !parts[2].startsWith("v=") || !parts[3].startsWith("m=") || parts[4].size() != 22
        || parts[5].size() != 43 || !isBase64(parts[4]) || !isBase64(parts[5])
        || hash.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES)) {
        return QStringLiteral("hash hesla je zkrácený nebo poškozený");
    }
    return {};
}

// The hash from the setting's text, which must be exactly one hash line among
// comments and blank lines; otherwise the problem with it.
struct Setting {
    QByteArray hash;
    QString problem;
};

Setting ParseSetting(const QByteArray& text)
{
    QByteArray hash;
    bool seen = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (seen && trimmed.startsWith(HashKey))
            return {{}, QStringLiteral("obsahuje víc než jeden řádek admin_password_hash=")};
        if (!trimmed.startsWith(HashKey))
            return {{}, QStringLiteral("obsahuje jiné řádky než admin_password_hash= a komentáře")};
        seen = true;
        hash = trimmed.mid(qsizetype(sizeof(HashKey) - 1)).trimmed();
    }
    if (!seen)
        return {{}, QStringLiteral("chybí v něm řádek admin_password_hash=")};
    QString problem = HashProblem(hash);
    if (!problem.isEmpty())
        return {{}, problem};
    return {hash, {}};
}

QString ModeText(mode_t mode)
{
    return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
}

// Reads the setting without following a link at its name, and only when no
// one but its owner could have written it.
Setting ReadSetting(const QString& programFolder)
{
    const auto problem = [](const QString& text) { return Setting{{}, text}; };

    struct stat folderStatus {};
    if (::stat(QFile::encodeName(programFolder).constData(), &folderStatus) == 0
        && (folderStatus.st_mode & S_IWOTH) && !(folderStatus.st_mode & S_ISVTX)) {
        return problem(QStringLiteral("do složky programu smí zapisovat kdokoli (práva %1), takže soubor "
                                      "kdokoli může nahradit")
                           .arg(ModeText(folderStatus.st_mode)));
    }

    // Non-blocking, so that a pipe put in its place cannot stall the login.
    const int fd = ::open(QFile::encodeName(SettingPath(programFolder)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return problem(QStringLiteral("soubor chybí"));
        if (error == ELOOP)
            return problem(QStringLiteral("je to symbolický odkaz, ne obyčejný soubor"));
        return problem(QStringLiteral("soubor nelze otevřít: %1").arg(qt_error_string(error)));
    }
    const auto closeLater = qScopeGuard([fd] { ::close(fd); });

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return problem(QStringLiteral("soubor nelze přečíst: %1").arg(qt_error_string(errno)));
    if (S_ISDIR(status.st_mode))
        return problem(QStringLiteral("je to složka, ne soubor"));
    if (!S_ISREG(status.st_mode))
        return problem(QStringLiteral("není to obyčejný soubor"));
    if (status.st_mode & S_IWOTH)
        return problem(QStringLiteral("zapisovat do něj smí kdokoli (práva %1)").arg(ModeText(status.st_mode)));

    QByteArray text(MaxSettingSize + 1, '\0');
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, static_cast<size_t>(text.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return problem(QStringLiteral("soubor nelze přečíst: %1").arg(qt_error_string(errno)));
        if (got == 0)
            break;
        size += got;
    }
    text.truncate(size);
    if (text.isEmpty())
        return problem(QStringLiteral("soubor je prázdný"));
    if (text.size() > MaxSettingSize)
        return problem(QStringLiteral("soubor je příliš velký, nastavení hesla to není"));
    Setting setting = ParseSetting(text);
    // The command always ends the file with a line end, so a file without one
    // that does not parse was cut short (a full disk, a copy broken off).
    if (!setting.problem.isEmpty() && !text.endsWith('\n'))
        setting.problem = QStringLiteral("soubor je zkrácený (nekončí koncem řádku)");
    return setting;
}

}  // namespace

namespace internal {

bool LooksLikeHash(const QByteArray& hash)
{
    return HashProblem(hash).isEmpty();
}

QByteArray HashFromSetting(const QByteArray& text)
{
    return ParseSetting(text).hash;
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

QString AdminSettingPath(const QString& programFolder)
{
    return SettingPath(programFolder);
}

QString AdminSettingProblem(const QString& programFolder)
{
    return ReadSetting(programFolder).problem;
}

QString DescribeAdminSettingProblem(const QString& programFolder, const QString& problem)
{
    return QStringLiteral("Nastavení hesla %1 nelze použít: %2. Do admin sekce se nikdo nepřihlásí.")
        .arg(QDir::toNativeSeparators(SettingPath(programFolder)), problem);
}

bool AdminPasswordMatches(const QString& programFolder, const QString& password, QString* settingProblem)
{
    const Setting setting = ReadSetting(programFolder);
    if (settingProblem)
        *settingProblem = setting.problem;
    if (!setting.problem.isEmpty() || !SodiumReady())
        return false;

    const PasswordBytes bytes(password);
    // constData() is NUL-terminated, as the verify call needs.
    return crypto_pwhash_str_verify(setting.hash.constData(), bytes.data(), bytes.size()) == 0;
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
    if (!HashProblem(hashBytes).isEmpty())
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

    // Readable by everyone (the program runs as the pupil), writable only by
    // whoever may change it: root for an installed copy.
    QString reason;
    if (!ReplaceFile(programFolder, QString::fromLatin1(AdminSettingFileName), content, 0644, &reason))
        return fail(QStringLiteral("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(path), reason));
    return true;
}

}  // namespace platform
