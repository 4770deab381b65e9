#pragma once
// The drawing benchmarks' peer: every side of a TIN mapped through the pass's
// own view transform and drawn with plain QPainter::drawLines, one call per
// batch, with no shading, contours or frame.
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "render/ViewTransform.h"

namespace vorn::bench {

inline void drawEdgesOnly(const Tin& tin, const ViewTransform& transform, QImage& image) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(127, 127, 127), 0));
    std::vector<QLine> batch;
    batch.reserve(4096);
    auto pixel = [&transform](const Node* n) {
        const LogicalPoint p = transform.worldToLogical(n->x, n->y);
        return QPoint(p.x / 15, -p.y / 15);
    };
    for (const Item* item = tin.sides.head(); item; item = item->next) {
        const auto* s = static_cast<const Segment*>(item);
        batch.emplace_back(pixel(s->nodes[0]), pixel(s->nodes[1]));
        if (batch.size() == 4096) {
            painter.drawLines(batch.data(), static_cast<int>(batch.size()));
            batch.clear();
        }
    }
    painter.drawLines(batch.data(), static_cast<int>(batch.size()));
    painter.end();
}

}  // namespace vorn::bench
