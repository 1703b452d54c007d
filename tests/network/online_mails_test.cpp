// The four mails handed to a recording mail layer: recipients, subjects, notes,
// attachments, whether the composer is shown, and the status each returns.
#include "network/mails.h"

#include "platform/mail/recording_mail_sender.h"
#include "recording_online_window.h"

#include <gtest/gtest.h>

namespace {

using platform::mail::MailDialog;
using platform::mail::MailResult;
using platform::mail::RecordingMailSender;

// Six rows in one column: name, system, processor, clock, memory and a free comment; the comment
// row must stay out of every mail's note.
core::TextTable Hardware()
{
    core::TextTable table(6, 1);
    const QStringList fields { "Ann", "Linux 6.1", "Fast CPU", "3000 MHz", "16000 MB (2000 MB)", "my comment" };
    for (int i = 0; i < fields.size(); ++i)
        table.Cell(i, 0) = fields[i];
    return table;
}

// Support, results and hardware mailboxes in that order; the report mail uses none of them.
network::Mails::Mailboxes Boxes()
{
    return { "support@brontal.invalid", "results@brontal.invalid", "hardware@brontal.invalid" };
}

TEST(OnlineMails, EachMailGoesWhereItShouldWithWhatItShould)
{
    RecordingMailSender sender;
    appearance::TextTables texts = NumberedTexts();
    // Text 250 becomes the subject of the result file and report mails.
    texts.SetLanguageText(250, "Brontal Benchmark");
    network::Mails mails(sender, texts, Boxes());
    // Two line breaks, then name, system, processor and clock joined on one line, then memory; the
    // comment row is left out.
    const QString block = "\r\n\r\nAnn\r\nLinux 6.1\r\nFast CPU 3000 MHz\r\n16000 MB (2000 MB)";

    EXPECT_TRUE(mails.MailSupport(Hardware()));
    EXPECT_TRUE(mails.MailResultFile(Hardware(), "/tmp/private/Brontal Benchmark.bnt"));
    EXPECT_TRUE(mails.MailReport(Hardware(), "/tmp/private/Brontal Benchmark.rtf"));
    EXPECT_TRUE(mails.MailCpuInfo("GenuineIntel Fast CPU", "It is a fast one", 1649));

    ASSERT_EQ(sender.sent.size(), 4u);
    struct Expected {
        QString recipient;
        QString subject;
        QString note;
        QString attachment;
        QString attachmentName;
        MailDialog dialog;
    };
    // In call order: only the CPU info mail is sent without showing the composer, only the result
    // and report mails carry an attachment, named by the path's file name, and the report has no
    // recipient.
    const std::vector<Expected> expected {
        { "support@brontal.invalid", "", block, "", "", MailDialog::Shown },
        { "results@brontal.invalid", "Brontal Benchmark", block, "/tmp/private/Brontal Benchmark.bnt",
            "Brontal Benchmark.bnt", MailDialog::Shown },
        { "", "Brontal Benchmark", block, "/tmp/private/Brontal Benchmark.rtf", "Brontal Benchmark.rtf",
            MailDialog::Shown },
        { "hardware@brontal.invalid", "CPU Info Update", "GenuineIntel Fast CPU\r\nIt is a fast one\r\n1649", "", "",
            MailDialog::NotShown },
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& sent = sender.sent[i];
        EXPECT_EQ(sent.message.recipient, expected[i].recipient) << i;
        EXPECT_EQ(sent.message.subject, expected[i].subject) << i;
        EXPECT_EQ(sent.message.noteText, expected[i].note) << i;
        EXPECT_EQ(sent.message.attachmentPath, expected[i].attachment) << i;
        EXPECT_EQ(sent.message.attachmentName, expected[i].attachmentName) << i;
        EXPECT_EQ(sent.dialog, expected[i].dialog) << i;
    }
    EXPECT_FALSE(sender.sent[0].message.noteText.contains("my comment"));
}

TEST(OnlineMails, AMailThatWasNotTakenReportsFailure)
{
    // For each refusing answer both mails return false, and LastResult keeps the sender's answer.
    for (MailResult answer : { MailResult::SignOnFailed, MailResult::Refused }) {
        RecordingMailSender sender(answer);
        appearance::TextTables texts = NumberedTexts();
        network::Mails mails(sender, texts, Boxes());
        EXPECT_FALSE(mails.MailCpuInfo("x", "y", 1));
        EXPECT_FALSE(mails.MailSupport(Hardware()));
        EXPECT_EQ(mails.LastResult(), answer);
    }
}

} // namespace
