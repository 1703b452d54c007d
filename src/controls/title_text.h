// Text clean-ups of list entries and titles: the drop-down entry rule of the
// benchmark program and the help program's title rule. Pure functions, so the
// help program's page index uses the same rule as its drop-down lists.
#pragma once

#include <QString>

namespace controls {

// Every "&&" becomes "&", read left to right.
QString SingleAmpersands(const QString& text);

// "&amp;" becomes "and", then every "&" becomes "&&", then every "=" followed by
// CR LF is removed together with that line break. Each step runs over the whole
// text, case-sensitive, in that order.
QString MakeTitleListSafe(const QString& text);

} // namespace controls
