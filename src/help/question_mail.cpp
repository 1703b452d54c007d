// The question mail of the help window.
#include "help/question_mail.h"

#include "core/do_events.h"

namespace help {

namespace {

// Put between the note's parts; a blank line between two parts takes two of these.
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

QuestionMailboxes DefaultQuestionMailboxes()
{
    return {
        QStringLiteral("questions1@help.velmori.invalid"),
        QStringLiteral("questions2@help.velmori.invalid"),
        QStringLiteral("questions3@help.velmori.invalid"),
        QStringLiteral("questions4@help.velmori.invalid"),
    };
}

QuestionMailSettings ReadQuestionMailSettings(core::Registry& registry)
{
    // Starts from the default mailboxes, so each mailbox whose stored value is blank or missing
    // keeps its default.
    QuestionMailSettings settings;
    settings.mailboxes = DefaultQuestionMailboxes();
    // Setting QuestionMailbox1 fills element 0, up to QuestionMailbox4 in element 3; a stored " x
    // " is used as "x".
    for (int number = 1; number <= QuestionMailboxCount; ++number) {
        const QString stored = core::ReadSetting(
            registry, core::SharedSettingsKey, QStringLiteral("QuestionMailbox") + QString::number(number));
        if (!stored.trimmed().isEmpty())
            settings.mailboxes[size_t(number - 1)] = stored.trimmed();
    }
    // Taken as stored, with no trimming and no default; quorvaIndex stays empty here, which sends
    // to mailbox 1 unless the caller sets it.
    settings.sendmailPath
        = core::ReadSetting(registry, core::SharedSettingsKey, QStringLiteral("SendmailPath"));
    return settings;
}

QString MakeQuestionId(core::RandomSource& random, const std::function<void()>& yield)
{
    QString id;
    for (int i = 0; i < QuestionIdLength; ++i) {
        // Each character draws once for its kind and once for its value: a first draw of 0.3 gives
        // int(0.6) = 0, so a letter, and a second draw of 0.5 then gives int(12.5) + 65 = 77, "M";
        // a digit from 0.5 is int(4.5) + 1 = 5, so "0" never appears.
        if (int(2 * random.NextUnit()) + 1 == 1)
            id += QChar(char16_t(int(25 * random.NextUnit()) + 65));
        else
            id += QString::number(int(9 * random.NextUnit()) + 1);
        // Runs after every character, not only at the end, so a slow random source does not freeze
        // the window.
        if (yield)
            yield();
        else
            core::DoEvents();
    }
    return id.toUpper();
}

int QuestionMailboxNumber(const QString& quorvaIndex)
{
    static const QStringList numbers
        = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    // The match is exact: " 3" or "03" is not found and falls back to mailbox 1, while "3" is
    // found at 2 and gives 3.
    const qsizetype found = numbers.indexOf(quorvaIndex);
    return found >= 0 ? int(found) + 1 : 1;
}

platform::mail::MailMessage ComposeQuestion(const QuestionFields& fields, const QuestionMailboxes& mailboxes,
    const QString& quorvaIndex, const QString& questionId)
{
    platform::mail::MailMessage message;
    // QuestionMailboxNumber returns only 1 to 4, so the element is always 0 to 3.
    message.recipient = mailboxes[size_t(QuestionMailboxNumber(quorvaIndex) - 1)];
    message.subject = QStringLiteral("(Question ID=") + questionId + QStringLiteral(") ") + fields.subject;
    message.noteText = fields.name + LineBreak + fields.address + LineBreak + LineBreak + fields.question
        + LineBreak + LineBreak + fields.systemDescription;
    return message;
}

QuestionMailOutcome SendQuestion(const QuestionFields& fields, const QuestionMailSettings& settings,
    platform::mail::MailSender& sender, core::RandomSource& random, const std::function<void()>& yield)
{
    QuestionMailOutcome outcome;
    // The identifier is made before sending, so the outcome carries it even when the mail is
    // refused.
    outcome.questionId = MakeQuestionId(random, yield);
    const platform::mail::MailMessage message
        = ComposeQuestion(fields, settings.mailboxes, settings.quorvaIndex, outcome.questionId);
    outcome.result = sender.Send(message, platform::mail::MailDialog::NotShown);
    return outcome;
}

void SendQuestionLater(const QuestionFields& fields, const QuestionMailSettings& settings,
    platform::mail::MailSender& sender, core::RandomSource& random,
    std::function<void(const QuestionMailOutcome&)> done, const std::function<void()>& yield)
{
    QuestionMailOutcome outcome;
    outcome.questionId = MakeQuestionId(random, yield);
    const platform::mail::MailMessage message
        = ComposeQuestion(fields, settings.mailboxes, settings.quorvaIndex, outcome.questionId);
    sender.SendLater(message, platform::mail::MailDialog::NotShown,
        [outcome, done = std::move(done)](platform::mail::MailResult result) mutable {
            outcome.result = result;
            done(outcome);
        });
}

QString QuestionMailMessage(const QuestionMailOutcome& outcome, const QString& confirmationText)
{
    switch (outcome.result) {
    case platform::mail::MailResult::HandedOver:
        return confirmationText;
    case platform::mail::MailResult::SignOnFailed:
        return QStringLiteral("Your question was not sent: no mail program was found on this computer. "
                              "Your text is still in the question form.");
    case platform::mail::MailResult::Refused:
        break;
    }
    // Refused, and any result the cases above do not return for, ends here.
    return QStringLiteral("Your question was not sent: the mail program did not accept it. "
                          "Your text is still in the question form.");
}

} // namespace help
