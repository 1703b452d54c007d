// What the programs ask of the mail system: hand one message over, either to the
// user's mail composer (the user sees it and sends it) or straight out without a
// dialog. The real sender lives in system_mail_sender.h; tests use
// RecordingMailSender.
#pragma once

#include <QString>
#include <functional>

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
    using SendDone = std::function<void(MailResult result)>;

    virtual ~MailSender() = default;
    // Waits until the mail program has taken the message or failed.
    virtual MailResult Send(const MailMessage& message, MailDialog dialog) = 0;
    // As Send, without waiting, so a window stays live while the mail program runs:
    // done is called once with the result, from the event loop or, when there is
    // nothing to wait for, before SendLater returns.
    virtual void SendLater(const MailMessage& message, MailDialog dialog, SendDone done)
    {
        done(Send(message, dialog));
    }
};

} // namespace platform::mail
