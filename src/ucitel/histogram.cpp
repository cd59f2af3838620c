/*
 * Draws a bar chart of how many results reached each score from 0 to 15, on any QPainter.
 * PaintHistogram does all the drawing within a given rectangle, and HistogramSlot gives callers
 * the same geometry. HistogramImage paints into a QImage, WriteHistogram saves PNG or SVG by the
 * file's suffix, and HistogramWidget repaints its stored counts on screen. Bars take the colour of
 * the score's verdict band, and the y scale follows the largest count.
 */
#include "ucitel/histogram.h"

#include <algorithm>

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "core/evaluation.h"

namespace ucitel {
namespace {

// Room around the plot: count labels on the left, the legend at the top, and the score numbers and
// axis caption below.
constexpr int kLeftMargin = 44;
constexpr int kRightMargin = 12;
constexpr int kTopMargin = 34;
constexpr int kBottomMargin = 40;

QRect PlotArea(const QRect& area)
{
    return area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

}  // namespace

// Red is returned for the bottom band and for any value the switch does not name.
QColor BandColour(int score)
{
    switch (kvizomat::VerdictBandFor(score)) {
    case kvizomat::VerdictBand::Top:
        return {46, 160, 67};
    case kvizomat::VerdictBand::Middle:
        return {230, 160, 20};
    case kvizomat::VerdictBand::Bottom:
        break;
    }
    return {210, 50, 45};
}

Slot HistogramSlot(const QRect& area, int score)
{
    const QRect plot = PlotArea(area);
    // Scores split the plot's width into 16 slots by integer division. For the 720×400 export the
    // plot is 664 px wide from x 44, so score 0 spans 44 to 85 and score 15 spans 666 to 708. The
    // top is 34 and the bottom is 360, one below the plot's last row.
    const int left = plot.left() + plot.width() * score / 16;
    const int right = plot.left() + plot.width() * (score + 1) / 16;
    return {left, right, plot.top(), plot.bottom() + 1};
}

void PaintHistogram(QPainter& painter, const QRect& area, const ScoreCounts& counts)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QRect plot = PlotArea(area);
    // At least 1, so an all-zero histogram draws no bars and a single 0 line instead of dividing
    // by zero.
    const int highest = std::max(1, *std::max_element(counts.begin(), counts.end()));
    // The generic family: an SVG names it, and a viewer elsewhere has no
    // "MS Sans Serif" substitution to fall back on.
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    painter.setFont(font);

    // Grid lines at whole counts, at most about eight of them.
    const int step = std::max(1, (highest + 7) / 8);
    painter.setPen(QColor(225, 225, 225));
    for (int value = 0; value <= highest; value += step) {
        // Counts map linearly onto the plot's height, with 0 at its bottom row and the highest
        // count at its top.
        const int y = plot.bottom() - plot.height() * value / highest;
        painter.drawLine(plot.left(), y, plot.right(), y);
        // The pen is black only for the number and goes back to grey for the next grid line.
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), y - 8, kLeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value));
        painter.setPen(QColor(225, 225, 225));
    }

    for (int score = 0; score < 16; ++score) {
        const Slot slot = HistogramSlot(area, score);
        const int width = slot.right - slot.left;
        const int height = plot.height() * counts[static_cast<std::size_t>(score)] / highest;
        // The bar leaves an eighth of its slot free on each side: a 41 px slot gives a 5 px gap on
        // each side and a 31 px bar. The bar ends just above the baseline drawn below.
        const QRect bar(slot.left + width / 8, plot.bottom() + 1 - height, width - 2 * (width / 8), height);
        // A zero count draws no bar, but the score's number is still written under its slot.
        if (height > 0)
            painter.fillRect(bar, BandColour(score));
        painter.setPen(Qt::black);
        painter.drawText(QRect(slot.left, plot.bottom() + 4, width, 16), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(score));
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.left(), plot.bottom() + 1, plot.right(), plot.bottom() + 1);
    painter.drawText(QRect(plot.left(), plot.bottom() + 20, plot.width(), 18), Qt::AlignHCenter,
                     QStringLiteral("Body"));

    // The legend: one swatch per verdict band.
    const struct {
        // A score inside each band, from which BandColour gives the swatch, so the legend cannot
        // disagree with the bars.
        int score;
        QString text;
    } legend[] = {{0, QStringLiteral("0–6 bodů")}, {7, QStringLiteral("7–12 bodů")}, {13, QStringLiteral("13–15 bodů")}};
    int x = plot.left();
    painter.drawText(QRect(area.left() + 4, area.top() + 8, kLeftMargin + 60, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Počet"));
    // The swatches start 60 px right of the plot's left edge, after the "Počet" caption; each next
    // item moves right by its text's measured width plus fixed gaps.
    x += 60;
    for (const auto& item : legend) {
        painter.fillRect(QRect(x, area.top() + 11, 12, 12), BandColour(item.score));
        const int textWidth = painter.fontMetrics().horizontalAdvance(item.text);
        painter.drawText(QRect(x + 16, area.top() + 8, textWidth + 4, 18), Qt::AlignLeft | Qt::AlignVCenter, item.text);
        x += 16 + textWidth + 18;
    }
    painter.restore();
}

QImage HistogramImage(const ScoreCounts& counts, QSize size)
{
    // PaintHistogram fills the whole area white first, so the image's uninitialised pixels never
    // show.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintHistogram(painter, image.rect(), counts);
    return image;
}

bool WriteHistogram(const QString& path, const ScoreCounts& counts, QString* error)
{
    // The suffix is compared in lower case, so "graf.PNG" is written as PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QSize size(720, 400);
    // The painter lives only in this block: its destruction finishes the SVG output on the file
    // before the commit below.
    if (suffix == QStringLiteral("svg")) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QStringLiteral("Výsledky třídy"));
        QPainter painter(&generator);
        PaintHistogram(painter, QRect(QPoint(0, 0), size), counts);
    } else if (suffix == QStringLiteral("png")) {
        if (!HistogramImage(counts, size).save(&file, "PNG")) {
            *error = QStringLiteral("obrázek PNG nejde zapsat");
            file.cancelWriting();
            return false;
        }
    } else {
        *error = QStringLiteral("graf umí jen .png a .svg");
        // Any other suffix cancels the save file, so nothing appears at the path.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

HistogramWidget::HistogramWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(360, 220);
}

// update() schedules a repaint, so the widget shows the new counts at its next paint.
void HistogramWidget::SetCounts(const ScoreCounts& counts)
{
    counts_ = counts;
    update();
}

void HistogramWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintHistogram(painter, rect(), counts_);
}

}  // namespace ucitel
