// The question mail over the mail layer, and the mail layer's hand-over to
// xdg-email and sendmail-compatible programs.
#include "help/question_mail.h"
#include "platform/mail/mime_writer.h"
#include "platform/mail/program_runner.h"
#include "platform/mail/recording_mail_sender.h"
#include "platform/mail/system_mail_sender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <gtest/gtest.h>

using namespace help;
using namespace platform::mail;

namespace {

// Tests the help question mail and the mail layer beneath it. SendQuestion draws a question id
// from a RandomSource, picks one of four mailboxes from the quorvaIndex text and hands one
// MailMessage to a MailSender, which RecordingMailSender captures here. SystemMailSender chooses
// between the xdg-email composer and a sendmail-style program and runs it through a ProgramRunner.
// FakeRunner only records those calls, while ProcessRunner runs shell scripts written to a
// temporary folder, so that time-outs, SendLater and the ending of child processes can be tested.
// MIME text, header encoding and the address check are tested directly.
class ScriptedRandom final : public core::RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values)
        : values(std::move(values))
    {
    }
    // Hands out the scripted values in order, then 0.0 once they run out, so an empty script picks
    // the first choice at every draw.
    double NextUnit() override
    {
        if (values.empty())
            return 0.0;
        const double value = values.front();
        values.pop_front();
        return value;
    }

private:
    std::deque<double> values;
};

QuestionMailSettings Settings(const QString& quorvaIndex)
{
    QuestionMailSettings settings;
    // Four distinct addresses, so the recipient shows which one was picked.
    settings.mailboxes
        = { "one@help.invalid", "two@help.invalid", "three@help.invalid", "four@help.invalid" };
    settings.quorvaIndex = quorvaIndex;
    return settings;
}

// A yield callback that does nothing, for tests that don't count yields.
const auto NoYield = [] {};

TEST(HelpMail, QuestionIdDrawsLettersAndDigits)
{
    // Letter or digit first, then the character itself.
    ScriptedRandom random({ 0.0, 0.0, 0.49, 0.999, 0.5, 0.0, 0.99, 0.999, 0.3, 0.52, 0.7, 0.5 });
    int yields = 0;
    // Each character takes two draws, and a first draw below 0.5 gives a letter A–Y, otherwise a
    // digit 1–9. Trace: 0.0,0.0 → A; 0.49,0.999 → Y; 0.5,0.0 → 1; 0.99,0.999 → 9; 0.3,0.52 → N;
    // 0.7,0.5 → 5. The script then runs dry, so the last four characters are A.
    const QString id = MakeQuestionId(random, [&] { ++yields; });
    EXPECT_EQ(id, "AY19N5AAAA");
    // The yield callback runs once per character.
    EXPECT_EQ(yields, QuestionIdLength);

    // With real randomness each character must still fall in A–Y or 1–9.
    core::SystemRandomSource system;
    for (int i = 0; i < 200; ++i) {
        const QString drawn = MakeQuestionId(system, NoYield);
        ASSERT_EQ(drawn.size(), QuestionIdLength);
        for (const QChar ch : drawn)
            EXPECT_TRUE((ch >= 'A' && ch <= 'Y') || (ch >= '1' && ch <= '9')) << drawn.toStdString();
    }
}

