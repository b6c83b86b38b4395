// kiro-export-pictures DIR: writes the desktop icon into DIR laid out as an icon theme
// (NxN/apps/kiro-clock.png at each theme size, scalable/apps/kiro-clock.svg), for packaging.
#include "assets/drawings.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

// Creates the folders as needed and replaces an existing file. The flush belongs to the result
// because QFile buffers: a full disk may show only there, after write has accepted every byte.
bool writeFile(const QDir &theme, const QString &sizeFolder, const QString &name, const QByteArray &bytes)
{
    if (!theme.mkpath(sizeFolder + "/apps"))
        return false;
    QFile file(theme.filePath(sizeFolder + "/apps/" + name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush();
}

bool writePng(const QDir &theme, int size)
{
    const QImage icon = assets::drawIcon(size);
    // Both %1 take the same argument, so 16 gives "16x16".
    const QString folder = QString("%1x%1").arg(size);
    // The null test comes first, so a size without a layout fails before any folder is made.
    return !icon.isNull() && theme.mkpath(folder + "/apps") &&
           icon.save(theme.filePath(folder + "/apps/kiro-clock.png"), "PNG");
}

}  // namespace

// Status 2 means wrong usage, 1 a failed write. The first failure ends the run, and files written
// before it stay.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (int size : assets::kIconSizes) {
        if (!writePng(theme, size)) {
            std::fprintf(stderr, "%s: cannot write the %dx%d icon into %s\n", argv[0], size, size, argv[1]);
            return 1;
        }
    }
    if (!writeFile(theme, "scalable", "kiro-clock.svg", assets::drawIconSvg())) {
        std::fprintf(stderr, "%s: cannot write the scalable icon into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
