// The English language file as it is installed: read with the program's own
// reader, it must name every text the program reads, show no empty text where a
// text is shown, and keep the fixed forms that other code relies on (lower-case
// words compared with typed or downloaded text, texts joined to others without a
// blank, file filters, line breaks only where a text may span lines).
#include "bench/results_file.h"
#include "core/key_value.h"
#include "core/string_tables.h"
#include "core/text_helpers.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// ---- what the program reads ---------------------------------------------------

QList<int> Range(int first, int last, std::initializer_list<int> leftOut = {})
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n) {
        if (std::find(leftOut.begin(), leftOut.end(), n) == leftOut.end())
            numbers << n;
    }
    return numbers;
}

QList<int> Join(std::initializer_list<QList<int>> parts)
{
    QList<int> numbers;
    for (const QList<int>& part : parts)
        numbers += part;
    return numbers;
}

struct RequiredFamily {
    const char* family;
    QList<int> numbers;
};

// Every key family and number that the program reads from a language file.
const std::vector<RequiredFamily>& RequiredNumbers()
{
    static const std::vector<RequiredFamily> table{
        // Language texts: messages, menu rows, status and list texts, units and chat
        // words, read by number all over the program. The numbers left out are read
        // nowhere. 300 and up are the results file's own failure messages; 340 to 349
        // say that a server list was cut and which theme or language files were refused;
        // 370 is the host's status with members (network::MembersConnectedText).
        {"lang",
            Join({Range(0, 286, {12, 31, 98, 154, 241, 254, 255, 256, 258, 259, 274, 284}),
                Range(bench::SaveFailedTitleNumber, bench::CutTextNumber), Range(340, 349), {370},
                Range(420, 421), // 420 and 421: the Cancel of a long web wait and what it waits for
                Range(463, 466)})}, // why a disk test did not run
        // Short texts: explorer frame and button captions, list columns, drop-down
        // entries, dialog captions, tool buttons, test-title joining words and the
        // title-bar tooltips, used while a language is applied. 61, 111, 112 and 120
        // are read nowhere.
        {"short", Range(0, 125, {61, 111, 112, 120})},
        // Tooltips by command number: every command that a tool button, an explorer
        // button or a menu row carries, plus 19 and 200 (commands without a control).
        {"tltpa",
            Join({Range(1, 6), Range(9, 27), Range(30, 34), {36}, Range(40, 54), Range(60, 65),
                Range(70, 76), Range(80, 86), Range(90, 93), Range(100, 102), Range(110, 118),
                Range(120, 144), Range(150, 153), Range(160, 164), Range(170, 195), {200}})},
        // Test texts for the 24 tests: name, the method word, the group word (also the
        // caption of the test groups in the tests menu) and the score unit.
        {"benaa", Range(0, 23)},
        {"benab", Range(0, 23)},
        {"benac", Range(0, 23)},
        {"benad", Range(0, 23)},
        // Menu-bar titles.
        {"menub", Range(0, 7)},
        // Pages on which each explorer frame shows (page digits, not shown text).
        {"expfr", Range(0, 8)},
        // Check-box captions of the dialogs and the menu bar.
        {"optbx", Range(0, 23)},
        // Dialog buttons; 55 to 60 are read nowhere.
        {"cmdbt", Range(0, 64, {55, 56, 57, 58, 59, 60})},
        // Dialog labels; 59 and 60 are read nowhere.
        {"frmlb", Range(0, 65, {59, 60})},
        // Status and field labels of the dialogs and the address box; 11 is read nowhere.
        {"lighl", Range(0, 12, {11})},
        // The link label of the found-servers dialog.
        {"lnklb", {0}},
    };
    return table;
}

// Highest number each family takes; keys beyond it, or of another family, are ignored.
const QMap<QString, int>& FamilyLimits()
{
    static const QMap<QString, int> limits{{"lang", 32767}, {"short", 32767}, {"tltpa", 200},
        {"benaa", 23}, {"benab", 23}, {"benac", 23}, {"benad", 23}, {"menub", 7}, {"expfr", 8},
        {"optbx", 23}, {"cmdbt", 64}, {"frmlb", 65}, {"lighl", 12}, {"lnklb", 0},
        {"prgtip", 32767}};
    return limits;
}

// Texts that may stay empty: short 23 must be, since an empty caption hides the
// user list's identity column.
const QSet<QString> EmptyOnPurpose{"short23"};

// Texts that may span lines: messages and dialog labels (every frmlb) and tips
// (every prgtip). Everything else is one line: menu rows, titles, captions,
// columns, status texts, units and words that other texts are built from.
const QSet<int> MultiLineLanguageTexts{51, 67, 155, 161, 165, 168, 171, 180, 182, 183, 185, 186, 197, 198,
    228, 230, 232, 234, 237, 249, 251, 273, 285, 301, 302, 304, 306};

