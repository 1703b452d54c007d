// The notices of refused theme and language files.
#include "mainwindow/refusal_notices.h"

#include <QStringList>

namespace mainwindow {

namespace {

    // Falls back to the given English only when the language text is empty, as when no language
    // file could be read.
    QString TextOr(const appearance::TextTables& texts, int number, const char* english)
    {
        const QString text = texts.LanguageText(number);
        return text.isEmpty() ? QString::fromUtf8(english) : text;
    }

    // TooLarge and OverBudget have their own texts; every other refusal reads as unreadable. These
    // texts have no English fallback.
    QString Reason(appearance::PictureRefusal reason, const appearance::TextTables& texts)
    {
        switch (reason) {
        case appearance::PictureRefusal::TooLarge:
            return texts.LanguageText(PictureTooLargeNumber);
        case appearance::PictureRefusal::OverBudget:
            return texts.LanguageText(PictureOverBudgetNumber);
        default:
            return texts.LanguageText(UnreadablePictureNumber);
        }
    }

} // namespace

// Up to two parts, joined by a blank line: the theme file itself when it was too large, with its
// path on the next line, and the list of refused pictures. Nothing refused gives an empty notice.
RefusalNotice ThemeRefusalNotice(const appearance::ThemeResult& result, const appearance::TextTables& texts)
{
    QStringList parts;
    if (result.chosenFile == core::KeyValueFileStatus::TooLarge)
        parts << texts.LanguageText(ThemeFileRefusedTextNumber) + QLatin1Char('\n') + result.chosenFilePath;
    if (!result.refusedPictures.empty()) {
        QString part = texts.LanguageText(PicturesRefusedTextNumber);
        int listed = 0;
        for (const appearance::RefusedPicture& picture : result.refusedPictures) {
            // The check comes before the count rises, so pictures 1 to 8 are listed and a ninth
            // adds "..." and stops; exactly eight pictures end without it.
            if (listed++ == MaxListedPictures) {
                part += QStringLiteral("\n...");
                break;
            }
            part += QLatin1Char('\n') + picture.path + QStringLiteral(": ") + Reason(picture.reason, texts);
        }
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    return { texts.LanguageText(ThemeRefusedTitleNumber), parts.join(QStringLiteral("\n\n")) };
}

RefusalNotice LanguageRefusalNotice(
    const appearance::LanguageReadResult& result, const appearance::TextTables& texts)
{
    if (result.refused.empty())
        return {};
    // Each part has its English words from the program: when no language at all
    // could be read, the tables are empty and the message must still be said.
    QStringList parts;
    for (const appearance::RefusedLanguageFile& refused : result.refused) {
        // NoText has its own reason; any other refusal is reported as a file too large.
        const QString reason = refused.refusal == appearance::LanguageRefusal::NoText
            ? TextOr(texts, LanguageWithoutTextNumber,
                "This language file holds no text that Brontal can use, so it was not read:")
            : TextOr(texts, LanguageTooLargeNumber, "This language file is larger than 4 MB, so it was not read:");
        parts << reason + QLatin1Char('\n') + refused.file;
    }
    // One closing part, chosen in this order: the previous language stays; nothing shown instead,
    // in English only since no language text exists; shown instead with the choice kept; shown
    // instead.
    if (result.keptPrevious)
        parts << TextOr(texts, LanguageShownBeforeStaysNumber, "The language shown before stays.");
    else if (result.shownInstead.isEmpty())
        parts << QStringLiteral("No other language could be read, so Brontal has no texts to show until a "
                                "language that can be read is installed and chosen.");
    else if (result.choiceKept)
        parts << TextOr(texts, ShownInsteadChoiceKeptNumber,
                     "The first language that can be read is shown instead, and the language you chose stays "
                     "chosen. Shown instead:")
                + QLatin1Char(' ') + result.shownInstead;
    else
        parts << TextOr(texts, ShownInsteadNumber, "The first language that can be read is shown instead:")
                + QLatin1Char(' ') + result.shownInstead;
    return { TextOr(texts, LanguageRefusedTitleNumber, "Language File Not Read"), parts.join(QStringLiteral("\n\n")) };
}

// An empty text on either side returns the other notice unchanged, so two empty notices give an
// empty one. Otherwise the first's title heads both texts, separated by a blank line.
RefusalNotice JoinNotices(const RefusalNotice& first, const RefusalNotice& second)
{
    if (first.text.isEmpty())
        return second;
    if (second.text.isEmpty())
        return first;
    return { first.title, first.text + QStringLiteral("\n\n") + second.text };
}

} // namespace mainwindow
