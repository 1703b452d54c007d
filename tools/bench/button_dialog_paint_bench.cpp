// Cost of painting a dialog of 20 CommandButtons.
#include "controls/command_button.h"
#include "support/control_fixture.h"
#include "widget_paint.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_PaintDialogOf20Buttons(benchmark::State& state)
{
    testing_support::ControlWorld world;
    QWidget dialog;
    dialog.resize(420, 300);
    for (int i = 0; i < 20; ++i) {
        // Parented to the dialog, so the buttons are painted with it and deleted when it goes.
        auto* button = new controls::CommandButton(world.Context(), &dialog);
        // Four buttons to a row, five rows: button 5 sits in column 1, row 1, at 1650 x 675 twips
        // (150 + 1500, 150 + 525).
        button->MoveTwips(150 + (i % 4) * 1500, 150 + (i / 4) * 525, 1350, 375);
        button->ResetControl();
        button->SetCaption(QStringLiteral("Button %1").arg(i + 1));
        button->SetImHigh(i == 3);
    }
    // The image is made and cleared once, before the timed loop, so each round times the paint
    // alone.
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state)
        PaintInto(dialog, image);
}
BENCHMARK(BM_PaintDialogOf20Buttons);

} // namespace
