#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

namespace {

const QStringList& SansCandidates()
{
    static const QStringList candidates = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                           QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    return candidates;
}

const QStringList& TimesCandidates()
{
    static const QStringList candidates = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                           QStringLiteral("DejaVu Serif")};
    return candidates;
}

// The first of the candidates that this desktop has, looked up once. A font
// asked for by a name the desktop lacks makes Qt search fontconfig's fallback
// lists on every new size (about 2.5 M instructions each at start-up); the
// family found here leads straight to the same face.
QString InstalledFamily(const QStringList& candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    // None of them: the designed name, with the substitutions below.
    return candidates.constFirst();
}

const QString& SansFamily()
{
    static const QString family = InstalledFamily(SansCandidates());
    return family;
}

const QString& TimesFamily()
{
    static const QString family = InstalledFamily(TimesCandidates());
    return family;
}

}  // namespace

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(SansCandidates().constFirst(), SansCandidates().mid(1));
    QFont::insertSubstitutions(TimesCandidates().constFirst(), TimesCandidates().mid(1));
}

QFont SansFont(int pixelSize)
{
    QFont font(SansFamily());
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TimesFont(int pixelSize)
{
    QFont font(TimesFamily());
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::Serif);
    // Unhinted, the remaining time below the pages runs into the button beside it.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace platform
