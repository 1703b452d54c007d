// The help pages' index and word search.
#include "help/page_index.h"

#include "core/do_events.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "help/ascii_scan.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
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
    return QtPrivate::isAscii(QStringView(text));
}

bool IsAscii(const QByteArray& bytes)
{
    return QtPrivate::isAscii(QLatin1StringView(bytes));
}

QString PrepareAsciiPage(const QString& text)
{
    QString out(text.size() * 2, Qt::Uninitialized);
    out.truncate(PrepareAsciiText(reinterpret_cast<const char16_t*>(text.constData()), text.size(),
        reinterpret_cast<char16_t*>(out.data())));
    return out;
}

// The text that the words are counted in: made list-safe, then lower-cased.
QString PrepareSearchText(const QString& pageText)
{
    return IsAscii(pageText) ? PrepareAsciiPage(pageText) : MakeTitleListSafe(pageText).toLower();
}

// Overlapping occurrences: the next look starts one character after the last hit's start.
qint64 CountTextOccurrences(const QString& text, const QString& word)
{
    qint64 hits = 0;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        ++hits;
    return hits;
}

// The bytes of the page file open as fd, into bytes (whose room is kept from
// page to page); false when it cannot be read. fd is closed. Only a regular
// file is read, and one over the cap is not.
bool ReadOpenedPage(int fd, QByteArray& bytes)
{
    if (fd < 0)
        return false;
    struct stat status {};
    bool read = false;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= MaxHelpFileBytes) {
        // One more byte than the size, so that a read that fills the buffer says
        // the file has grown meanwhile.
        bytes.resize(qsizetype(status.st_size) + 1);
        qsizetype filled = 0;
        bool failed = false;
        for (;;) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            filled += got;
            // Short of the size the file had, a read may just have stopped early
            // (the next one says 0 at the end); past it, short means the end.
            if (got == 0 || (filled < bytes.size() && filled >= qsizetype(status.st_size)))
                break;
            if (filled > MaxHelpFileBytes) {
                failed = true; // grew past the cap while being read
                break;
            }
            if (filled == bytes.size())
                bytes.resize(std::min<qsizetype>(bytes.size() * 2, MaxHelpFileBytes + 1));
        }
        if (!failed) {
            bytes.truncate(filled);
            read = true;
        }
    }
    ::close(fd);
    return read;
}

// Not blocking on open, so that a pipe or device in a page's place cannot hang
// the window; a link in the page's place is not followed.
constexpr int PageOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;

// Reads page files one after another, with plain calls (a third of what a QFile
// takes for a small file). The index lists the pages folder by folder, so each
// folder is opened once for its run of pages and every page is opened by its
// name in it, instead of the whole path being walked again for every page. A
// reader lives for one index build or one search, and holds no file between.
class PageFileReader {
public:
    PageFileReader() = default;
    PageFileReader(const PageFileReader&) = delete;
    PageFileReader& operator=(const PageFileReader&) = delete;
    ~PageFileReader() { CloseFolder(); }

