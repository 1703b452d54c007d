// Writing and reading the test-selection file.
#include "bench/test_selection_file.h"

#include "core/file_helpers.h"

namespace bench {

namespace {

bool NeedsSessionMembership(int test) { return test >= 17 && test <= 19; }

QString WithoutLineEnd(QString text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    else
        text.chop(2);
    return text;
}

} // namespace

QString SelectionText(const TestSelection& selection)
{
    QString text;
    text.reserve(int(selection.size()));
    for (const bool selected : selection)
        text += selected ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

bool SaveTestSelection(const QString& path, const TestSelection& selection, const appearance::TextTables& texts,
                       DocumentUi& ui)
{
    const bool written = core::WriteTextFile(path, SelectionText(selection));
    if (written)
        ui.ShowMessage(texts.LanguageText(228), texts.LanguageText(229), InformationIcon);
    else
        ui.ShowMessage(texts.LanguageText(230), texts.LanguageText(231), InformationIcon);
    return written;
}

bool LoadTestSelection(const QString& path, TestSelection& selection, bool connectedAsClient,
                       const appearance::TextTables& texts, DocumentUi& ui)
{
    const QString text = WithoutLineEnd(core::ReadAllText(path));
    if (text.size() != qsizetype(selection.size())) {
        ui.ShowMessage(texts.LanguageText(232), texts.LanguageText(233), InformationIcon);
        return false;
    }
    for (int test = 0; test < int(selection.size()); ++test) {
        const bool selected = text[test] != QLatin1Char('0');
        if (!selected)
            selection[size_t(test)] = false;
        else if (!NeedsSessionMembership(test) || connectedAsClient)
            selection[size_t(test)] = true;
    }
    ui.ShowMessage(texts.LanguageText(234), texts.LanguageText(235), InformationIcon);
    return true;
}

} // namespace bench
