// Renders the sample server's pictures from their drawings: render <drawing.svg> <picture.png|jpg>.
// The picture takes the drawing's own size; JPEG pictures are written at quality 85.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s drawing.svg picture.(png|jpg)\n", argv[0]);
        return 2;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QImage picture(drawing.defaultSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[2]);
    return picture.save(out, nullptr, out.endsWith(QLatin1String(".jpg")) ? 85 : -1) ? 0 : 1;
}