TEST(HelpMail, QuestionGoesToTheInstallationsMailboxWithoutDialog)
{
    QuestionFields fields;
    fields.name = "Kim";
    fields.address = "kim@example.invalid";
    fields.subject = "Scores";
    fields.question = "Why?\r\nReally.";
    fields.systemDescription = "Kim Linux CPU 3000 MHz 8192 MB";

    RecordingMailSender sender;
    ScriptedRandom random({});
    // An empty script makes the id ten A's. Index "3" sends to the third mailbox, without a
    // dialog.
    const QuestionMailOutcome outcome = SendQuestion(fields, Settings("3"), sender, random, NoYield);
    ASSERT_EQ(sender.sent.size(), 1u);
    const MailMessage& mail = sender.sent[0].message;
    EXPECT_EQ(sender.sent[0].dialog, MailDialog::NotShown);
    EXPECT_EQ(mail.recipient, "three@help.invalid");
    EXPECT_EQ(outcome.questionId, "AAAAAAAAAA");
    EXPECT_EQ(mail.subject, "(Question ID=AAAAAAAAAA) Scores");
    // The note joins name, address, a blank line, the question, a blank line and the system
    // description with CRLF, and the question keeps its own line break.
    EXPECT_EQ(mail.noteText,
        "Kim\r\nkim@example.invalid\r\n\r\nWhy?\r\nReally.\r\n\r\nKim Linux CPU 3000 MHz 8192 MB");
    EXPECT_TRUE(mail.attachmentPath.isEmpty());
    EXPECT_TRUE(outcome.ShowConfirmation());
    // On success the shown message is the given thanks text, unchanged.
    EXPECT_EQ(QuestionMailMessage(outcome, "Thank you"), "Thank you");
}

TEST(HelpMail, EmptyFieldsKeepTheFixedParts)
{
    RecordingMailSender sender;
    // 0.9 picks a digit and 0.0 the digit 1; the script then runs out and every other character is
    // A.
    ScriptedRandom random({ 0.9, 0.0 });
    SendQuestion({}, Settings("1"), sender, random, NoYield);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].message.subject, "(Question ID=1AAAAAAAAA) ");
    // With every field empty, only the five CRLF separators remain, and the subject keeps its
    // trailing space.
    EXPECT_EQ(sender.sent[0].message.noteText, "\r\n\r\n\r\n\r\n\r\n");
}

TEST(HelpMail, MailboxChoice)
{
    const struct {
        QString quorvaIndex;
        int mailbox;
    } cases[] = {
        { "1", 1 },
        { "2", 2 },
        { "3", 3 },
        { "4", 4 },
        { "", 1 },
        { "0", 1 },
        { "5", 1 },
        { " 2", 1 },
        { "02", 1 },
        { "x", 1 },
        { "-1", 1 },
    };
    // Only the exact texts 1 to 4 choose their mailbox. Empty, out-of-range, padded, zero-led,
    // signed or non-numeric text falls back to mailbox 1.
    for (const auto& c : cases) {
        EXPECT_EQ(QuestionMailboxNumber(c.quorvaIndex), c.mailbox) << c.quorvaIndex.toStdString();
        RecordingMailSender sender;
        ScriptedRandom random({});
        SendQuestion({}, Settings(c.quorvaIndex), sender, random, NoYield);
        ASSERT_EQ(sender.sent.size(), 1u);
        // The expected recipient is taken from the list at the mailbox number minus one.
        EXPECT_EQ(sender.sent[0].message.recipient, Settings("").mailboxes[size_t(c.mailbox - 1)]);
    }
}

TEST(HelpMail, EachQuestionHasItsOwnIdAndTheSameMailbox)
{
    RecordingMailSender sender;
    core::SystemRandomSource random;
    // Two sends with system randomness give different ids but the same mailbox.
    const QuestionMailOutcome first = SendQuestion({}, Settings("2"), sender, random, NoYield);
    const QuestionMailOutcome second = SendQuestion({}, Settings("2"), sender, random, NoYield);
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_NE(first.questionId, second.questionId);
    EXPECT_TRUE(sender.sent[0].message.subject.contains(first.questionId));
    EXPECT_TRUE(sender.sent[1].message.subject.contains(second.questionId));
    EXPECT_EQ(sender.sent[0].message.recipient, sender.sent[1].message.recipient);
}

