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

struct Families {
    QString sans;
    QString times;
};

// The first of the candidates that this desktop has, or else the designed
// name, which the substitutions below then map.
QString FirstInstalled(const QStringList& candidates, const QStringList& installed)
{
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return candidates.constFirst();
}

// Looked up once. A font asked for by a name the desktop lacks makes Qt search
// fontconfig's fallback lists again for every new size (about 2.5 M
// instructions each at start-up); the family found here leads straight to the
// same face.
const Families& InstalledFamilies()
{
    static const Families families = [] {
        const QStringList installed = QFontDatabase::families();
        return Families{FirstInstalled(SansCandidates(), installed), FirstInstalled(TimesCandidates(), installed)};
    }();
    return families;
}

}  // namespace

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(SansCandidates().constFirst(), SansCandidates().mid(1));
    QFont::insertSubstitutions(TimesCandidates().constFirst(), TimesCandidates().mid(1));
}

QFont SansFont(int pixelSize)
{
    QFont font(InstalledFamilies().sans);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TimesFont(int pixelSize)
{
    QFont font(InstalledFamilies().times);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::Serif);
    // Unhinted, the remaining time below the pages runs into the button beside it.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace platform
