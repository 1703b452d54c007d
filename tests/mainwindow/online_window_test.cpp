// The online side in the main window against the stand-in site: going online
// fills the region lists, page 4 shows the site's pages, the progress panel
// takes its caption, a long wait shows what it waits for and ends on its
// Cancel, and the processor mail records itself only when it went.
#include "mainwindow/online_services.h"

#include "core/registry_access.h"
#include "manager_world.h"
#include "platform/mail/recording_mail_sender.h"
#include "support/site_standin.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct OnlineWorld {
    explicit OnlineWorld(SiteStandIn& standIn, platform::mail::MailResult mailAnswer = platform::mail::MailResult::HandedOver)
        : registry(folder.filePath("registry.ini"))
        , sender(mailAnswer)
    {
        core::CreateSettingsKey(registry, core::SettingsKey);
        for (int i = 0; i < 4; ++i)
            core::WriteSetting(registry, core::SettingsKey, QStringLiteral("SiteMirror%1").arg(i), standIn.Base(i));
        for (int n = 1; n <= 300; ++n)
            world.state.texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
        online = std::make_unique<mainwindow::OnlineNetworkServices>(world.M(), registry, &sender);
        world.M().SetNetwork(online.get());
    }

    QTemporaryDir folder;
    core::Registry registry;
    platform::mail::RecordingMailSender sender;
    testing_support::ManagerWorld world;
    std::unique_ptr<mainwindow::OnlineNetworkServices> online;
};

TEST(OnlineWindow, GoingOnlineFillsTheListsAndPageFourShowsTheSitesPages)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();

    w.online->OpenWebPage(1, QString());
    EXPECT_FALSE(window.WeBrowser->toPlainText().contains("Write to the support mailbox")); // still offline

    w.online->GoOnline(0);
    EXPECT_EQ(w.online->LinkState(1), 2);
    EXPECT_EQ(w.world.state.window.StatusTexts[1], "T38");
    EXPECT_EQ(window.WriteBox[4]->ClickTag(), ""); // the new-version entry, every region
    EXPECT_FALSE(window.ControllerBox[15]->isVisible());

    w.online->OpenWebPage(1, QString());
    EXPECT_TRUE(window.WeBrowser->toPlainText().contains("Write to the support mailbox"));
    w.online->OpenWebPage(4, QString());
    EXPECT_TRUE(window.WeBrowser->toPlainText().contains("Meet other users"));
    // Only web pages are opened from an address given by others.
    w.online->OpenWebPage(-3, QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(window.WeBrowser->toPlainText().contains("root:"));
}

TEST(OnlineWindow, TheProgressPanelShowsTheCaptionOfItsKind)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    w.online->ShowWebProgress(6);
    EXPECT_TRUE(w.world.M().ControllerBox[15]->isVisible());
    EXPECT_EQ(w.world.M().FrameLabel[32]->Caption(), "T275");
}

TEST(OnlineWindow, AWaitForAPageShowsWhatItWaitsForAndItsCancelEndsIt)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    w.world.state.texts.SetLanguageText(mainwindow::WebWaitCancelText, "Cancel");
    w.world.state.texts.SetLanguageText(mainwindow::WebWaitingForText, "Waiting for");
    // A page that never comes: the server takes the request and says nothing.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    int requests = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, [&requests] { ++requests; });
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/slow?id=7").arg(silent.serverPort());
    // Far longer than any test runs: only the Cancel can end this wait.
    window.WebTransfer().SetRequestTimeoutSeconds(3600);
    w.online->WebWaits().SetPanelDelayMs(0);
    window.WeBrowser->SetOffline(false);
    controls::CommandButton* cancel = window.CommandButton[mainwindow::WebWaitCancelButton];

    // What the user sees while the page is awaited, then a click on Cancel.
    QString caption;
    bool panelShown = false;
    int lockDepth = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!cancel->isVisible() || requests == 0)
            return;
        user.stop();
        caption = window.FrameLabel[32]->Caption();
        panelShown = window.ControllerBox[mainwindow::WebProgressFrame]->isVisible();
        lockDepth = window.Frames().LockDepth();
        EXPECT_EQ(cancel->Caption(), "&Cancel"); // the button marks its first letter as its key
        QTest::mouseClick(cancel, Qt::LeftButton, {}, QPoint(cancel->width() / 2, cancel->height() / 2));
    });
    user.start(5);

    EXPECT_FALSE(window.WeBrowser->Navigate(address));

    EXPECT_FALSE(user.isActive()) << "the wait ended only through its Cancel";
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(caption, QStringLiteral("Waiting for http://127.0.0.1:%1/slow").arg(silent.serverPort()));
    EXPECT_EQ(lockDepth, 1) << "the window was locked but for the panel";
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(window.ControllerBox[mainwindow::WebProgressFrame]->isVisible());
    EXPECT_EQ(window.Frames().LockDepth(), 0);
    EXPECT_FALSE(window.WeBrowser->Busy());
}

TEST(OnlineWindow, TheProcessorMailIsRecordedOnlyWhenItWent)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    for (auto answer : { platform::mail::MailResult::SignOnFailed, platform::mail::MailResult::HandedOver }) {
        OnlineWorld w(standIn, answer);
        w.world.M().WriteBox[25]->SetText("a fast one");
        const bool sent = w.online->MailCpuInfo();
        EXPECT_EQ(sent, answer == platform::mail::MailResult::HandedOver);
        ASSERT_EQ(w.sender.sent.size(), 1u);
        EXPECT_EQ(w.sender.sent[0].message.recipient, "hardware@brontal.invalid");
        EXPECT_EQ(core::ReadSetting(w.registry, core::SettingsKey, "SentCPUInfo"), sent ? "1" : "");
        EXPECT_EQ(w.world.M().FrameLabel[25]->Caption() == "T171", sent);
    }
}

} // namespace
