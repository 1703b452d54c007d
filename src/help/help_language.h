// The help language file: a key-value file whose keys are a family word and a
// number. "lang" fills the help short texts, "short" the caption texts that the
// window uses while the language is applied (list headers, the wait panel's
// caption, the tool-button captions), and "diflb", "frmlb", "cmdbt" and "cmd" the
// captions of the question form's labels, the side panel's labels, its buttons
// and the question form's buttons.
#pragma once

#include "core/key_value.h"

#include <QString>
#include <array>
#include <vector>

namespace help {

inline constexpr int HelpShortTextCount = 11;
inline constexpr int HelpCaptionTextCount = 11;
inline constexpr int DiffLabelCount = 8;
inline constexpr int FrameLabelCount = 6;
inline constexpr int CommandButtonCount = 3;
inline constexpr int CommanderCount = 2;

enum class HelpFamily {
    None, // names nothing: ignored
    Lang, // HelpShortTexts
    Short, // HelpCaptionTexts
    DiffLabel, // diflb: question form labels
    FrameLabel, // frmlb: side panel and wait panel labels
    CommandButton, // cmdbt: side panel buttons
    Commander, // cmd: question form buttons
};

struct HelpLanguageKey {
    HelpFamily family = HelpFamily::None;
    int number = 0;
    bool operator==(const HelpLanguageKey&) const = default;
};

// The number is the key's digits read as a whole number (at most 16 bits); the
// family is the key with every occurrence of that number's decimal text removed,
// lower-cased. A key whose number names no element of its family names nothing.
HelpLanguageKey ParseHelpLanguageKey(const QString& key);

struct HelpCaption {
    HelpFamily family;
    int index;
    QString value; // line breaks as CR
};

struct HelpLanguage {
    core::KeyValueFileStatus file = core::KeyValueFileStatus::MissingOrEmpty;
    std::array<QString, HelpShortTextCount> shortTexts;
    std::array<QString, HelpCaptionTextCount> captionTexts;
    // In file order: a later caption of the same element wins.
    std::vector<HelpCaption> captions;
};

void ApplyHelpLanguageRow(const QString& key, const QString& value, HelpLanguage& language);
HelpLanguage ReadHelpLanguage(const QString& path);

} // namespace help
