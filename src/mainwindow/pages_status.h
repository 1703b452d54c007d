// The pages of the main window, the explorer frames that belong to each, the tip
// of the day and the three texts of the status bar.
#pragma once

#include "mainwindow/brontal_state.h"

#include <QColor>
#include <QString>
#include <vector>

class QWidget;

namespace controls {
class ExplorerFrame;
class SimpleBox;
class StatusLabel;
class ToolButton;
}

namespace mainwindow {

inline constexpr int PageCount = 6; // pages 0 to 5; page 5 is the empty page
inline constexpr int ChatPage = 0;
inline constexpr int WebPage = 4;
inline constexpr int EmptyPage = 5;
inline constexpr int FirstTabButton = 5; // ToolButton 5 to 9 are the tabs of pages 0 to 4

// The status texts a document operation composes (status text 0).
enum StatusKind : int {
    StatusLanguageApplied = 0,
    StatusSaving = 1, // a results file starts to be saved
    StatusDone = 2, // appended once the file has been opened or saved
    StatusOpening = 3, // a results file starts to be opened
    StatusSaveFailed = 4, // a results file was not written; the text is the reason its message gives
    StatusSaveCancelled = 5, // a save was called off before anything was written
};

struct PageControls {
    std::vector<controls::SimpleBox*> panels; // SimpleBox 0 to 4
    std::vector<controls::ToolButton*> toolButtons; // ToolButton 0 to 11
    std::vector<controls::ExplorerFrame*> explorerFrames; // ExplorerFrame 0 to 8
    std::vector<controls::StatusLabel*> statusLabels; // StatusLabel 0 to 2
    // Reached by their "text" property: plain labels and skinned ones alike.
    QWidget* tipHeading = nullptr; // FrameLabel 0
    QWidget* tipText = nullptr; // FrameLabel 1
};

// What a page change asks of the rest of the window.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual void LayoutCurrentPage() = 0;
    virtual void UpdateCommandStates() = 0;
    virtual void LayoutExplorer(int mode) = 0;
    virtual void FillJumpList() = 0;
    virtual void SetWindowBackColor(const QColor& colour) = 0;
    // A page about to be shown anew starts at its top: its scroll bars go up.
    virtual void ScrollPageToTop(int /*page*/) { }
};

class Pages {
public:
    Pages(PageControls controls, WindowValues& window, appearance::TextTables& texts,
        const appearance::ThemeSettings& theme, PageHost& host);

    // Switches to page n (0 to 5) when it is not the current one; always then
    // recomputes the command states, explorer frames and jump list. A number that
    // names no page only refreshes.
    void ShowPage(int n);
    // Shows exactly the explorer frames whose Tag holds the current page's digit.
    void ShowPageFrames();
    // Fills the tip frame with tip TipIndex, wrapping to the first tip after the last.
    void ShowTip();
    // The next-tip button: the following tip.
    void NextTip();

    // Composes status text 0 by kind from the language texts and the last part of
    // path, then shows the three texts.
    void SetStatusText(int kind, const QString& path);
    void RefreshStatusBar();

private:
    controls::ToolButton* TabButton(int page) const;

    PageControls controls;
    WindowValues& window;
    appearance::TextTables& texts;
    const appearance::ThemeSettings& theme;
    PageHost& host;
};

} // namespace mainwindow
