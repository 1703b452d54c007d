// The online update.
#include "network/online_update.h"

#include "core/file_helpers.h"
#include "core/key_value.h"
#include "core/text_helpers.h"
#include "network/update_signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace network {

namespace {

// The longest time tar may run while unpacking; past it, the process is killed and the unpack
// fails.
constexpr int UnpackTimeoutMs = 60000;

// Splits on runs of non-digits and skips empty pieces: "v2.10-rc3" gives [2, 10, 3]. Each piece is
// cut to 12 digits so that toLongLong stays within qint64.
QList<qint64> VersionParts(const QString& version)
{
    QList<qint64> parts;
    for (const QString& part : version.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts))
        parts.append(part.left(12).toLongLong());
    return parts;
}

// Gives 0 for a missing file or a directory, so any positive announced size counts as larger.
qint64 FileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace

// Compares numerically, part by part, with missing parts as 0. "1.2" equals "1.2.0", and "1.10"
// against "1.9" gives 1 because 10 > 9.
int CompareVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = VersionParts(a);
    const QList<qint64> right = VersionParts(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

qint64 AnnouncedSize(const QString& text)
{
    bool ok = false;
    const qint64 size = text.trimmed().toLongLong(&ok);
    // A zero, negative or unparseable size gives 0; since installed sizes are at least 0, no
    // download follows.
    return ok && size > 0 ? size : 0;
}

QStringList InstallerArguments(const UpdateEnvironment& environment)
{
    return { environment.programFolder };
}

OnlineUpdate::OnlineUpdate(OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site)
    : window(window)
    , texts(texts)
    , site(site)
{
}

void OnlineUpdate::RunOnlineUpdate(int& requested, QString& exitProgram)
{
    const QString today = QString::number(environment.today);
    // A check the user did not ask for runs at most once per stored day value. A check the user
    // asked for always runs and stores the day as well.
    if (requested != -1) {
        const QString last = environment.readLastUpdateDay ? environment.readLastUpdateDay() : QString();
        if (last == today)
            return;
    }
    // The day is stored before checking, so a failing automatic check is not retried on the same
    // day.
    if (environment.writeLastUpdateDay)
        environment.writeLastUpdateDay(today);
    const bool asked = requested == -1;
    // Without the site file nothing was compared: a check the user asked for says so
    // instead of reporting that nothing newer exists.
    if (asked && site.SiteState() != SiteOnline) {
        window.ShowMessage(texts.LanguageText(SiteUnreachableText), texts.LanguageText(UpdateFailedTitle), 0);
        return;
    }
    window.ShowWebProgress(ProgressUpdateCheck);
    window.EnableMainWindow(false);

    const core::UpdateRecord& record = site.Updates();
    // Only a strictly newer announced version prompts the user. An empty announcement skips this
    // step.
    if (!record.programVersion.isEmpty() && CompareVersions(record.programVersion, environment.versionText) > 0) {
        // Set whenever something newer is announced, even if the user declines, so the closing
        // "nothing newer" message is not shown.
        requested = 0;
        const QString question = texts.LanguageText(63) + QLatin1Char(' ') + environment.versionText + QLatin1Char(' ')
            + texts.LanguageText(64) + QLatin1Char(' ') + record.programVersion + texts.LanguageText(65);
        if (window.AskYesNo(question, texts.LanguageText(66), 2))
            UpdateProgram(exitProgram);
    }
    bool dataFilesDone = UpdateDataFile(record.cpuDatabaseSize, environment.installedCpuDatabase,
        environment.cpuDatabaseTarget, ProgressCpuDownload, QStringLiteral("update/bntcpudb.upd"), requested);
    // The second call comes before the && so it runs even when the first data file failed.
    dataFilesDone = UpdateDataFile(record.badWordListSize, environment.installedBadWordList,
                        environment.badWordListTarget, ProgressBadWordDownload, QStringLiteral("update/bntbadlg.upd"),
                        requested)
        && dataFilesDone;

    window.HideWebProgress();
    window.EnableMainWindow(true);
    if (asked && !dataFilesDone)
        window.ShowMessage(texts.LanguageText(DataFileRefusedText), texts.LanguageText(UpdateFailedTitle), 0);
    // Still -1 only when the user asked and neither the program nor any data file had anything
    // newer.
    if (requested == -1)
        window.ShowMessage(texts.LanguageText(67), texts.LanguageText(68), 1);
}

void OnlineUpdate::UpdateProgram(QString& exitProgram)
{
    window.ShowWebProgress(ProgressProgramDownload);
    const QByteArray archive = site.FetchUrlBytes(site.SiteAddress(QStringLiteral("update/brontal.upd")), MaxUpdateBytes);
    const QByteArray signature
        = site.FetchUrlBytes(site.SiteAddress(QStringLiteral("update/brontal.upd.sig")), SignatureBytes);
    // Clears what an earlier download left behind. The chain below stops at its first failure; the
    // signature is checked on the bytes before saving, on the saved file before unpacking, and on
    // it again after unpacking.
    Discard();
    // Only the maker's signature lets a download be kept, unpacked or run.
    if (!SignatureValid(archive, signature, publicKey) || !QDir().mkpath(environment.updateFolder)
        || !core::SaveBytes(ArchivePath(), archive) || !core::SaveBytes(SignaturePath(), signature)
        || !ArchiveSigned() || !Unpack() || !ArchiveSigned()) {
        Discard();
        window.ShowMessage(texts.LanguageText(UpdateRefusedText), texts.LanguageText(UpdateFailedTitle), 0);
        return;
    }
    // Settings are saved before the installer starts.
    if (environment.saveSettings)
        environment.saveSettings();
    const QString installer = InstallerPath();
    // A missing startProgram counts as a failed start, and the download is then deleted.
    if (!environment.startProgram || !environment.startProgram(installer, InstallerArguments(environment))) {
        Discard();
        window.ShowMessage(texts.LanguageText(UpdateNotStartedText), texts.LanguageText(UpdateFailedTitle), 0);
        return;
    }
    // Set only after a successful start; the caller uses it as the installer that was started.
    exitProgram = installer;
    window.ShowMessage(texts.LanguageText(285), texts.LanguageText(286), 1);
}

bool OnlineUpdate::UpdateDataFile(const QString& announced, const QString& installed, const QString& target,
    int progressKind, const QString& sitePath, int& requested)
{
    // Example: installed 5000 bytes and announced "4800" returns true with no download. A reply no
    // longer than the installed file is refused.
    const qint64 installedSize = FileSize(installed);
    if (installedSize >= AnnouncedSize(announced))
        return true;
    requested = 0;
    window.ShowWebProgress(progressKind);
    const QByteArray bytes = site.FetchUrlBytes(site.SiteAddress(sitePath), core::MaxKeyValueFileSize);
    if (!core::ReplyBytesUsable(bytes, texts.LanguageText(18)) || bytes.size() <= installedSize)
        return false;
    // The data files steer what the program shows and filters: only the maker's signed
    // ones are taken, whatever their text looks like. A malformed signature is no signature.
    const QByteArray signature = site.FetchUrlBytes(site.SiteAddress(sitePath + QStringLiteral(".sig")), SignatureBytes);
    if (!SignatureValid(bytes, signature, publicKey))
        return false;
    // The result of mkpath is not checked here; a folder that could not be made shows up as a
    // failed save below.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Written beside the old file and renamed over it: the old one stays until the new one is whole.
    const bool saved = environment.saveFile ? environment.saveFile(target, bytes) : core::SaveBytes(target, bytes);
    // A file that could not be written is told here; the download itself went
    // well, so the caller's message about refused downloads does not follow.
    if (!saved)
        window.ShowMessage(TextOr(DataFileNotSavedTextNumber, DataFileNotSavedText),
            TextOr(DataFileNotSavedTitleNumber, DataFileNotSavedTitle), 0);
    // Returns true even when saving failed, because that case has already been reported above.
    return true;
}

QString OnlineUpdate::TextOr(int number, const QString& fallback) const
{
    const QString text = texts.LanguageText(number);
    // Falls back to the English text when the language table has nothing for this number.
    return text.isEmpty() ? fallback : text;
}

bool OnlineUpdate::ArchiveSigned() const
{
    // Checks the kept files on disk, so a file changed after it was saved fails the check.
    return FileSignatureValid(ArchivePath(), SignaturePath(), publicKey);
}

bool OnlineUpdate::Unpack()
{
    // The old unpack folder is removed first, so no installer from an earlier archive can remain.
    QDir folder(environment.updateFolder + QStringLiteral("update"));
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path()))
        return false;
    const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
    if (tar.isEmpty())
        return false;
    QProcess process;
    process.setProgram(tar);
    // --no-same-owner makes the extracted files belong to the running user; tar's output is
    // discarded.
    process.setArguments({ QStringLiteral("-x"), QStringLiteral("--no-same-owner"), QStringLiteral("-f"), ArchivePath(),
        QStringLiteral("-C"), folder.path() });
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(UnpackTimeoutMs)) {
        process.kill();
        // After kill, this waits until the process has really ended before giving up.
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QFileInfo installer(InstallerPath());
    // The installer must be a regular file and not a symbolic link. It is then made readable,
    // writable and executable by its owner only.
    if (installer.isSymLink() || !installer.isFile())
        return false;
    return QFile::setPermissions(InstallerPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void OnlineUpdate::Discard()
{
    // Without its folder there is nothing of ours to remove (and no relative path is touched).
    if (environment.updateFolder.isEmpty())
        return;
    QFile::remove(ArchivePath());
    QFile::remove(SignaturePath());
    QDir(environment.updateFolder + QStringLiteral("update")).removeRecursively();
}

bool OnlineUpdate::VerifyDownloadedUpdate(const QString& path)
{
    // Accepts only the path of this object's own installer, compared as absolute paths.
    if (environment.updateFolder.isEmpty() || QFileInfo(path).absoluteFilePath() != QFileInfo(InstallerPath()).absoluteFilePath())
        return false;
    // The installer is unpacked again from the archive between two signature checks, so the one
    // that starts comes from the signed archive. Any failure deletes everything.
    if (!ArchiveSigned() || !Unpack() || !ArchiveSigned()) {
        Discard();
        return false;
    }
    return true;
}

} // namespace network
