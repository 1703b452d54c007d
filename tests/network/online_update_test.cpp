// The online update against the stand-in site: the version comparison, the
// signed program update that runs, the tampered, unsigned, wrong-key, cut and
// failed downloads that are deleted and never run, and the data files.
#include "network/online_update.h"

#include "core/file_helpers.h"
#include "network/online_settings.h"
#include "network/update_signature.h"
#include "recording_online_window.h"
#include "support/site_standin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The cases fix how CompareVersions orders its strings. Parts compare as numbers, so "1.0.10"
// ranks above "1.0.5" although a text comparison would put it below. "1.0" equals "1.0.0", "2"
// beats "1.9.9" on its first part, and an empty string ranks below "1.0.0".
TEST(OnlineUpdate, VersionsCompareNumericallyPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const std::vector<Case> cases {
        { "1.0.6", "1.0.5", 1 },
        { "1.0.10", "1.0.5", 1 },
        { "1.0.5", "1.0.5", 0 },
        { "1.0", "1.0.0", 0 },
        { "1.0.4", "1.0.5", -1 },
        { "2", "1.9.9", 1 },
        { "", "1.0.0", -1 },
    };
    for (const Case& c : cases) {
        const int result = network::CompareVersions(c.a, c.b);
        // Only the sign of the result is checked, folded to -1, 0 or 1 by (result > 0) - (result <
        // 0), so CompareVersions may return any magnitude: a result of 7 gives 1 - 0 = 1, and -3
        // gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// A site client of its own for one check.
struct SiteFor {
    // client is declared last, so texts, transfer, siteIndex, siteBase and badWords are already
    // constructed when they are passed to its constructor. Moving client above them would hand it
    // members that are not built yet.
    explicit SiteFor(RecordingOnlineWindow& window)
        : client(window, texts, transfer, siteIndex, siteBase, badWords)
    {
    }
    // Each language text n reads "T<n>", so what the window records shows text numbers, e.g.
    // "T392|T396|0".
    appearance::TextTables texts = NumberedTexts();
    platform::inet::Transfer transfer;
    int siteIndex = 0;
    QString siteBase;
    core::TextList badWords;
    network::SiteClient client;
};

// Parent folders are made first, and the file is opened write-only, which replaces any earlier
// contents. If the open fails, ASSERT_TRUE returns from this helper only and the calling test goes
// on, marked failed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file gives an empty array, so a comparison with expected bytes fails
// instead of throwing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A site folder with a program update whose installer writes a marker into the
// folder it is given, signed with a key pair made here (never stored anywhere else).
class UpdateWorld : public ::testing::Test {
protected:
    // A fresh key pair is made for each test. The site gets an ini announcing 1.0.6, above the
    // environment's 1.0.5, and a tar archive holding a shell script that writes "marker" into the
    // folder passed as $1. A detached .sig next to the archive is signed with the fixture's secret
    // key.
    void SetUp() override
    {
        ASSERT_TRUE(network::GenerateKeyPair(publicKey, secretKey));
        site = root.path() + "/site/";
        installed = root.path() + "/installed/";
        QDir().mkpath(installed);
        WriteFile(site + "brontal.ini", "new_ver=1.0.6\r\n");
        const QString staging = root.path() + "/staging/";
        WriteFile(staging + "install", "#!/bin/sh\necho ran > \"$1/marker\"\n");
        // The script must be executable by its owner or starting it fails; tar keeps these mode
        // bits in the archive.
        QFile::setPermissions(staging + "install", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(site + "update");
        // -C staging archives only "install", at the archive's top level, which is why the
        // unpacked installer is expected at updates/update/install.
        ASSERT_EQ(QProcess::execute("tar", { "-c", "-f", site + "update/brontal.upd", "-C", staging, "install" }), 0);

        // The exact signed bytes are kept so the tampered case can flip a bit of precisely what
        // was signed.
        archive = ReadFile(site + "update/brontal.upd");
        ASSERT_FALSE(archive.isEmpty());
        WriteFile(site + "update/brontal.upd.sig", network::Sign(archive, secretKey));
    }

    // requested and exitProgram are handed to RunOnlineUpdate, which writes into them. requested
    // starts at -1, which is the user-asked case in these tests. started lists each program
    // startProgram was asked to run.
    struct Run {
        RecordingOnlineWindow window;
        int requested = -1;
        QString exitProgram;
        QStringList started;
    };

    // Goes online against the stand-in and runs a requested update check.
    Run Check(const QByteArray& key, const QString& fault = "none")
    {
        Run run;
        // The server serves the fixture's site folder; fault names the way it misbehaves.
        SiteStandIn standIn(site, fault);
        EXPECT_TRUE(standIn.Running());
        SiteFor own(run.window);
        network::SiteClient& client = own.client;
        const appearance::TextTables& texts = own.texts;
        // All four mirrors point at one server, so whichever mirror the client picks reaches it.
        client.SetMirrors({ standIn.Base(), standIn.Base(), standIn.Base(), standIn.Base() });
        // The fault is lifted while going online and set again afterwards. GoOnline therefore
        // succeeds, and only the update's own downloads meet the fault.
        if (fault != "none")
            standIn.SetFault("none");
        client.GoOnline(0, true);
        if (fault != "none")
            standIn.SetFault(fault);
        network::OnlineUpdate update(run.window, texts, client);
        update.SetPublicKey(key);
        update.SetEnvironment(Environment(run));
        update.RunOnlineUpdate(run.requested, run.exitProgram);
        // Only when an exit program was handed back is VerifyDownloadedUpdate asked about it.
        // exitAllowed keeps the answer for the test body.
        if (!run.exitProgram.isEmpty())
            exitAllowed = update.VerifyDownloadedUpdate(run.exitProgram);
        return run;
    }

    // Every path lies under installed, with version 1.0.5 and day 15. saveFile is copied from the
    // fixture when this runs, so a test must set it before calling Check.
    network::UpdateEnvironment Environment(Run& run)
    {
        network::UpdateEnvironment environment;
        environment.versionText = "1.0.5";
        environment.updateFolder = installed + "updates/";
        environment.programFolder = installed;
        environment.installedCpuDatabase = installed + "bntcpudb.dat";
        environment.cpuDatabaseTarget = installed + "bntcpudb.dat";
        environment.installedBadWordList = installed + "bntbadlg.dat";
        environment.badWordListTarget = installed + "bntbadlg.dat";
        environment.today = 15;
        // The lambda holds run by reference, so the Run must outlive any update given this
        // environment. The installer really runs through QProcess::execute, and only exit code 0
        // counts as started.
        environment.startProgram = [&run](const QString& program, const QStringList& arguments) {
            run.started << program;
            return QProcess::execute(program, arguments) == 0;
        };
        environment.saveFile = saveFile;
        return environment;
    }

    // The installer script creates this file, so it exists only after the update really ran.
    bool Marker() const { return QFile::exists(installed + "marker"); }
    // True while either the downloaded archive or its unpacked installer is still in the update
    // folder. Every refusal expects both gone.
    bool Kept() const { return QFile::exists(installed + "updates/update.upd") || QFile::exists(installed + "updates/update/install"); }

    QTemporaryDir root;
    QString site;
    QString installed;
    QByteArray publicKey;
    QByteArray secretKey;
    QByteArray archive;
    bool exitAllowed = false;
    std::function<bool(const QString&, const QByteArray&)> saveFile;
};

// Exactly one question is expected: the offer of 1.0.6 over 1.0.5. The script must leave its
// marker, and the unpacked installer comes back as the exit program and passes
// VerifyDownloadedUpdate. requested ends at 0.
TEST_F(UpdateWorld, ASignedUpdateRunsAndMayRunAgainAtExit)
{
    const Run run = Check(publicKey);
    EXPECT_EQ(run.window.questions.size(), 1);
    // The question joins texts 63, 64 and 65 with the installed and offered versions, then the
    // title and kind, in AskYesNo's text|title|kind form.
    EXPECT_TRUE(run.window.questions[0].startsWith("T63 1.0.5 T64 1.0.6T65|T66|2"));
    EXPECT_TRUE(Marker());
    EXPECT_EQ(run.exitProgram, installed + "updates/update/install");
    EXPECT_TRUE(exitAllowed);
    EXPECT_EQ(run.requested, 0);
    EXPECT_TRUE(run.window.messages.contains("T285|T286|1"));
}

// A full check runs first. Then one bit of the kept archive is flipped, and a fresh OnlineUpdate
// with the same key must refuse the exit program and delete what was kept. It must also refuse a
// path that is not the kept installer.
TEST_F(UpdateWorld, AnUpdateChangedAfterItWasKeptDoesNotRunAtExit)
{
    Run run;
    {
        run = Check(publicKey);
    }
    ASSERT_TRUE(exitAllowed);
    QFile::remove(installed + "marker");
    // Someone changes the kept archive before the program exits.
    QByteArray changed = ReadFile(installed + "updates/update.upd");
    // Only the lowest bit of the middle byte is flipped, so the size stays the same and only the
    // signature can reveal the change.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    WriteFile(installed + "updates/update.upd", changed);
    SiteFor own(run.window);
    network::SiteClient& client = own.client;
    const appearance::TextTables& texts = own.texts;
    network::OnlineUpdate update(run.window, texts, client);
    update.SetPublicKey(publicKey);
    update.SetEnvironment(Environment(run));
    EXPECT_FALSE(update.VerifyDownloadedUpdate(run.exitProgram));
    EXPECT_FALSE(Kept());
    EXPECT_FALSE(update.VerifyDownloadedUpdate(installed + "elsewhere"));
}

// Each parameter from 0 to 4 picks one way the program update goes wrong. Each case starts from
// the fixture's correctly signed site.
class BadUpdates : public UpdateWorld, public ::testing::WithParamInterface<int> { };

TEST_P(BadUpdates, AreDeletedAndNeverRun)
{
    const int kind = GetParam();
    QByteArray key = publicKey;
    QString fault = "none";
    switch (kind) {
    // Only the served archive changes; the .sig still holds the signature of the original bytes.
    case 0: { // tampered: one bit changed after signing
        QByteArray tampered = archive;
        tampered[10] = char(tampered[10] ^ 1);
        WriteFile(site + "update/brontal.upd", tampered);
        break;
    }
    case 1: // unsigned
        fault = "unsigned";
        break;
    // The site stays signed with the fixture key, but the update is told to trust a different
    // public key.
    case 2: { // signed with another key
        QByteArray otherPublic;
        QByteArray otherSecret;
        ASSERT_TRUE(network::GenerateKeyPair(otherPublic, otherSecret));
        key = otherPublic;
        break;
    }
    case 3: // the download failed: one zero byte
        QFile::remove(site + "update/brontal.upd");
        break;
    case 4: // cut short on the way
        fault = "truncated";
        break;
    }
    // An older update from an earlier run is not left behind either.
    WriteFile(installed + "updates/update.upd", "old");
    const Run run = Check(key, fault);
    // The user is still asked once before downloading. The refusal then shows only text 392 with
    // title 396, and no program is started.
    EXPECT_EQ(run.window.questions.size(), 1);
    EXPECT_TRUE(run.started.isEmpty());
    EXPECT_FALSE(Marker());
    EXPECT_FALSE(Kept());
    EXPECT_TRUE(run.exitProgram.isEmpty());
    EXPECT_EQ(run.window.messages, QStringList { "T392|T396|0" });
}

std::string BadUpdateName(const ::testing::TestParamInfo<int>& info)
{
    // The names are indexed by the parameter, so they must follow the order of the switch cases
    // and the Range below.
    static const char* names[] = { "Tampered", "Unsigned", "WrongKey", "OneZeroByte", "Truncated" };
    return names[info.param];
}

// Range(0, 5) yields 0 to 4, one value per case in the switch.
INSTANTIATE_TEST_SUITE_P(Kinds, BadUpdates, ::testing::Range(0, 5), BadUpdateName);

// The run is built by hand, not through Check, because answerYes must be false before
// RunOnlineUpdate. Answering no must leave neither an archive nor a marker.
TEST_F(UpdateWorld, DeclinedUpdatesDownloadNothing)
{
    Run run;
    SiteStandIn standIn(site);
    ASSERT_TRUE(standIn.Running());
    SiteFor own(run.window);
    network::SiteClient& client = own.client;
    const appearance::TextTables& texts = own.texts;
    client.SetMirrors({ standIn.Base(), standIn.Base(), standIn.Base(), standIn.Base() });
    client.GoOnline(0, true);
    network::OnlineUpdate update(run.window, texts, client);
    update.SetPublicKey(publicKey);
    update.SetEnvironment(Environment(run));
    run.window.answerYes = false;
    update.RunOnlineUpdate(run.requested, run.exitProgram);
    EXPECT_FALSE(Kept());
    EXPECT_FALSE(Marker());
    EXPECT_TRUE(run.window.messages.isEmpty()); // something newer was announced: no "nothing new"
}

// The first run is the asked case against a site announcing the installed version: it shows only
// the nothing-new message and asks nothing. The second run uses requested 0 and stubs the stored
// last-update day.
TEST_F(UpdateWorld, NothingNewShowsTheMessageOnlyWhenAsked)
{
    WriteFile(site + "brontal.ini", "new_ver=1.0.5\r\n");
    Run asked = Check(publicKey);
    EXPECT_EQ(asked.window.messages, QStringList { "T67|T68|1" });
    EXPECT_TRUE(asked.window.questions.isEmpty());

    Run notAsked;
    notAsked.requested = 0;
    network::UpdateEnvironment environment = Environment(notAsked);
    QString lastDay = "15";
    // With the stored day equal to today's 15, the check does nothing. With 14, it runs and writes
    // "15" back.
    environment.readLastUpdateDay = [&] { return lastDay; };
    environment.writeLastUpdateDay = [&](const QString& day) { lastDay = day; };
    SiteFor own(notAsked.window);
    network::SiteClient& client = own.client;
    const appearance::TextTables& texts = own.texts;
    network::OnlineUpdate update(notAsked.window, texts, client);
    update.SetEnvironment(environment);
    update.RunOnlineUpdate(notAsked.requested, notAsked.exitProgram);
    // log records window lock and progress calls, so an empty log means the check never touched
    // the window.
    EXPECT_TRUE(notAsked.window.log.isEmpty()); // the same day: nothing at all
    lastDay = "14";
    update.RunOnlineUpdate(notAsked.requested, notAsked.exitProgram);
    EXPECT_EQ(lastDay, "15");
    EXPECT_TRUE(notAsked.window.messages.isEmpty());
}

// Each case resets the installed database to one line, announces a size in the ini, and serves a
// database file with or without a .sig. The program version stays 1.0.5, so only the data file is
// at stake.
TEST_F(UpdateWorld, DataFilesAreReplacedOnlyWhenLargerAndSignedByTheUpdateKey)
{
    const QByteArray oldDatabase = "cpu=1\r\n";
    const QByteArray newDatabase = "cpu=1\r\ncpu=2\r\ncpu=3\r\n";
    QByteArray otherPublic;
    QByteArray otherSecret;
    ASSERT_TRUE(network::GenerateKeyPair(otherPublic, otherSecret));
    const QString refused = "T393|T396|0";
    const QString nothingNew = "T67|T68|1";
    struct Case {
        const char* name;
        QByteArray served;
        QByteArray signature; // empty: none on the site
        qint64 announced;
        bool replaced;
        QString message; // what the check the user asked for ends with
    };
    // oldDatabase is 7 bytes and newDatabase 21. "NotLargerThanInstalled" announces 100 but serves
    // a signed 7-byte file and is refused, since 7 is not above the installed 7.
    // "AnnouncedAsTheInstalledSize" announces 7, which counts as nothing new, so no refusal is
    // shown.
    const std::vector<Case> cases {
        { "Signed", newDatabase, network::Sign(newDatabase, secretKey), newDatabase.size(), true, {} },
        // A clean-looking text is no signature.
        { "Unsigned", newDatabase, {}, newDatabase.size(), false, refused },
        { "MalformedSignature", newDatabase, QByteArray(10, 'x'), newDatabase.size(), false, refused },
        { "BadSignature", newDatabase, QByteArray(64, 'x'), newDatabase.size(), false, refused },
        { "WrongKey", newDatabase, network::Sign(newDatabase, otherSecret), newDatabase.size(), false, refused },
        { "AnErrorPage", "<html><body>gone</body></html>\r\n", {}, 40, false, refused },
        { "NotLargerThanInstalled", "cpu=9\r\n", network::Sign("cpu=9\r\n", secretKey), 100, false, refused },
        { "AnnouncedAsTheInstalledSize", newDatabase, {}, oldDatabase.size(), false, nothingNew },
    };
    for (const Case& c : cases) {
        WriteFile(installed + "bntcpudb.dat", oldDatabase);
        WriteFile(site + "brontal.ini", "new_ver=1.0.5\r\nnew_cpu=" + QByteArray::number(c.announced) + "\r\n");
        WriteFile(site + "update/bntcpudb.upd", c.served);
        // The previous case's .sig is removed, so an unsigned case really has none on the site.
        QFile::remove(site + "update/bntcpudb.upd.sig");
        if (!c.signature.isEmpty())
            WriteFile(site + "update/bntcpudb.upd.sig", c.signature);
        const Run run = Check(publicKey);
        EXPECT_EQ(ReadFile(installed + "bntcpudb.dat"), c.replaced ? c.served : oldDatabase) << c.name;
        EXPECT_EQ(run.window.messages, c.message.isEmpty() ? QStringList() : QStringList { c.message }) << c.name;
    }
}

// The key is built from the default settings' key, which the key test below expects to be empty.
// With it, the program update is refused (392), the data file is refused (393), and nothing is
// written.
TEST_F(UpdateWorld, WithoutAKeyNothingIsInstalled)
{
    const QByteArray newDatabase = "cpu=1\r\ncpu=2\r\n";
    WriteFile(site + "brontal.ini", "new_ver=1.0.6\r\nnew_cpu=" + QByteArray::number(newDatabase.size()) + "\r\n");
    WriteFile(site + "update/bntcpudb.upd", newDatabase);
    WriteFile(site + "update/bntcpudb.upd.sig", network::Sign(newDatabase, secretKey));
    const Run run = Check(network::KeyFromHex(network::DefaultOnlineSettings().updatePublicKey, network::PublicKeyBytes));
    EXPECT_FALSE(Marker());
    EXPECT_FALSE(Kept());
    EXPECT_FALSE(QFile::exists(installed + "bntcpudb.dat"));
    EXPECT_EQ(run.window.messages, (QStringList { "T392|T396|0", "T393|T396|0" }));
}

// startProgram is replaced by one that records its arguments and reports failure. After that, the
// archive and its .sig must be removed, no exit program is handed back, and text 395 is shown.
TEST_F(UpdateWorld, AnUpdateThatCannotStartIsToldAndCleanedUp)
{
    Run run;
    SiteStandIn standIn(site);
    ASSERT_TRUE(standIn.Running());
    SiteFor own(run.window);
    own.client.SetMirrors({ standIn.Base(), standIn.Base(), standIn.Base(), standIn.Base() });
    own.client.GoOnline(0, true);
    network::OnlineUpdate update(run.window, own.texts, own.client);
    update.SetPublicKey(publicKey);
    network::UpdateEnvironment environment = Environment(run);
    QStringList arguments;
    environment.startProgram = [&](const QString&, const QStringList& given) {
        arguments = given;
        return false;
    };
    update.SetEnvironment(environment);
    update.RunOnlineUpdate(run.requested, run.exitProgram);
    // The installer gets the program folder as its only argument: the $1 the script writes its
    // marker into.
    EXPECT_EQ(arguments, QStringList { installed });
    EXPECT_FALSE(Kept());
    EXPECT_FALSE(QFile::exists(installed + "updates/update.upd.sig"));
    EXPECT_TRUE(run.exitProgram.isEmpty());
    EXPECT_EQ(run.window.messages, QStringList { "T395|T396|0" });
}

// The server runs with the "404" fault from the start, including while going online. The asked
// check must say so with text 394 and ask no question.
TEST_F(UpdateWorld, ACheckTheUserAskedForSaysWhenTheSiteWasNotReached)
{
    Run run;
    SiteStandIn standIn(site, "404");
    ASSERT_TRUE(standIn.Running());
    SiteFor own(run.window);
    own.client.SetMirrors({ standIn.Base(), standIn.Base(), standIn.Base(), standIn.Base() });
    own.client.GoOnline(0, true);
    network::OnlineUpdate update(run.window, own.texts, own.client);
    update.SetPublicKey(publicKey);
    update.SetEnvironment(Environment(run));
    update.RunOnlineUpdate(run.requested, run.exitProgram);
    EXPECT_EQ(run.window.messages, QStringList { "T394|T396|0" });
    EXPECT_TRUE(run.window.questions.isEmpty());
}

// The stand-in signs the data files it serves with a key of its own run; given
// that key, a check installs them.
TEST(OnlineUpdateData, TheStandInsSignedDataFilesInstall)
{
    QTemporaryDir installed;
    // The key is read from the server's own PublicKeyHex and must decode to exactly PublicKeyBytes
    // bytes before it is used.
    SiteStandIn standIn(QString(), "none", 3.0, QStringLiteral(SIGN_UPDATE_PROGRAM));
    ASSERT_TRUE(standIn.Running());
    const QByteArray key = network::KeyFromHex(standIn.PublicKeyHex(), network::PublicKeyBytes);
    ASSERT_EQ(key.size(), network::PublicKeyBytes);
    RecordingOnlineWindow window;
    SiteFor own(window);
    own.client.SetMirrors({ standIn.Base(), standIn.Base(), standIn.Base(), standIn.Base() });
    own.client.GoOnline(0, true);
    network::OnlineUpdate update(window, own.texts, own.client);
    update.SetPublicKey(key);
    // The environment is built without startProgram, saveFile or day stubs. Both data files must
    // arrive with the server's content and no message.
    network::UpdateEnvironment environment;
    environment.versionText = "9.9.9";
    environment.updateFolder = installed.filePath("updates/");
    environment.programFolder = installed.path() + "/";
    environment.installedCpuDatabase = installed.filePath("bntcpudb.dat");
    environment.cpuDatabaseTarget = environment.installedCpuDatabase;
    environment.installedBadWordList = installed.filePath("bntbadlg.dat");
    environment.badWordListTarget = environment.installedBadWordList;
    update.SetEnvironment(environment);
    int requested = -1;
    QString exitProgram;
    update.RunOnlineUpdate(requested, exitProgram);
    EXPECT_TRUE(window.messages.isEmpty()) << window.messages.join('\n').toStdString();
    EXPECT_TRUE(ReadFile(installed.filePath("bntcpudb.dat")).contains("4095=Stand-in Site Test Processor"));
    EXPECT_TRUE(ReadFile(installed.filePath("bntbadlg.dat")).contains("bwf=standinword"));
}

// No key is built in; a packager puts one into the installation's machine defaults.
TEST(OnlineUpdateKey, ComesFromTheMachineDefaultsAndNeverFromTheProgram)
{
    // The defaults carry no key. A registry without a machine file also yields none. The key is
    // found only in the machine ini given to the packaged Registry, stored as hex.
    EXPECT_TRUE(network::DefaultOnlineSettings().updatePublicKey.isEmpty());
    QByteArray publicKey;
    QByteArray secretKey;
    ASSERT_TRUE(network::GenerateKeyPair(publicKey, secretKey));
    const QString hex = QString::fromLatin1(publicKey.toHex());
    QTemporaryDir folder;
    const QString machine = folder.filePath("machine.ini");
    WriteFile(machine, "[SOFTWARE]\nVelmori%20Software\\Brontal\\UpdatePublicKey=" + hex.toLatin1() + "\n");
    core::Registry bare(folder.filePath("bare.ini"));
    EXPECT_TRUE(network::ReadOnlineSettings(bare, QString()).updatePublicKey.isEmpty());
    core::Registry packaged(folder.filePath("user.ini"), machine);
    const network::OnlineSettings settings = network::ReadOnlineSettings(packaged, QString());
    EXPECT_EQ(network::KeyFromHex(settings.updatePublicKey, network::PublicKeyBytes), publicKey);
    // A stand-in site's key for one run.
    EXPECT_EQ(network::ReadOnlineSettings(packaged, QString(), "00ff").updatePublicKey, "00ff");
}

// A disk that takes no more: the installed data file stays whole and the user is told.
TEST_F(UpdateWorld, ADataFileThatCannotBeWrittenKeepsTheInstalledOneAndSaysSo)
{
    const QByteArray oldDatabase = "cpu=1\r\n";
    const QByteArray newDatabase = "cpu=1\r\ncpu=2\r\ncpu=3\r\n";
    WriteFile(installed + "bntcpudb.dat", oldDatabase);
    WriteFile(site + "brontal.ini", "new_ver=1.0.5\r\nnew_cpu=" + QByteArray::number(newDatabase.size()) + "\r\n");
    WriteFile(site + "update/bntcpudb.upd", newDatabase);
    WriteFile(site + "update/bntcpudb.upd.sig", network::Sign(newDatabase, secretKey));
    // SaveBytes runs with the system calls, except that write always fails with ENOSPC.
    saveFile = [](const QString& path, const QByteArray& bytes) {
        core::SaveCalls full = core::SystemSaveCalls();
        full.write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        return core::SaveBytes(path, bytes, full);
    };
    const Run run = Check(publicKey);
    EXPECT_EQ(ReadFile(installed + "bntcpudb.dat"), oldDatabase);
    // Hidden files are listed too, so any other file written beside the database during the failed
    // save would show up here.
    EXPECT_EQ(QDir(installed).entryList(QDir::Files | QDir::Hidden), QStringList{"bntcpudb.dat"});
    // Texts 320 and 321 tell the user the save failed.
    EXPECT_TRUE(run.window.messages.contains("T320|T321|0")) << run.window.messages.join('\n').toStdString();
}

// A numeric text gives its value; a non-number or empty text gives 0.
TEST(OnlineUpdateData, AnnouncedSizes)
{
    EXPECT_EQ(network::AnnouncedSize("12"), 12);
    EXPECT_EQ(network::AnnouncedSize("many"), 0);
    EXPECT_EQ(network::AnnouncedSize(""), 0);
}

} // namespace
