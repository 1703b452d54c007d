// The question mail of the help window's question panel: a fresh question
// identifier, the subject and note built from the panel's fields, the mailbox of
// this installation, and the hand-over to the mail layer. Showing the outcome is
// the window's part.
#pragma once

#include "core/random_source.h"
#include "core/registry_access.h"
#include "platform/mail/mail_sender.h"

#include <QString>
#include <array>
#include <functional>

namespace help {

inline constexpr int QuestionMailboxCount = 4;
inline constexpr int QuestionIdLength = 10;

// Numbered 1 to 4; element 0 is mailbox 1.
using QuestionMailboxes = std::array<QString, QuestionMailboxCount>;

// The question panel's fields at the moment of sending.
struct QuestionFields {
    QString name; // TextBox(0)
    QString address; // TextBox(1)
    QString subject; // TextBox(2)
    QString question; // TextBox(3)
    QString systemDescription; // TextBox(4)
};

// Where questions go: the mailboxes, this installation's QuorvaIndex and the
// sendmail-compatible program.
struct QuestionMailSettings {
    QuestionMailboxes mailboxes;
    QString quorvaIndex;
    QString sendmailPath;
};

// Mailbox addresses under the reserved ".invalid" domain until real ones are set.
QuestionMailboxes DefaultQuestionMailboxes();
// QuestionMailbox1 to 4 and SendmailPath from SharedSettingsKey (an empty value
// keeps the default); quorvaIndex is left for the caller, which keeps it.
QuestionMailSettings ReadQuestionMailSettings(core::Registry& registry);

// Ten characters, each "A" to "Y" or "1" to "9"; yields after each character.
QString MakeQuestionId(core::RandomSource& random, const std::function<void()>& yield = {});

// 1 to 4 for QuorvaIndex "1" to "4"; any other text uses mailbox 1.
int QuestionMailboxNumber(const QString& quorvaIndex);

// The mail of one question: recipient, "(Question ID=<id>) <subject>" and the note
// (name, address, question and system description, CR LF between); no attachment.
platform::mail::MailMessage ComposeQuestion(const QuestionFields& fields, const QuestionMailboxes& mailboxes,
    const QString& quorvaIndex, const QString& questionId);

struct QuestionMailOutcome {
    platform::mail::MailResult result = platform::mail::MailResult::SignOnFailed;
    QString questionId;
    // The confirmation (help short text 1) belongs only to a mail that was handed over.
    bool ShowConfirmation() const { return result == platform::mail::MailResult::HandedOver; }
};

// Composes the question with a new identifier and hands it to the mail layer
// without the composer's dialog (the layer opens the composer when no program can
// send it silently).
QuestionMailOutcome SendQuestion(const QuestionFields& fields, const QuestionMailSettings& settings,
    platform::mail::MailSender& sender, core::RandomSource& random, const std::function<void()>& yield = {});

// As SendQuestion, without waiting for the mail program: done gets the outcome.
void SendQuestionLater(const QuestionFields& fields, const QuestionMailSettings& settings,
    platform::mail::MailSender& sender, core::RandomSource& random,
    std::function<void(const QuestionMailOutcome&)> done, const std::function<void()>& yield = {});

// The text the window shows for the outcome: the confirmation text when handed
// over, else the help program's own failure message.
QString QuestionMailMessage(const QuestionMailOutcome& outcome, const QString& confirmationText);

} // namespace help
