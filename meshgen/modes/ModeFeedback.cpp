#include "meshgen/modes/ModeFeedback.h"

namespace vorn::meshmodes {

void drawBand(Canvas& canvas, LogicalPoint from, LogicalPoint to) {
    canvas.setXorMode(true);
    canvas.setPen(kBandPen);
    canvas.drawLine({from.x, from.y}, {to.x, to.y});
    canvas.setXorMode(false);
}

void drawRing(Canvas& canvas, const ViewTransform& transform, double x, double y) {
    const LogicalPoint at = transform.worldToLogical(x, y);
    // 90 twips: 6 pixels at 96 dots per inch.
    constexpr int kRadius = 90;
    canvas.setPen(kPickedPen);
    canvas.setBrush(Brush::none());
    canvas.drawEllipse({at.x - kRadius, at.y + kRadius, at.x + kRadius, at.y - kRadius});
}

}  // namespace vorn::meshmodes
