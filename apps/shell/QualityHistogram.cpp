/*
 * Draws the ten counts given to setCounts as bars scaled against the largest count, with each
 * count written above its bar and the bin's lower bound below it. setCounts only stores the array
 * and asks for a repaint. paintEvent works out the whole layout again from the widget's current
 * size on every paint.
 */
#include "apps/shell/QualityHistogram.h"

#include <QPainter>
#include <algorithm>

namespace vorn::shell {

QualityHistogram::QualityHistogram(QWidget* parent) : QWidget(parent) {
    setObjectName("histogram");
}

void QualityHistogram::setCounts(const std::array<std::int32_t, 10>& counts) {
    counts_ = counts;
    update();
}

void QualityHistogram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int textHeight = fontMetrics().height();
    // Room for the counts above the bars and the bin bounds below them.
    const QRect plot = rect().adjusted(6, textHeight + 4, -6, -(textHeight + 4));
    const int bins = static_cast<int>(counts_.size());
    // The floor of 1 keeps the division below defined when every count is zero; then no bar is
    // drawn, and only the baseline and the zero labels remain.
    const std::int32_t largest = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
    const double slot = plot.width() / static_cast<double>(bins);
    painter.setPen(palette().text().color());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int i = 0; i < bins; ++i) {
        const std::int32_t count = counts_[static_cast<std::size_t>(i)];
        // Each edge is rounded from i times the slot on its own, so rounding errors never build up
        // across bins: a plot 408 pixels wide gives a slot of 40.8, and bin 3 spans 122 to 163
        // past the plot's left edge.
        const int left = plot.left() + static_cast<int>(i * slot);
        const int right = plot.left() + static_cast<int>((i + 1) * slot);
        // A bin with anything in it shows at least one pixel of bar.
        const int height = count == 0 ? 0
                                      : std::max(1, static_cast<int>(static_cast<double>(count) /
                                                                     largest * plot.height()));
        // Two pixels come off each side of the slot, leaving a four-pixel gap between neighbouring
        // bars.
        const QRect bar(left + 2, plot.bottom() - height, right - left - 4, height);
        // Bins below 0.5, where Smooth splits boundary triangles, in red.
        painter.fillRect(bar, i < 5 ? QColor(200, 60, 40) : QColor(60, 110, 190));
        painter.drawText(QRect(left, bar.top() - textHeight - 2, right - left, textHeight),
                         Qt::AlignCenter, QString::number(count));
        // The lower bound is i / 10 with one decimal, so bin 3 reads 0.3.
        painter.drawText(QRect(left, plot.bottom() + 2, right - left, textHeight), Qt::AlignCenter,
                         QString::number(i / 10.0, 'f', 1));
    }
}

}  // namespace vorn::shell