// ---- reading the file -----------------------------------------------------------

QString StagedLanguageFile()
{
    QString stage = qEnvironmentVariable("BRONTAL_STAGE_DIR");
    if (stage.isEmpty())
        stage = QStringLiteral(BRONTAL_STAGE_DIR);
    return stage + QStringLiteral("/share/brontal/data/languages/english/config0.dat");
}

struct LanguageKey {
    QString family;
    int number = -1;
};

// The family and number of a key: the number is the key's digits, the family the key
// without every occurrence of that number, lower-cased.
LanguageKey ParseKey(const QString& key)
{
    const QString digits = core::DigitsOnly(key);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || number > 32767)
        return {};
    QString family = key;
    family.remove(QString::number(number));
    return {family.toLower(), number};
}

class ShippedLanguage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        path = new QString(StagedLanguageFile());
        QFile file(*path);
        raw = new QByteArray(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        rows = new core::TextTable;
        read = core::ReadKeyValueFile(*path, *rows);
        texts = new QMap<QString, QString>;
        tips = new QStringList;
        duplicates = new QStringList;
        for (int row = 0; read && row < rows->Rows(); ++row) {
            const LanguageKey key = ParseKey(rows->Cell(0, row));
            if (key.family == QLatin1String("prgtip")) {
                tips->append(rows->Cell(1, row));
                continue;
            }
            const QString name = key.family + QString::number(key.number);
            if (texts->contains(name))
                duplicates->append(name);
            texts->insert(name, rows->Cell(1, row));
        }
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete raw;
        delete rows;
        delete texts;
        delete tips;
        delete duplicates;
    }

    static QString Text(const char* family, int number)
    {
        return texts->value(family + QString::number(number));
    }
    static QString Lang(int number) { return Text("lang", number); }

    static inline QString* path = nullptr;
    static inline QByteArray* raw = nullptr;
    static inline core::TextTable* rows = nullptr;
    static inline bool read = false;
    static inline QMap<QString, QString>* texts = nullptr; // "lang12" -> value
    static inline QStringList* tips = nullptr;
    static inline QStringList* duplicates = nullptr;
};

// ---- the tests --------------------------------------------------------------------

TEST_F(ShippedLanguage, FileIsStagedAndReadable)
{
    ASSERT_TRUE(read) << path->toStdString();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(*raw);
    EXPECT_FALSE(decoder.hasError()) << "not UTF-8";
    EXPECT_FALSE(decoded.startsWith(QChar(0xFEFF))) << "a byte-order mark would become part of the first key";
}

// The reader drops the character after each CR and ignores a last line without a
// line end, so every line, the last one too, must end in CR LF.
TEST_F(ShippedLanguage, EveryLineEndsInCrLf)
{
    ASSERT_FALSE(raw->isEmpty());
    EXPECT_TRUE(raw->endsWith("\r\n")) << "the last line lacks its CR LF";
    int line = 1;
    for (qsizetype i = 0; i < raw->size(); ++i) {
        const char c = raw->at(i);
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < raw->size() && raw->at(i + 1) == '\n') << "bare CR in line " << line;
        } else if (c == '\n') {
            EXPECT_TRUE(i > 0 && raw->at(i - 1) == '\r') << "bare LF in line " << line;
            ++line;
        }
    }
}

// Keys are written key=value with nothing around the "=": the reader trims blanks
// from every value, so a text joined to another cannot carry its own blank, and a
// blank written there would only mislead. Every key must be of a family the program
// knows, within that family's numbers, and name a text once.
TEST_F(ShippedLanguage, LinesAreKeyEqualsValueOfKnownFamilies)
{
    const QString text = QString::fromUtf8(*raw);
    int lineNumber = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QChar('\'')))
            continue;
        SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + line.toStdString());
        const qsizetype eq = line.indexOf(QChar('='));
        ASSERT_GT(eq, 0) << "neither a comment nor key=value";
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        EXPECT_EQ(key, key.trimmed());
        EXPECT_EQ(value, value.trimmed()) << "blanks around a value are dropped by the reader";
        EXPECT_FALSE(value.contains(QChar('\t')));
        const LanguageKey parsed = ParseKey(key);
        ASSERT_TRUE(FamilyLimits().contains(parsed.family)) << "unknown family";
        EXPECT_LE(parsed.number, FamilyLimits().value(parsed.family));
        EXPECT_EQ(key, parsed.family + QString::number(parsed.number))
            << "write keys in lower case without leading zeros";
    }
    EXPECT_TRUE(duplicates->isEmpty()) << duplicates->join(' ').toStdString();
}