TEST(HelpMail, FailureIsReportedNotConfirmed)
{
    // Both failure results pass through unchanged. No confirmation shows, and the shown text says
    // "not sent" in place of the thanks text.
    for (const MailResult answer : { MailResult::SignOnFailed, MailResult::Refused }) {
        RecordingMailSender sender(answer);
        ScriptedRandom random({});
        const QuestionMailOutcome outcome = SendQuestion({}, Settings("1"), sender, random, NoYield);
        EXPECT_EQ(outcome.result, answer);
        EXPECT_FALSE(outcome.ShowConfirmation());
        const QString shown = QuestionMailMessage(outcome, "Thank you");
        EXPECT_NE(shown, "Thank you");
        EXPECT_TRUE(shown.contains("not sent"));
    }
}

TEST(HelpMail, MailboxesComeFromTheSharedSettings)
{
    QTemporaryDir dir;
    core::Registry registry(dir.filePath("registry.ini"));
    // With no shared-settings key the defaults are used, each ending in .invalid, and no sendmail
    // path is set.
    QuestionMailSettings settings = ReadQuestionMailSettings(registry);
    EXPECT_EQ(settings.mailboxes, DefaultQuestionMailboxes());
    for (const QString& mailbox : settings.mailboxes)
        EXPECT_TRUE(mailbox.endsWith(".invalid"));
    EXPECT_TRUE(settings.sendmailPath.isEmpty());

    const auto key = registry.CreateKey(core::SharedSettingsKey);
    ASSERT_TRUE(key);
    // The value QuestionMailbox2 lands at index 1, and mailboxes without a value keep their
    // defaults.
    registry.SetValue(*key, "QuestionMailbox2", "desk2@example.invalid");
    registry.SetValue(*key, "SendmailPath", "/opt/mail/sendmail");
    settings = ReadQuestionMailSettings(registry);
    EXPECT_EQ(settings.mailboxes[1], "desk2@example.invalid");
    EXPECT_EQ(settings.mailboxes[0], DefaultQuestionMailboxes()[0]);
    EXPECT_EQ(settings.sendmailPath, "/opt/mail/sendmail");
}

// What the system sender would have run.
class FakeRunner final : public ProgramRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        QByteArray input;
    };

    // A program counts as installed only if its path is listed in present.
    bool IsExecutable(const QString& program) const override { return present.contains(program); }
    // Every run is recorded with its arguments and standard input and gets the same scripted
    // answer. The time-out argument is ignored.
    ProgramRun Run(
        const QString& program, const QStringList& arguments, const QByteArray& input, int) override
    {
        calls.push_back({ program, arguments, input });
        return answer;
    }

    QStringList present;
    // By default a run starts, finishes and exits with status 0, so the program accepts the mail.
    ProgramRun answer { true, true, 0 };
    std::vector<Call> calls;
};

MailPrograms Programs()
{
    // The composer path, the sendmail path and a time-out of 1000.
    return { "/usr/bin/xdg-email", "/usr/sbin/sendmail", 1000 };
}

TEST(MailLayer, ComposerGetsEveryPartAsItsOwnArgument)
{
    FakeRunner runner;
    runner.present = { "/usr/bin/xdg-email" };
    SystemMailSender sender(Programs(), runner);
    // The subject and body carry shell syntax and option-like text. Each must arrive as one
    // argument value, neither split nor read as an option.
    MailMessage mail { "desk@help.invalid", "$(touch x); --body", "line 1\r\n--attach /etc/passwd",
        "/tmp/r.rtf", "Report.rtf" };
    // A shown dialog goes to xdg-email even though sendmail is not installed.
    EXPECT_EQ(sender.Send(mail, MailDialog::Shown), MailResult::HandedOver);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].program, "/usr/bin/xdg-email");
    EXPECT_EQ(runner.calls[0].arguments,
        (QStringList { "--utf8", "--subject", "$(touch x); --body", "--body",
            "line 1\r\n--attach /etc/passwd", "--attach", "/tmp/r.rtf", "desk@help.invalid" }));

    // The report mail has no recipient: the user fills it in.
    mail.recipient.clear();
    mail.attachmentPath.clear();
    EXPECT_EQ(sender.Send(mail, MailDialog::Shown), MailResult::HandedOver);
    // An empty recipient and an empty attachment drop their arguments rather than passing empty
    // ones.
    EXPECT_EQ(runner.calls[1].arguments,
        (QStringList {
            "--utf8", "--subject", "$(touch x); --body", "--body", "line 1\r\n--attach /etc/passwd" }));
}

