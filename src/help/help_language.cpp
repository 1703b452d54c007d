// Reading the help language file.
#include "help/help_language.h"

#include <optional>

namespace help {

namespace {

// count is the number of elements in the family: the numbers 0 to count - 1 name one, and any
// higher number names nothing.
struct FamilyRow {
    const char* word;
    HelpFamily family;
    int count;
};

const FamilyRow Families[] = {
    { "lang", HelpFamily::Lang, HelpShortTextCount },
    { "short", HelpFamily::Short, HelpCaptionTextCount },
    { "diflb", HelpFamily::DiffLabel, DiffLabelCount },
    { "frmlb", HelpFamily::FrameLabel, FrameLabelCount },
    { "cmdbt", HelpFamily::CommandButton, CommandButtonCount },
    { "cmd", HelpFamily::Commander, CommanderCount },
};

// Every digit in the key counts, wherever it stands, and leading zeros are dropped: "a1b2" gives
// 12 and "lang007" gives 7. More than five digits, or a value above 32767, gives no number.
std::optional<int> KeyNumber(const QString& key)
{
    QString digits;
    for (const QChar ch : key)
        if (ch >= QChar('0') && ch <= QChar('9'))
            digits += ch;
    qsizetype first = 0;
    // Stopping one short of the end leaves "000" as "0" instead of empty.
    while (first < digits.size() - 1 && digits[first] == QChar('0'))
        ++first;
    digits = digits.mid(first);
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    const int number = digits.toInt();
    if (number > 32767)
        return std::nullopt;
    return number;
}

} // namespace

HelpLanguageKey ParseHelpLanguageKey(const QString& key)
{
    const std::optional<int> number = KeyNumber(key);
    if (!number)
        return {};
    QString family = key;
    // Every occurrence of the number's text is removed, not the digits as written: "Lang3" leaves
    // "lang" and gives {Lang, 3}, but "lang07" (number 7) leaves "lang0", which matches no family.
    family.remove(QString::number(*number));
    family = family.toLower();
    for (const FamilyRow& row : Families)
        if (family == QLatin1String(row.word))
            return *number < row.count ? HelpLanguageKey { row.family, *number } : HelpLanguageKey {};
    return {};
}

void ApplyHelpLanguageRow(const QString& key, const QString& value, HelpLanguage& language)
{
    const HelpLanguageKey parsed = ParseHelpLanguageKey(key);
    // Lang and Short write into fixed arrays at an index already checked against the family's
    // count; the caption families are appended, so a later row for the same element lands later.
    switch (parsed.family) {
    case HelpFamily::None:
        return;
    case HelpFamily::Lang:
        language.shortTexts[size_t(parsed.number)] = value;
        return;
    case HelpFamily::Short:
        language.captionTexts[size_t(parsed.number)] = value;
        return;
    default:
        language.captions.push_back({ parsed.family, parsed.number, value });
        return;
    }
}

HelpLanguage ReadHelpLanguage(const QString& path)
{
    HelpLanguage language;
    QString text;
    language.file = core::ReadKeyValueText(path, text);
    for (const core::KeyValuePair& row : core::ParseKeyValueLines(text))
        ApplyHelpLanguageRow(row.key, row.value, language);
    return language;
}

} // namespace help
