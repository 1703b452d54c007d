// The online update: the announced program version compared part by part, the
// signed program update downloaded, checked and started, and the CPU database
// and bad-word list replaced when the site has larger, sound ones.
//
// The program update is a tar archive holding an installer named "install"; its
// Ed25519 signature lies beside it on the site ("update/brontal.upd.sig"). The
// signature is checked on the downloaded bytes before they are kept, on the
// file before its installer is unpacked and made executable, and again right
// before the installer starts (also at exit). Whatever fails is deleted and
// never run. The data files are signed the same way ("update/bntcpudb.upd.sig"):
// one without a valid signature by the update key is not installed.
#pragma once

#include "network/site_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace network {

inline constexpr qint64 MaxUpdateBytes = 256 * 1024 * 1024;

// Versions as numbers joined by "." (other separators count as "."); missing
// parts are 0. Negative when a is older than b, 0 when equal, positive when newer.
int CompareVersions(const QString& a, const QString& b);
// An announced size as a number; an empty or non-numeric text is 0.
qint64 AnnouncedSize(const QString& text);

// Texts of the online update beyond the numbered ones of the site and update dialogs.
inline constexpr int UpdateRefusedText = 392;
inline constexpr int DataFileRefusedText = 393;
inline constexpr int UpdateNotStartedText = 395;
inline constexpr int UpdateFailedTitle = 396;

struct UpdateEnvironment {
    QString versionText; // the running program's version
    QString updateFolder; // ends in "/"; the program update is kept here
    QString programFolder; // handed to the installer
    QString installedCpuDatabase; // the file read at start-up now
    QString cpuDatabaseTarget; // where a newer one is written
    QString installedBadWordList;
    QString badWordListTarget;
    int today = 1; // day of the month
    std::function<QString()> readLastUpdateDay;
    std::function<void(const QString&)> writeLastUpdateDay;
    std::function<void()> saveSettings;
    // Starts a program with an argument list, without a shell; false when it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // Writes a downloaded data file whole in place of the installed one; core::SaveBytes when not set.
    std::function<bool(const QString& path, const QByteArray& bytes)> saveFile;
};

// What the installer is given: the program folder it updates.
QStringList InstallerArguments(const UpdateEnvironment& environment);

// Language texts of a data file that was downloaded but could not be written;
// the English texts stand in when the language lacks them.
inline constexpr int DataFileNotSavedTextNumber = 320;
inline constexpr int DataFileNotSavedTitleNumber = 321;
inline const QString DataFileNotSavedText = QStringLiteral(
    "A newer data file was downloaded but could not be written (the disk may be full). The installed file is kept.");
inline const QString DataFileNotSavedTitle = QStringLiteral("Data File Not Updated");

class OnlineUpdate {
public:
    OnlineUpdate(OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site);

    void SetPublicKey(const QByteArray& key) { publicKey = key; }
    void SetEnvironment(UpdateEnvironment environment) { this->environment = std::move(environment); }

    // requested -1: the user asked; 0: not asked. Comes back 0 when anything newer
    // was announced. exitProgram is set to the installer when one was started.
    void RunOnlineUpdate(int& requested, QString& exitProgram);
    // The installer at path may start: it is the one unpacked from the kept
    // archive, whose signature still holds; it is unpacked afresh from it.
    bool VerifyDownloadedUpdate(const QString& path);
    // Deletes the kept archive, its signature and the unpacked installer (an installer
    // that did not start leaves nothing behind).
    void DiscardDownload() { Discard(); }

    QString ArchivePath() const { return environment.updateFolder + QStringLiteral("update.upd"); }
    QString SignaturePath() const { return ArchivePath() + QStringLiteral(".sig"); }
    QString InstallerPath() const { return environment.updateFolder + QStringLiteral("update/install"); }

private:
    void UpdateProgram(QString& exitProgram);
    // false when a newer file was announced and could not be installed.
    bool UpdateDataFile(const QString& announced, const QString& installed, const QString& target, int progressKind,
        const QString& sitePath, int& requested);
    bool ArchiveSigned() const;
    bool Unpack();
    QString TextOr(int number, const QString& fallback) const;
    void Discard();

    OnlineWindow& window;
    const appearance::TextTables& texts;
    SiteClient& site;
    QByteArray publicKey;
    UpdateEnvironment environment;
};

} // namespace network