TEST(MailLayer, SilentMailGoesToSendmailWithItsHeaders)
{
    FakeRunner runner;
    runner.present = { "/usr/bin/xdg-email", "/usr/sbin/sendmail" };
    SystemMailSender sender(Programs(), runner);
    // The subject hides a Bcc line, and the body holds a line with only a dot.
    const MailMessage mail { "desk@help.invalid", "Hello\r\nBcc: everyone@example.invalid", "a\r\n.\r\nb", {},
        {} };
    EXPECT_EQ(sender.Send(mail, MailDialog::NotShown), MailResult::HandedOver);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].program, "/usr/sbin/sendmail");
    // -t takes the recipients from the headers, and -i keeps a line with only a dot from ending
    // the message.
    EXPECT_EQ(runner.calls[0].arguments, (QStringList { "-t", "-i" }));
    const QByteArray& text = runner.calls[0].input;
    // A line break inside the subject becomes a space, so no Bcc header appears, and CRLF becomes
    // LF throughout.
    EXPECT_TRUE(text.startsWith("To: desk@help.invalid\nSubject: Hello Bcc: everyone@example.invalid\n"));
    EXPECT_FALSE(text.contains("\nBcc:"));
    // The body follows the blank line after the headers, with its dot line intact.
    EXPECT_TRUE(text.contains("\n\na\n.\nb\n"));
}

TEST(MailLayer, WhichProgramAndWhatResult)
{
    const MailMessage mail { "desk@help.invalid", "s", "n", {}, {} };
    // Shown mail needs the composer, while silent mail prefers sendmail and falls back to the
    // composer. A missing program gives SignOnFailed with nothing run, and a non-zero exit or an
    // unfinished run gives Refused. A program that fails to start passes the mail on to the next
    // one, and the result is SignOnFailed when none starts.
    const struct {
        const char* name;
        QStringList present;
        ProgramRun answer;
        MailDialog dialog;
        MailResult result;
        QStringList programsRun;
    } cases[] = {
        { "nothing_installed", {}, { true, true, 0 }, MailDialog::NotShown, MailResult::SignOnFailed, {} },
        { "no_composer_for_shown_mail", { "/usr/sbin/sendmail" }, { true, true, 0 }, MailDialog::Shown,
            MailResult::SignOnFailed, {} },
        { "silent_without_sendmail_opens_composer", { "/usr/bin/xdg-email" }, { true, true, 0 },
            MailDialog::NotShown, MailResult::HandedOver, { "/usr/bin/xdg-email" } },
        { "non_zero_exit_is_refused", { "/usr/sbin/sendmail" }, { true, true, 75 }, MailDialog::NotShown,
            MailResult::Refused, { "/usr/sbin/sendmail" } },
        { "time_out_is_refused", { "/usr/bin/xdg-email" }, { true, false, -1 }, MailDialog::Shown,
            MailResult::Refused, { "/usr/bin/xdg-email" } },
        { "start_failure_tries_the_next", { "/usr/sbin/sendmail", "/usr/bin/xdg-email" },
            { false, false, -1 }, MailDialog::NotShown, MailResult::SignOnFailed,
            { "/usr/sbin/sendmail", "/usr/bin/xdg-email" } },
    };
    for (const auto& c : cases) {
        FakeRunner runner;
        runner.present = c.present;
        runner.answer = c.answer;
        SystemMailSender sender(Programs(), runner);
        EXPECT_EQ(sender.Send(mail, c.dialog), c.result) << c.name;
        QStringList run;
        for (const auto& call : runner.calls)
            run << call.program;
        // The list of programs run shows the order in which they were tried.
        EXPECT_EQ(run, c.programsRun) << c.name;
    }
}

