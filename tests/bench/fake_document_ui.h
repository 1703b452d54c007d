// A DocumentUi that records what the results and selection files ask of the
// window, answers the text prompt from a queue and keeps the chat log appended.
#pragma once

#include "appearance/text_tables.h"
#include "bench/document_ui.h"
#include "core/string_tables.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace benchtest {

struct ShownMessage {
    QString text;
    QString title;
    int iconKind = 0;
};

class FakeDocumentUi : public bench::DocumentUi {
public:
    void ShowMessage(const QString& text, const QString& title, int iconKind) override
    {
        messages.append({text, title, iconKind});
    }
    std::optional<QString> PromptForText() override
    {
        ++prompts;
        if (answers.empty())
            return std::nullopt;
        const bool cancelled = !answers.front().has_value();
        const QString typed = answers.front().value_or(QString());
        answers.pop_front();
        if (cancelled)
            return std::nullopt;
        return typed;
    }
    void EnableMainWindow(bool enabled, int, int) override { windowEnabled = enabled; }
    void SetStatusText(int kind, const QString& text) override
    {
        statusKinds.append(kind);
        statusTexts.append(text);
    }
    void LayoutCurrentPage() override { ++layouts; }
    void AddChatLines(const core::TextTable& rows) override
    {
        for (int row = 0; row < rows.Rows(); ++row) {
            if (rows.Cell(0, row) == QLatin1String(" "))
                continue;
            core::AddRow(chat);
            chat.Cell(0, chat.LastRow()) = rows.Cell(0, row);
            chat.Cell(1, chat.LastRow()) = rows.Cell(1, row);
        }
    }
    void RefreshTestViews(int test) override { refreshed.append(test); }

    QList<ShownMessage> messages;
    std::deque<std::optional<QString>> answers; // nullopt = the user cancels
    int prompts = 0;
    bool windowEnabled = true;
    QList<int> statusKinds;
    QStringList statusTexts; // the path or reason given with each kind
    int layouts = 0;
    core::TextTable chat{2, 1};
    QList<int> refreshed;
};

// Language texts "L<n>" for every number the bench code shows, units "U".
inline appearance::TextTables NumberedTexts()
{
    appearance::TextTables texts;
    for (int n = 0; n <= 306; ++n)
        texts.SetLanguageText(n, QStringLiteral("L%1").arg(n));
    for (int t = 0; t < appearance::TestCount; ++t)
        texts.testTexts[size_t(72 + t)] = QStringLiteral("U");
    return texts;
}

} // namespace benchtest
