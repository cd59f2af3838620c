#pragma once

#include <QByteArray>

namespace platform::internal {

// A hash string as crypto_pwhash_str writes it: printable ASCII without blanks,
// short enough for the verify call's fixed buffer.
bool LooksLikeHash(const QByteArray& hash);

// The hash from the setting's text; empty when the text is not exactly one
// hash line among comments and blank lines.
QByteArray HashFromSetting(const QByteArray& text);

}  // namespace platform::internal
