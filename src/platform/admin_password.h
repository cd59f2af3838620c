#pragma once

#include <string>

#include <QString>

namespace platform {

// The admin password lives only as a salted, slow hash in this file in the
// program's folder.
inline constexpr char AdminSettingFileName[] = "kvizomat_admin.conf";

enum class HashCost {
    Interactive,  // the setting a teacher writes: tens to hundreds of ms to check
    Minimal,      // for tests only
};

// An Argon2id hash string of the password's UTF-8 bytes. Throws std::runtime_error.
std::string HashAdminPassword(const QString& password, HashCost cost = HashCost::Interactive);

// Exact comparison (case, length and blanks count) against the setting in
// `programFolder`, in constant time. A missing or unreadable setting matches nothing.
bool AdminPasswordMatches(const QString& programFolder, const QString& password);

// Replaces the setting atomically; false with a reason in `error` on failure.
bool WriteAdminSetting(const QString& programFolder, const std::string& hash, QString* error);

}  // namespace platform
