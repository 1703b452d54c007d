// How long each field a member may send through the session can be, counted in
// code points, so a field costs at most four bytes a character on the wire
// whatever script it is written in. Each bound is what the field's use admits
// with room to spare: a name fits a list column and a chat speaker, a system
// description what the machine reports, a comment a line of the platform list,
// a result cell a test's result text, a chat line a long paragraph. A longer
// field is cut where it is sent, and a host cuts what it receives the same way
// before anyone else sees it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace network {

inline constexpr int NameLength = 64;
inline constexpr int SystemFieldLength = 128; // operating system, CPU name
inline constexpr int FigureFieldLength = 64; // CPU speed, memory
inline constexpr int CommentLength = 256;
inline constexpr int PasswordLength = 256;
inline constexpr int ScoreCellLength = 128; // each of a result row's cells but the name
inline constexpr int ChatLineLength = 4096;

// Cuts text to at most limit code points, never inside a character a reader
// sees (a surrogate pair, a letter and its marks), unless the first character
// alone is longer than limit: then as many of its code points as fit stay, so
// a field is never cut to nothing. True when it cut.
bool CutField(QString& text, int limit);

// The bound of a payload a member sends its host as one field (login fields and
// chat); 0 for a payload that is not one field.
int PayloadLength(const QString& tag);

// A message's text with its payload cut to the bound of its tag, where it has one.
QString BoundMessageText(const QString& text);

// The bytes of a received message (still escaped, without its end mark) that
// its fields' bounds leave of use: each field cut on its bytes to room for its
// bound in the widest characters and the text after it that tells where a
// character ends, and payloads nothing reads left out. Decoding what is kept and
// cutting its fields gives what the whole message would, at a cost that does not
// grow with the message.
QByteArray CutReceivedBytes(QByteArrayView frame);
// The size of what CutReceivedBytes keeps of frame (a message other than a score
// without a copy).
qsizetype CutReceivedSize(QByteArrayView frame);

// Cuts each cell of a score's list text to its bound (the name to NameLength)
// and returns how many cells were cut; the cells that follow the sixth go.
int CutScoreCells(QString& payload);

} // namespace network
