// Pages, explorer frames per page, the tip of the day and the status bar.
#include "mainwindow/pages_status.h"

#include "appearance/text_tables.h"
#include "appearance/theme_settings.h"
#include "bench/results_file.h"
#include "controls/explorer_frame.h"
#include "controls/simple_box.h"
#include "controls/status_label.h"
#include "controls/tool_button.h"
#include "core/text_helpers.h"

#include <QLabel>

namespace mainwindow {

// Switches the main window between its pages, keeps the tab buttons, panels, explorer frames and
// window colour in line with the current page, and shows the tips and the status bar. The current
// page and the status texts live in the shared WindowValues, the tips and their index in the
// TextTables, and work outside this class goes to the PageHost. Pages below EmptyPage have a tab
// button and a panel, while those from EmptyPage up to PageCount have neither and take the theme's
// shadow colour. SetStatusText writes only the first status text, and RefreshStatusBar then copies
// every status text to its label.
Pages::Pages(PageControls controls, WindowValues& window, appearance::TextTables& texts,
    const appearance::ThemeSettings& theme, PageHost& host)
    : controls(std::move(controls))
    , window(window)
    , texts(texts)
    , theme(theme)
    , host(host)
{
}

// Null for pages without a tab (negative, EmptyPage and above) and when the tool button list is
// too short for the computed index.
controls::ToolButton* Pages::TabButton(int page) const
{
    const int index = FirstTabButton + page;
    return page >= 0 && page < EmptyPage && index < int(controls.toolButtons.size())
        ? controls.toolButtons[size_t(index)]
        : nullptr;
}

void Pages::ShowPage(int n)
{
    // An invalid page or the page already shown changes nothing here, but the command states,
    // frames, explorer layout and jump list below are still refreshed.
    if (n >= 0 && n < PageCount && n != window.CurrentPage) {
        window.CurrentPage = n;
        host.ScrollPageToTop(n);
        host.LayoutCurrentPage();
        for (controls::SimpleBox* panel : controls.panels)
            if (panel)
                panel->SetShowThis(false);
        for (int page = 0; page < EmptyPage; ++page)
            if (controls::ToolButton* tab = TabButton(page))
                tab->SetSunken(false);
        if (n < EmptyPage) {
            host.SetWindowBackColor(appearance::ThemeColor(theme.theme_light));
            if (controls::ToolButton* tab = TabButton(n))
                tab->SetSunken(true);
            if (n < int(controls.panels.size()) && controls.panels[size_t(n)])
                controls.panels[size_t(n)]->SetShowThis(true);
        } else {
            host.SetWindowBackColor(appearance::ThemeColor(theme.theme_shadow));
        }
    }
    host.UpdateCommandStates();
    ShowPageFrames();
    host.LayoutExplorer(0);
    host.FillJumpList();
}

void Pages::ShowPageFrames()
{
    // A frame is shown when its tag contains the page number anywhere: a tag "13" shows the frame
    // on pages 1 and 3 alike.
    const QString digits = QString::number(window.CurrentPage);
    for (controls::ExplorerFrame* frame : controls.explorerFrames)
        if (frame)
            frame->setVisible(frame->Tag().contains(digits, Qt::CaseInsensitive));
}

void Pages::ShowTip()
{
    // An empty tip list gets one empty tip, so index 0 is always valid and the heading reads "TIP:
    // 1 of 1".
    if (texts.tipTexts.isEmpty())
        texts.tipTexts.append(QString());
    const int last = int(texts.tipTexts.size()) - 1;
    // An index past the last tip wraps to the first: with 5 tips, NextTip from index 4 gives 5,
    // which is reset to 0 and shown as "TIP: 1 of 5".
    if (texts.tipIndex > last || texts.tipIndex < 0)
        texts.tipIndex = 0;
    // Tips come from the language file: shown as they stand, never as markup.
    if (controls.tipHeading) {
        if (auto* plain = qobject_cast<QLabel*>(controls.tipHeading))
            plain->setTextFormat(Qt::PlainText);
        controls.tipHeading->setProperty(
            "text", QStringLiteral("TIP: %1 of %2").arg(texts.tipIndex + 1).arg(last + 1));
    }
    if (controls.tipText) {
        if (auto* plain = qobject_cast<QLabel*>(controls.tipText))
            plain->setTextFormat(Qt::PlainText);
        controls.tipText->setProperty("text", texts.tipTexts[texts.tipIndex]);
    }
}

void Pages::NextTip()
{
    ++texts.tipIndex;
    ShowTip();
}

void Pages::SetStatusText(int kind, const QString& path)
{
    QString& text = window.StatusTexts[0];
    switch (kind) {
    case StatusLanguageApplied:
        text = texts.LanguageText(30) + QStringLiteral(" - ") + texts.LanguageText(257);
        break;
    case StatusSaving:
        text = texts.LanguageText(32) + QLatin1Char(' ') + core::LastPathPart(path) + QLatin1Char(' ');
        break;
    case StatusDone:
        // Appends to whatever the status text holds, usually the text left by StatusSaving or
        // StatusOpening, which ends in a space for this reason.
        text += texts.LanguageText(33);
        break;
    case StatusOpening:
        text = texts.LanguageText(34) + QLatin1Char(' ') + core::LastPathPart(path) + QLatin1Char(' ');
        break;
    // A save that ends otherwise than done says so: "Saving" left standing would
    // claim a save still under way, or one that reached the disk.
    case StatusSaveFailed:
    case StatusSaveCancelled: {
        // For a failed save, the path argument carries the reason text rather than a file path.
        QString how = kind == StatusSaveFailed
            ? path
            : bench::ResultsMessageText(texts, bench::SaveCancelledTextNumber, bench::SaveCancelledText);
        // The status line is one line: a reason of several shows them side by side.
        how.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text = bench::ResultsMessageText(texts, bench::SaveFailedTitleNumber, bench::SaveFailedTitle)
            + QStringLiteral(": ") + how;
        break;
    }
    default:
        break;
    }
    // Runs for every kind, including unknown ones that leave the text unchanged.
    RefreshStatusBar();
}

void Pages::RefreshStatusBar()
{
    // Stops at the shorter of the label list and the text list, so extra labels keep their caption
    // and extra texts are not shown.
    for (size_t i = 0; i < controls.statusLabels.size() && i < window.StatusTexts.size(); ++i)
        if (controls.statusLabels[i])
            controls.statusLabels[i]->SetCaption(window.StatusTexts[i]);
}

} // namespace mainwindow
