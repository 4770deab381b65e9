// Compares two pictures pixel by pixel, for checking that a faster draw pass
// draws the same picture as before:
//
//   image_diff A.png B.png
//
// prints the number of pixels that differ, their bounding box and the first
// few with both colours; exit code 0 when the pictures are equal, 1 when they
// differ, 2 when one cannot be read or the sizes differ.
#include <QImage>
#include <QRect>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: image_diff A.png B.png\n");
        return 2;
    }
    const QImage a = QImage(argv[1]).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(argv[2]).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "image_diff: cannot read %s\n", a.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (a.size() != b.size()) {
        std::fprintf(stderr, "image_diff: sizes differ: %d x %d against %d x %d\n", a.width(),
                     a.height(), b.width(), b.height());
        return 2;
    }
    long differing = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] == rowB[x]) continue;
            if (differing < 10)
                std::printf("  (%d, %d): %08x against %08x\n", x, y, rowA[x], rowB[x]);
            ++differing;
            box |= QRect(x, y, 1, 1);
        }
    }
    std::printf("%ld of %lld pixels differ", differing,
                static_cast<long long>(a.width()) * a.height());
    if (differing > 0)
        std::printf(", within x %d..%d, y %d..%d", box.left(), box.right(), box.top(),
                    box.bottom());
    std::printf("\n");
    return differing == 0 ? 0 : 1;
}
