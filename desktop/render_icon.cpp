// tessaryn-render-icon: draws the project's SVG icon at the hicolor theme's bitmap sizes, as
// OUT/NxN/apps/tessaryn.png, at build time. Usage: tessaryn-render-icon ICON.svg OUT SIZE...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    // No display is needed to draw into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fputs("usage: tessaryn-render-icon ICON.svg OUT SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tessaryn-render-icon: %s is not an SVG picture\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "tessaryn-render-icon: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QString("%1x%1/apps").arg(size);
        const QString path = out.filePath(folder + "/tessaryn.png");
        if (!out.mkpath(folder) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "tessaryn-render-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
