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

// The setting's full path in `programFolder`.
QString AdminSettingPath(const QString& programFolder);

// Why the setting in `programFolder` cannot be trusted, in Czech words for the
// administrator; empty when it is present and sound. Anything that someone
// else could have put there counts as unusable: a link, a file or folder that
// anyone may write.
QString AdminSettingProblem(const QString& programFolder);

// One line for the administrator about a setting with that problem.
QString DescribeAdminSettingProblem(const QString& programFolder, const QString& problem);

// Exact comparison (case, length and blanks count) against the setting in
// `programFolder`, in constant time. A setting with a problem matches nothing;
// the problem goes to `settingProblem` when asked for.
bool AdminPasswordMatches(const QString& programFolder, const QString& password, QString* settingProblem = nullptr);

// Replaces the setting atomically, never through a link at its name, as a
// file that only its owner may write; false with a reason in `error` on failure.
bool WriteAdminSetting(const QString& programFolder, const std::string& hash, QString* error);

}  // namespace platform
