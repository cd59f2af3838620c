#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "platform/admin_password.h"

// Helpers shared by the password tests. Nothing here prints a password or a hash.
namespace tooltest {

inline QString SettingPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(platform::AdminSettingFileName));
}

inline QByteArray ReadSetting(const QString& folder)
{
    QFile file(SettingPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void WriteRawSetting(const QString& folder, const QByteArray& content)
{
    QFile file(SettingPath(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// Cheap to make, so the suite stays fast; the teacher's command uses the real cost.
inline void WriteMinimalSetting(const QString& folder, const QString& password)
{
    QString error;
    ASSERT_TRUE(platform::WriteAdminSetting(folder, platform::HashAdminPassword(password, platform::HashCost::Minimal),
                                            &error));
}

// The hash in a setting's text, without the key.
inline QByteArray HashInSetting(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("admin_password_hash="))
            return line.mid(qsizetype(sizeof("admin_password_hash=") - 1)).trimmed();
    }
    return {};
}

// "$argon2id$v=19$m=...,t=...,p=...": the algorithm and its cost, without salt and hash.
inline QByteArray HashParameters(const QByteArray& hash)
{
    const QList<QByteArray> parts = hash.split('$');
    return parts.size() < 4 ? QByteArray() : parts.mid(0, 4).join('$');
}

}  // namespace tooltest