TEST_F(ShippedLanguage, NamesEveryTextTheProgramReads)
{
    QStringList missing;
    for (const RequiredFamily& family : RequiredNumbers()) {
        for (const int n : family.numbers) {
            if (!texts->contains(family.family + QString::number(n)))
                missing << family.family + QString::number(n);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

TEST_F(ShippedLanguage, NoTextIsEmptyWhereItIsShown)
{
    QStringList empty;
    for (const RequiredFamily& family : RequiredNumbers()) {
        for (const int n : family.numbers) {
            const QString name = family.family + QString::number(n);
            if (texts->value(name).isEmpty() && !EmptyOnPurpose.contains(name))
                empty << name;
        }
    }
    EXPECT_TRUE(empty.isEmpty()) << empty.join(' ').toStdString();
    EXPECT_EQ(Text("short", 23), QString()) << "a caption here would show the users' identities";
}

TEST_F(ShippedLanguage, HasEnoughTipsOfTheDay)
{
    EXPECT_GE(tips->size(), 20);
    for (const QString& tip : *tips)
        EXPECT_FALSE(tip.isEmpty());
}

// "</b>" is the only line mark; anything else that looks like a tag shows as typed.
TEST_F(ShippedLanguage, LineMarksAreWellFormed)
{
    const QString text = QString::fromUtf8(*raw);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QChar('\'')))
            continue;
        const QString value = line.mid(line.indexOf(QChar('=')) + 1);
        for (qsizetype at = value.indexOf(QChar('<')); at >= 0; at = value.indexOf(QChar('<'), at + 1))
            EXPECT_EQ(value.mid(at, 4), QStringLiteral("</b>")) << line.toStdString();
        EXPECT_FALSE(value.startsWith(QStringLiteral("</b>")) || value.endsWith(QStringLiteral("</b>")))
            << line.toStdString();
    }
    for (auto it = texts->cbegin(); it != texts->cend(); ++it) {
        if (!it.value().contains(QChar('\r')))
            continue;
        const LanguageKey key = ParseKey(it.key());
        const bool mayBreak = key.family == QLatin1String("frmlb")
            || (key.family == QLatin1String("lang") && MultiLineLanguageTexts.contains(key.number));
        EXPECT_TRUE(mayBreak) << it.key().toStdString() << " is shown on one line";
    }
}

// ---- fixed forms --------------------------------------------------------------------

bool IsOneWord(const QString& text)
{
    return !text.isEmpty() && !text.contains(QChar(' ')) && !text.contains(QChar('\r'));
}

// The words typed after "/" in the chat: one word each, since the typed word ends at
// the first blank, and all different. Kick and ban are compared as written, so they
// must be lower case; yes, no and the link words are lower-cased before comparing.
TEST_F(ShippedLanguage, ChatCommandWordsAreSingleDistinctWords)
{
    QSet<QString> seen;
    for (const int n : {264, 265, 270, 271, 282, 283}) {
        EXPECT_TRUE(IsOneWord(Lang(n))) << "lang" << n;
        EXPECT_FALSE(seen.contains(Lang(n).toLower())) << "lang" << n;
        seen.insert(Lang(n).toLower());
    }
    EXPECT_EQ(Lang(270), Lang(270).toLower());
    EXPECT_EQ(Lang(271), Lang(271).toLower());
}

// Downloaded replies are lower-cased and rejected when they contain text 18: an
// upper-case letter would never match, an empty text would reject every download.
TEST_F(ShippedLanguage, ErrorPagePhraseIsLowerCase)
{
    EXPECT_FALSE(Lang(18).isEmpty());
    EXPECT_EQ(Lang(18), Lang(18).toLower());
}

// The unknown-processor prompt asks when the CPU name contains text 8; empty, it
// would be contained in every name.
TEST_F(ShippedLanguage, UnknownProcessorNameIsNotEmpty)
{
    EXPECT_FALSE(Lang(8).trimmed().isEmpty());
}

// Link states are compared as whole texts. "Check links" writes text 199 into every
// link and a check loads only links in state 45, so the two must be the same text.
TEST_F(ShippedLanguage, LinkStatesAreDistinctAndCheckLinksFindsItsState)
{
    EXPECT_NE(Lang(43), Lang(44));
    EXPECT_NE(Lang(43), Lang(45));
    EXPECT_NE(Lang(44), Lang(45));
    EXPECT_EQ(Lang(199), Lang(45));
}

