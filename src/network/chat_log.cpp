// The chat transcript's banner, line limit and appends.
#include "network/chat_log.h"

#include "core/key_value.h"

namespace network {

void MakeRoomForChatLine(core::TextTable& chat, int maxLines)
{
    if (chat.Columns() < 2)
        chat.Reset(2, 1);
    const int last = chat.LastRow();
    if (last > maxLines) {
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
    MakeRoomForChatLine(chat, rules.maxLines);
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

void ResetChatTable(core::TextTable& chat, const QString& productLine, const QString& bannerText,
    const ChatLogRules& rules)
{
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
