// The help pages' index and word search.
#include "help/page_index.h"

#include "core/do_events.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace help {

namespace {

const QString PageEnding = QStringLiteral(".html");

// The window is repainted often enough when the queue is served every few
// milliseconds; serving it after every page or word would cost more than the work.
void ServeEventQueue()
{
    static QElapsedTimer sinceLast;
    constexpr qint64 IntervalMs = 15;
    if (sinceLast.isValid() && sinceLast.elapsed() < IntervalMs)
        return;
    core::DoEvents();
    sinceLast.start();
}

void YieldOnce(const PageWork& work)
{
    if (work.yield)
        work.yield();
    else
        ServeEventQueue();
}

bool IsAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 127)
            return false;
    return true;
}

char16_t AsciiLower(char16_t u)
{
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

// MakeTitleListSafe followed by lower-casing, in one pass over an ASCII text.
QString PrepareAsciiText(const QString& text)
{
    static const QString entity = QStringLiteral("&amp;");
    const qsizetype size = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    QString out(size * 2, Qt::Uninitialized); // every "&" may double
    char16_t* write = reinterpret_cast<char16_t*>(out.data());
    char16_t* const begin = write;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = in[i];
        if (u == '&') {
            if (QStringView(in + i, size - i).startsWith(entity)) {
                *write++ = 'a';
                *write++ = 'n';
                *write++ = 'd';
                i += entity.size() - 1;
            } else {
                *write++ = '&';
                *write++ = '&';
            }
        } else if (u == '=' && i + 2 < size && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2;
        } else {
            *write++ = AsciiLower(u);
        }
    }
    out.truncate(write - begin);
    return out;
}

// The text that the words are counted in: made list-safe, then lower-cased.
QString PrepareSearchText(const QString& pageText)
{
    return IsAscii(pageText) ? PrepareAsciiText(pageText) : MakeTitleListSafe(pageText).toLower();
}

std::optional<QString> ReadWith(const PageWork& work, const QString& path)
{
    return work.readPage ? work.readPage(path) : ReadPageFile(path);
}

// Overlapping occurrences: the next look starts one character after the last hit's start.
qint64 CountOccurrences(const QString& text, const QString& word)
{
    qint64 hits = 0;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        ++hits;
    return hits;
}

// A page left out for its size, which the user is told about.
bool TooLargeToIndex(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > MaxHelpFileBytes;
}

} // namespace

std::optional<QString> ReadPageFile(const QString& path)
{
    QByteArray bytes;
    switch (core::LoadBytesWithin(path, MaxHelpFileBytes, bytes)) {
    case core::BoundedReadStatus::TooLarge:
        return std::nullopt;
    case core::BoundedReadStatus::MissingOrEmpty: {
        // An empty page is an empty page; a file that cannot be opened or fails to read is none.
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
            || (file.read(1).isEmpty() && file.error() != QFileDevice::NoError))
            return std::nullopt;
        break;
    }
    case core::BoundedReadStatus::Read:
        break;
    }
    QString text;
    core::BytesToText(bytes, text);
    return text;
}

bool IsPageIndexBuilt(const core::TextTable& pageIndex)
{
    return !core::IsFirstSlotEmpty(pageIndex);
}

bool FillPageIndex(
    const QString& helpFolder, core::TextTable& pageIndex, const PageWork& work, QStringList* leftOut)
{
    if (IsPageIndexBuilt(pageIndex))
        return false;
    pageIndex.Reset(3, 1);

    core::TextTable listing;
    QString folder = helpFolder;
    QStringList unreachable;
    core::ListFilesRecursive(listing, folder, &unreachable);
    if (leftOut)
        for (const QString& path : unreachable)
            if (path.endsWith(PageEnding, Qt::CaseInsensitive))
                leftOut->append(path.mid(folder.size()));
    for (int row = 0; row < listing.Rows(); ++row) {
        const QString& name = listing.Cell(1, row);
        if (!name.endsWith(PageEnding, Qt::CaseInsensitive))
            continue;
        const QString path = listing.Cell(0, row) + name;
        // A linked page may lie anywhere on the disk: only the folder's own pages count.
        if (QFileInfo(path).isSymLink())
            continue;
        const std::optional<QString> text = ReadWith(work, path);
        if (!text) {
            if (leftOut && TooLargeToIndex(path))
                leftOut->append(path.mid(folder.size()));
            continue;
        }
        const QString lowerName = name.toLower();
        QString title = MakeTitleListSafe(PageTitleOfText(*text));
        // A row with an empty title would be neither shown nor kept.
        if (title.trimmed().isEmpty())
            title = lowerName;
        core::AddRow(pageIndex);
        const int last = pageIndex.LastRow();
        pageIndex.Cell(TitleColumn, last) = title;
        pageIndex.Cell(KeyColumn, last) = LettersOnly(QString(lowerName).remove(PageEnding));
        // The path opens the page, so it keeps its letter case.
        pageIndex.Cell(PathColumn, last) = path;
        YieldOnce(work);
    }
    return true;
}

QString LeftOutPagesMessage(const QStringList& leftOut)
{
    constexpr int Named = 5;
    QString text = QStringLiteral("These help pages are not in the index: their names are not valid UTF-8 "
                                  "text, or they are larger than %1 MiB.\n")
                       .arg(MaxHelpFileBytes / (1024 * 1024));
    for (qsizetype i = 0; i < std::min<qsizetype>(leftOut.size(), Named); ++i)
        text += QLatin1Char('\n') + leftOut[i];
    if (leftOut.size() > Named)
        text += QStringLiteral("\n(and %1 more)").arg(leftOut.size() - Named);
    return text;
}

