// The session's shared tables (users, machines, scores, chat, servers, lists,
// flags), their two resets and the score-history size, and the installation's
// identity, PeerId.
#pragma once

#include "core/file_stamp.h"
#include "core/random_source.h"
#include "core/string_tables.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace core {

inline constexpr int SessionSlots = 256; // connection slots of the socket array
inline constexpr int ScoreTests = 24;
inline constexpr int ScoreFields = 6;
inline constexpr int StartScoreRows = 100;
inline constexpr int PeerIdLength = 10;

// The chat lines of the opened results file. The chat log shows at most its line
// limit, but what the file held is saved again with the document: rows are the
// file's lines in order, and the last `shown` of them are rows first .. first +
// shown - 1 of the chat log. The others left the log, or never reached it; they
// are saved before the log's lines. (The log's banner rows 0-2 never move and
// it drops its oldest line after them, so the file's lines in it stay one block.)
struct FileChatLines {
    TextTable rows { 2, 0 }; // (speaker, text) as the file held them
    int first = 0;
    int shown = 0;

    int Earlier() const { return rows.Rows() - shown; }
};

// The chat as the document holds it: the chat log with the file's lines that
// are no longer in it put back in the file's order, before the file's lines it
// still shows (when it shows none, after the banner rows of speaker " ").
TextTable DocumentChat(const TextTable& chat, const FileChatLines& fileChat);

struct SharedTables {
    TextTable userTable; // (0 name, 1 PeerId) x slot; row 0 is this installation
    TextList pendingKicks; // per slot, a PeerId awaiting disconnection
    TextTable3D scoreTable; // (test, field, row); row 0 the newest
    TextTable hardwareTable; // (name, system, CPU, speed, memory, comment) x slot
    TextTable chatTable; // (speaker, text)
    FileChatLines fileChat; // of the opened results file
    std::vector<bool> peerBusy; // per slot
    std::vector<int16_t> voteTally; // per slot: 0 none, 1 yes, 2 no
    TextTable foundServers; // name, kind, address, port
    TextTable publicServers; // name, shown text, port, host, picture address, extra
    TextList badWordList;
    QString banList; // banned PeerIds run together

    TextTable userList; // name, PeerId
    TextTable platformList; // the non-empty rows of hardwareTable
    TextTable linkList; // address, state text
    TextTable scratchTable;
    TextList resultRow; // six fields of the last result
    bool hostBenchmarking = false;
    QString documentPassword;
    QString documentFileName;
    FileStamp documentStamp; // the file as it was last opened or saved as the document
};

inline constexpr int FullReset = 0;
inline constexpr int SessionReset = -1;

// kind 0: every table at its start size and the ban list emptied; any other kind
// resets only the per-session lists and flags, keeping users, machines, scores,
// chat, bad words and bans.
void ResetSharedTables(SharedTables& tables, int kind, int socketCount = SessionSlots);

// Sizes scoreTable to ScoreRowsFromText(maxScoreLinesText) rows per test; keep -1
// keeps the newest rows that fit, any other value empties every row.
void ResizeScoreTable(SharedTables& tables, int keep, const QString& maxScoreLinesText);

// Rebuilds userList (name, PeerId) from the rows of userTable that hold a name and
// platformList from the rows of hardwareTable that hold one, in slot order.
void RebuildUserLists(SharedTables& tables);

// Ten characters, each 1-9 or A-Y.
QString NewPeerId(RandomSource& random);
bool IsPeerIdShaped(const QString& id);
// Puts a new PeerId into row 0 of userTable when the one there is not 10 characters long.
void EnsurePeerId(SharedTables& tables, RandomSource& random);

} // namespace core
