// Brontal's program state: the program-wide values of every subsystem in a few
// plain structs, owned by one object and handed to the code that needs them by
// reference. A test builds a fresh one.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/text_tables.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
#include "appearance/themed_controls.h"
#include "bench/run_values.h"
#include "bench/test_selection_file.h"
#include "controls/control_context.h"
#include "core/app_values.h"
#include "core/cpu_identification.h"
#include "core/settings.h"
#include "core/shared_tables.h"
#include "mainwindow/network_services.h"
#include "platform/text/text_measurer.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace mainwindow {

// The page area of the main window, in twips.
struct ContentArea {
    int32_t ContentTop = 0;
    int32_t ContentLeft = 0;
    int32_t ContentWidth = 0;
    int32_t ContentHeight = 0;
};

// What the main window itself keeps while the program runs.
struct WindowValues {
    int CurrentPage = 0; // 0 to 5; written only by ShowPage
    ContentArea contentArea;
    QPoint GrabPoint { -1, -1 }; // x -1: no drag under way
    bool WindowMoveBusy = false;
    bool ExplorerAlignBusy = false;
    std::vector<bool> CommandEnabled = std::vector<bool>(256, true); // by CommandId
    QString LastOpenedFile; // the results file last chosen with the open command
    // The result rows of the document as last saved or opened, as a fingerprint
    // (ResultsFingerprint); 0 for none.
    quint64 KeptResults = 0;
    std::array<QString, 3> StatusTexts;
    QString WindowTitle;

    // The explorer bar: the stacked height of its visible frames and the Top of
    // the first one (8 px while the bar is not scrolled), both in twips.
    int32_t ExplorerStackHeight = 0;
    int32_t ExplorerScrollTop = 120;
    int LastExplorerFrame = 8;
    // The tooltip text last put into the tooltip box.
    QString LastTipText;
};

struct BrontalState {
    core::CoreValues core;
    core::SharedTables tables;
    core::Settings settings;
    bench::TestSelection testSelection {}; // true = the test is selected
    bench::RunValues run; // the benchmark run in progress, or the last one

    appearance::ThemeSettings theme;
    appearance::PictureLoader pictures;
    appearance::ThemeMeasures measures;
    appearance::TextTables texts;
    appearance::ThemedControlRegistry themedControls;
    QString CurrentThemeName; // the chosen theme's shown name and "/"
    QString CurrentLanguageName; // the chosen language's shown name and "/"

    platform::text::TextMeasurer measurer { 15.0 };
    bool scrollBarBusy = false;

    WindowValues window;

    core::OwnSystem ownSystem; // this machine's processor and memory
    NetworkValues network; // addresses, site mirror and a pending update

    // What the skinned controls of both main forms read.
    controls::ControlContext ControlContext()
    {
        return controls::ControlContext { theme, pictures, core.pixelTwips, measurer, measures, core.startingUp,
            scrollBarBusy, &themedControls };
    }
};

} // namespace mainwindow
