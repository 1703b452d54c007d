// Cost of one full repaint of the main window at 1920 x 1080 with the daylight
// theme and the English texts, drawn offscreen into a reused image.
#include "appearance/language_files.h"
#include "mainwindow/manager.h"
#include "widget_paint.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_PaintMainWindow1920x1080(benchmark::State& benchState)
{
    const QString stage = QStringLiteral(BRONTAL_STAGE_DIR);
    mainwindow::BrontalState state;
    state.core.pixelTwips = core::ComputePixelTwips(15.0);
    state.core.screenExtent = { (1920 + 8) * 15, 1080 * 15 };
    state.core.programFolder = stage + QStringLiteral("/share/brontal/");
    state.core.systemFolder = stage + QStringLiteral("/share/");
    state.tables.scoreTable.Reset(24, 6, 3);
    state.window.WindowTitle = QStringLiteral("Brontal");
    state.CurrentThemeName = QStringLiteral("daylight/");

    mainwindow::Manager manager(state);
    manager.ApplyTheme();
    if (!manager.ThemeFolder().endsWith(QStringLiteral("/daylight/"))) {
        benchState.SkipWithError("the daylight theme is not staged; build the stage first");
        return;
    }
    manager.LoadAndApplyLanguage();
    manager.ShowAboutInfo();

    manager.resize(1920, 1080);
    manager.show();
    manager.ShowPage(0);
    manager.Form_Resize_Now();
    manager.Check_Explorer_Frames();
    QApplication::processEvents();

    QImage image(manager.size(), QImage::Format_ARGB32_Premultiplied);
    PaintInto(manager, image);
    if (image.pixel(8, 8) == image.pixel(image.width() / 2, image.height() / 2)
        && image.pixel(8, 8) == image.pixel(image.width() - 8, image.height() - 8)) {
        benchState.SkipWithError("the main window drew nothing");
        return;
    }
    for (auto _ : benchState)
        PaintInto(manager, image);
}
BENCHMARK(BM_PaintMainWindow1920x1080)->Unit(benchmark::kMillisecond);

} // namespace
