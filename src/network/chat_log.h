// The chat transcript kept in the chat table: the three banner rows, making room
// within the line limit, and appending lines masked by the bad-word filter.
#pragma once

#include "core/shared_tables.h"
#include "core/string_tables.h"

#include <QString>

namespace network {

// How lines enter the transcript: the line limit (MaxChatLines read as a number),
// the bad-word filter, and the opened file's chat lines, which the log follows as
// they leave it.
struct ChatLogRules {
    int maxLines = 100;
    const core::TextList* badWords = nullptr;
    bool filterOn = false;
    core::FileChatLines* fileChat = nullptr;
};

// The last row is reused while its speaker is empty; a full log moves every line
// after the banner up one place. Rows 0-2 never move.
void MakeRoomForChatLine(core::TextTable& chat, int maxLines, core::FileChatLines* fileChat = nullptr);
void AppendChatLine(core::TextTable& chat, const QString& speaker, const QString& text, const ChatLogRules& rules);
// Every row whose speaker is not " " (banner and system lines stay behind), in order.
void AppendChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules);
// The same for the chat rows of an opened results file: they become the rules'
// file chat lines, every one of them kept there, also those the log has no room for.
void AppendFileChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules);
// The transcript back to its three banner rows: the product line, bannerText and " ".
// The file chat lines go with it.
void ResetChatTable(core::TextTable& chat, const QString& productLine, const QString& bannerText,
    const ChatLogRules& rules);
// "Velmori® Brontal™ " + version + " " + the language's product words.
QString ProductLine(const QString& versionText, const QString& productWords);

// A system line: "** " + text + " **".
QString SystemLine(const QString& text);

} // namespace network
