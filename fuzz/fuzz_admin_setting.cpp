// The admin setting's parser: from any file it takes one well-formed hash or
// nothing, and a setting as the program writes it gives its hash back.
#include <cstdint>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "fuzz_check.h"
#include "platform/admin_password.h"
#include "platform/admin_password_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray hash = platform::internal::HashFromSetting(text);
    if (!hash.isEmpty()) {
        FUZZ_CHECK(platform::internal::LooksLikeHash(hash));
        FUZZ_CHECK(hash.startsWith("$argon2"));
        FUZZ_CHECK(text.contains(hash));
        for (const char c : hash)
            FUZZ_CHECK(c > ' ' && c <= '~');
    }

    // Round trip: what WriteAdminSetting writes for a hash-like first line
    // reads back as that line.
    const qsizetype lineEnd = text.indexOf('\n');
    const QByteArray firstLine = lineEnd < 0 ? text : text.left(lineEnd);
    if (platform::internal::LooksLikeHash(firstLine)) {
        // In memory where there is /dev/shm: every write ends in an fsync.
        static QTemporaryDir folder((QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                      : QDir::tempPath())
                                    + QStringLiteral("/fuzz-admin-XXXXXX"));
        QString error;
        FUZZ_CHECK(platform::WriteAdminSetting(folder.path(), firstLine.toStdString(), &error));
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(platform::AdminSettingFileName)));
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        FUZZ_CHECK(platform::internal::HashFromSetting(file.readAll()) == firstLine);
    }
    return 0;
}
