// The four mails.
#include "network/mails.h"

#include "core/text_helpers.h"

#include <QFileInfo>

namespace network {

// Joins the first column of rows 0 to 4 after two line breaks: rows 0 and 1 on lines of their own,
// rows 2 and 3 together on one line with a space between them, then row 4.
QString SystemBlock(const core::TextTable& hardwareTable)
{
    const QString br = core::ReportLineBreak;
    return br + br + hardwareTable.CellOr(0, 0) + br + hardwareTable.CellOr(1, 0) + br + hardwareTable.CellOr(2, 0)
        + QLatin1Char(' ') + hardwareTable.CellOr(3, 0) + br + hardwareTable.CellOr(4, 0);
}

// The result is kept for LastResult. Only HandedOver counts as success; any other result returns
// false but can still be read through LastResult.
bool Mails::Send(const platform::mail::MailMessage& message, platform::mail::MailDialog dialog)
{
    last = sender.Send(message, dialog);
    return last == platform::mail::MailResult::HandedOver;
}

bool Mails::MailSupport(const core::TextTable& hardwareTable)
{
    // The support mail has a recipient and the system block but no subject and no attachment; the
    // shown dialog lets the user write the request.
    platform::mail::MailMessage message;
    message.recipient = mailboxes.support;
    message.noteText = SystemBlock(hardwareTable);
    return Send(message, platform::mail::MailDialog::Shown);
}

bool Mails::MailResultFile(const core::TextTable& hardwareTable, const QString& path)
{
    platform::mail::MailMessage message;
    message.recipient = mailboxes.results;
    message.subject = texts.LanguageText(250);
    message.noteText = SystemBlock(hardwareTable);
    message.attachmentPath = path;
    // The attachment is named after language text 250 plus the file's own suffix: "out/run.csv"
    // gives that text followed by ".csv". A path without a suffix gives a name ending in ".".
    message.attachmentName = texts.LanguageText(250) + QStringLiteral(".") + QFileInfo(path).suffix();
    return Send(message, platform::mail::MailDialog::Shown);
}

bool Mails::MailReport(const core::TextTable& hardwareTable, const QString& path)
{
    // The same as MailResultFile except that no recipient is set.
    platform::mail::MailMessage message;
    message.subject = texts.LanguageText(250);
    message.noteText = SystemBlock(hardwareTable);
    message.attachmentPath = path;
    message.attachmentName = texts.LanguageText(250) + QStringLiteral(".") + QFileInfo(path).suffix();
    return Send(message, platform::mail::MailDialog::Shown);
}

bool Mails::MailCpuInfo(const QString& cpuLabel, const QString& userText, qint64 cpuSignature)
{
    platform::mail::MailMessage message;
    message.recipient = mailboxes.hardware;
    message.subject = QStringLiteral("CPU Info Update");
    // Three lines: the label, the user's text, and the signature in decimal.
    message.noteText = cpuLabel + core::ReportLineBreak + userText + core::ReportLineBreak + QString::number(cpuSignature);
    // This mail goes without the dialog, so the user does not see it before it is handed over.
    return Send(message, platform::mail::MailDialog::NotShown);
}

} // namespace network
