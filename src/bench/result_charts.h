// What the result charts show: one test's rows of the score table grouped into
// one series per user (this installation's user first when it has a place), with
// the newest rows first, and whether any test has results at all.
#pragma once

#include "core/string_tables.h"
#include "platform/chart/chart_data.h"

#include <QString>

namespace bench {

// The users-per-graph box offers 1 to 16; a chart holds one user more than that.
inline constexpr int MaxGraphUsersLimit = 16;
// Language text of the row labels ("Result 1", "Result 2", ...).
inline constexpr int ChartRowWordText = 240;

// What the grouping needs besides the score table.
struct ChartFeed {
    int maxGraphUsers = 0; // the number in the users-per-graph box; clamped to 0..MaxGraphUsersLimit
    QString ownUserName; // this installation's user (UserTable row 0)
    QString rowWord; // language text 240
};

// The users-per-graph box's text read as a number (its leading digits; 0 without).
int GraphUsersFromText(const QString& text);

// The number a score text starts with: leading digits with an optional "." and
// fraction ("123.45 it/s" gives 123.45); 0 when it starts with none.
double ScoreValue(const QString& scoreText);

// Test t's chart: row 0 the user names, column 0 the row labels, cell (r, u) the
// score of user u's r-th newest row. A test without rows (or outside the table)
// gives the single empty cell.
platform::chart::ChartData BuildChartData(const core::TextTable3D& scores, int test, const ChartFeed& feed);

// True when at least one test's newest row has a user name.
bool HasResults(const core::TextTable3D& scores);
// True when test t's newest row has a user name.
bool TestHasResults(const core::TextTable3D& scores, int test);

} // namespace bench
