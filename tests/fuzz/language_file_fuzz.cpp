// Fuzz target: a language file's rows through the key grammar into the text tables
// and the caption list, checked against the bounds every reader relies on.
#include "appearance/language_files.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

// Gives the number of entries of each caption family, the bound a caption index is checked against
// below; any other family gives 0.
int CountOf(appearance::LanguageFamily family)
{
    using F = appearance::LanguageFamily;
    switch (family) {
    case F::LightLabel:
        return appearance::LightLabelCount;
    case F::FrameLabel:
        return appearance::FrameLabelCount;
    case F::LinkLabel:
        return appearance::LinkLabelCount;
    case F::MenuButton:
        return appearance::MenuButtonCount;
    case F::ExplorerFrame:
        return appearance::ExplorerFrameCount;
    case F::OptionBox:
        return appearance::OptionBoxCount;
    case F::CommandButton:
        return appearance::CommandButtonCount;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    appearance::TextTables tables;
    std::vector<appearance::CaptionSetting> captions;
    for (const core::KeyValuePair& row : core::ParseKeyValueLines(text)) {
        const appearance::LanguageKey key = appearance::ParseLanguageKey(row.key);
        // Every key, however malformed, must parse to a number from 0 to 32767.
        if (key.number < 0 || key.number > 32767)
            std::abort();
        appearance::ApplyLanguageRow(row.key, row.value, tables, captions);
    }
    // After any rows, the language and tip tables must hold at least one entry, and the language
    // and short tables at most MaxTextNumber + 1, one per number from 0 to MaxTextNumber.
    if (tables.languageTexts.isEmpty() || tables.languageTexts.size() > appearance::MaxTextNumber + 1
        || tables.shortTexts.size() > appearance::MaxTextNumber + 1 || tables.tipTexts.isEmpty())
        std::abort();
    // A caption of a family CountOf does not list has bound 0, so any such caption aborts.
    for (const appearance::CaptionSetting& caption : captions)
        if (caption.index < 0 || caption.index >= CountOf(caption.family))
            std::abort();
    return 0;
}
