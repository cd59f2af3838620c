#pragma once

#include <array>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace ucitel {

using ScoreCounts = std::array<int, 16>;

// The colour of a score's verdict band: bottom red, middle amber, top green.
QColor BandColour(int score);

// Where score's bar may stand within `area`: its slot across (the bar is
// drawn in its middle) and the plot's height, so that readers of a rendered
// image know where to look.
struct Slot {
    int left;
    int right;
    int top;
    int bottom;  // the baseline's row: the bars end just above it
};
Slot HistogramSlot(const QRect& area, int score);

// Scores 0-15 on the x axis, the number of results up the y axis.
void PaintHistogram(QPainter& painter, const QRect& area, const ScoreCounts& counts);

QImage HistogramImage(const ScoreCounts& counts, QSize size = {720, 400});
// Writes PNG or SVG by the file's extension; false with the reason otherwise.
bool WriteHistogram(const QString& path, const ScoreCounts& counts, QString* error);

class HistogramWidget : public QWidget {
public:
    explicit HistogramWidget(QWidget* parent = nullptr);
    void SetCounts(const ScoreCounts& counts);
    const ScoreCounts& Counts() const { return counts_; }
    QSize sizeHint() const override { return {480, 280}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScoreCounts counts_{};
};

}  // namespace ucitel
