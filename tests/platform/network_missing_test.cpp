// When the network module cannot be loaded, what needs it fails and says why,
// and nothing else breaks: no listener, a dial that ends in an error, transfers
// and page loads that end failed, and a page view that names the missing module
// in the program's words. This program links no Qt Network, as the program does not.
#include "platform/inet/page_fetch.h"
#include "platform/inet/transfer.h"
#include "platform/netmodule/network_module.h"
#include "platform/sockets/socket_array.h"
#include "platform/webview/web_view.h"
#include "support/staged_modules.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::inet::PageFetch;
using platform::inet::Transfer;
using platform::inet::TransferResult;
using platform::sockets::SocketArray;

const QString Reason = QStringLiteral("network cannot be loaded");

QByteArray MappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Files that are no network module: none at all, one that is no library, and a
// library without the module's entry (the printing module).
TEST(NetworkModuleFile, ThatIsNotOneGivesNoBackendAndTheReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath(QStringLiteral("libbrontal-net.so"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    const QString staged = testsupport::StageFolder() + QStringLiteral("/lib/brontal/");
    for (const QString& path : { folder.filePath(QStringLiteral("missing.so")), text,
             staged + QLatin1String(platform::printing::BackendModuleName) }) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_EQ(platform::netmodule::LoadBackendModule(path, error), nullptr);
        EXPECT_TRUE(error.startsWith(Reason)) << error.toStdString();
    }
}

class NetworkMissing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::netmodule::SetBackendModulePath(QStringLiteral("/nonexistent/brontal/libbrontal-net.so"));
    }
};

TEST_F(NetworkMissing, NoSlotListensAndADialEndsInAnError)
{
    SocketArray sockets;
    EXPECT_FALSE(sockets.Listen(0, 0));
    EXPECT_EQ(sockets.ListeningSlot(), -1);
    EXPECT_EQ(sockets.ListenPort(), 0);

    QSignalSpy errors(&sockets, &SocketArray::Error);
    sockets.Connect(3, QStringLiteral("127.0.0.1"), 27960);
    EXPECT_EQ(sockets.State(3), platform::sockets::SlotState::Closed);
    ASSERT_TRUE(errors.wait());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), 3);
    EXPECT_EQ(errors[0][1].toInt(), platform::sockets::NetworkMissingError);
    EXPECT_TRUE(errors[0][2].toString().startsWith(Reason)) << errors[0][2].toString().toStdString();
    EXPECT_FALSE(sockets.SendData(3, "hello"));
    EXPECT_TRUE(sockets.ReadAll(3).isEmpty());
}

// A dial abandoned before its error was told tells nothing.
TEST_F(NetworkMissing, AClosedDialTellsNothing)
{
    SocketArray sockets;
    QSignalSpy errors(&sockets, &SocketArray::Error);
    sockets.Connect(1, QStringLiteral("127.0.0.1"), 27960);
    sockets.Connect(1, QStringLiteral("127.0.0.1"), 27961);
    ASSERT_TRUE(errors.wait());
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(NetworkMissing, TransfersAndPageLoadsEndFailedSayingWhy)
{
    Transfer transfer;
    const auto job = transfer.Start(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    EXPECT_TRUE(job->Done());
    EXPECT_FALSE(job->Result().ok);
    EXPECT_TRUE(job->Result().error.startsWith(Reason)) << job->Result().error.toStdString();

    const TransferResult waited = transfer.Get(QUrl(QStringLiteral("https://127.0.0.1:9/page")));
    EXPECT_FALSE(waited.ok);
    EXPECT_EQ(waited.failure, platform::inet::TransferFailure::NoModule);
    EXPECT_TRUE(waited.error.startsWith(Reason)) << waited.error.toStdString();
    EXPECT_EQ(transfer.FetchUrlBytes(QStringLiteral("http://127.0.0.1:9/")), Transfer::FailureBytes());

    PageFetch page(transfer);
    QSignalSpy finished(&page, &PageFetch::Finished);
    page.Navigate(QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(page.Busy());
    EXPECT_TRUE(page.PageText().isEmpty());
    EXPECT_TRUE(page.ErrorText().startsWith(Reason)) << page.ErrorText().toStdString();
}

// A literal address is judged without the module; a name, which must be looked
// up, cannot be shown to be public, and a transfer that must judge one ends.
TEST_F(NetworkMissing, OnlyLiteralAddressesAreKnownPublic)
{
    EXPECT_TRUE(platform::inet::PublicAddressText(QStringLiteral("8.8.8.8")));
    EXPECT_FALSE(platform::inet::PublicAddressText(QStringLiteral("10.0.0.1")));
    EXPECT_FALSE(platform::inet::PublicAddressText(QStringLiteral("www.brontal.invalid")));
    Transfer transfer;
    platform::inet::TransferLimits limits { 0 };
    limits.publicTargetsOnly = true;
    const platform::inet::TransferResult result
        = transfer.Get(QUrl(QStringLiteral("http://www.brontal.invalid/")), limits);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(Reason)) << result.error.toStdString();
}

TEST_F(NetworkMissing, QtNetworkWasNeverMapped)
{
    SocketArray sockets;
    sockets.Listen(0, 0);
    Transfer transfer;
    transfer.Start(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    EXPECT_FALSE(MappedFiles().contains("libQt6Network"));
}

TEST_F(NetworkMissing, ThePageViewNamesTheMissingModuleInItsOwnText)
{
    testsupport::UseStagedEngine();
    Transfer transfer;
    platform::webview::WebView view(transfer);
    platform::webview::PageTexts texts;
    texts.notLoaded = "N";
    texts.reasons.back() = "the network module is missing";
    view.SetTexts(texts);
    view.SetOffline(false);
    QSignalSpy complete(&view, &platform::webview::WebView::NavigateComplete);
    EXPECT_TRUE(view.Navigate(QStringLiteral("http://127.0.0.1:9/")));
    ASSERT_TRUE(complete.count() > 0 || complete.wait(30000));
    EXPECT_EQ(view.Notice(), "N http://127.0.0.1:9/\nthe network module is missing");
}

} // namespace
