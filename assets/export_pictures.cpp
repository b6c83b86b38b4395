// kiro-export-pictures DIR: writes every picture of the window into DIR as PNG, for packaging.
#include "assets/pictures.h"

#include <QDir>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }

    std::vector<std::pair<QString, QImage>> pictures = {
        {"background.png", assets::BackgroundPicture()},
        {"colon.png", assets::ColonPicture()},
        {"running.png", assets::RunningPicture()},
        {"am.png", assets::AmPicture()},
        {"pm.png", assets::PmPicture()},
        {"icon.png", assets::IconPicture()},
    };
    for (int n = 0; n < 10; ++n)
        pictures.emplace_back(QString("glyph%1.png").arg(n), assets::GlyphPicture(n));

    for (const auto &[name, image] : pictures) {
        const QString path = dir.filePath(name);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
