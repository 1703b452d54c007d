// What a user's name in a session is made of, when two names count as the same,
// and how a name stands inside a notice. A host cleans every name it is asked
// for and members clean every name they are sent, with the same rules, so a name
// is what it looks like wherever it is shown.
#pragma once

#include <QString>

namespace network {

// The name without control and format characters (line and paragraph
// separators, zero-width characters, direction marks, overrides and isolates,
// soft hyphens) and without blanks at its ends.
QString CleanName(const QString& name);

// True when the name shows nothing: it holds only blanks and characters that
// are never drawn.
bool DrawsNothing(const QString& name);

// The forms under which names count as the same: letter case and compatibility
// forms folded and look-alike characters mapped to one skeleton. A name's
// letters are looked at both folded first and as they stand ("ALISS" is
// "Aliß", "AIice" is "Alice").
struct NameKey {
    QString folded;
    QString shaped;
    bool SameAs(const NameKey& other) const
    {
        return (!folded.isEmpty() && folded == other.folded) || (!shaped.isEmpty() && shaped == other.shaped);
    }
};
NameKey KeyOfName(const QString& name);

// A name (or what a user typed for one) as it stands inside a notice or a line:
// cleaned of what would break or turn the text around it, and isolated, so its
// own direction cannot reorder the words beside it.
QString ShownName(const QString& name);

} // namespace network