TEST(MailLayer, OnlyPlainAddressesReachAProgram)
{
    // Each of these has an option prefix, a query, a space, a scheme, a line break, a second
    // address or an empty side of the @.
    for (const QString& bad : { QString("-oQ/tmp/x@y"), QString("a@b?attach=/etc/passwd"), QString("a b@c"),
             QString("mailto:a@b"), QString("a@b\r\nBcc: c@d"), QString("a@b,c@d"), QString("nobody"),
             QString("@b"), QString("a@") }) {
        EXPECT_FALSE(IsPlainAddress(bad)) << bad.toStdString();
        FakeRunner runner;
        runner.present = { "/usr/bin/xdg-email", "/usr/sbin/sendmail" };
        SystemMailSender sender(Programs(), runner);
        // A bad address is refused in both dialog modes before any program runs.
        EXPECT_EQ(sender.Send({ bad, "s", "n", {}, {} }, MailDialog::NotShown), MailResult::Refused);
        EXPECT_EQ(sender.Send({ bad, "s", "n", {}, {} }, MailDialog::Shown), MailResult::Refused);
        EXPECT_TRUE(runner.calls.empty()) << bad.toStdString();
    }
    // Dots and a plus tag still count as plain.
    EXPECT_TRUE(IsPlainAddress("questions1@help.velmori.invalid"));
    EXPECT_TRUE(IsPlainAddress("first.last+tag@example.invalid"));

    // A silent mail needs somebody to go to.
    FakeRunner runner;
    runner.present = { "/usr/sbin/sendmail" };
    SystemMailSender sender(Programs(), runner);
    // An empty recipient is refused for silent mail, although shown mail accepts one.
    EXPECT_EQ(sender.Send({ {}, "s", "n", {}, {} }, MailDialog::NotShown), MailResult::Refused);
}

