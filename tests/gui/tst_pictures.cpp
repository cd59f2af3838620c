#include <optional>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "platform/pictures.h"
#include "support/windows_fixture.h"
#include "test/test.h"
#include "test_about/test_about.h"

// The pictures are made at build time for the screen pixel ratios the program
// ships; each control takes the raster for its screen, drawn 1:1 where one was
// made for that ratio, so that nothing is blurred on a high-density screen.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void rasterForRatio_data();
    void rasterForRatio();
    void unknownPictureIsNull();
    void firstPageDrawingIsPaintedAsBaked();
    void windowIconHasEverySize();
    void aboutPictureComesWithFirstShowing();

private:
    std::optional<WindowsFixture> windows_;
};

void TestPictures::cleanup()
{
    if (AboutBox)
        AboutBox->hide();
    windows_.reset();
}

void TestPictures::rasterForRatio_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qreal>("screenRatio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("rasterRatio");
    QTest::addColumn<QSize>("designedSize");

    const QSize drawing(313, 225);
    QTest::newRow("drawing 1x") << QStringLiteral("computer") << 1.0 << drawing << 1.0 << drawing;
    QTest::newRow("drawing 1.5x") << QStringLiteral("computer") << 1.5 << QSize(470, 338) << 1.5 << drawing;
    QTest::newRow("drawing 2x") << QStringLiteral("computer") << 2.0 << QSize(626, 450) << 2.0 << drawing;
    // Between two: the larger, scaled down. Beyond the largest: the largest.
    QTest::newRow("drawing 1.25x") << QStringLiteral("computer") << 1.25 << QSize(470, 338) << 1.5 << drawing;
    QTest::newRow("drawing 3x") << QStringLiteral("computer") << 3.0 << QSize(626, 450) << 2.0 << drawing;
    const QSize about(80, 69);
    QTest::newRow("about 1x") << QStringLiteral("about") << 1.0 << about << 1.0 << about;
    QTest::newRow("about 1.5x") << QStringLiteral("about") << 1.5 << QSize(120, 104) << 1.5 << about;
    QTest::newRow("about 2x") << QStringLiteral("about") << 2.0 << QSize(160, 138) << 2.0 << about;
    QTest::newRow("tick 1.5x") << QStringLiteral("tick") << 1.5 << QSize(46, 40) << 2.0 << QSize(23, 20);
    QTest::newRow("cross 2x") << QStringLiteral("cross") << 2.0 << QSize(26, 24) << 2.0 << QSize(13, 12);
}

void TestPictures::rasterForRatio()
{
    QFETCH(QString, picture);
    QFETCH(qreal, screenRatio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, rasterRatio);
    QFETCH(QSize, designedSize);

    const QImage raster = platform::Picture(picture.toUtf8().constData(), screenRatio);
    QCOMPARE(raster.size(), pixels);
    QCOMPARE(raster.devicePixelRatio(), rasterRatio);
    QCOMPARE(raster.format(), QImage::Format_ARGB32_Premultiplied);
    // Within the half pixel that a 1.5x raster rounds to.
    QVERIFY(qAbs(raster.deviceIndependentSize().width() - designedSize.width()) < 1);
    QVERIFY(qAbs(raster.deviceIndependentSize().height() - designedSize.height()) < 1);
    // Real pixels, not an empty canvas: the middle of every picture is drawn.
    QCOMPARE(qAlpha(raster.pixel(raster.width() / 2, raster.height() * 3 / 4)), 255);
}

void TestPictures::unknownPictureIsNull()
{
    QVERIFY(platform::Picture("no such picture", 1.0).isNull());
    QVERIFY(platform::PictureIcon("no such picture").isNull());
}

void TestPictures::firstPageDrawingIsPaintedAsBaked()
{
    windows_.emplace();
    QWidget* image = windows_->form().Image1;
    QCOMPARE(image->size(), QSize(313, 225));

    // Over a plain background, the control shows the baked raster pixel for pixel.
    QImage painted(image->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    image->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage baked = platform::Picture("computer", 1.0);
    QCOMPARE(painted, baked);
}

void TestPictures::windowIconHasEverySize()
{
    windows_.emplace();
    const QList<QSize> sizes = windows_->form().windowIcon().availableSizes();
    for (const int side : {16, 24, 32, 48, 64})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

void TestPictures::aboutPictureComesWithFirstShowing()
{
    windows_.emplace(WindowsFixture::MainWindow::Hidden);
    QVERIFY(AboutBox->ProgramIcon->pixmap().isNull());

    AboutBox->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    const QPixmap picture = AboutBox->ProgramIcon->pixmap();
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(80, 69));
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             platform::Picture("about", AboutBox->devicePixelRatioF()));
    QCOMPARE(AboutBox->ProgramIcon->size(), QSize(80, 69));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
