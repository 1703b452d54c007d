// The lists' sort: the bubble passes' order reckoned without making the passes.
//
// Text: nothing sorts before an empty cell and nothing passes one, so empty
// cells stay where they are, and between two of them the passes are a stable
// sort A to Z.
//
// Numbers: each pass carries the lowest value met so far down the table, past
// every row at or above it, so after the passes the values run highest first
// and an empty cell, which nothing passes and which passes every value of 0 or
// more, goes below them all in its own order. The rows of one value v move
// like a queue: when no lower row (a lower value or an empty cell) stands above
// the first of them, a pass moves it down past the others to just above the
// first lower row, and that lower row is carried to the bottom. So, cutting v's
// rows at the lower rows between them into groups G0, G1, ..., Gs (s the number
// of lower rows) and starting with the head H = G0, pass t turns H once (its
// first row to its end) and appends Gt; the passes after s only turn H. The
// turns and appends are counted on positions, then the rows are placed with a
// count of free places: n log n in all.
//
// A numeric column with both empty cells and negative values (which no list
// builds) keeps the passes: an empty cell then passes some values and not others.
#include "help/row_sort.h"

#include "core/text_helpers.h"

#include <algorithm>
#include <vector>

namespace help {

namespace {

// A count at each of size places (from 0), kept so that sums below a place and
// the place of the k-th counted one take log(size) steps.
class PlaceCounter {
public:
    PlaceCounter(int size, int each)
        : tree(size_t(size) + 1, 0)
    {
        for (int i = 1; i <= size; ++i) {
            tree[size_t(i)] += each;
            const int parent = i + (i & -i);
            if (parent <= size)
                tree[size_t(parent)] += tree[size_t(i)];
        }
        while (highBit * 2 <= size)
            highBit *= 2;
    }
    // Adds delta to the count at place i.
    void Add(int i, int delta)
    {
        for (int k = i + 1; k < int(tree.size()); k += k & -k)
            tree[size_t(k)] += delta;
    }
    // How many are counted at places below i.
    int Below(int i) const
    {
        int sum = 0;
        for (int k = i; k > 0; k -= k & -k)
            sum += tree[size_t(k)];
        return sum;
    }
    // The place of the k-th (from 0) counted one, where every count is 0 or 1.
    int Find(int k) const
    {
        int at = 0;
        for (int step = highBit; step > 0; step /= 2) {
            const int next = at + step;
            if (next < int(tree.size()) && tree[size_t(next)] <= k) {
                at = next;
                k -= tree[size_t(next)];
            }
        }
        return at;
    }

private:
    std::vector<int> tree;
    int highBit = 1;
};

// The numbers of a column: empty cells apart, -0 the same as 0.
struct NumberKeys {
    std::vector<bool> empty;
    std::vector<double> value;
};

// order[k] is the row that ends at place k.
using RowOrder = std::vector<int>;

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The end of the run of digits, or of other characters, that starts at i.
qsizetype RunEnd(const QString& text, qsizetype i)
{
    const bool digits = IsDigit(text[i]);
    while (i < text.size() && IsDigit(text[i]) == digits)
        ++i;
    return i;
}

// Texts as a reader orders them: runs of digits by their value ("test 2" before
// "test 10"), the text between them as the locale orders it.
int NaturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const qsizetype endA = RunEnd(a, i);
        const qsizetype endB = RunEnd(b, j);
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Leading zeros aside, the longer number is the larger.
            while (i + 1 < endA && a[i] == QLatin1Char('0'))
                ++i;
            while (j + 1 < endB && b[j] == QLatin1Char('0'))
                ++j;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            const int order = QStringView(a).mid(i, endA - i).compare(QStringView(b).mid(j, endB - j));
            if (order != 0)
                return order;
        } else {
            const int order = QString::localeAwareCompare(
                QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j));
            if (order != 0)
                return order;
        }
        i = endA;
        j = endB;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool NumericColumn(const core::TextTable& table, int column)
{
    const QString& first = table.Cell(column, 0);
    return first.size() < 3 * core::DigitsOnly(first).size();
}

void ApplyOrder(core::TextTable& table, const RowOrder& order)
{
    core::TextTable sorted(table.Columns(), table.Rows());
    for (int place = 0; place < int(order.size()); ++place)
        for (int c = 0; c < table.Columns(); ++c)
            sorted.Cell(c, place) = std::move(table.Cell(c, order[size_t(place)]));
    table = std::move(sorted);
}