TEST(MailLayer, MimeTextOfBodyHeadersAndAttachment)
{
    // '=' is escaped as =3D.
    EXPECT_EQ(QuotedPrintable("a=b"), "a=3Db");
    // A space before a line break becomes =20, and both CRLF and a lone CR become LF.
    EXPECT_EQ(QuotedPrintable("end \r\nx\ry"), "end=20\nx\ny");
    // Non-ASCII text is encoded from its UTF-8 bytes.
    EXPECT_EQ(QuotedPrintable(QString::fromUtf8("café")), "caf=C3=A9");
    const QByteArray wrapped = QuotedPrintable(QString(200, QLatin1Char('x')));
    for (const QByteArray& line : wrapped.split('\n'))
        EXPECT_LE(line.size(), 76);
    // 200 characters need two soft breaks (=\n), which gives three lines of at most 76.
    EXPECT_EQ(wrapped.count("=\n"), 2);

    // A plain ASCII header stays as it is. Other text becomes a base64 UTF-8 encoded word with no
    // CR.
    EXPECT_EQ(EncodeHeaderValue("Plain subject"), "Plain subject");
    const QByteArray encoded = EncodeHeaderValue(QString::fromUtf8("Frage zur Leistung – Grüße"));
    EXPECT_TRUE(encoded.startsWith("=?UTF-8?B?"));
    EXPECT_FALSE(encoded.contains('\r'));

    QTemporaryDir dir;
    const MailMessage mail { "a@b.invalid", "s", "body", dir.filePath("r.bnt"), "Results \"1\".bnt" };
    // The attachment's bytes are passed in directly, so no file is needed at the attachment path.
    const QByteArray text = MimeMessage(mail, QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(text.contains("Content-Type: multipart/mixed"));
    // Double quotes are removed from the attachment name inside the quoted filename.
    EXPECT_TRUE(text.contains("filename=\"Results 1.bnt\""));
    // The attachment's bytes appear base64-encoded on a line of their own.
    EXPECT_TRUE(text.contains("\nAAH/\n"));
    // The closing boundary ends the message.
    EXPECT_TRUE(text.endsWith("--\n"));
}

// The real runner with small programs of our own in place of the mail programs.
class RealMailPrograms : public ::testing::Test {
protected:
    // Writes a /bin/sh script, makes it executable by its owner and returns its path for use as a
    // program path.
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    // Empty when the file does not exist, so a test can poll until a script has written it.
    QByteArray Read(const QString& name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ProcessRunner runner;
};

TEST_F(RealMailPrograms, ComposerArgumentsArriveUntouched)
{
    const QString args = dir.filePath("args");
    // The script appends each argument followed by | to the args file, which shows exactly how the
    // arguments were split.
    const QString composer
        = Script("xdg-email", "for a in \"$@\"; do printf '%s|' \"$a\" >> '" + args.toUtf8() + "'; done\n");
    SystemMailSender sender({ composer, {}, 10000 }, runner);
    const QString marker = dir.filePath("pwned");
    const MailMessage mail { "desk@help.invalid", "$(touch " + marker + ")", "`touch " + marker + "`; *", {},
        {} };
    EXPECT_EQ(sender.Send(mail, MailDialog::Shown), MailResult::HandedOver);
    EXPECT_EQ(Read("args"),
        ("--utf8|--subject|$(touch " + marker + ")|--body|`touch " + marker + "`; *|desk@help.invalid|")
            .toUtf8());
    // The marker file never appears, so no shell evaluated the subject or the body.
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(RealMailPrograms, SendmailReadsTheMessageAndItsExitStatusCounts)
{
    // This script saves its standard input, so the message text can be checked.
    const QString accepting = Script("sendmail", "cat > '" + dir.filePath("message").toUtf8() + "'\n");
    SystemMailSender sender({ {}, accepting, 10000 }, runner);
    EXPECT_EQ(sender.Send({ "desk@help.invalid", "Hi", "Question", {}, {} }, MailDialog::NotShown),
        MailResult::HandedOver);
    EXPECT_TRUE(Read("message").startsWith("To: desk@help.invalid\nSubject: Hi\n"));

    // Exit status 75 makes the sender answer Refused.
    const QString refusing = Script("refusing", "cat > /dev/null\nexit 75\n");
    SystemMailSender refused({ {}, refusing, 10000 }, runner);
    EXPECT_EQ(refused.Send({ "desk@help.invalid", "Hi", "Question", {}, {} }, MailDialog::NotShown),
        MailResult::Refused);
}

// Whether a process has ended: gone, or a zombie left for a parent that never reaps it.
bool ProcessEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')', which closes the command name; searching from the end
    // keeps a ')' inside the name from misleading it. A missing stat file means the process is
    // gone, and Z, a zombie, counts as ended.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

// Waits in the event loop until the condition holds or a generous guard passes.
bool WaitFor(const std::function<bool()>& condition)
{
    // Waits for up to 30000 and wakes at least every 20 while waiting for events.
    const QDeadlineTimer guard(30000);
    while (!condition() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

// A mail program that never ends and leaves a child of its own running.
const QByteArray HangingWithChild = "sleep 1000 &\necho $! > \"$0.child\"\ncat > /dev/null\nsleep 1000\n";

TEST_F(RealMailPrograms, TheTimeOutEndsTheMailProgramAndEverythingItStarted)
{
    const QString hanging = Script("sendmail", HangingWithChild);
    // The script writes its background child's pid to this file beside itself.
    const QString childFile = hanging + QStringLiteral(".child");
    // Waiting: Run gives up at the time-out.
    const ProgramRun waited = runner.Run(hanging, {}, "message", 2000);
    // Started but not finished means the run was cut off at the time-out.
    EXPECT_TRUE(waited.started);
    EXPECT_FALSE(waited.finished);
    const qint64 firstChild = Read("sendmail.child").trimmed().toLongLong();
    ASSERT_GT(firstChild, 0);
    // The background child ends as well, so the time-out ends everything the script started, not
    // only the script.
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(firstChild); }));
    // Removed so that the second run's pid is not mistaken for the first.
    QFile::remove(childFile);

    // Not waiting: the sender answers Refused from the event loop once the time-out passes.
    SystemMailSender sender({ {}, hanging, 2000 }, runner);
    std::optional<MailResult> result;
    sender.SendLater({ "desk@help.invalid", "Hi", "Question", {}, {} }, MailDialog::NotShown,
        [&](MailResult r) { result = r; });
    // SendLater returns before there is any result, and the run is still counted by Running.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(runner.Running(), 1);
    // The result arrives only through the event loop, as Refused once the 2000 time-out passes,
    // and then the run no longer counts.
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, MailResult::Refused);
    EXPECT_EQ(runner.Running(), 0);
    const qint64 secondChild = Read("sendmail.child").trimmed().toLongLong();
    ASSERT_GT(secondChild, 0);
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(secondChild); }));
}

