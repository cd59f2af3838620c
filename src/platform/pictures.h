#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

namespace platform {

// A picture of the program, as pixels made at build time for the screen pixel
// ratios it ships, so that nothing is parsed or decoded at start-up. Returns
// the raster made for the smallest ratio not below `devicePixelRatio` (or the
// largest there is), with its device pixel ratio set; the pixels are shared,
// not copied. A null image for a name that was not baked.
QImage Picture(const char* name, qreal devicePixelRatio);

// An icon holding every raster baked for `name` (the window icon at 16 to 64
// pixels), so that the desktop picks the size it needs without scaling.
QIcon PictureIcon(const char* name);

}  // namespace platform

// A picture control: draws its picture stretched over the whole control, from
// the raster for the screen's pixel ratio, kept until the ratio changes.
class TImage : public QWidget {
public:
    // `picture` is a baked picture's name, a literal that outlives the control.
    TImage(const char* picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const char* picture_;
    QImage raster_;
    qreal rasterRatio_ = 0;
};
