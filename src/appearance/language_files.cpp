// Language folders, the key grammar and the reading of a language file.
#include "appearance/language_files.h"

#include "core/file_helpers.h"
#include "core/string_tables.h"
#include "core/text_helpers.h"

#include <algorithm>
#include <optional>

namespace appearance {

namespace {

// word is compared with the key once its number is removed and it is lower-cased; count bounds the
// number that follows the word.
struct FamilyRow {
    const char* word;
    LanguageFamily family;
    int count; // accepted numbers: 0 to count - 1; 0 for any number
};

// Every word is distinct, so at most one row can match a key. The four test families share
// TestCount, and lang, short and prgtip have no upper bound here.
const FamilyRow Families[] = {
    { "lang", LanguageFamily::Lang, 0 },
    { "short", LanguageFamily::Short, 0 },
    { "lighl", LanguageFamily::LightLabel, LightLabelCount },
    { "frmlb", LanguageFamily::FrameLabel, FrameLabelCount },
    { "lnklb", LanguageFamily::LinkLabel, LinkLabelCount },
    { "menub", LanguageFamily::MenuButton, MenuButtonCount },
    { "expfr", LanguageFamily::ExplorerFrame, ExplorerFrameCount },
    { "optbx", LanguageFamily::OptionBox, OptionBoxCount },
    { "cmdbt", LanguageFamily::CommandButton, CommandButtonCount },
    { "tltpa", LanguageFamily::ToolTip, ToolTipCount },
    { "benaa", LanguageFamily::TestName, TestCount },
    { "benab", LanguageFamily::TestFirstWord, TestCount },
    { "benac", LanguageFamily::TestSecondWord, TestCount },
    { "benad", LanguageFamily::TestUnit, TestCount },
    { "prgtip", LanguageFamily::Tip, 0 },
};

// The decimal digits of a key as a number within 16 bits; nothing without digits
// or beyond 32767.
std::optional<int> KeyNumber(const QString& key)
{
    // Digits are gathered from anywhere in the key, so "menub1x2" gives "12".
    QString digits;
    for (const QChar ch : key)
        if (ch >= QChar('0') && ch <= QChar('9'))
            digits += ch;
    if (digits.isEmpty())
        return std::nullopt;
    qsizetype first = 0;
    // Leading zeros are dropped but the last digit is kept, so "000" reads as 0 and "0042" as 42.
    while (first < digits.size() - 1 && digits[first] == QChar('0'))
        ++first;
    digits = digits.mid(first);
    // More than five significant digits can never fit, and 32767 is the upper limit; for example,
    // "99999" names nothing.
    if (digits.size() > 5)
        return std::nullopt;
    const int number = digits.toInt();
    if (number > 32767)
        return std::nullopt;
    return number;
}

// These families go to the caption list for the window rather than into the text tables.
bool IsCaption(LanguageFamily family)
{
    switch (family) {
    case LanguageFamily::LightLabel:
    case LanguageFamily::FrameLabel:
    case LanguageFamily::LinkLabel:
    case LanguageFamily::MenuButton:
    case LanguageFamily::ExplorerFrame:
    case LanguageFamily::OptionBox:
    case LanguageFamily::CommandButton:
        return true;
    default:
        return false;
    }
}

// The used lines of a language file; none when the file is refused.
core::KeyValueFileStatus ReadLanguageRows(
    const QString& path, QList<core::KeyValuePair>& rows, LanguageRefusal& refusal)
{
    QString text;
    const core::KeyValueFileStatus status = core::ReadKeyValueText(path, text);
    // Rows are parsed whatever the status. A file that is missing or empty is not refused; only
    // its status is reported.
    rows = core::ParseKeyValueLines(text);
    const bool namesSomething = std::any_of(rows.cbegin(), rows.cend(),
        [](const core::KeyValuePair& row) { return ParseLanguageKey(row.key).family != LanguageFamily::None; });
    // A file is refused when it is TooLarge, or when it was read but no key names a family
    // (NoText). Rows of a refused file are dropped.
    refusal = status == core::KeyValueFileStatus::TooLarge ? LanguageRefusal::TooLarge
        : status == core::KeyValueFileStatus::Read && !namesSomething ? LanguageRefusal::NoText
                                                                      : LanguageRefusal::None;
    if (refusal != LanguageRefusal::None)
        rows.clear();
    return status;
}

} // namespace

QString LanguagesRoot(const QString& programFolder)
{
    QString root = programFolder;
    return core::AddBackslash(root) + QStringLiteral("data/languages/");
}

LanguageKey ParseLanguageKey(const QString& key)
{
    // Traces: "LANG12" gives number 12 and family "lang", so it is Lang 12. "lang012" gives 12 but
    // leaves "lang0", which names nothing. "menub8" fails because 8 is not below MenuButtonCount
    // (8).
    const std::optional<int> number = KeyNumber(key);
    QString family = key;
    if (number)
        family.remove(QString::number(*number));
    family = family.toLower();
    for (const FamilyRow& row : Families) {
        if (family != QLatin1String(row.word))
            continue;
        // A tip key needs no number; without digits its number is 0.
        if (row.family == LanguageFamily::Tip)
            return { row.family, number.value_or(0) };
        // Every other family needs digits, and a count of 0 means no upper bound.
        if (!number || (row.count > 0 && *number >= row.count))
            return {};
        return { row.family, *number };
    }
    return {};
}

void ApplyLanguageRow(
    const QString& key, const QString& fullValue, TextTables& tables, std::vector<CaptionSetting>& captions)
{
    const LanguageKey parsed = ParseLanguageKey(key);
    // The value is cut before it is stored, so no text or caption is longer than
    // MaxLanguageTextLength.
    const QString value = core::CapLength(fullValue, MaxLanguageTextLength);
    const int n = parsed.number;
    switch (parsed.family) {
    case LanguageFamily::None:
        return;
    case LanguageFamily::Lang:
        tables.SetLanguageText(n, value);
        return;
    case LanguageFamily::Short:
        tables.SetShortText(n, value);
        return;
    case LanguageFamily::ToolTip:
        // n is below ToolTipCount, because ParseLanguageKey checks each family against its count.
        tables.toolTipTexts[size_t(n)] = value;
        return;
    case LanguageFamily::TestName:
    case LanguageFamily::TestFirstWord:
    case LanguageFamily::TestSecondWord:
    case LanguageFamily::TestUnit: {
        // The band is the family's offset from TestName, so this relies on the four test families
        // being consecutive. For example, TestSecondWord with n = 5 fills slot 2 × TestCount + 5.
        const int band = int(parsed.family) - int(LanguageFamily::TestName);
        tables.testTexts[size_t(band * TestCount + n)] = value;
        return;
    }
    case LanguageFamily::Tip:
        // While the first tip is still empty the next one takes its place.
        core::AddSlot(tables.tipTexts);
        tables.tipTexts.last() = value;
        return;
    default:
        // Captions are appended in file order, so a later setting of the same element comes later
        // in the vector.
        if (IsCaption(parsed.family))
            captions.push_back({ parsed.family, n, value });
        return;
    }
}

// The languages root is worked out once here, while currentLanguageName stays bound to the
// caller's setting.
LanguageReader::LanguageReader(QString programFolder, QString& currentLanguageName, TextTables& tables)
    : languagesRoot(LanguagesRoot(programFolder))
    , currentLanguageName(currentLanguageName)
    , tables(tables)
{
}

void LanguageReader::RebuildLanguageList(bool pickFirst)
{
    // The previous list is replaced whole. With pickFirst on an empty list, the chosen name
    // becomes "/" alone.
    FolderList scanned = FolderList::Scan(languagesRoot);
    languageList = std::move(scanned);
    if (pickFirst)
        currentLanguageName = languageList.ChosenName(0);
}

bool LanguageReader::ChooseLanguage(int menuIndex)
{
    // The bound is the smaller of the list size and the menu size. For example, with 4 languages,
    // index 5 is refused.
    if (menuIndex < 0 || menuIndex >= std::min(languageList.Count(), MenuEntryCount))
        return false;
    currentLanguageName = languageList.ChosenName(menuIndex);
    return true;
}

QString LanguageReader::LanguageFolder() const
{
    const auto index = languageList.Find(currentLanguageName);
    return index ? languageList.FolderPath(languagesRoot, *index) : QString();
}

bool LanguageReader::ReadListedLanguage(
    const QString& name, QList<core::KeyValuePair>& rows, LanguageReadResult& result)
{
    // The chosen name is set first because LanguageFolder resolves currentLanguageName.
    // ReadLanguage sets the final choice afterwards.
    currentLanguageName = name;
    const QString folder = LanguageFolder();
    rows.clear();
    // MissingOrEmpty stays the result when there is no folder, so the caller sees nothing read.
    result.file = core::KeyValueFileStatus::MissingOrEmpty;
    // No language folder at all: nothing to read (and no file name of the working folder).
    if (folder.isEmpty())
        return true;
    const QString file = folder + LanguageFileName;
    LanguageRefusal refusal = LanguageRefusal::None;
    const core::KeyValueFileStatus status = ReadLanguageRows(file, rows, refusal);
    if (refusal != LanguageRefusal::None) {
        // A refused file leaves result.file unchanged, and its rows were already cleared.
        result.refused.push_back({ file, refusal });
        return false;
    }
    result.file = status;
    return true;
}

LanguageReadResult LanguageReader::ReadLanguage()
{
    LanguageReadResult result;
    // Nothing chosen yet (a first start): the first language is the choice.
    const bool picked = currentLanguageName.isEmpty();
    RebuildLanguageList(picked);

    QList<core::KeyValuePair> rows;
    QString chosen = currentLanguageName;
    QString readLanguage;
    bool chosenRefused = false;
    // A chosen name that is not listed is not read at all; result.file stays MissingOrEmpty and
    // the fallback below runs.
    if (const auto index = languageList.Find(chosen)) {
        // A real folder name becomes the name the menu shows.
        chosen = languageList.ChosenName(*index);
        chosenRefused = !ReadListedLanguage(chosen, rows, result);
        if (!chosenRefused)
            readLanguage = chosen;
    }
    // The fallback runs when the chosen language gave no read file, whether it is missing, empty
    // or unlisted, or when its file was refused.
    if (result.file != core::KeyValueFileStatus::Read || chosenRefused) {
        // A switch to a file that cannot be used changes nothing on screen.
        if (chosenRefused && !shownLanguage.isEmpty()) {
            result.keptPrevious = true;
            currentLanguageName = shownChoice;
            return result;
        }
        // The first language stands in; one whose file is refused is passed over
        // for the next, so a damaged language that sorts first blanks nothing.
        readLanguage.clear();
        QStringList refusedNames;
        if (chosenRefused)
            refusedNames << chosen;
        // Languages are tried in list order, skipping refused ones. A language that is not refused
        // ends the loop even if its file is missing, in which case rows stay empty.
        for (int i = 0; i < languageList.Count() && readLanguage.isEmpty(); ++i) {
            const QString name = languageList.ChosenName(i);
            if (refusedNames.contains(name))
                continue;
            if (ReadListedLanguage(name, rows, result))
                readLanguage = name;
            else
                refusedNames << name;
        }
        // Every candidate was refused while something is already on screen, so the previous
        // language is kept as well.
        if (readLanguage.isEmpty() && !result.refused.empty() && !shownLanguage.isEmpty()) {
            result.keptPrevious = true;
            currentLanguageName = shownChoice;
            return result;
        }
        // For example, if chosen "Blue/" is refused and "Alpha/" is read, fellBack is true and
        // shownInstead is "Alpha", with its "/" dropped.
        result.fellBack = !readLanguage.isEmpty() && readLanguage != chosen;
        if (!result.refused.empty() && !readLanguage.isEmpty())
            result.shownInstead = readLanguage.chopped(1);
        // A choice the user made stays chosen; what stood in for no choice becomes it.
        result.choiceKept = chosenRefused && !picked && result.fellBack;
        if (result.choiceKept)
            currentLanguageName = chosen;
        else if (!readLanguage.isEmpty())
            currentLanguageName = readLanguage;
        else
            currentLanguageName = chosenRefused && !picked ? chosen : languageList.ChosenName(0);
    }

    // The tables are reset before the rows are applied. If no rows were read, the tables are left
    // reset.
    tables.ResetForLanguage();
    for (const core::KeyValuePair& row : rows)
        ApplyLanguageRow(row.key, row.value, tables, result.captions);
    // With no rows, shownLanguage becomes empty, so a later refused switch falls back instead of
    // keeping a previous language.
    shownLanguage = rows.isEmpty() ? QString() : readLanguage;
    shownChoice = currentLanguageName;
    return result;
}

} // namespace appearance
