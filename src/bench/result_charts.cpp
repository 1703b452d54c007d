// Grouping a test's score rows into chart series.
#include "bench/result_charts.h"

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// One chart series: a user name and how many of the test's rows carry it.
struct UserSlot {
    QString name;
    int count = 0;
};

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Reads only the leading digits after trimming: "12ab" gives 12, and "" or "ab" gives 0. The value
// is capped at 1000000 at each step, so long digit runs cannot overflow.
int GraphUsersFromText(const QString& text)
{
    int value = 0;
    for (const QChar c : text.trimmed()) {
        if (!IsDigit(c))
            break;
        value = std::min(value * 10 + (c.unicode() - '0'), 1000000);
    }
    return value;
}

// Parses leading spaces, digits and an optional fraction, so "  3.5 MB/s" gives 3.5; a text with
// no leading number, such as "-2" or ".", gives 0.
double ScoreValue(const QString& scoreText)
{
    qsizetype i = 0;
    while (i < scoreText.size() && scoreText[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    while (i < scoreText.size() && IsDigit(scoreText[i]))
        ++i;
    if (i < scoreText.size() && scoreText[i] == QLatin1Char('.')) {
        ++i;
        while (i < scoreText.size() && IsDigit(scoreText[i]))
            ++i;
    }
    bool ok = false;
    const double value = QStringView(scoreText).mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

bool TestHasResults(const core::TextTable3D& scores, int test)
{
    // Only row 0's user name decides; an unsized table or a test out of range counts as having no
    // results.
    return scores.IsSized() && test >= 0 && test < scores.Groups() && !scores.Cell(test, 0, 0).isEmpty();
}

bool HasResults(const core::TextTable3D& scores)
{
    for (int test = 0; test < scores.Groups(); ++test) {
        if (TestHasResults(scores, test))
            return true;
    }
    return false;
}

platform::chart::ChartData BuildChartData(const core::TextTable3D& scores, int test, const ChartFeed& feed)
{
    if (!scores.IsSized() || test < 0 || test >= scores.Groups() || scores.Columns() < 2)
        return platform::chart::ChartData();

    // Grouping: the first slot that is free or already holds the row's user decides.
    const int slotCount = std::clamp(feed.maxGraphUsers, 0, MaxGraphUsersLimit) + 1;
    // With maxGraphUsers 2 there are three slots; the rows of a fourth distinct user match no slot
    // and are left out of the chart.
    std::vector<UserSlot> userSlots(static_cast<size_t>(slotCount));
    for (int row = 0; row < scores.Rows(); ++row) {
        const QString& name = scores.Cell(test, 0, row);
        if (name.isEmpty())
            continue;
        for (int s = 0; s < slotCount; ++s) {
            UserSlot& slot = userSlots[size_t(s)];
            // The first free slot is found only after every filled slot was checked against the
            // name, so a name never occupies two slots.
            if (slot.name.isEmpty()) {
                if (name == feed.ownUserName) {
                    // This installation's user goes first; whoever held the first slot moves here.
                    slot = userSlots[0];
                    userSlots[0] = UserSlot { name, 1 };
                } else {
                    slot = UserSlot { name, 1 };
                }
                break;
            }
            if (slot.name == name) {
                ++slot.count;
                break;
            }
        }
    }

    // Counting stops at the first empty slot; rows becomes the largest row count of any one user.
    int users = 0;
    int rows = 0;
    for (const UserSlot& slot : userSlots) {
        if (slot.name.isEmpty())
            break;
        ++users;
        rows = std::max(rows, slot.count);
    }

    // Row 0 and column 0 carry the labels: "rowWord n" down column 0, user names across row 0,
    // values from (1,1) on.
    platform::chart::ChartData data(rows + 1, users + 1);
    for (int r = 1; r <= rows; ++r)
        data.SetText(r, 0, feed.rowWord + QLatin1Char(' ') + QString::number(r));
    for (int u = 1; u <= users; ++u)
        data.SetText(0, u, userSlots[size_t(u - 1)].name);

    // filled holds, for each user, the last chart row written; each user's scores fill rows 1
    // upward in table order.
    std::vector<int> filled(size_t(users + 1), 0);
    for (int row = 0; row < scores.Rows(); ++row) {
        const QString& name = scores.Cell(test, 0, row);
        if (name.isEmpty())
            continue;
        for (int u = 1; u <= users; ++u) {
            if (userSlots[size_t(u - 1)].name != name)
                continue;
            int& next = filled[size_t(u)];
            if (next < rows) {
                ++next;
                data.SetValue(next, u, ScoreValue(scores.Cell(test, 1, row)));
            }
            break;
        }
    }
    return data;
}

} // namespace bench