    // The bytes of the page at path, into bytes; false when it cannot be read.
    bool Read(const QString& path, QByteArray& bytes)
    {
        if (path.isEmpty())
            return false;
        const QByteArray encoded = QFile::encodeName(path);
        const qsizetype cut = encoded.lastIndexOf('/');
        if (cut < 0) // a name alone: in the working folder
            return ReadOpenedPage(::open(encoded.constData(), PageOpenFlags), bytes);
        const QByteArrayView folder(encoded.constData(), cut + 1);
        if (folder != openFolder) {
            CloseFolder();
            openFolder = folder.toByteArray();
            folderFd = ::open(openFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (folderFd < 0)
            return false;
        return ReadOpenedPage(::openat(folderFd, encoded.constData() + cut + 1, PageOpenFlags), bytes);
    }

private:
    void CloseFolder()
    {
        if (folderFd >= 0)
            ::close(folderFd);
        folderFd = -1;
    }

    QByteArray openFolder;
    int folderFd = -1;
};

// The search words as bytes, when the search can run on the bytes of ASCII
// pages (every word in ASCII); empty otherwise.
std::vector<QByteArray> AsciiWords(const core::TextList& words)
{
    std::vector<QByteArray> bytes;
    if (!std::all_of(words.begin(), words.end(), [](const QString& word) { return IsAscii(word); }))
        return bytes;
    for (const QString& word : words)
        bytes.push_back(word.toLatin1());
    return bytes;
}

// A page and words in ASCII, scored on the page's bytes as they are: the same
// count as on the text, without turning the page into one. prepared is room
// kept from page to page.
qint64 ScoreAsciiPage(const QByteArray& bytes, const std::vector<QByteArray>& words, QByteArray& prepared,
    const PageWork& work)
{
    prepared.resize(bytes.size() * 2);
    prepared.truncate(PrepareAsciiBytes(bytes.constData(), bytes.size(), prepared.data()));
    const std::string_view text(prepared.constData(), size_t(prepared.size()));
    qint64 score = 0;
    for (const QByteArray& word : words) {
        if (!word.isEmpty())
            score += CountOccurrences(text, std::string_view(word.constData(), size_t(word.size())));
        YieldOnce(work);
    }
    return score;
}

// What the search reads and scores page after page, with the room it keeps.
class PageScorer {
public:
    PageScorer(const core::TextList& words, const PageWork& work)
        : words(words)
        , work(work)
        , asciiWords(AsciiWords(words))
    {
    }

    qint64 Score(const QString& path)
    {
        // A page removed or locked since the index was built simply finds nothing.
        if (work.readPage) {
            const std::optional<QString> text = work.readPage(path);
            return text ? ScorePageText(*text, words, work) : 0;
        }
        if (!reader.Read(path, bytes))
            return 0;
        if (!asciiWords.empty() && IsAscii(bytes))
            return ScoreAsciiPage(bytes, asciiWords, prepared, work);
        QString text;
        core::BytesToText(bytes, text);
        return ScorePageText(text, words, work);
    }

private:
    const core::TextList& words;
    const PageWork& work;
    const std::vector<QByteArray> asciiWords;
    PageFileReader reader;
    QByteArray bytes;
    QByteArray prepared;
};

// The raw title of an ASCII page, found in its bytes (the markers' letter case
// ignored, as in the lower-cased text).
QString AsciiPageTitle(const QByteArray& bytes)
{
    static constexpr std::string_view open = "<o:subject>";
    static constexpr std::string_view close = "</o:subject>";
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    const auto find = [&text](std::string_view marker, size_t from) {
        // Each marker starts with "<", which has no letter case.
        for (size_t at = text.find(marker[0], from); at != std::string_view::npos; at = text.find(marker[0], at + 1)) {
            if (text.size() - at < marker.size())
                break;
            if (std::equal(marker.begin(), marker.end(), text.begin() + qsizetype(at),
                    [](char wanted, char ch) { return AsciiLower(ch) == wanted; }))
                return at;
        }
        return std::string_view::npos;
    };
    const size_t start = find(open, 0);
    if (start == std::string_view::npos)
        return QString();
    const size_t from = start + open.size();
    const size_t end = find(close, from);
    if (end == std::string_view::npos)
        return QString();
    QString title(qsizetype(end - from), Qt::Uninitialized);
    std::transform(text.begin() + qsizetype(from), text.begin() + qsizetype(end), title.data(),
        [](char ch) { return QChar(AsciiLower(char16_t(uchar(ch)))); });
    return title;
}

// The raw title of the page at path; nothing when it cannot be read. bytes is
// room kept from page to page.
std::optional<QString> ReadRawTitle(
    const QString& path, const PageWork& work, PageFileReader& reader, QByteArray& bytes)
{
    if (work.readPage) {
        const std::optional<QString> text = work.readPage(path);
        return text ? std::optional<QString>(PageTitleOfText(*text)) : std::nullopt;
    }
    return reader.Read(path, bytes) ? std::optional<QString>(PageTitleOfBytes(bytes)) : std::nullopt;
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
    if (!PageFileReader().Read(path, bytes))
        return std::nullopt;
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
    pageIndex.ReserveRows(listing.Rows());
    PageFileReader reader;
    QByteArray bytes; // the room of one page, kept from page to page
    for (int row = 0; row < listing.Rows(); ++row) {
        const QString& name = listing.Cell(1, row);
        if (!name.endsWith(PageEnding, Qt::CaseInsensitive))
            continue;
        const QString path = listing.Cell(0, row) + name;
        const std::optional<QString> rawTitle = ReadRawTitle(path, work, reader, bytes);
        if (!rawTitle) {
            if (leftOut && TooLargeToIndex(path))
                leftOut->append(path.mid(folder.size()));
            continue;
        }
        const QString lowerName = name.toLower();
        QString title = MakeTitleListSafe(*rawTitle);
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

QString PageTitleOfBytes(const QByteArray& pageBytes)
{
    if (IsAscii(pageBytes))
        return AsciiPageTitle(pageBytes);
    QString text;
    core::BytesToText(pageBytes, text);
    return PageTitleOfText(text);
}

QString ReadPageTitle(const QString& path, const PageWork& work)
{
    PageFileReader reader;
    QByteArray bytes;
    return ReadRawTitle(path, work, reader, bytes).value_or(QString());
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
            score += CountTextOccurrences(prepared, word);
        YieldOnce(work);
    }
    return score;
}

qint64 ScorePage(const QString& path, const core::TextList& words, const PageWork& work)
{
    return PageScorer(words, work).Score(path);
}

SearchOutcome SearchHelpPages(
    const QString& searchText, const QString& noResultText, HelpIndexTables& tables, const PageWork& work)
{
    tables.SearchWords = SplitSearchWords(searchText);
    tables.SearchResults.Reset(3, 1);
    const core::TextTable& index = tables.PageIndex;
    PageScorer scorer(tables.SearchWords, work);
    tables.SearchResults.ReserveRows(index.Rows());
    for (int row = 0; row < index.Rows(); ++row) {
        if (index.Cell(0, row).isEmpty() || tables.SearchWords.isEmpty())
            continue;
        const qint64 score = scorer.Score(index.Cell(PathColumn, row));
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

} // namespace help
