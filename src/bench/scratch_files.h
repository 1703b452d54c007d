// The scratch files of the disk tests that this run wrote, so that clean-up
// deletes those and never another file that merely shares their extension.
#pragma once

#include <QString>
#include <QStringList>

namespace bench {

class ScratchFiles {
public:
    // Records a path once this run has written (or begun to write) it.
    void Remember(const QString& path);
    const QStringList& Paths() const { return paths; }
    // Deletes every remembered file that is still there; the ones that cannot be
    // deleted stay remembered so that a later clean-up tries again. Returns how
    // many are left.
    int RemoveAll();

private:
    QStringList paths;
};

// Deletes the scratch files of every run ("bntdata0.bnttemp" to "bntdata4.bnttemp")
// in folder, whoever wrote them.
void RemoveScratchFilesIn(const QString& folder);

} // namespace bench
