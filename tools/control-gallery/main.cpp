// Control gallery: draws each skinned control in each of its looks in a test
// theme and writes one PNG per control, so the looks can be checked by eye.
// Each sheet lives in its own file and registers itself (gallery.h).
#include "gallery.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("control-gallery");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "control-gallery: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    gallery::ControlWorld world;
    auto sheets = gallery::Sheets();
    std::stable_sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    int failures = 0;
    for (const auto& sheet : sheets) {
        if (!sheet.draw(world, folder)) {
            std::fprintf(stderr, "control-gallery: could not write %s.png\n", sheet.name);
            ++failures;
        }
    }
    std::printf("control-gallery: wrote %d sheets to %s\n", int(sheets.size()) - failures, qPrintable(folder));
    return failures == 0 ? 0 : 1;
}
