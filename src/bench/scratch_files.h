// The scratch files of the disk tests that this run wrote, so that clean-up
// deletes those and never another file that merely shares their extension; the
// lock that tells another copy of the program that they are in use; and the
// writing of a read test's files away from the window.
#pragma once

#include "bench/scratch_io.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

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

// While scratch files are written away from the window, it looks this often
// (seconds) whether they are done; an event, such as a click on Cancel, wakes it
// sooner.
inline constexpr double ScratchWaitTurn = 0.05;

// A read test's scratch files, written one after another on a thread of their
// own: the drive never holds the window, so a cancel acts at once however long
// the drive takes over the piece it is on (seconds when another program writes
// to it too), and the files go once the drive is done with them.
class ScratchWriting {
public:
    ScratchWriting(const QStringList& paths, int64_t length, ScratchWriter writer);
    // Stops the writing and waits for it.
    ~ScratchWriting();
    ScratchWriting(const ScratchWriting&) = delete;
    ScratchWriting& operator=(const ScratchWriting&) = delete;

    bool Finished() const { return finished.load(std::memory_order_acquire); }
    // Done when every file was written whole; read once Finished.
    ScratchOutcome Outcome() const { return outcome; }
    // The writing stops at the writer's next look; returns at once.
    void Stop() { stop.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> stop { false };
    std::atomic<bool> finished { false };
    ScratchOutcome outcome = ScratchOutcome::Done;
    std::thread thread;
};

class ScratchFiles {
public:
    // Takes the lock of folder before this run writes scratch files there, or
    // keeps it when this run holds it already.
    ScratchFolderLock::Outcome Claim(const QString& folder);
    // Records a path once this run has written (or begun to write) it.
    void Remember(const QString& path);
    const QStringList& Paths() const { return paths; }
    // Writes the files (remembered first) in their order away from the window;
    // a writing still going is stopped and waited for first.
    void StartWriting(const QStringList& files, int64_t length, const ScratchWriter& writer);
    // The writing started last is still going.
    bool Writing() const { return writing && !writing->Finished(); }
    // How the writing started last ended (Done when none was started); read once
    // Writing() is false.
    ScratchOutcome WritingOutcome() const { return writing ? writing->Outcome() : ScratchOutcome::Done; }
    // The writing stops at the writer's next look; returns at once.
    void StopWriting()
    {
        if (writing)
            writing->Stop();
    }
    // Deletes every remembered file that is still there, after stopping a writing
    // still going and waiting for it; the ones that cannot be deleted stay
    // remembered so that a later clean-up tries again. A folder's lock is given
    // up once none of its files is left. Returns how many are left.
    int RemoveAll();

private:
    QStringList paths;
    std::map<QString, ScratchFolderLock> locks; // by folder
    // Last: it ends, and lets go of the files, before the locks go.
    std::unique_ptr<ScratchWriting> writing;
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
