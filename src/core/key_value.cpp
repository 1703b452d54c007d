// Key-value text: line splitting, the two readers, the per-source key
// dispatcher and the bad-word list.
#include "core/key_value.h"

#include "core/file_helpers.h"
#include "core/text_helpers.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>

namespace core {

namespace {

// Lower-cases character by character so that positions stay where they were.
QString LowerInPlace(const QString& text)
{
    // Callers find match positions in this copy and mask the original text at the same indices, so
    // the copy must keep the original's length.
    QString lower = text;
    for (QChar& ch : lower)
        ch = ch.toLower();
    return lower;
}

std::optional<KeyValuePair> ParseLine(const QString& line)
{
    // Only an apostrophe in the very first column marks a comment; the test is made before
    // trimming, so " 'x=1" is an ordinary line with key "'x".
    if (line.startsWith(QChar('\'')))
        return std::nullopt;
    // Lines whose trimmed text is shorter than 2 characters are dropped; "a=" still passes and
    // gives key "a" with an empty value.
    if (TrimBlanks(line).size() < 2)
        return std::nullopt;
    // The first '=' splits the line, so later ones stay in the value: "  Name = a=b " gives key
    // "Name" and value "a=b".
    const qsizetype eq = line.indexOf(QChar('='));
    if (eq < 0)
        return std::nullopt;
    KeyValuePair pair{TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))};
    // The marker is turned into CR after trimming, so a CR made from a marker at the end of the
    // value is kept.
    LineMarkToCr(pair.value);
    return pair;
}

// Words are stored lower-cased because FilterBadWords searches a lower-cased copy of the text;
// repeated "bwf" lines each add an entry.
void AddBadWord(TextList& list, const QString& word)
{
    AddSlot(list);
    list.last() = LowerInPlace(word);
}

} // namespace

std::optional<int64_t> ParseWholeNumber(const QString& value)
{
    const QString text = value.trimmed();
    bool ok = false;
    int64_t number = 0;
    // "&H" is matched in any case, so "&hff" reads as 255; "&H" with no digits fails to parse and
    // gives nothing.
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const uint64_t bits = text.mid(2).toULongLong(&ok, 16);
        // Patterns wider than 32 bits are refused rather than cut down.
        if (!ok || bits > 0xFFFFFFFFull)
            return std::nullopt;
        // The 32 bits are read as signed: "&HFFFFFFFF" gives -1, "&H80000000" gives -2147483648,
        // "&H7FFFFFFF" gives 2147483647.
        number = int32_t(uint32_t(bits));
    } else {
        // Decimal text covers the whole signed 64-bit range; anything toLongLong rejects gives
        // nothing.
        number = text.toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    return number;
}

QList<KeyValuePair> ParseKeyValueLines(const QString& text)
{
    QList<KeyValuePair> pairs;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        // Each line runs up to the next CR or LF; reaching the end of the text ends the last line,
        // so "a=1\r\nb=2" gives both pairs.
        while (end < text.size() && text[end] != QChar('\r') && text[end] != QChar('\n'))
            ++end;
        if (const auto pair = ParseLine(text.mid(pos, end - pos)))
            pairs.append(*pair);
        pos = end;
        // CR is tested before LF so that CR LF is consumed as a single line end; "\n\r" counts as
        // two ends, and the empty line between them is dropped by ParseLine.
        if (pos < text.size() && text[pos] == QChar('\r'))
            ++pos;
        if (pos < text.size() && text[pos] == QChar('\n'))
            ++pos;
    }
    return pairs;
}

KeyValueFileStatus ReadKeyValueText(const QString& path, QString& text)
{
    // Cleared first, so every status other than Read leaves the text empty.
    text.clear();
    if (!FileHasData(path))
        return KeyValueFileStatus::MissingOrEmpty;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return KeyValueFileStatus::MissingOrEmpty;
    // The size is checked before anything is read, so an oversized file costs no memory.
    if (file.size() > MaxKeyValueFileSize)
        return KeyValueFileStatus::TooLarge;
    // Asked for the size it had when opened (the reader reserves what is asked
    // for), and one byte more: a file that reached the limit meanwhile is refused.
    const QByteArray bytes = file.read(std::min<qint64>(file.size(), MaxKeyValueFileSize) + 1);
    if (bytes.size() > MaxKeyValueFileSize)
        return KeyValueFileStatus::TooLarge;
    // A file that became empty after the FileHasData check reads as missing.
    if (bytes.isEmpty())
        return KeyValueFileStatus::MissingOrEmpty;
    BytesToText(bytes, text);
    return KeyValueFileStatus::Read;
}

