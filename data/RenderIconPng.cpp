#include "window/form/Artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

// Writes Brimline's icon at one size as a PNG file, for the icon theme's fixed-size folders:
//   brimline_icon_png SIZE FILE
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimline_icon_png SIZE FILE\n");
        return 2;
    }
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&isNumber);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (!isNumber || size <= 0) {
        std::fprintf(stderr, "brimline_icon_png: not a size: %s\n", argv[1]);
        return 2;
    }
    const QImage icon = brimline::Artwork::iconImage(QSize(size, size));
    if (!QDir().mkpath(QFileInfo(file).path()) || !icon.save(file, "PNG")) {
        std::fprintf(stderr, "brimline_icon_png: cannot write %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
