#include "platform/pictures.h"

#include <cmath>
#include <cstring>

#include <QPainter>
#include <QPixmap>

#include "platform/baked_pictures.h"

namespace platform {

namespace {

QImage Wrap(const BakedPicture& baked)
{
    // Read-only over the program's own data: shared until someone writes to it.
    QImage image(reinterpret_cast<const uchar*>(baked.pixels), baked.width, baked.height, baked.width * 4,
                 QImage::Format_ARGB32_Premultiplied);
    if (baked.scale != 100)
        image.setDevicePixelRatio(baked.scale / 100.0);
    return image;
}

}  // namespace

QImage Picture(const char* name, qreal devicePixelRatio)
{
    const int wanted = static_cast<int>(std::lround(devicePixelRatio * 100));
    // The smallest at or above the ratio, else the largest: scaling down stays
    // sharp, scaling up does not.
    const BakedPicture* fitting = nullptr;
    const BakedPicture* largest = nullptr;
    for (int i = 0; i < kBakedPictureCount; ++i) {
        const BakedPicture& baked = kBakedPictures[i];
        if (std::strcmp(baked.name, name) != 0)
            continue;
        if (baked.scale >= wanted && (!fitting || baked.scale < fitting->scale))
            fitting = &baked;
        if (!largest || baked.scale > largest->scale)
            largest = &baked;
    }
    if (fitting)
        return Wrap(*fitting);
    return largest ? Wrap(*largest) : QImage();
}

QIcon PictureIcon(const char* name)
{
    QIcon icon;
    for (int i = 0; i < kBakedPictureCount; ++i) {
        const BakedPicture& baked = kBakedPictures[i];
        if (std::strcmp(baked.name, name) == 0) {
            QImage image = Wrap(baked);
            // An icon's sizes are its pixels; each raster stands for its own size.
            image.setDevicePixelRatio(1);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

}  // namespace platform

TImage::TImage(const char* picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
{
}

void TImage::paintEvent(QPaintEvent* /*event*/)
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != rasterRatio_) {
        raster_ = platform::Picture(picture_, ratio);
        rasterRatio_ = ratio;
    }
    QPainter painter(this);
    const QSizeF natural = raster_.deviceIndependentSize();
    if (std::abs(natural.width() - width()) < 1 && std::abs(natural.height() - height()) < 1) {
        // Made for this size and ratio: copied as it is, pixel for pixel.
        painter.drawImage(QPointF(0, 0), raster_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), raster_);
    }
}
