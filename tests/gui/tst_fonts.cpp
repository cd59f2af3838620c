#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "platform/fonts.h"

// The design's font names ("MS Sans Serif", "Times New Roman") are looked up
// once and the fonts asked for by the installed family that stands in for
// them: the same face as the substitution gives, without Qt searching
// fontconfig's fallbacks for every size.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::InstallFontSubstitutions(); }

    void designFontIsTheSubstitutedFace_data();
    void designFontIsTheSubstitutedFace();
};

void TestFonts::designFontIsTheSubstitutedFace_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("designedFamily");
    QTest::addColumn<int>("pixelSize");

    for (const int size : {11, 13})
        QTest::addRow("sans %d", size) << platform::SansFont(size) << QStringLiteral("MS Sans Serif") << size;
    for (const int size : {16, 19, 21})
        QTest::addRow("times %d", size) << platform::TimesFont(size) << QStringLiteral("Times New Roman") << size;
}

void TestFonts::designFontIsTheSubstitutedFace()
{
    QFETCH(QFont, font);
    QFETCH(QString, designedFamily);
    QFETCH(int, pixelSize);

    QVERIFY2(QFontDatabase::families().contains(font.family(), Qt::CaseInsensitive), qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);

    QFont designed(designedFamily);
    designed.setPixelSize(pixelSize);
    designed.setStyleHint(font.styleHint());
    designed.setHintingPreference(font.hintingPreference());
    const QFontInfo chosen(font);
    const QFontInfo substituted(designed);
    QCOMPARE(chosen.family(), substituted.family());
    QCOMPARE(chosen.styleName(), substituted.styleName());
    QCOMPARE(QFontMetrics(font).horizontalAdvance(QStringLiteral("Spusť test – Řešení otázky")),
             QFontMetrics(designed).horizontalAdvance(QStringLiteral("Spusť test – Řešení otázky")));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
