// What the results and selection files need of the program around them:
// messages, the text prompt, the window lock, the status line, the chat log and
// the result views. The main window implements it; tests use a fake.
#pragma once

#include "core/string_tables.h"

#include <QString>
#include <optional>

namespace bench {

// Icon kinds of the message box.
inline constexpr int ErrorIcon = 0;
inline constexpr int InformationIcon = 1;

// Kinds of the status line that the results file sets besides 1 to 3.
inline constexpr int SaveFailedStatus = 4;
inline constexpr int SaveCancelledStatus = 5;

class DocumentUi {
public:
    virtual ~DocumentUi() = default;
    // Shows the in-window message box and returns at once.
    virtual void ShowMessage(const QString& text, const QString& title, int iconKind) = 0;
    // Waits for the text prompt; no value when the user cancelled.
    virtual std::optional<QString> PromptForText() = 0;
    virtual void EnableMainWindow(bool enabled, int keepFrame, int firstIndex) = 0;
    // Kind 1 saving path, 2 the "done" word, 3 opening path, 4 the save failed
    // (path: the reason its message gives), 5 a save called off.
    virtual void SetStatusText(int kind, const QString& path) = 0;
    virtual void LayoutCurrentPage() = 0;
    // Appends the rows (speaker, line text) to the chat log, banner rows left out.
    virtual void AddChatLines(const core::TextTable& rows) = 0;
    // Gives test t's result list and chart the test's rows again.
    virtual void RefreshTestViews(int test) = 0;
};

} // namespace bench
