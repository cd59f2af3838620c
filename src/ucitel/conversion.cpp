/*
 * Rewrites a question or help file from UTF-8 to Windows-1250 in place, and refuses whenever the
 * result would not read back the same. ConvertFileToWindows1250 reads the bytes, checks and
 * converts them with the core, writes a ".bak" copy of the original, and only then replaces the
 * file; both writes go through WriteWhole. Each refusal or failure is reported in the outcome's
 * error text.
 */
#include "ucitel/conversion.h"

#include <QFile>
#include <QSaveFile>

#include "core/text_encoding.h"

namespace ucitel {
namespace {

// Writes through QSaveFile, which fills a temporary file and replaces the target only on commit.
// On a failed open or a short write the temporary is discarded and the target stays as it was. A
// file already at the path, such as an older ".bak", is replaced.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

ConversionOutcome ConvertFileToWindows1250(const QString& path)
{
    ConversionOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.error = QStringLiteral("Soubor nejde přečíst: %1").arg(file.errorString());
        return outcome;
    }
    const QByteArray original = file.readAll();
    file.close();
    const std::string_view bytes(original.constData(), static_cast<std::size_t>(original.size()));
    // Detection looks only at the bytes before the first NUL; with no NUL, find gives npos and
    // substr keeps the whole file.
    if (kvizomat::DetectTextEncoding(bytes.substr(0, bytes.find('\0'))) == kvizomat::TextEncoding::Windows1250) {
        outcome.error = QStringLiteral("Soubor není v UTF-8; převádět není co.");
        return outcome;
    }
    kvizomat::Conversion conversion = kvizomat::ConvertToWindows1250(bytes);
    if (!conversion.unconvertible.empty()) {
        outcome.unconvertible = std::move(conversion.unconvertible);
        outcome.error = QStringLiteral("Některé znaky ve Windows-1250 nejsou; soubor zůstal, jak byl.");
        return outcome;
    }
    // Windows-1250 bytes that happen to form UTF-8 would be read as UTF-8
    // again, and the pupil would see other letters.
    if (kvizomat::DetectTextEncoding(conversion.bytes) != kvizomat::TextEncoding::Windows1250) {
        outcome.error = QStringLiteral("Převedený text by program četl opět jako UTF-8; soubor zůstal v UTF-8.");
        return outcome;
    }
    // The backup is written first, so if replacing the file fails the original bytes still exist,
    // both in the file and in the copy.
    if (!WriteWhole(path + QStringLiteral(".bak"), original, &outcome.error)) {
        outcome.error = QStringLiteral("Záložní kopii nejde uložit: %1").arg(outcome.error);
        return outcome;
    }
    const QByteArray converted(conversion.bytes.data(), static_cast<qsizetype>(conversion.bytes.size()));
    if (!WriteWhole(path, converted, &outcome.error)) {
        outcome.error = QStringLiteral("Soubor nejde přepsat: %1").arg(outcome.error);
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace ucitel