TEST_F(RealMailPrograms, SendLaterLeavesTheEventLoopFreeUntilTheProgramAnswers)
{
    const QString accepting = Script("sendmail", "cat > '" + dir.filePath("message").toUtf8() + "'\n");
    SystemMailSender sender({ {}, accepting, 30000 }, runner);
    std::optional<MailResult> result;
    sender.SendLater({ "desk@help.invalid", "Hi", "Question", {}, {} }, MailDialog::NotShown,
        [&](MailResult r) { result = r; });
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, MailResult::HandedOver);
    EXPECT_TRUE(Read("message").startsWith("To: desk@help.invalid\nSubject: Hi\n"));

    // No sendmail that starts: the composer takes it, as Send does.
    const QString composer = Script("xdg-email", "exit 0\n");
    // This sendmail path does not exist, so the composer takes the mail, as it does in Send.
    SystemMailSender fallback({ composer, dir.filePath("no-such-sendmail"), 30000 }, runner);
    result.reset();
    fallback.SendLater({ "desk@help.invalid", "Hi", "Question", {}, {} }, MailDialog::NotShown,
        [&](MailResult r) { result = r; });
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, MailResult::HandedOver);
}

TEST_F(RealMailPrograms, ClosingTheRunnerEndsTheRunsStillGoing)
{
    const QString hanging = Script("sendmail", HangingWithChild);
    bool called = false;
    auto owned = std::make_unique<ProcessRunner>();
    // The 60000 time-out keeps the runner from ending the script itself during the test.
    owned->Start(hanging, {}, "message", 60000, [&](const ProgramRun&) { called = true; });
    // Waiting for the pid file makes sure the background child exists before the runner is
    // destroyed.
    ASSERT_TRUE(WaitFor([&] { return !Read("sendmail.child").trimmed().isEmpty(); }));
    const qint64 child = Read("sendmail.child").trimmed().toLongLong();
    // Destroying the runner ends the script and its child. The callback must not run, not even
    // once pending events are processed.
    owned.reset();
    EXPECT_TRUE(WaitFor([&] { return ProcessEnded(child); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(RealMailPrograms, MissingProgramsMeanSignOnFails)
{
    EXPECT_FALSE(runner.IsExecutable(dir.filePath("nothing")));
    // A directory does not count as executable.
    EXPECT_FALSE(runner.IsExecutable(dir.path()));
    EXPECT_FALSE(runner.Run(dir.filePath("nothing"), {}, {}, 1000).started);
    // Neither configured path exists, so both dialog modes report SignOnFailed.
    SystemMailSender sender({ dir.filePath("xdg-email"), dir.filePath("sendmail"), 1000 }, runner);
    EXPECT_EQ(sender.Send({ "desk@help.invalid", "s", "n", {}, {} }, MailDialog::NotShown),
        MailResult::SignOnFailed);
    EXPECT_EQ(
        sender.Send({ "desk@help.invalid", "s", "n", {}, {} }, MailDialog::Shown), MailResult::SignOnFailed);

    // A configured path that names no program is no mail program either.
    const MailPrograms found = FindMailPrograms(dir.filePath("no-sendmail"));
    EXPECT_FALSE(runner.IsExecutable(found.sendmail));
}

} // namespace
