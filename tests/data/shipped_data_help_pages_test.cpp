// The shipped English help: every page carries the title the page index reads,
// links only to pages that exist, holds no script, names the menus, the test
// groups, the tests, the dialogs and the chat commands as the program shows them
// in English, gives the session's port, times and counts as the program has them,
// and the help language file names every text the help window shows.
#include "core/key_value.h"
#include "core/settings.h"
#include "core/string_tables.h"
#include "network/chat_command_words.h"
#include "network/peer_session.h"
#include "network/server_directory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace core;

namespace {

QString HelpFolder()
{
    QString stage = qEnvironmentVariable("BRONTAL_STAGE_DIR");
    if (stage.isEmpty())
        stage = QStringLiteral(BRONTAL_STAGE_DIR);
    return stage + QStringLiteral("/share/brontal/data/languages/english/");
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString ReadText(const QString& path)
{
    return QString::fromUtf8(ReadBytes(path));
}

// Every ".html" file below the help folder, as the page index finds them.
QStringList HelpPages()
{
    QStringList pages;
    QDirIterator it(HelpFolder(), { QStringLiteral("*.html") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    return pages;
}

std::string Name(const QString& path)
{
    return QFileInfo(path).fileName().toStdString();
}

// The title as the help program reads it: the whole page lower-cased, the text
// between the first "<o:subject>" and the first "</o:subject>" after it. Empty
// when the pair is missing or does not stand inside an HTML comment.
QString CommentedSubject(const QString& page)
{
    const QString text = page.toLower();
    const qsizetype open = text.indexOf(QLatin1String("<o:subject>"));
    if (open < 0)
        return {};
    const qsizetype start = open + qsizetype(strlen("<o:subject>"));
    const qsizetype close = text.indexOf(QLatin1String("</o:subject>"), start);
    if (close < 0)
        return {};
    const qsizetype commentOpen = text.lastIndexOf(QLatin1String("<!--"), open);
    if (commentOpen < 0 || text.indexOf(QLatin1String("-->"), commentOpen) < close)
        return {};
    return text.mid(start, close - start);
}

TEST(HelpPagesTest, FolderHoldsTheHomePageAndItsPages)
{
    const QStringList pages = HelpPages();
    EXPECT_TRUE(QFileInfo::exists(HelpFolder() + QStringLiteral("index.html")));
    EXPECT_GT(pages.size(), 24) << "one page per test at least";
}

TEST(HelpPagesTest, EveryPageHasATitleInsideAComment)
{
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        const QString title = CommentedSubject(ReadText(path)).trimmed();
        EXPECT_FALSE(title.isEmpty());
        // The index shows "&" doubled and drops "=" before a line end.
        EXPECT_FALSE(title.contains(QChar('&')));
        EXPECT_FALSE(title.contains(QChar('=')));
    }
}

TEST(HelpPagesTest, NamesAreLowerCaseBecauseTheHelpProgramLowerCasesItsPaths)
{
    for (const QString& path : HelpPages()) {
        const QString relative = QDir(HelpFolder()).relativeFilePath(path);
        EXPECT_EQ(relative, relative.toLower());
    }
}

TEST(HelpPagesTest, EveryLinkLeadsToAnExistingLocalPage)
{
    static const QRegularExpression reference(
        QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(
        QStringLiteral("^[a-z][a-z0-9+.-]*:"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : HelpPages()) {
        const QString page = ReadText(path);
        auto matches = reference.globalMatch(page);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            SCOPED_TRACE(Name(path) + " -> " + target.toStdString());
            EXPECT_FALSE(target.isEmpty());
            if (scheme.match(target).hasMatch()) {
                ADD_FAILURE() << "links stay inside the help folder";
                continue;
            }
            const QString file = target.section(QChar('#'), 0, 0);
            if (file.isEmpty())
                continue; // a place on the same page
            EXPECT_EQ(file, file.toLower());
            const QFileInfo linked(QFileInfo(path).absolutePath() + QChar('/') + file);
            EXPECT_TRUE(linked.isFile());
        }
    }
}

TEST(HelpPagesTest, NoPageHoldsAScript)
{
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        const QString text = ReadText(path).toLower();
        EXPECT_FALSE(text.contains(QLatin1String("<script")));
        EXPECT_FALSE(text.contains(QLatin1String("javascript:")));
    }
}

// The texts of the program's English language file by key.
QHash<QString, QString> ProgramTexts()
{
    TextTable rows;
    QHash<QString, QString> values;
    if (!ReadKeyValueFile(HelpFolder() + QStringLiteral("config0.dat"), rows))
        return values;
    for (int row = 0; row < rows.Rows(); ++row)
        values.insert(rows.Cell(0, row), rows.Cell(1, row));
    return values;
}

QStringList MenuCaptions(const QHash<QString, QString>& texts)
{
    QStringList captions;
    for (int n = 0; texts.contains(QStringLiteral("menub%1").arg(n)); ++n)
        captions << texts.value(QStringLiteral("menub%1").arg(n));
    return captions;
}

TEST(HelpPagesTest, MenusAreNamedByTheirCaptions)
{
    const QStringList captions = MenuCaptions(ProgramTexts());
    ASSERT_EQ(captions.size(), 8);
    static const QRegularExpression byPosition(QStringLiteral(
        R"(\b(first|second|third|fourth|fifth|sixth|seventh|eighth) menu\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lowerCaseName(
        QStringLiteral(R"(\b(file|view|session|tests?|run|tools|pages|help) menu\b)"));
    static const QRegularExpression boldName(QStringLiteral(R"(<b>([^<]+)</b> menu\b)"));
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        const QString text = ReadText(path).simplified();
        EXPECT_FALSE(byPosition.match(text).hasMatch()) << byPosition.match(text).captured(0).toStdString();
        EXPECT_FALSE(lowerCaseName.match(text).hasMatch()) << lowerCaseName.match(text).captured(0).toStdString();
        auto names = boldName.globalMatch(text);
        while (names.hasNext()) {
            const QString name = names.next().captured(1);
            EXPECT_TRUE(captions.contains(name)) << name.toStdString();
        }
    }
    // The page about the menus takes them in the menu bar's order, after the window menu.
    static const QRegularExpression heading(QStringLiteral("<h2>([^<]+)</h2>"));
    QStringList headings;
    auto found = heading.globalMatch(ReadText(HelpFolder() + QStringLiteral("menus.html")));
    while (found.hasNext())
        headings << found.next().captured(1);
    EXPECT_EQ(headings, QStringList { QStringLiteral("Window menu") } + captions);
}

TEST(HelpPagesTest, TestsAndTheirGroupsCarryTheirMenuNames)
{
    const QHash<QString, QString> texts = ProgramTexts();
    const QString table = ReadText(HelpFolder() + QStringLiteral("tests.html"));
    static const QRegularExpression row(QStringLiteral(
        R"re(<tr><td align="right">(\d+)</td><td><a href="([^"]+)">([^<]+)</a></td><td>([^<]+)</td>)re"));
    static const QRegularExpression groupLine(QStringLiteral(R"(<b>Group:</b> ([^<]+)\.)"));
    int rows = 0;
    auto rowsFound = row.globalMatch(table);
    while (rowsFound.hasNext()) {
        const QRegularExpressionMatch m = rowsFound.next();
        const int test = m.captured(1).toInt() - 1;
        SCOPED_TRACE(m.captured(2).toStdString());
        ++rows;
        EXPECT_EQ(m.captured(3), texts.value(QStringLiteral("benaa%1").arg(test)));
        const QString group = texts.value(QStringLiteral("benac%1").arg(test));
        EXPECT_EQ(m.captured(4), group);
        const QString page = ReadText(HelpFolder() + m.captured(2));
        EXPECT_EQ(groupLine.match(page).captured(1), group);
    }
    EXPECT_EQ(rows, 24);
}

// A test's page, and every link that leads to it, name the test as the program
// does ("Timing Balance", not a description of it); only "Next test" and
// "Previous test" say where the link goes instead.
TEST(HelpPagesTest, TestPagesAndTheLinksToThemUseTheProgramsTestNames)
{
    const QHash<QString, QString> texts = ProgramTexts();
    static const QRegularExpression row(
        QStringLiteral(R"re(<tr><td align="right">(\d+)</td><td><a href="([^"]+)">)re"));
    QHash<QString, int> testOfPage;
    auto rows = row.globalMatch(ReadText(HelpFolder() + QStringLiteral("tests.html")));
    while (rows.hasNext()) {
        const QRegularExpressionMatch m = rows.next();
        testOfPage.insert(m.captured(2), m.captured(1).toInt());
    }
    ASSERT_EQ(testOfPage.size(), 24);
    auto named = [&](int number) { return texts.value(QStringLiteral("benaa%1").arg(number - 1)); };
    for (auto page = testOfPage.cbegin(); page != testOfPage.cend(); ++page) {
        SCOPED_TRACE(page.key().toStdString());
        const QString title = QStringLiteral("test %1: %2").arg(page.value()).arg(named(page.value()));
        EXPECT_EQ(CommentedSubject(ReadText(HelpFolder() + page.key())), title.toLower());
    }
    static const QRegularExpression link(QStringLiteral(R"re(<a href="(test_[a-z_]+\.html)">([^<]+)</a>)re"));
    static const QRegularExpression numbered(QStringLiteral(R"(^(?:Test )?(\d+):? (.+)$)"));
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        auto links = link.globalMatch(ReadText(path).simplified());
        while (links.hasNext()) {
            const QRegularExpressionMatch m = links.next();
            const int number = testOfPage.value(m.captured(1));
            const QString text = m.captured(2);
            if (number == 0 || text == QLatin1String("Next test") || text == QLatin1String("Previous test"))
                continue;
            const QRegularExpressionMatch withNumber = numbered.match(text);
            if (withNumber.hasMatch()) {
                EXPECT_EQ(withNumber.captured(1).toInt(), number) << text.toStdString();
                EXPECT_EQ(withNumber.captured(2), named(number)) << text.toStdString();
            } else {
                EXPECT_EQ(text, named(number));
            }
        }
    }
}

// Where the disk tests put their scratch files is told the same way everywhere.
TEST(HelpPagesTest, ScratchFilesGoToBrontalsOwnFolder)
{
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        const QString text = ReadText(path).simplified().toLower();
        EXPECT_FALSE(text.contains(QLatin1String("write into the top folder")));
        EXPECT_FALSE(text.contains(QLatin1String("in the root of")));
    }
    const QString write = ReadText(HelpFolder() + QStringLiteral("test_disk_write.html"));
    const QString trouble = ReadText(HelpFolder() + QStringLiteral("troubleshooting.html"));
    for (const char* folder : { "~/.local/share/brontal/scratch/", ".brontal-scratch" }) {
        EXPECT_TRUE(write.contains(QLatin1String(folder))) << folder;
        EXPECT_TRUE(trouble.contains(QLatin1String(folder))) << folder;
    }
}

// What a page says once tags are dropped and blanks folded, so words split over
// lines or marked up read as the user reads them.
QString PlainText(const QString& page)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = page;
    text.remove(tag);
    text.replace(QLatin1String("&raquo;"), QStringLiteral("\u00BB"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

// Every chat command a page names is one the session runs, and the chat page names them all.
TEST(HelpPagesTest, ChatCommandsAreTheProgramsCommands)
{
    const QHash<QString, QString> texts = ProgramTexts();
    QStringList commands;
    for (int word : network::ChatCommandWords) {
        const QString command = texts.value(QStringLiteral("lang%1").arg(word)).toLower();
        ASSERT_FALSE(command.isEmpty()) << word;
        commands << QLatin1Char('/') + command;
    }
    static const QRegularExpression named(QStringLiteral(R"(<code>(/[^<\s]+)</code>)"));
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        auto found = named.globalMatch(ReadText(path));
        while (found.hasNext()) {
            const QString command = found.next().captured(1);
            EXPECT_TRUE(commands.contains(command.toLower())) << command.toStdString();
        }
    }
    const QString chat = ReadText(HelpFolder() + QStringLiteral("chat.html"));
    for (const QString& command : commands)
        EXPECT_TRUE(chat.contains(QStringLiteral("<code>%1</code>").arg(command))) << command.toStdString();
}

// A five-digit number in the help is the port the program hosts and joins on unless
// told otherwise, the message number of a connection that cannot be started, or the
// highest port.
TEST(HelpPagesTest, ThePortNamedIsTheProgramsDefault)
{
    const QString port = core::DefaultServerPort;
    ASSERT_EQ(port.toInt(), int(network::DefaultSessionPort));
    static const QRegularExpression longNumber(QStringLiteral(R"((?<![\d.,])(\d{5})(?!\d))"));
    const QStringList others { QStringLiteral("10055"), QStringLiteral("65535") };
    for (const QString& path : HelpPages()) {
        SCOPED_TRACE(Name(path));
        auto found = longNumber.globalMatch(PlainText(ReadText(path)));
        while (found.hasNext()) {
            const QString number = found.next().captured(1);
            EXPECT_TRUE(number == port || others.contains(number)) << number.toStdString();
        }
    }
    for (const char* page : { "sessions.html", "dialog_host.html", "dialog_join_address.html", "dialog_found_servers.html",
             "trouble_firewall.html" })
        EXPECT_TRUE(PlainText(ReadText(HelpFolder() + QLatin1String(page))).contains(port)) << page;
}

QString CountWord(qint64 n)
{
    static const char* const words[] = { "no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "ten" };
    return n >= 0 && n <= 10 ? QLatin1String(words[n]) : QString::number(n);
}

// The times and counts the session pages give are the session's own.
TEST(HelpPagesTest, SessionTimesAndCountsAreTheProgramsOwn)
{
    const network::SessionLimits limits;
    auto page = [](const char* name) { return PlainText(ReadText(HelpFolder() + QLatin1String(name))); };
    const QString chat = page("chat.html");
    EXPECT_TRUE(chat.contains(QStringLiteral("has %1 seconds to send").arg(limits.voteMs / 1000)));
    EXPECT_TRUE(chat.contains(QStringLiteral("the connection %1 seconds later").arg(CountWord(limits.kickDelayMs / 1000))));
    for (const char* name : { "sessions.html", "dialog_password_prompt.html", "trouble_firewall.html" }) {
        SCOPED_TRACE(name);
        const QString text = page(name);
        EXPECT_TRUE(text.contains(QStringLiteral("%1 wrong answers").arg(CountWord(limits.passwordTries))));
        EXPECT_TRUE(text.contains(QStringLiteral("within %1 seconds").arg(limits.admissionMs / 1000)));
    }
    EXPECT_TRUE(page("sessions.html")
                    .contains(QStringLiteral("the last %1 servers you joined").arg(CountWord(network::RecentServerCount))));
}

// The dialogs page names each dialog by the caption its frame shows.
TEST(HelpPagesTest, DialogsCarryTheirCaptions)
{
    const QHash<QString, QString> texts = ProgramTexts();
    // The frames' captions: short texts 77 to 95 (the message box, frame 13, takes
    // each message's own), the repeated run's and the server directory's.
    QStringList captions;
    for (int n = 77; n <= 95; ++n)
        captions << texts.value(QStringLiteral("short%1").arg(n));
    captions << texts.value(QStringLiteral("short110")) << texts.value(QStringLiteral("short116"));
    static const QRegularExpression row(QStringLiteral(R"re(<tr><td><a href="(dialog_[a-z_]+)\.html">([^<]+)</a></td>)re"));
    QStringList named;
    auto found = row.globalMatch(ReadText(HelpFolder() + QStringLiteral("dialogs.html")));
    while (found.hasNext()) {
        const QRegularExpressionMatch m = found.next();
        if (m.captured(1) == QLatin1String("dialog_messages"))
            continue;
        EXPECT_TRUE(captions.contains(m.captured(2))) << m.captured(2).toStdString();
        named << m.captured(2);
    }
    for (const QString& caption : captions)
        EXPECT_TRUE(named.contains(caption)) << caption.toStdString();
}

TEST(HelpLanguageFileTest, LinesEndInCrLfAndTheTextIsUtf8)
{
    const QByteArray bytes = ReadBytes(HelpFolder() + QStringLiteral("brontal.rlp"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n")) << "a last line without its line end is lost";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    EXPECT_FALSE(decoder.hasError());
    EXPECT_FALSE(text.trimmed().isEmpty());
}

TEST(HelpLanguageFileTest, NamesEveryTextOfTheHelpWindow)
{
    TextTable rows;
    ASSERT_TRUE(ReadKeyValueFile(HelpFolder() + QStringLiteral("brontal.rlp"), rows));
    QHash<QString, QString> values;
    for (int row = 0; row < rows.Rows(); ++row)
        values.insert(rows.Cell(0, row), rows.Cell(1, row));

    struct Family {
        const char* word;
        int last;
    };
    // Short texts and captions 0-10, the question panel's labels, the side panel's
    // labels and buttons, and the question panel's two buttons.
    const Family families[]
        = { { "lang", 10 }, { "short", 10 }, { "diflb", 7 }, { "frmlb", 5 }, { "cmdbt", 2 }, { "cmd", 1 } };
    for (const Family& family : families) {
        for (int n = 0; n <= family.last; ++n) {
            const QString key = QLatin1String(family.word) + QString::number(n);
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(values.contains(key));
            EXPECT_FALSE(values.value(key).isEmpty());
        }
    }
}

} // namespace
