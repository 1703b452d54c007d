// Language texts of what the session tells its user beyond the login and chat
// notices: a session that ended under the user, lines that could not go out, a
// private line whose recipient has left, and what the host tells a member it had
// to leave out or close.
#pragma once

namespace network {

// Status cell 1: the host has gone and the session goes on offline.
inline constexpr int SessionEndedText = 350;
// Message and its title: the connection ended before the host let this installation in.
inline constexpr int NotLetInText = 351;
inline constexpr int NotLetInTitle = 352;
// Chat notice, followed by a count: lines waiting for a host that has gone.
inline constexpr int LinesNotSentText = 353;
// Chat notice after a name: the chosen recipient of a private line has left.
inline constexpr int RecipientLeftText = 354;
// Chat notice from the host: a private line found its recipient gone.
inline constexpr int NotDeliveredText = 355;
// Chat notice: too many lines wait for the host; this one was not kept.
inline constexpr int LineNotKeptText = 356;
// Chat notice from the host, followed by a count: lines left out while the member ran tests.
inline constexpr int LinesLeftOutText = 357;
// Chat notice from the host, followed by a count: the member's lines that could not wait.
inline constexpr int LinesNotPassedText = 358;
// Chat notices from the host just before it closes a member for a bound: too much
// held while it ran tests, what it was sent not taken, more messages than can wait.
inline constexpr int HeldTooLongText = 359;
inline constexpr int NotReadingText = 360;
inline constexpr int TooManyMessagesText = 361;
// Chat notice from the host, followed by a count: lines a slow member missed.
inline constexpr int SlowLinesLeftOutText = 362;
// A repeated password prompt: the answer was wrong; followed by the tries left.
inline constexpr int WrongPasswordText = 363;
// Message (title NotLetInTitle): the host ended the connection after the third wrong password.
inline constexpr int WrongPasswordThriceText = 364;
// Message (title NotLetInTitle): the host ended the connection with the password prompt unanswered.
inline constexpr int NoPasswordAnswerText = 365;
// Message (title NotLetInTitle): the host has no place left for another member.
inline constexpr int SessionFullText = 366;
// Chat notices from the host to a member, followed by a count: its fields cut to
// the length the session takes, and its messages too long to take at all.
inline constexpr int FieldsCutText = 460;
inline constexpr int MessagesRefusedText = 461;
// Chat notice from the host just before it closes a member whose messages filled
// what it keeps for members that run tests.
inline constexpr int FilledHeldText = 462;
// Chat notice from the host to a member that runs tests: its messages held for
// the others were dropped, since what it keeps for members running tests was full.
inline constexpr int HeldMessagesDroppedText = 580;
// Chat notice from the host just before it closes a connection that kept asking
// for names other users hold.
inline constexpr int NameStillTakenText = 581;
// Message (title language text 156 and the number 10055): hosting could not listen
// on the port, followed by the port as typed; or no port was typed at all.
inline constexpr int HostPortRefusedText = 800;
inline constexpr int HostPortMissingText = 801;
// Chat notice from the host just before it closes a member that went on sending a
// message past the longest the host reads to its end, after it was told it was refused.
inline constexpr int EndlessMessageText = 760;
// Chat notices from the host, followed by a name: the name asked for is taken, so
// the member keeps the name it had, or, newly come, is called by one the host made.
inline constexpr int NameKeptText = 780;
inline constexpr int NameMadeText = 781;
// The same, followed by a name, for a name asked for that shows nothing (only
// blanks, or characters that are never drawn).
inline constexpr int BlankNameKeptText = 782;
inline constexpr int BlankNameMadeText = 783;
// The host's chat notice when several members left in one turn, followed by how many.
inline constexpr int MembersLeftText = 740;

} // namespace network
