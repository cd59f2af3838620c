#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform {

// Core text is UTF-8.
inline QString FromCore(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToCore(const QString& text)
{
    return text.toStdString();
}

// A button, radio button or group box caption that shows "&" as it is
// instead of making it a keyboard mnemonic.
inline QString LiteralCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace platform