// Texts the program joins to the text before or after them without a blank.
TEST_F(ShippedLanguage, GluedTextsCarryNoBlankAtTheJoin)
{
    struct Glued {
        int number;
        bool joinedAfter; // true: text follows another (host, digits, name); false: digits follow it
    };
    for (const Glued& g : {Glued{11, true}, Glued{19, true}, Glued{20, true}, Glued{65, true},
             Glued{236, true}, Glued{33, true}, Glued{214, false}}) {
        const QString text = Lang(g.number);
        SCOPED_TRACE("lang" + std::to_string(g.number));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QChar('\r')));
        if (g.joinedAfter)
            EXPECT_FALSE(text.front().isSpace());
        else
            EXPECT_FALSE(text.back().isSpace());
    }
}

// File-dialog filters: pairs of "description|pattern", every pattern "*.ext".
TEST_F(ShippedLanguage, FileFiltersArePairsOfDescriptionAndPattern)
{
    for (const int n : {121, 125, 146}) {
        const QStringList parts = Lang(n).split(QChar('|'));
        SCOPED_TRACE("lang" + std::to_string(n));
        ASSERT_EQ(parts.size() % 2, 0);
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            EXPECT_FALSE(parts[i].trimmed().isEmpty());
            for (const QString& pattern : parts[i + 1].split(QChar(';')))
                EXPECT_TRUE(pattern.startsWith(QStringLiteral("*.")) && pattern.size() > 2)
                    << pattern.toStdString();
        }
    }
    EXPECT_TRUE(Lang(121).contains(QStringLiteral("*.bnt")));
    EXPECT_TRUE(Lang(125).contains(QStringLiteral("*.rtf")));
}

// Text 250 names the files written for the desktop, the documents folder and mail.
TEST_F(ShippedLanguage, ReportFileNameIsAPlainFileName)
{
    const QString name = Lang(250);
    ASSERT_FALSE(name.isEmpty());
    for (const QChar c : QStringLiteral("/\\:*?\"<>|\r"))
        EXPECT_FALSE(name.contains(c)) << QString(c).toStdString();
    EXPECT_FALSE(name.startsWith(QChar('.')));
}

// Drop-down entries turn "&&" into "&", so a single "&" would be lost.
TEST_F(ShippedLanguage, DropDownEntriesHoldNoSingleAmpersand)
{
    QStringList entries;
    for (int n = 32; n <= 43; ++n)
        entries << Text("short", n);
    for (const int n : {37, 41, 42, 224})
        entries << Lang(n);
    for (const QString& entry : entries)
        EXPECT_FALSE(QString(entry).remove(QStringLiteral("&&")).contains(QChar('&'))) << entry.toStdString();
}

// A dialog button shows "&" + its caption, so its first character is the access key;
// an "&" of its own would show as typed.
TEST_F(ShippedLanguage, DialogButtonCaptionsHoldNoAccessKeyMark)
{
    for (const RequiredFamily& family : RequiredNumbers()) {
        if (QLatin1String(family.family) != QLatin1String("cmdbt"))
            continue;
        for (const int n : family.numbers)
            EXPECT_FALSE(Text("cmdbt", n).contains(QChar('&'))) << "cmdbt" << n;
    }
    for (const int n : {9, 10, 35, 36, 226})
        EXPECT_FALSE(Lang(n).contains(QChar('&'))) << "lang" << n;
}

// Explorer-frame tags are page digits 0 to 5; a frame tagged with none never shows.
TEST_F(ShippedLanguage, ExplorerFrameTagsArePageDigits)
{
    QSet<QChar> pagesCovered;
    for (int n = 0; n <= 8; ++n) {
        const QString tag = Text("expfr", n);
        EXPECT_FALSE(tag.isEmpty()) << "expfr" << n;
        for (const QChar c : tag) {
            EXPECT_TRUE(c >= QChar('0') && c <= QChar('5')) << "expfr" << n;
            pagesCovered.insert(c);
        }
    }
    EXPECT_EQ(pagesCovered.size(), 6) << "some page shows no explorer frame";
}

// Chat system lines are framed by "** " and " **" by the program.
TEST_F(ShippedLanguage, ChatLineTextsAreBareLines)
{
    for (const int n : {157, 158, 261, 262, 263, 266, 267, 268, 269, 272}) {
        EXPECT_FALSE(Lang(n).contains(QStringLiteral("**"))) << "lang" << n;
        EXPECT_FALSE(Lang(n).contains(QChar('\r'))) << "lang" << n;
    }
}

// The results file's messages come from the language, under the numbers its code reads.
TEST_F(ShippedLanguage, ResultsFileMessagesAreInTheLanguage)
{
    for (int n = bench::SaveFailedTitleNumber; n <= bench::CutTextNumber; ++n)
        EXPECT_FALSE(Lang(n).isEmpty()) << "lang" << n;
    // Rows or chat lines left out, and a save over a file someone else changed.
    for (int n = bench::RowsLeftOutTextNumber; n <= 827; ++n)
        EXPECT_FALSE(Lang(n).isEmpty()) << "lang" << n;
}

} // namespace
