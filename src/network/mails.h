// The four mails of the benchmark program: the support request, the results
// file, the report and the description of an unknown processor. Each is handed
// to the mail layer and reports whether the hand-over succeeded.
#pragma once

#include "appearance/text_tables.h"
#include "core/string_tables.h"
#include "platform/mail/mail_sender.h"

#include <QString>

namespace network {

// The system description of row 0 of the hardware table, after two empty lines.
QString SystemBlock(const core::TextTable& hardwareTable);

class Mails {
public:
    struct Mailboxes {
        QString support;
        QString results;
        QString hardware;
    };

    Mails(platform::mail::MailSender& sender, const appearance::TextTables& texts, Mailboxes mailboxes)
        : sender(sender)
        , texts(texts)
        , mailboxes(std::move(mailboxes))
    {
    }

    bool MailSupport(const core::TextTable& hardwareTable);
    bool MailResultFile(const core::TextTable& hardwareTable, const QString& path);
    bool MailReport(const core::TextTable& hardwareTable, const QString& path);
    // cpuLabel: the vendor and processor name shown; userText: what the user typed.
    bool MailCpuInfo(const QString& cpuLabel, const QString& userText, qint64 cpuSignature);

    platform::mail::MailResult LastResult() const { return last; }

private:
    bool Send(const platform::mail::MailMessage& message, platform::mail::MailDialog dialog);

    platform::mail::MailSender& sender;
    const appearance::TextTables& texts;
    Mailboxes mailboxes;
    platform::mail::MailResult last = platform::mail::MailResult::HandedOver;
};

} // namespace network
