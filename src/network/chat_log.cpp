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

// Lines entering the log one after another. A full log drops its oldest line
// after the banner for each new one; rather than moving every line up each
// time, the dropped rows stay in place and are erased in one pass, so a run of
// n lines costs n, not n times the line limit. Row numbers here are those of
// the log as it will be.
class ChatAppender {
public:
    ChatAppender(core::TextTable& chat, const ChatLogRules& rules)
        : chat(chat)
        , rules(rules)
    {
        if (chat.Columns() < 2)
            chat.Reset(2, 1);
    }
    ~ChatAppender() { Settle(); }

    int Rows() const { return chat.Rows() - dropped; }
    int LastRow() const { return Rows() - 1; }
    bool Full() const { return LastRow() > rules.maxLines; }

    void MakeRoom()
    {
        const int last = LastRow();
        if (last > rules.maxLines) {
            // The oldest line after the banner leaves; a log shorter than the
            // banner overwrites its last row.
            NoteLeaving(rules.fileChat, std::min(last, BannerRows));
            if (last > BannerRows) {
                ++dropped;
                chat.ResizeRows(chat.Rows() + 1);
                if (dropped >= Rows())
                    Settle();
            }
            return;
        }
        // The log's last row is the table's last row.
        core::AddRow(chat);
    }

    void Append(const QString& speaker, const QString& text)
    {
        MakeRoom();
        static const core::TextList noWords { QString() };
        QString line = text;
        chat.Cell(0, chat.LastRow()) = speaker;
        chat.Cell(1, chat.LastRow()) = core::FilterBadWords(line, rules.badWords ? *rules.badWords : noWords,
            rules.filterOn && rules.badWords);
    }

    void Settle()
    {
        chat.EraseRows(BannerRows, dropped);
        dropped = 0;
    }

private:
    core::TextTable& chat;
    const ChatLogRules& rules;
    int dropped = 0; // rows after the banner that have left the log
};

} // namespace

void MakeRoomForChatLine(core::TextTable& chat, int maxLines, core::FileChatLines* fileChat)
{
    const ChatLogRules rules { maxLines, nullptr, false, fileChat };
    ChatAppender(chat, rules).MakeRoom();
}

void AppendChatLine(core::TextTable& chat, const QString& speaker, const QString& text, const ChatLogRules& rules)
{
    ChatAppender(chat, rules).Append(speaker, text);
}

void AppendChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules)
{
    ChatAppender log(chat, rules);
    for (int row = 0; row < rows.Rows(); ++row) {
        const QString speaker = rows.CellOr(0, row);
        if (speaker == QLatin1String(" "))
            continue;
        log.Append(speaker, rows.CellOr(1, row));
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
    file.rows.ReserveRows(rows.Rows());
    ChatAppender log(chat, rules);
    for (int row = 0; row < rows.Rows(); ++row) {
        const QString speaker = rows.CellOr(0, row);
        if (speaker == QLatin1String(" "))
            continue;
        const int before = log.Rows();
        const bool full = log.Full();
        log.Append(speaker, rows.CellOr(1, row));
        const bool ownRow = full || log.Rows() > before;
        if (!ownRow && file.shown > 0 && file.first + file.shown - 1 == log.LastRow()) {
            // The log overwrote the file's previous line, whose speaker was empty;
            // so does the file reader.
            file.rows.Cell(0, file.rows.LastRow()) = speaker;
            file.rows.Cell(1, file.rows.LastRow()) = rows.CellOr(1, row);
            continue;
        }
        if (file.shown == 0)
            file.first = log.LastRow();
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
