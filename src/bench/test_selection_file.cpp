// Writing and reading the test-selection file.
#include "bench/test_selection_file.h"

#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "platform/files/local_files.h"

namespace bench {

namespace {

bool NeedsSessionMembership(int test) { return test >= 17 && test <= 19; }

// A file this large cannot hold 24 characters and a line end; no more than this
// is read, so that a wrongly chosen huge file, or one that reports no size, cannot
// exhaust memory.
constexpr qint64 SelectionFileByteLimit = 4096;

// The last two characters are the line end, whatever they are. A file saved
// with a bare LF is one character short of that and is accepted too.
QString WithoutLineEnd(QString text, qsizetype selectionLength)
{
    const bool bareLf = text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1String("\r\n"));
    if (bareLf && text.size() == selectionLength + 1)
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
    const qsizetype length = qsizetype(selection.size());
    QByteArray bytes;
    QString text;
    if (platform::files::LoadBytesWithin(path, SelectionFileByteLimit, bytes)
        == platform::files::BoundedReadStatus::Read) {
        core::BytesToText(bytes, text);
        text = WithoutLineEnd(text, length);
    }
    if (text.size() != length) {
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
