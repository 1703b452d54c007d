// render-art [--icon | --bmp] SOURCE.svg OUTPUT WIDTH HEIGHT: draws the SVG at the
// given pixel size and writes it as a PNG, with --icon as an icon file with a
// colour and a grey image, or with --bmp as an uncompressed bitmap (for the
// splash, which the start reads before anything else and which decodes
// faster so). The output keeps the name it is given (".dat").
#include "art_render.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>

namespace {

// The SVG reader only warns about what it cannot draw; a picture drawn in part
// must fail the build instead.
int svgWarnings = 0;

void CountSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.svg")) {
        ++svgWarnings;
        std::fprintf(stderr, "render-art: %s\n", qPrintable(message));
    } else if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(CountSvgWarnings);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool icon = args.removeAll(QStringLiteral("--icon")) > 0;
    const bool bitmap = args.removeAll(QStringLiteral("--bmp")) > 0;
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.size() == 4 ? args[2].toInt(&widthOk) : 0;
    const int height = args.size() == 4 ? args[3].toInt(&heightOk) : 0;
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        std::fprintf(stderr, "usage: render-art [--icon | --bmp] SOURCE.svg OUTPUT WIDTH HEIGHT\n");
        return 2;
    }
    QString error;
    const QImage image = art::RenderSvg(args[0], QSize(width, height), error);
    QByteArray bytes;
    if (svgWarnings > 0) {
        error = QStringLiteral("%1 could not be read whole").arg(args[0]);
    } else if (!image.isNull()) {
        if (icon) {
            bytes = art::IconFile(image, error);
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!art::WithoutNeedlessAlpha(image).save(&buffer, bitmap ? "BMP" : "PNG"))
                error = QStringLiteral("cannot encode the picture");
        }
    }
    if (bytes.isEmpty() || !art::WriteFile(args[1], bytes, error)) {
        std::fprintf(stderr, "render-art: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
