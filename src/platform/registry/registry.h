// Keys and string values kept in one INI file per user, with read-only machine
// defaults from a file beside the installation. Key paths are separated by "/"
// (a "\" is taken as "/"); names are compared as written.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>

class QSettings;

namespace platform::registry {

enum class Result { Success = 0, KeyMissing = 2, AccessDenied = 5 };

// A user file larger than this is neither read nor written: the program runs on
// its defaults (and the machine's), keeps what it sets in memory, and leaves the
// file as it found it. Settings take a few KiB.
inline constexpr qint64 MaxUserFileSize = 4 * 1024 * 1024;

// How long a write waits for another copy of the program that is writing the
// same file before it counts as failed.
inline constexpr int UserFileLockWaitMs = 5000;

// An open key; valid only while its Registry lives.
struct Key {
    QString path; // normalised: "/" separators, none at either end
};

class Registry {
public:
    // userFile is read and written; machineFile (may be empty or missing) is only read,
    // and its values show wherever the user file has none.
    explicit Registry(const QString& userFile, const QString& machineFile = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // $XDG_CONFIG_HOME/Velmori Software/registry.ini (~/.config when unset).
    static QString DefaultUserFile();
    // The machine defaults beside an installation: <share>/velmori/registry.ini.
    static QString MachineFileIn(const QString& shareFolder);

    QString UserFile() const;
    // The user file was above MaxUserFileSize when the registry opened.
    bool UserFileTooLarge() const { return userFileTooLarge; }
    // The user file could not be read whole when the registry opened (a broken
    // line, bytes that are no settings): what it held that could be read shows,
    // and the file as it was is kept aside before anything is written over it.
    bool UserFileDamaged() const { return userFileDamaged; }
    // Where the damaged file was kept: beside it, named "<file>.damaged" (with a
    // number when that name holds another one). Empty when the file was not
    // damaged, or when it could not be kept; then nothing is written over it.
    QString DamagedFileKeptAs() const { return damagedKeptAs; }

    // The key when it exists in either file; a key exists when it was created or
    // holds values or sub-keys.
    std::optional<Key> OpenKey(const QString& path) const;
    // Creates the key (and its parents) when missing; the key on success.
    std::optional<Key> CreateKey(const QString& path);

    // The value as stored, or nothing when the value or the key is missing.
    std::optional<QString> QueryValue(const Key& key, const QString& name) const;
    // Stores the value in the user file at once (or at the end of a batch); the key
    // must exist. AccessDenied when the file could not be written: the value then
    // holds for this run only.
    Result SetValue(const Key& key, const QString& name, const QString& value);

    static QString NormalisePath(const QString& path);

    // True while the last write of the user file failed: the file keeps what it
    // held, whole, and what is set is not kept past the program's end unless a
    // later write lands (it writes everything set since the last one that did).
    bool WritesFailed() const { return writeFailed; }
    // What is set from now on lasts only until the program ends: a write failed,
    // or the user file was too large to be read and is left as it is.
    bool WritesLost() const { return userFileTooLarge || WritesFailed(); }

    // Holds the writes made during its life in memory and writes the file once at
    // its end, for callers that store many values together.
    class WriteBatch {
    public:
        explicit WriteBatch(Registry& registry);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        Registry& owner;
    };

private:
    bool UserKeyIn(const QString& path) const;
    bool MachineKeyIn(const QString& path) const;
    // Takes in what another copy of the program wrote since the file was last read.
    void RefreshUser() const;
    // Writes what was set since the last write, unless a batch is open; false when
    // the file could not be written (what was set stays in memory).
    bool WriteUser();
    void KeepDamagedFile();

    int batchDepth = 0;
    bool userFileTooLarge = false;
    bool userFileDamaged = false;
    bool writeFailed = false;
    QString userFile;
    QString damagedKeptAs;
    // Set since the file was last written whole, by full path ("key/name").
    std::map<QString, QString> unwritten;
    // Reads the user file; never written through, so Qt's own writer never runs.
    std::unique_ptr<QSettings> user;
    std::unique_ptr<QSettings> machine;
};

} // namespace platform::registry
