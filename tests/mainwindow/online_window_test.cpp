// The online side in the main window against the stand-in site: going online
// fills the region lists, page 4 shows the site's pages, the progress panel
// takes its caption, and the processor mail records itself only when it went.
#include "mainwindow/online_services.h"

#include "core/registry_access.h"
#include "manager_world.h"
#include "platform/mail/recording_mail_sender.h"
#include "support/site_standin.h"

#include <QTemporaryDir>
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