RowOrder TextOrder(const core::TextTable& table, int column)
{
    const int rows = table.Rows();
    std::vector<QString> keys(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        keys[size_t(row)] = table.Cell(column, row).toLower();
    RowOrder order(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        order[size_t(row)] = row;
    const auto before = [&keys](int a, int b) {
        return NaturalCompare(keys[size_t(a)], keys[size_t(b)]) < 0;
    };
    auto start = order.begin();
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (keys[size_t(*it)].isEmpty()) {
            std::stable_sort(start, it, before);
            start = it + 1;
        }
    }
    std::stable_sort(start, order.end(), before);
    return order;
}

// The queue order of one value's rows after passes passes. members: the rows in
// table order; lowerBefore[i]: the lower rows (or empty cells) above members[i].
std::vector<int> ValueOrder(const std::vector<int>& members, const std::vector<int>& lowerBefore, int passes)
{
    // Turning the head moves where it starts in the places it was given; a group
    // appended to it is slotted in just before that start.
    struct Insertion {
        int row;
        int place;
    };
    std::vector<Insertion> insertions;
    insertions.reserve(members.size());
    int length = 0;
    int start = 0;
    int turnedTo = 0; // the pass the head has been turned up to
    for (size_t i = 0; i < members.size();) {
        const int group = lowerBefore[i];
        if (group > 0) {
            if (length > 0)
                start = int((int64_t(start) + group - turnedTo) % length);
            turnedTo = group;
        }
        int added = 0;
        for (; i < members.size() && lowerBefore[i] == group; ++i, ++added)
            insertions.push_back({ members[i], start + added });
        length += added;
        start = (start + added) % length;
    }
    if (length > 0)
        start = int((int64_t(start) + passes - turnedTo) % length);

    // Each row takes the free place its insertion named, counted among the places
    // that later insertions have not taken.
    std::vector<int> placed(static_cast<size_t>(length));
    PlaceCounter free(length, 1);
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
        const int place = free.Find(it->place);
        free.Add(place, -1);
        placed[size_t(place)] = it->row;
    }
    std::vector<int> order(static_cast<size_t>(length));
    for (int k = 0; k < length; ++k)
        order[size_t(k)] = placed[size_t((start + k) % length)];
    return order;
}

RowOrder NumberOrder(const NumberKeys& keys)
{
    const int rows = int(keys.empty.size());
    // Ranks: 0 for an empty cell, then the values from the lowest up.
    std::vector<double> values;
    for (int row = 0; row < rows; ++row)
        if (!keys.empty[size_t(row)])
            values.push_back(keys.value[size_t(row)]);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const auto rankOf = [&](int row) {
        return keys.empty[size_t(row)]
            ? 0
            : int(std::lower_bound(values.begin(), values.end(), keys.value[size_t(row)]) - values.begin()) + 1;
    };

    // Each value's rows in table order, with the lower rows above each.
    std::vector<std::vector<int>> members(values.size() + 1);
    std::vector<std::vector<int>> lowerBefore(values.size() + 1);
    PlaceCounter seen(int(values.size()) + 1, 0);
    for (int row = 0; row < rows; ++row) {
        const int rank = rankOf(row);
        members[size_t(rank)].push_back(row);
        lowerBefore[size_t(rank)].push_back(seen.Below(rank));
        seen.Add(rank, 1);
    }

    RowOrder order;
    order.reserve(size_t(rows));
    for (int rank = int(values.size()); rank >= 1; --rank) {
        const std::vector<int> rowsOfValue = ValueOrder(members[size_t(rank)], lowerBefore[size_t(rank)], rows);
        order.insert(order.end(), rowsOfValue.begin(), rowsOfValue.end());
    }
    // Empty cells never pass each other.
    order.insert(order.end(), members[0].begin(), members[0].end());
    return order;
}

} // namespace

void SortResultRows(core::TextTable& table, int column)
{
    if (!table.IsSized() || column < 0 || column >= table.Columns() || table.Rows() < 2)
        return;
    if (!NumericColumn(table, column)) {
        ApplyOrder(table, TextOrder(table, column));
        return;
    }
    const int rows = table.Rows();
    NumberKeys keys { std::vector<bool>(size_t(rows)), std::vector<double>(size_t(rows)) };
    bool anyEmpty = false;
    bool anyNegative = false;
    for (int row = 0; row < rows; ++row) {
        const QString& cell = table.Cell(column, row);
        const double value = core::LeadingNumber(cell);
        keys.empty[size_t(row)] = cell.isEmpty();
        keys.value[size_t(row)] = value == 0 ? 0.0 : value;
        anyEmpty = anyEmpty || cell.isEmpty();
        anyNegative = anyNegative || value < 0;
    }
    if (anyEmpty && anyNegative)
        SortResultRowsByPasses(table, column);
    else
        ApplyOrder(table, NumberOrder(keys));
}

void SortRowsAsText(core::TextTable& table, int column)
{
    if (!table.IsSized() || column < 0 || column >= table.Columns() || table.Rows() < 2)
        return;
    ApplyOrder(table, TextOrder(table, column));
}

void SortResultRowsByPasses(core::TextTable& table, int column)
{
    if (!table.IsSized() || column < 0 || column >= table.Columns() || table.Rows() < 2)
        return;
    const int rows = table.Rows();
    const bool numeric = NumericColumn(table, column);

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
                                          : NaturalCompare(upper.text, lower.text) > 0;
            if (exchange) {
                std::swap(keys[size_t(j)], keys[size_t(j) + 1]);
                table.SwapRows(j, j + 1);
            }
        }
    }
}

} // namespace help
