#pragma once
// The labels' captions as pictures, drawn when the program is built (tools/label_pictures.cpp), so
// that the window starts without the font system: one picture for each caption, font, box height,
// alignment and pair of colours the window shows, at screen scales 1 to 3.
#include <QFont>
#include <QImage>
#include <QRgb>
#include <QString>

namespace label_pictures {

struct Look {
    QFont font;
    int height;
    Qt::Alignment horizontal;
    QString caption;
    QRgb back;
    QRgb fore;
};

// The whole label at `scale` device pixels a pixel, with that device pixel ratio; a null image
// when there is none for this look.
QImage Picture(const Look &look, int scale);

// One built picture, as the generated table lists it: the colours it uses, and one index into
// them a device pixel, row by row.
struct Entry {
    const char *family;
    int pixelSize;
    int weight;
    int height;
    int horizontal;       // Qt::Alignment
    const char *caption;  // UTF-8
    QRgb back;
    QRgb fore;
    int scale;
    int width;  // device pixels; the height is height * scale
    const QRgb *colours;
    const unsigned char *pixels;
};

}  // namespace label_pictures
