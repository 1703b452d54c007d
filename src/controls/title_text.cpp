// Text clean-ups of list entries and titles.
#include "controls/title_text.h"

namespace controls {

// QString::replace does not rescan what it wrote, so "&&&" becomes "&&".
QString SingleAmpersands(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// "&amp;" goes first so its own "&" is not doubled: "A &amp; B" gives "A and B".
QString MakeTitleListSafe(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("&amp;"), QStringLiteral("and"));
    out.replace(QStringLiteral("&"), QStringLiteral("&&"));
    out.replace(QStringLiteral("=\r\n"), QString());
    return out;
}

} // namespace controls
