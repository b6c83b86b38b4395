// Draws every caption the window's labels show, in every pair of colours each label takes, at one
// screen scale, through the labels' own text drawing, and writes them as a C++ table, each picture
// as its colours and an index a pixel: label_pictures SCALE OUTPUT.cpp. Run under the pinned font
// configuration (label_fonts.conf) and with QT_SCALE_FACTOR=SCALE, since Qt hints text only while
// it does not scale.
#include "platform/fonts.h"
#include "ui/face_colours.h"
#include "ui/label_text.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Colours {
    QRgb back;
    QRgb fore;
};

// The window's labels as ui/clock_window.cpp makes them: font, box height, alignment, the captions
// each can show and its colours. A look missing here is drawn through the font system at run time.
struct LabelLooks {
    QFont font;
    int height;
    Qt::Alignment horizontal;
    std::vector<const char *> captions;
    std::vector<Colours> colours;
};

std::vector<LabelLooks> WindowLabels()
{
    const QFont gothic = platform::DesignFont("ＭＳ Ｐゴシック", 11, 700);
    const QFont mincho = platform::DesignFont("ＭＳ Ｐ明朝", 12, 400);
    const Colours plain{kBlack, kOrange}, selected{kRed, kBlack}, pressed{kRed, kOrange};
    return {
        {gothic, 11, Qt::AlignHCenter, {"EXIT"}, {plain, pressed}},
        {gothic, 11, Qt::AlignHCenter, {"CL", "TM"}, {plain, selected}},
        {gothic, 11, Qt::AlignHCenter, {"START", "STOP", "CLEAR"}, {plain}},
        {gothic, 11, Qt::AlignRight, {"Always Top", "Default"}, {plain}},
        {mincho, 12, Qt::AlignLeft, {"現在時刻", "計測機"}, {plain}},
    };
}

// Two colours and the blends between them: a few dozen colours a picture, an index a pixel, which
// the program reads back without a decoder.
struct Indexed {
    QList<QRgb> colours;
    QByteArray pixels;
};

bool IndexedOf(const QImage &picture, Indexed &out)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            qsizetype i = out.colours.indexOf(c);
            if (i < 0) {
                if (out.colours.size() == 256)
                    return false;
                i = out.colours.size();
                out.colours.append(c);
            }
            out.pixels.append(char(uchar(i)));
        }
    return true;
}

QString Numbers(const QList<QRgb> &colours)
{
    QStringList out;
    for (QRgb c : colours)
        out << QString("0x%1u").arg(c, 8, 16, QLatin1Char('0'));
    return out.join(",");
}

QImage Drawn(const LabelLooks &looks, const char *caption, Colours colours, int scale)
{
    const QString text = QString::fromUtf8(caption);
    const QRect box(0, 0, label_text::FittedWidth(looks.font, text), looks.height);
    QImage picture(box.size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    QPainter p(&picture);
    label_text::Paint(p, box, looks.font, looks.horizontal, text, colours.back, colours.fore);
    return picture;
}

QString ByteList(const QByteArray &bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i)
        out += QString("%1%2")
                   .arg(uchar(bytes[i]))
                   .arg(i + 1 < bytes.size() ? (i % 24 == 23 ? ",\n" : ",") : "");
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int scale = argc == 3 ? std::atoi(argv[1]) : 0;
    if (scale < 1 || scale > 3 || qRound(app.devicePixelRatio()) != scale) {
        std::fprintf(stderr, "usage: QT_SCALE_FACTOR=SCALE label_pictures SCALE OUTPUT.cpp, SCALE 1 to 3\n");
        return 2;
    }
    QString pictures, entries;
    int n = 0;
    for (const LabelLooks &looks : WindowLabels()) {
        // Drawn in another font, the pictures would not be the face.
        const QString found = QFontInfo(looks.font).family();
        if (found.compare(looks.font.family(), Qt::CaseInsensitive) != 0) {
            std::fprintf(stderr, "label_pictures: font %s not found (got %s); install the IPA fonts\n",
                         qPrintable(looks.font.family()), qPrintable(found));
            return 1;
        }
        for (const char *caption : looks.captions)
            for (Colours colours : looks.colours) {
                const QImage picture = Drawn(looks, caption, colours, scale);
                Indexed indexed;
                if (!IndexedOf(picture, indexed)) {
                    std::fprintf(stderr, "label_pictures: %s has more than 256 colours\n", caption);
                    return 1;
                }
                pictures += QString("const QRgb c%1[] = {%2};\nconst unsigned char p%1[] = {\n%3};\n")
                                .arg(n)
                                .arg(Numbers(indexed.colours), ByteList(indexed.pixels));
                entries +=
                    QString("    {\"%1\", %2, %3, %4, %5, \"%6\", 0x%7u, 0x%8u, %9, %10, c%11, p%11},\n")
                        .arg(looks.font.family())
                        .arg(looks.font.pixelSize())
                        .arg(looks.font.weight())
                        .arg(looks.height)
                        .arg(int(looks.horizontal))
                        .arg(QString::fromUtf8(caption))
                        .arg(colours.back, 8, 16, QLatin1Char('0'))
                        .arg(colours.fore, 8, 16, QLatin1Char('0'))
                        .arg(scale)
                        .arg(picture.width())
                        .arg(n);
                ++n;
            }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "label_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream s(&out);
    s << "// Written by label_pictures when the program is built.\n"
      << "#include \"ui/label_pictures.h\"\n\nnamespace label_pictures {\nnamespace {\n"
      << pictures << "}  // namespace\n\n"
      << "extern const Entry kEntries" << scale << "[];\nextern const int kEntryCount" << scale << ";\n"
      << "const Entry kEntries" << scale << "[] = {\n"
      << entries << "};\nconst int kEntryCount" << scale << " = " << n
      << ";\n\n}  // namespace label_pictures\n";
    return s.status() == QTextStream::Ok && out.flush() ? 0 : 1;
}