bool ReadKeyValueFile(const QString& path, TextTable& table, KeyValueFileStatus* status)
{
    QString text;
    const KeyValueFileStatus read = ReadKeyValueText(path, text);
    // The status is reported on failure as well as on success.
    if (status)
        *status = read;
    if (read != KeyValueFileStatus::Read)
        return false;
    // The table is reset only after a successful read; on failure the caller's table keeps its
    // contents. Cells are addressed as column, then row.
    table.Reset(2, 1);
    for (const KeyValuePair& pair : ParseKeyValueLines(text)) {
        AddRow(table);
        table.Cell(0, table.LastRow()) = pair.key;
        table.Cell(1, table.LastRow()) = pair.value;
    }
    return true;
}

void ParseKeyValueText(QString& text, const std::function<void(const QString& key, const QString& value)>& apply)
{
    const QList<KeyValuePair> pairs = ParseKeyValueLines(text);
    // The pairs are already copied out, so clearing the text does not affect them; apply sees
    // every pair in file order, including repeated keys.
    text.clear();
    for (const KeyValuePair& pair : pairs)
        apply(pair.key.toLower(), pair.value);
}

void ApplyConfigKey(ConfigSource source, const QString& key, const QString& value, ConfigTargets& targets)
{
    if (source == ConfigSource::ThemeFile) {
        // A theme file can set only theme_* keys; the early return keeps it from adding "bwf"
        // words.
        if (targets.themeKeys && key.startsWith(QLatin1String("theme_")))
            targets.themeKeys->ApplyThemeKey(key, value);
        return;
    }
    // Keys are compared exactly, so the caller must lower-case them first, as ParseKeyValueText
    // does; "bwf" is taken from the site file and from the bad-word file.
    if (key == QLatin1String("bwf")) {
        if (targets.badWordList)
            AddBadWord(*targets.badWordList, value);
        return;
    }
    if (source != ConfigSource::SiteFile)
        return;
    if (key == QLatin1String("new_bwf")) {
        if (targets.updateRecord)
            targets.updateRecord->badWordListSize = value;
    } else if (key == QLatin1String("new_cpu")) {
        if (targets.updateRecord)
            targets.updateRecord->cpuDatabaseSize = value;
    } else if (key == QLatin1String("new_ver")) {
        if (targets.updateRecord)
            targets.updateRecord->programVersion = value;
        // The country entry is added whether or not an update record is set.
        if (targets.countrySelectors)
            targets.countrySelectors->AddNewVersionEntry();
    } else if (key == QLatin1String("add_www")) {
        // The value splits at the first semicolon: "Shown;tag" gives "Shown" and "tag", "a;b;c"
        // gives "a" and "b;c", and a value with no semicolon is ignored.
        const qsizetype semicolon = value.indexOf(QChar(';'));
        if (semicolon >= 0 && targets.countrySelectors)
            targets.countrySelectors->AddCountryEntry(value.left(semicolon), value.mid(semicolon + 1));
    }
}

KeyValueFileStatus LoadBadWords(const QString& path, TextList& badWordList)
{
    QString text;
    // When the file is not read, the text is empty, so the parse below adds nothing; words are
    // appended to what the list already holds.
    const KeyValueFileStatus status = ReadKeyValueText(path, text);
    // Only the bad-word target is set, so any other key in the file changes nothing.
    ConfigTargets targets;
    targets.badWordList = &badWordList;
    ParseKeyValueText(text, [&](const QString& key, const QString& value) {
        ApplyConfigKey(ConfigSource::BadWordFile, key, value, targets);
    });
    return status;
}

QString FilterBadWords(QString& text, const TextList& badWordList, bool filterOn)
{
    if (!filterOn)
        return text;
    const QChar mask(0x00F8); // ø
    QString lower;
    for (const QString& word : badWordList) {
        if (word.size() < 2)
            continue;
        // A word whose characters after the first are already all ø would match again after
        // masking with nothing changed; skipping such words is what lets the loop below end.
        bool allMasked = true;
        for (qsizetype i = 1; i < word.size(); ++i)
            allMasked = allMasked && word[i] == mask;
        if (allMasked)
            continue;
        // Every replacement turns at least one unmasked character into ø, so this ends.
        // Masking keeps lengths, so the lower-cased copy is masked alongside and
        // serves every word: one copy a line. A new occurrence can only start
        // where it overlaps the masked characters, so the next search starts
        // there rather than at the front (long lines stay linear).
        if (lower.isNull())
            lower = LowerInPlace(text);
        const qsizetype length = word.size();
        // With text "Darn it" and word "darn": p is 0, text becomes "Døøø it", and the next search
        // from max(0, 0-4+2) = 0 finds nothing.
        qsizetype p = lower.indexOf(word);
        while (p >= 0) {
            for (qsizetype i = p + 1; i < p + length; ++i) {
                text[i] = mask;
                lower[i] = mask;
            }
            // For a word of length 4 masked at p = 10, the search resumes at 8, the earliest start
            // whose four characters still reach masked position 11.
            p = lower.indexOf(word, std::max<qsizetype>(0, p - length + 2));
        }
    }
    return text;
}

} // namespace core
