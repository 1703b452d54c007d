// The desktop's mail programs behind MailSender: a message for the user's eyes
// goes to the mail composer through xdg-email; a message sent without asking goes
// to a sendmail-compatible program ("-t": recipients from the headers), or to the
// composer when there is no such program. With neither program, sign-on fails.
#pragma once

#include "platform/mail/mail_sender.h"
#include "platform/mail/program_runner.h"

#include <QString>
#include <QStringList>

namespace platform::mail {

struct MailPrograms {
    QString composer; // xdg-email; empty when there is none
    QString sendmail; // empty when there is none
    int timeoutMs = 60000; // a hand-over that takes longer counts as refused
};

// xdg-email from the search path, and the sendmail program: sendmailSetting as a
// path when it holds a "/", else the program of that name (default "sendmail")
// on the search path or in /usr/sbin and /usr/lib.
MailPrograms FindMailPrograms(const QString& sendmailSetting);

// One mailbox address without display name: no blanks, control characters,
// separators or URI characters, and nothing that a program could take for an option.
bool IsPlainAddress(const QString& address);

// The composer's argument list; the recipient comes last, after the options.
QStringList ComposerArguments(const MailMessage& message);
QStringList SendmailArguments();

class SystemMailSender final : public MailSender {
public:
    SystemMailSender(MailPrograms programs, ProgramRunner& runner);
    MailResult Send(const MailMessage& message, MailDialog dialog) override;
    void SendLater(const MailMessage& message, MailDialog dialog, SendDone done) override;

private:
    bool Available(const QString& program) const;
    bool RecipientAllowed(const MailMessage& message, MailDialog dialog) const;
    MailResult ToComposer(const MailMessage& message);
    MailResult ToSendmail(const MailMessage& message);

    MailPrograms programs;
    ProgramRunner& runner;
};

} // namespace platform::mail
