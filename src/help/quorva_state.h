// Quorva's program state: the help program's own program-wide values, its theme,
// pictures and texts, the window's values and the tables of the page index and
// the search, in plain structs owned by one object and handed on by reference.
// A test builds a fresh one; Brontal's state is never shared with it.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
#include "appearance/themed_controls.h"
#include "controls/control_context.h"
#include "core/app_values.h"
#include "core/string_tables.h"
#include "help/command_line.h"
#include "help/help_language.h"
#include "help/help_layout.h"
#include "help/page_index.h"
#include "platform/text/text_measurer.h"

#include <QPoint>
#include <QString>
#include <array>

namespace help {

// The values computed once at start.
struct QuorvaValues {
    core::PixelTwips pixelTwips;
    core::ScreenExtent screenExtent;
    int32_t frameMetrics = 0; // the window's border width in twips
    QString programFolder; // <prefix>/share/quorva/: the help program's pictures and icons
    QString systemFolder; // <prefix>/share/: the theme folders lie below it
    QString lineBreak = QStringLiteral("\r\n");
    bool StartingUp = true;

    int StartMode = StartOnPages;
    QString languageFile; // the help language file, as the command line gave it
    QString HelpFolder; // its folder, ending in "/": the help pages lie there

    QString CurrentThemeName; // the theme folder's shown name and "/"
    QString QuorvaIndex; // "1" to "4": this installation's question mailbox
};

// What the help window keeps while the program runs.
struct HelpWindowValues {
    int CurrentView = 0; // 0 pages, 1 page index, 2 search, 3 question form
    ContentArea contentArea;
    QPoint GrabPoint { -1, -1 }; // x -1: no drag under way
    bool WindowMoveBusy = false;
    bool PanelAlignBusy = false;
    bool HoverCleared = false;
};

struct Quorva {
    QuorvaValues values;
    HelpWindowValues window;
    HelpIndexTables tables; // the page index and the search

    appearance::ThemeSettings theme;
    appearance::PictureLoader pictures;
    appearance::ThemeMeasures measures;
    appearance::ThemedControlRegistry themedControls;
    std::array<QString, HelpShortTextCount> HelpShortTexts;

    platform::text::TextMeasurer measurer { 15.0 };
    bool scrollBarBusy = false;

    // What the help window's skinned controls read.
    controls::ControlContext ControlContext()
    {
        return controls::ControlContext { theme, pictures, values.pixelTwips, measurer, measures,
            values.StartingUp, scrollBarBusy, &themedControls };
    }
};

} // namespace help
