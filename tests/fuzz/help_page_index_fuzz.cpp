// Fuzz target: a help page's text as the index and the search read it: its title,
// made list-safe, its key, and the score of words taken from the page itself,
// checked against a plain count.
#include "help/page_index.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    help::PageWork work;
    work.yield = [] {};
    const QString title = help::PageTitleOfText(text);
    if (title != title.toLower() || title.size() > text.size())
        std::abort();
    const QString safe = help::MakeTitleListSafe(title);
    for (qsizetype at = safe.indexOf(QLatin1Char('&')); at >= 0; at = safe.indexOf(QLatin1Char('&'), at + 2))
        if (at + 1 >= safe.size() || safe[at + 1] != QLatin1Char('&'))
            std::abort();
    for (const QChar ch : help::LettersOnly(text))
        if (!(ch.unicode() < 32 || (ch.unicode() >= 65 && ch.unicode() <= 122)))
            std::abort();

    const core::TextList words = help::SplitSearchWords(text.left(64));
    for (const QString& word : words)
        if (word.isEmpty() || word.contains(QLatin1Char(' ')))
            std::abort();
    const qint64 score = help::ScorePageText(text, words, work);
    // Every hit starts at a distinct place of the prepared text, for each word.
    const QString prepared = help::MakeTitleListSafe(text).toLower();
    if (score < 0 || score > qint64(prepared.size() + 1) * words.size())
        std::abort();
    return 0;
}
