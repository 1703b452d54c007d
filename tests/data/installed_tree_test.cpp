// What `cmake --install` lays out: no placeholder files, the application icon
// drawn at every usual size beside the scalable one, and a software centres'
// entry (AppStream) that appstreamcli accepts and that points at the desktop entry.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each call to RunProgram waits up to this long (two minutes): the install, each objdump run and
// the appstreamcli check.
constexpr int ProgramTimeoutMs = 120000;

// exitCode stays -1 when the program did not finish in time or did not exit normally, so -1 never
// reads as success.
struct Outcome {
    int exitCode = -1;
    QString output;
};

// Standard output and standard error are merged, so output carries both. On a timeout the process
// is killed and reaped before what it had written is read.
Outcome RunProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(ProgramTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return { -1, QStringLiteral("did not finish: ") + QString::fromUtf8(process.readAll()) };
    }
    // A crash reports NormalExit false. Its exitCode would mean nothing, so it is mapped to -1.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return { code, QString::fromUtf8(process.readAll()) };
}

class InstalledTree : public ::testing::Test {
protected:
    // Installs once for the whole suite, into a temporary DESTDIR with prefix /usr, so files land
    // under destination/usr. A failure is recorded rather than asserted here, and each test then
    // reports it from SetUp.
    static void SetUpTestSuite()
    {
        // Owned through static pointers and deleted in TearDownTestSuite. Deleting the
        // QTemporaryDir removes the installed tree.
        destination = new QTemporaryDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), destination->path());
        const Outcome install = RunProgram(QStringLiteral(CMAKE_COMMAND_PATH),
            { QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                QStringLiteral("/usr") },
            environment);
        installed = install.exitCode == 0;
        installLog = new QString(install.output);
    }
    static void TearDownTestSuite()
    {
        delete destination;
        delete installLog;
    }
    // Stops each test before it looks at a tree that was never installed, and prints the install
    // log.
    void SetUp() override { ASSERT_TRUE(installed) << installLog->toStdString(); }

    // For example, Share("metainfo/x.xml") gives "<temp>/usr/share/metainfo/x.xml".
    static QString Share(const QString& relative) { return destination->path() + QStringLiteral("/usr/share/") + relative; }

    static inline QTemporaryDir* destination = nullptr;
    static inline QString* installLog = nullptr;
    static inline bool installed = false;
};

TEST_F(InstalledTree, HoldsNoPlaceholderFiles)
{
    // QDir::Hidden is needed, or the ".keep" dot files would never be listed.
    QDirIterator it(destination->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        EXPECT_NE(QFileInfo(path).fileName(), QStringLiteral(".keep")) << path.toStdString();
    }
    // The count keeps a nearly empty tree from passing just because it holds no ".keep" files.
    EXPECT_GT(files, 100) << "the programs, their data and the themes";
}

TEST_F(InstalledTree, HasTheIconAtEveryUsualSizeBesideTheScalableOne)
{
    EXPECT_TRUE(QFileInfo(Share(QStringLiteral("icons/hicolor/scalable/apps/brontal.svg"))).isFile());
    // Each size must be a PNG of exactly that many pixels per side. For 16 the centre pixel
    // checked below is (8, 8).
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        SCOPED_TRACE(size);
        const QImage icon(Share(QStringLiteral("icons/hicolor/%1x%1/apps/brontal.png").arg(size)));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        // Drawn, not an empty canvas: the centre of the picture is opaque.
        EXPECT_GT(icon.pixelColor(size / 2, size / 2).alpha(), 200);
    }
}

TEST_F(InstalledTree, SoftwareCentresFindTheProgram)
{
    const QString metainfo = Share(QStringLiteral("metainfo/invalid.velmori.brontal.metainfo.xml"));
    ASSERT_TRUE(QFileInfo(metainfo).isFile());
    const Outcome check = RunProgram(QStringLiteral(APPSTREAMCLI_PATH),
        { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo });
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Only the first desktop-id launchable is taken. Its text is a file name looked up under
    // share/applications.
    const QRegularExpression launchable(QStringLiteral(R"re(<launchable type="desktop-id">([^<]+)</launchable>)re"));
    const QRegularExpressionMatch desktop = launchable.match(text);
    ASSERT_TRUE(desktop.hasMatch());
    EXPECT_TRUE(QFileInfo(Share(QStringLiteral("applications/") + desktop.captured(1))).isFile());
    // The newest release listed is the version the programs say they are.
    const QRegularExpression release(QStringLiteral(R"re(<release version="([^"]+)")re"));
    // match() returns the first release element in the text, so this holds only while the newest
    // release is listed first.
    EXPECT_EQ(release.match(text).captured(1), QStringLiteral(PROJECT_VERSION_TEXT));
}

// The media codecs, printing and the network are modules beside the program,
// loaded when first used: the program itself starts without the libraries they bring.
TEST_F(InstalledTree, ProgramStartsWithoutTheModulesWhichLieBesideIt)
{
    const QString usr = destination->path() + QStringLiteral("/usr/");
    // "objdump -p" prints the dynamic section, where each linked library shows as a NEEDED entry.
    const Outcome program = RunProgram(QStringLiteral("objdump"), { QStringLiteral("-p"), usr + QStringLiteral("bin/brontal") });
    ASSERT_EQ(program.exitCode, 0) << program.output.toStdString();
    // Without any NEEDED entries, the absence checks below would pass no matter what the program
    // links.
    EXPECT_TRUE(program.output.contains(QStringLiteral("NEEDED")));
    const struct {
        const char* module;
        std::vector<const char*> libraries;
    } modules[] = {
        { "libbrontal-media.so", { "libavformat", "libavcodec", "libswscale", "libQt6Multimedia" } },
        { "libbrontal-print.so", { "libQt6PrintSupport", "libQt6Svg" } },
        { "libbrontal-net.so", { "libQt6Network" } },
    };
    for (const auto& [name, libraries] : modules) {
        SCOPED_TRACE(name);
        const QString module = usr + QStringLiteral("lib/brontal/") + QLatin1String(name);
        ASSERT_TRUE(QFileInfo(module).isFile());
        const Outcome linked = RunProgram(QStringLiteral("objdump"), { QStringLiteral("-p"), module });
        for (const char* library : libraries) {
            // These are substring checks, so a library prefix such as "libavcodec" matches any
            // file name that contains it.
            EXPECT_FALSE(program.output.contains(QLatin1String(library))) << library;
            EXPECT_TRUE(linked.output.contains(QLatin1String(library))) << library;
        }
    }
}

} // namespace
