// The chat transcript's banner, line limit and appends.
#include "network/chat_log.h"

#include "core/key_value.h"

#include <algorithm>

namespace network {

namespace {

constexpr int BannerRows = 3;

// Row `row` of the log leaves it: the file's lines shown below it move up one.
void NoteLeaving(core::FileChatLines* fileChat, int row)
{
    if (!fileChat || fileChat->shown == 0)
        return;
    if (row == fileChat->first)
        --fileChat->shown;
    else if (row < fileChat->first)
        --fileChat->first;
}

} // namespace

void MakeRoomForChatLine(core::TextTable& chat, int maxLines, core::FileChatLines* fileChat)
{
    if (chat.Columns() < 2)
        chat.Reset(2, 1);
    const int last = chat.LastRow();
    if (last > maxLines) {
        // The oldest line after the banner leaves; a log shorter than the banner
        // overwrites its last row.
        NoteLeaving(fileChat, std::min(last, BannerRows));
        for (int row = 4; row <= last; ++row) {
            chat.Cell(0, row - 1) = chat.Cell(0, row);
            chat.Cell(1, row - 1) = chat.Cell(1, row);
        }
        return;
    }
    core::AddRow(chat);
}

void AppendChatLine(core::TextTable& chat, const QString& speaker, const QString& text, const ChatLogRules& rules)
{
    MakeRoomForChatLine(chat, rules.maxLines, rules.fileChat);
    QString line = text;
    static const core::TextList noWords { QString() };
    chat.Cell(0, chat.LastRow()) = speaker;
    chat.Cell(1, chat.LastRow()) = core::FilterBadWords(line, rules.badWords ? *rules.badWords : noWords,
        rules.filterOn && rules.badWords);
}

void AppendChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules)
{
    for (int row = 0; row < rows.Rows(); ++row) {
        const QString speaker = rows.CellOr(0, row);
        if (speaker == QLatin1String(" "))
            continue;
        AppendChatLine(chat, speaker, rows.CellOr(1, row), rules);
    }
}

void AppendFileChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules)
{
    if (!rules.fileChat) {
        AppendChatLines(chat, rows, rules);
        return;
    }
    core::FileChatLines& file = *rules.fileChat;
    file = core::FileChatLines();
    for (int row = 0; row < rows.Rows(); ++row) {
        const QString speaker = rows.CellOr(0, row);
        if (speaker == QLatin1String(" "))
            continue;
        const int before = chat.Rows();
        const bool full = chat.Columns() >= 2 && chat.LastRow() > rules.maxLines;
        AppendChatLine(chat, speaker, rows.CellOr(1, row), rules);
        const bool ownRow = full || chat.Rows() > before;
        if (!ownRow && file.shown > 0 && file.first + file.shown - 1 == chat.LastRow()) {
            // The log overwrote the file's previous line, whose speaker was empty;
            // so does the file reader.
            file.rows.Cell(0, file.rows.LastRow()) = speaker;
            file.rows.Cell(1, file.rows.LastRow()) = rows.CellOr(1, row);
            continue;
        }
        if (file.shown == 0)
            file.first = chat.LastRow();
        ++file.shown;
        file.rows.ResizeRows(file.rows.Rows() + 1);
        file.rows.Cell(0, file.rows.LastRow()) = speaker;
        file.rows.Cell(1, file.rows.LastRow()) = rows.CellOr(1, row);
    }
}

void ResetChatTable(core::TextTable& chat, const QString& productLine, const QString& bannerText,
    const ChatLogRules& rules)
{
    if (rules.fileChat)
        *rules.fileChat = core::FileChatLines();
    chat.Reset(2, 1);
    AppendChatLine(chat, QStringLiteral(" "), productLine, rules);
    AppendChatLine(chat, QStringLiteral(" "), bannerText, rules);
    AppendChatLine(chat, QStringLiteral(" "), QStringLiteral(" "), rules);
}

QString ProductLine(const QString& versionText, const QString& productWords)
{
    return QStringLiteral("Velmori\u00AE Brontal\u2122 ") + versionText + QLatin1Char(' ') + productWords;
}

QString SystemLine(const QString& text)
{
    return QStringLiteral("** ") + text + QStringLiteral(" **");
}

} // namespace network
