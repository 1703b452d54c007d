// What saving and opening a results document needs of a window, for the bench
// and the results-file tool, which have none: messages kept, no prompt (a
// password is refused), the chat lines counted.
#pragma once

#include "bench/document_ui.h"
#include "bench/results_file.h"

class SilentUi : public bench::DocumentUi {
public:
    void ShowMessage(const QString& text, const QString&, int) override { lastMessage = text; }
    std::optional<QString> PromptForText() override { return std::nullopt; }
    void EnableMainWindow(bool, int, int) override { }
    void SetStatusText(int, const QString&) override { }
    void LayoutCurrentPage() override { }
    void AddChatLines(const core::TextTable& rows) override { chatRows += rows.Rows(); }
    void RefreshTestViews(int) override { }
    QString lastMessage;
    int chatRows = 0;
};

// The block size results files are saved at under the Compression setting's
// first entry (9, the largest).
inline const int ResultsBlockSize = bench::CompressionBlockSize(0);
