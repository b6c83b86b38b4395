// kiro-scale-picture IN FACTOR OUT: enlarges a PNG by a whole factor, each pixel becoming a
// FACTOR x FACTOR block, so the pixel-art icon stays sharp at the larger theme sizes.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT.png FACTOR OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int factor = std::atoi(argv[2]);
    if (factor < 1 || factor > 64) {
        std::fprintf(stderr, "%s: FACTOR must be a whole number from 1 to 64, not %s\n", argv[0], argv[2]);
        return 2;
    }
    const QImage read(QString::fromLocal8Bit(argv[1]));
    if (read.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QImage in = read.convertToFormat(QImage::Format_ARGB32);
    // By hand rather than QImage::scaled, which promises no exact block repetition.
    QImage out(in.width() * factor, in.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(in.constScanLine(y / factor));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            to[x] = from[x / factor];
    }
    if (!read.hasAlphaChannel())
        out = out.convertToFormat(QImage::Format_RGB32);
    if (!out.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
