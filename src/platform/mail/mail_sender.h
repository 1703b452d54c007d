// What the programs ask of the mail system: hand one message over, either to the
// user's mail composer (the user sees it and sends it) or straight out without a
// dialog. The real sender lives in system_mail_sender.h; tests use
// RecordingMailSender.
#pragma once

#include <QString>

namespace platform::mail {

struct MailMessage {
    QString recipient; // one plain address; may be empty when the composer is shown
    QString subject;
    QString noteText; // the body; CR LF, LF or CR between lines
    QString attachmentPath; // empty for none
    QString attachmentName; // the name the attachment carries; the file's own name when empty
};

enum class MailDialog {
    Shown, // the composer opens with the message and the user sends it
    NotShown, // sent without asking
};

enum class MailResult {
    HandedOver, // the mail program took the message (it exited with status 0)
    SignOnFailed, // no mail program to hand it to
    Refused, // the mail program or the message itself was refused, or it did not finish in time
};

class MailSender {
public:
    virtual ~MailSender() = default;
    virtual MailResult Send(const MailMessage& message, MailDialog dialog) = 0;
};

} // namespace platform::mail
