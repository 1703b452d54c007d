// The scratch files of the disk tests that this run wrote, so that clean-up
// deletes those and never another file that merely shares their extension; and
// the lock that tells another copy of the program that they are in use.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace bench {

// The lock of a scratch folder ("bntdata.lock" in it): a copy holds it from
// before it writes scratch files there until they are gone again, so that the
// clean-up of another copy never deletes files a live copy is testing with. It is
// the system's lock on an open file: it dies with the copy that holds it, killed
// or not, and the files of a killed copy are free to go.
class ScratchFolderLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Failed };

    ScratchFolderLock() = default;
    ~ScratchFolderLock() { Release(); }
    ScratchFolderLock(const ScratchFolderLock&) = delete;
    ScratchFolderLock& operator=(const ScratchFolderLock&) = delete;

    // Takes the lock without waiting. HeldElsewhere: a live copy holds it (a lock
    // is held elsewhere even when that is this process, through another
    // ScratchFolderLock). Failed: the folder is missing or takes no file.
    Outcome Take(const QString& folder);
    // Gives the lock up; its file goes with it.
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
    QString path;
};

class ScratchFiles {
public:
    // Takes the lock of folder before this run writes scratch files there, or
    // keeps it when this run holds it already.
    ScratchFolderLock::Outcome Claim(const QString& folder);
    // Records a path once this run has written (or begun to write) it.
    void Remember(const QString& path);
    const QStringList& Paths() const { return paths; }
    // Deletes every remembered file that is still there; the ones that cannot be
    // deleted stay remembered so that a later clean-up tries again. A folder's
    // lock is given up once none of its files is left. Returns how many are left.
    int RemoveAll();

private:
    QStringList paths;
    std::map<QString, ScratchFolderLock> locks; // by folder
};

// The name of the lock file in a scratch folder.
QString ScratchLockFileName();

// Deletes the scratch files of every run ("bntdata0.bnttemp" to "bntdata4.bnttemp")
// in folder, whoever wrote them: for the copy that holds the folder's lock.
void RemoveScratchFilesIn(const QString& folder);

// Deletes the scratch files that a copy which ended without its clean-up left in
// folder: nothing goes while a live copy holds the folder's lock. False when one
// does, and its files stay.
bool RemoveLeftScratchFilesIn(const QString& folder);

} // namespace bench
