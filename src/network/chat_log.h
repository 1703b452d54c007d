// The chat transcript kept in the chat table: the three banner rows, making room
// within the line limit, and appending lines masked by the bad-word filter.
#pragma once

#include "core/string_tables.h"

#include <QString>

namespace network {

// How lines enter the transcript: the line limit (MaxChatLines read as a number)
// and the bad-word filter.
struct ChatLogRules {
    int maxLines = 100;
    const core::TextList* badWords = nullptr;
    bool filterOn = false;
};

// The last row is reused while its speaker is empty; a full log moves every line
// after the banner up one place. Rows 0-2 never move.
void MakeRoomForChatLine(core::TextTable& chat, int maxLines);
void AppendChatLine(core::TextTable& chat, const QString& speaker, const QString& text, const ChatLogRules& rules);
// Every row whose speaker is not " " (banner and system lines stay behind), in order.
void AppendChatLines(core::TextTable& chat, const core::TextTable& rows, const ChatLogRules& rules);
// The transcript back to its three banner rows: the product line, bannerText and " ".
void ResetChatTable(core::TextTable& chat, const QString& productLine, const QString& bannerText,
    const ChatLogRules& rules);
// "Velmori® Brontal™ " + version + " " + the language's product words.
QString ProductLine(const QString& versionText, const QString& productWords);

// A system line: "** " + text + " **".
QString SystemLine(const QString& text);

} // namespace network
