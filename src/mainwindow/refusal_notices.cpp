// The notices of refused theme and language files.
#include "mainwindow/refusal_notices.h"

#include <QStringList>

namespace mainwindow {

namespace {

    QString TextOr(const appearance::TextTables& texts, int number, const char* english)
    {
        const QString text = texts.LanguageText(number);
        return text.isEmpty() ? QString::fromUtf8(english) : text;
    }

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

RefusalNotice ThemeRefusalNotice(const appearance::ThemeResult& result, const appearance::TextTables& texts)
{
    QStringList parts;
    if (result.chosenFile == core::KeyValueFileStatus::TooLarge)
        parts << texts.LanguageText(ThemeFileRefusedTextNumber) + QLatin1Char('\n') + result.chosenFilePath;
    if (!result.refusedPictures.empty()) {
        QString part = texts.LanguageText(PicturesRefusedTextNumber);
        int listed = 0;
        for (const appearance::RefusedPicture& picture : result.refusedPictures) {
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
    if (result.refusedFile.isEmpty())
        return {};
    struct Wording {
        int number;
        const char* english;
    };
    // By the reason, then by what stands in: the first language, or the one shown before.
    static constexpr Wording Wordings[2][2] = {
        { { LanguageRefusedTextNumber,
              "This language file is larger than 4 MB, so it was not read. The first language is shown instead; "
              "the language you chose stays chosen." },
            { LanguageTooLargeKeptNumber,
                "This language file is larger than 4 MB, so it was not read. The language shown before stays." } },
        { { LanguageWithoutTextNumber,
              "This language file holds no text that Brontal can use, so it was not read. The first language is "
              "shown instead; the language you chose stays chosen." },
            { LanguageWithoutTextKeptNumber,
                "This language file holds no text that Brontal can use, so it was not read. The language shown "
                "before stays." } },
    };
    const Wording& wording = Wordings[result.refusal == appearance::LanguageRefusal::NoText ? 1 : 0]
                                     [result.keptPrevious ? 1 : 0];
    return { TextOr(texts, LanguageRefusedTitleNumber, "Language File Not Read"),
        TextOr(texts, wording.number, wording.english) + QLatin1Char('\n') + result.refusedFile };
}

RefusalNotice JoinNotices(const RefusalNotice& first, const RefusalNotice& second)
{
    if (first.text.isEmpty())
        return second;
    if (second.text.isEmpty())
        return first;
    return { first.title, first.text + QStringLiteral("\n\n") + second.text };
}

} // namespace mainwindow
