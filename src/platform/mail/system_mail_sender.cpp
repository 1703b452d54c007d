// Handing mail to xdg-email or a sendmail-compatible program.
#include "platform/mail/system_mail_sender.h"

#include "platform/mail/mime_writer.h"

#include <QFile>
#include <QStandardPaths>

namespace platform::mail {

namespace {

const QString ComposerName = QStringLiteral("xdg-email");
const QString DefaultSendmailName = QStringLiteral("sendmail");

// A blank setting means "sendmail". A setting that holds "/" is returned as a path without any
// check. Otherwise the search path is tried, then /usr/sbin and /usr/lib, and the result is empty
// when nothing is found.
QString FindSendmail(const QString& setting)
{
    const QString wanted = setting.trimmed().isEmpty() ? DefaultSendmailName : setting.trimmed();
    if (wanted.contains(QLatin1Char('/')))
        return wanted;
    QString found = QStandardPaths::findExecutable(wanted);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            wanted, { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib") });
    return found;
}

// A program that never started means sign-on failed. One that started but timed out or exited
// non-zero means the message was refused.
MailResult ResultOf(const ProgramRun& run)
{
    if (!run.started)
        return MailResult::SignOnFailed;
    return run.Succeeded() ? MailResult::HandedOver : MailResult::Refused;
}

// The message as sendmail reads it; false when its attachment cannot be read.
bool SendmailInput(const MailMessage& message, QByteArray& input)
{
    QByteArray attachment;
    if (!message.attachmentPath.isEmpty()) {
        QFile file(message.attachmentPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        attachment = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    input = MimeMessage(message, attachment);
    return true;
}

} // namespace

MailPrograms FindMailPrograms(const QString& sendmailSetting)
{
    MailPrograms programs;
    programs.composer = QStandardPaths::findExecutable(ComposerName);
    programs.sendmail = FindSendmail(sendmailSetting);
    return programs;
}

// Rejects an empty address, a leading '-' (which could pass for an option), more than 254
// characters, any blank, control character or DEL, and the forbidden characters. Characters above
// 127 are let through. Exactly one '@' is needed, neither first nor last: "a@b" passes, "a@b@c"
// and "@b" fail.
bool IsPlainAddress(const QString& address)
{
    static const QString forbidden = QStringLiteral(" \"'(),:;<>?[\\]`&=|$*#!{}~^%/");
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || address.size() > 254)
        return false;
    for (const QChar ch : address) {
        const char16_t u = ch.unicode();
        if (u < 33 || u == 127 || forbidden.contains(ch))
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at + 1 < address.size();
}

// The attachment option is added only when there is a path; an empty recipient is left out, so the
// composer opens without one.
QStringList ComposerArguments(const MailMessage& message)
{
    QStringList arguments { QStringLiteral("--utf8") };
    arguments << QStringLiteral("--subject") << message.subject;
    arguments << QStringLiteral("--body") << message.noteText;
    if (!message.attachmentPath.isEmpty())
        arguments << QStringLiteral("--attach") << message.attachmentPath;
    if (!message.recipient.isEmpty())
        arguments << message.recipient;
    return arguments;
}

QStringList SendmailArguments()
{
    // -i: a line holding only "." is text, not the end of the message.
    return { QStringLiteral("-t"), QStringLiteral("-i") };
}

SystemMailSender::SystemMailSender(MailPrograms programs, ProgramRunner& runner)
    : programs(std::move(programs))
    , runner(runner)
{
}

bool SystemMailSender::Available(const QString& program) const
{
    return !program.isEmpty() && runner.IsExecutable(program);
}

// Sending without a dialog needs a plain address, so an empty recipient is refused. With a dialog
// an empty recipient is fine, but a non-empty one must still be plain.
bool SystemMailSender::RecipientAllowed(const MailMessage& message, MailDialog dialog) const
{
    // The recipient reaches the program as an argument or a header: only a plain address may.
    const bool needsRecipient = dialog == MailDialog::NotShown;
    return !((needsRecipient || !message.recipient.isEmpty()) && !IsPlainAddress(message.recipient));
}

// Sendmail is used only when no dialog is shown. Only a sendmail that could not start falls back
// to the composer; a refusal, a time-out or an unreadable attachment is returned as it is.
MailResult SystemMailSender::Send(const MailMessage& message, MailDialog dialog)
{
    if (!RecipientAllowed(message, dialog))
        return MailResult::Refused;

    if (dialog == MailDialog::NotShown && Available(programs.sendmail)) {
        const MailResult result = ToSendmail(message);
        if (result != MailResult::SignOnFailed)
            return result;
    }
    if (Available(programs.composer))
        return ToComposer(message);
    return MailResult::SignOnFailed;
}

void SystemMailSender::SendLater(const MailMessage& message, MailDialog dialog, SendDone done)
{
    if (!RecipientAllowed(message, dialog)) {
        done(MailResult::Refused);
        return;
    }
    // Whether the composer exists is decided now, before sendmail runs, and the fallback uses that
    // answer.
    const bool composer = Available(programs.composer);
    // The message and done are copied because the lambda may run later, from the sendmail
    // callback.
    const auto toComposer = [this, message, done] {
        runner.Start(programs.composer, ComposerArguments(message), {}, programs.timeoutMs,
            [done](const ProgramRun& run) { done(ResultOf(run)); });
    };
    if (dialog == MailDialog::NotShown && Available(programs.sendmail)) {
        QByteArray input;
        if (!SendmailInput(message, input)) {
            done(MailResult::Refused);
            return;
        }
        runner.Start(programs.sendmail, SendmailArguments(), input, programs.timeoutMs,
            [composer, toComposer, done](const ProgramRun& run) {
                // Falls back only when sendmail could not be started and a composer exists; any
                // other outcome is reported as it is.
                if (!run.started && composer)
                    toComposer();
                else
                    done(ResultOf(run));
            });
        return;
    }
    if (composer)
        toComposer();
    else
        done(MailResult::SignOnFailed);
}

MailResult SystemMailSender::ToComposer(const MailMessage& message)
{
    return ResultOf(runner.Run(programs.composer, ComposerArguments(message), {}, programs.timeoutMs));
}

MailResult SystemMailSender::ToSendmail(const MailMessage& message)
{
    QByteArray input;
    if (!SendmailInput(message, input))
        return MailResult::Refused;
    return ResultOf(runner.Run(programs.sendmail, SendmailArguments(), input, programs.timeoutMs));
}

} // namespace platform::mail