int UsedRows(const core::TextTable& table)
{
    int used = 0;
    for (int row = 0; row < table.Rows(); ++row)
        if (!table.Cell(0, row).isEmpty())
            ++used;
    return used;
}

QString CountCaption(const QString& prefix, int count)
{
    return prefix + QLatin1Char(' ') + QString::number(count);
}

QString PageTitleOfText(const QString& pageText)
{
    static const QString open = QStringLiteral("<o:subject>");
    static const QString close = QStringLiteral("</o:subject>");
    // In an ASCII text a search that ignores case finds what the lower-cased text would.
    const bool ascii = IsAscii(pageText);
    const QString lower = ascii ? QString() : pageText.toLower();
    const QString& text = ascii ? pageText : lower;
    const Qt::CaseSensitivity sensitivity = ascii ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype start = text.indexOf(open, 0, sensitivity);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from, sensitivity);
    if (end < 0)
        return QString();
    return text.mid(from, end - from).toLower();
}

QString ReadPageTitle(const QString& path, const PageWork& work)
{
    const std::optional<QString> text = ReadWith(work, path);
    return text ? PageTitleOfText(*text) : QString();
}

QString MakeTitleListSafe(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("&amp;"), QStringLiteral("and"));
    result.replace(QLatin1Char('&'), QStringLiteral("&&"));
    result.replace(QStringLiteral("=\r\n"), QString());
    return result;
}

QString LettersOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 32 || (u >= 65 && u <= 122))
            result += ch;
    }
    return result;
}

core::TextList SplitSearchWords(const QString& searchText)
{
    core::TextList words;
    for (const QString& word : searchText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.append(word.toLower());
    return words;
}

qint64 ScorePageText(const QString& pageText, const core::TextList& words, const PageWork& work)
{
    const QString prepared = PrepareSearchText(pageText);
    qint64 score = 0;
    for (const QString& word : words) {
        if (!word.isEmpty())
            score += CountOccurrences(prepared, word);
        YieldOnce(work);
    }
    return score;
}

qint64 ScorePage(const QString& path, const core::TextList& words, const PageWork& work)
{
    // A page removed or locked since the index was built simply finds nothing.
    const std::optional<QString> text = ReadWith(work, path);
    return text ? ScorePageText(*text, words, work) : 0;
}

SearchOutcome SearchHelpPages(
    const QString& searchText, const QString& noResultText, HelpIndexTables& tables, const PageWork& work)
{
    tables.SearchWords = SplitSearchWords(searchText);
    tables.SearchResults.Reset(3, 1);
    const core::TextTable& index = tables.PageIndex;
    for (int row = 0; row < index.Rows(); ++row) {
        if (index.Cell(0, row).isEmpty() || tables.SearchWords.isEmpty())
            continue;
        const qint64 score = ScorePage(index.Cell(PathColumn, row), tables.SearchWords, work);
        if (score <= 0)
            continue;
        core::AddRow(tables.SearchResults);
        const int last = tables.SearchResults.LastRow();
        tables.SearchResults.Cell(TitleColumn, last) = index.Cell(TitleColumn, row);
        tables.SearchResults.Cell(ScoreColumn, last) = QString::number(score);
        tables.SearchResults.Cell(PathColumn, last) = index.Cell(PathColumn, row);
        YieldOnce(work);
    }
    SortResultRows(tables.SearchResults, ScoreColumn);

    SearchOutcome outcome;
    outcome.resultCount = UsedRows(tables.SearchResults);
    if (!outcome.Found()) {
        if (!tables.NoResultRow.IsSized())
            tables.NoResultRow.Reset(2, 1);
        tables.NoResultRow.Cell(0, 0) = noResultText;
    }
    return outcome;
}

const core::TextTable& ResultListTable(const HelpIndexTables& tables)
{
    return core::IsFirstSlotEmpty(tables.SearchResults) ? tables.NoResultRow : tables.SearchResults;
}

void SortResultRows(core::TextTable& table, int column)
{
    if (!table.IsSized() || column < 0 || column >= table.Columns() || table.Rows() < 2)
        return;
    const int rows = table.Rows();
    const QString& first = table.Cell(column, 0);
    const bool numeric = first.size() < 3 * core::DigitsOnly(first).size();

    // The keys travel with their rows, so each comparison is a cheap one.
    struct Key {
        bool empty;
        double number;
        QString text;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QString& cell = table.Cell(column, row);
        keys.push_back(numeric ? Key { cell.isEmpty(), core::LeadingNumber(cell), QString() }
                               : Key { cell.isEmpty(), 0, cell.toLower() });
    }
    for (int pass = 0; pass < rows; ++pass) {
        for (int j = 0; j < rows - 1; ++j) {
            const Key& upper = keys[size_t(j)];
            const Key& lower = keys[size_t(j) + 1];
            if (lower.empty)
                continue;
            const bool exchange = numeric ? upper.number <= lower.number
                                          : QString::localeAwareCompare(upper.text, lower.text) > 0;
            if (exchange) {
                std::swap(keys[size_t(j)], keys[size_t(j) + 1]);
                table.SwapRows(j, j + 1);
            }
        }
    }
}

} // namespace help
