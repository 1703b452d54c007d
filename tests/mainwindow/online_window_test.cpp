// The online side in the main window against the stand-in site: going online
// fills the region lists, page 4 shows the site's pages and the local start page
// of the staged tree, the progress panel takes its caption, a long wait shows what
// it waits for and ends on its Cancel, the unknown-processor dialog comes up at
// start and is asked once whether or not its mail went, and the settings dialog's
// OK and Apply put the proxy to use.
#include "mainwindow/online_services.h"

#include "command_world.h"

#include "core/registry_access.h"
#include "mainwindow/about_info.h"
#include "mainwindow/brontal_program.h"
#include "mainwindow/dialog_frames.h"
#include "manager_world.h"
#include "platform/mail/recording_mail_sender.h"
#include "support/scoped_env.h"
#include "support/site_standin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The bound on a page meant to load: what a busy machine may take.
constexpr int LoadsMs = 30000;

struct OnlineWorld {
    explicit OnlineWorld(SiteStandIn& standIn, platform::mail::MailResult mailAnswer = platform::mail::MailResult::HandedOver)
        : registry(folder.filePath("registry.ini"))
        , sender(mailAnswer)
    {
        core::CreateSettingsKey(registry, core::SettingsKey);
        for (int i = 0; i < 4; ++i)
            core::WriteSetting(registry, core::SettingsKey, QStringLiteral("SiteMirror%1").arg(i), standIn.Base(i));
        for (int n = 1; n <= 419; ++n)
            world.state.texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
        online = std::make_unique<mainwindow::OnlineNetworkServices>(world.M(), registry, &sender);
        world.M().SetNetwork(online.get());
        // Pages load whether or not page 4 is on the screen, in what time a busy machine takes.
        world.M().WeBrowser->SetLoadWhenShown(false);
        world.M().WeBrowser->SetPageTimeoutMs(LoadsMs);
    }

    QTemporaryDir folder;
    core::Registry registry;
    platform::mail::RecordingMailSender sender;
    testing_support::ManagerWorld world;
    std::unique_ptr<mainwindow::OnlineNetworkServices> online;
};

// What page 4 shows once its load has ended: the page's text, or the view's notice.
QString Shown(platform::webview::WebView& view)
{
    if (!QTest::qWaitFor([&view] { return !view.Busy(); }, 2 * LoadsMs))
        return QStringLiteral("(still loading)");
    return view.Notice().isEmpty() ? view.PageText() : view.Notice();
}

TEST(OnlineWindow, GoingOnlineFillsTheListsAndPageFourShowsTheSitesPages)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();

    w.online->OpenWebPage(1, QString());
    EXPECT_FALSE(Shown(*window.WeBrowser).contains("Write to the support mailbox")); // still offline

    w.online->GoOnline(0);
    EXPECT_EQ(w.online->LinkState(1), 2);
    EXPECT_EQ(w.world.state.window.StatusTexts[1], "T38");
    EXPECT_EQ(window.WriteBox[4]->ClickTag(), ""); // the new-version entry, every region
    EXPECT_FALSE(window.ControllerBox[15]->isVisible());

    w.online->OpenWebPage(1, QString());
    EXPECT_TRUE(Shown(*window.WeBrowser).contains("Write to the support mailbox"));
    w.online->OpenWebPage(4, QString());
    EXPECT_TRUE(Shown(*window.WeBrowser).contains("Meet other users"));
    // Only web pages are opened from an address given by others.
    w.online->OpenWebPage(-3, QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(Shown(*window.WeBrowser).contains("root:"));
}

TEST(OnlineWindow, TheServerPictureShowsAtItsOwnSize)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    w.online->GoOnline(0);
    w.online->LoadServerList(1);
    window.FrameList[6]->SetListIndex(0);
    window.Frames().ShowFrame(23);
    w.online->ShowServerPicture();
    QApplication::processEvents();
    controls::PlainImage& shown = *window.FrameImage[16];
    ASSERT_EQ(shown.Picture().size(), QSize(160, 120));
    EXPECT_EQ(shown.size(), QSize(160, 120));
    // Drawn whole: the picture's own corner pixels are where they are in the file.
    const QImage drawn = shown.grab().toImage();
    const QImage file = shown.Picture().toImage();
    for (const QPoint at : { QPoint(2, 2), QPoint(157, 117), QPoint(80, 60) })
        EXPECT_EQ(drawn.pixelColor(at), file.pixelColor(at)) << at.x() << "," << at.y();
    // It stays within the dialog, beside its caption and above the list's buttons.
    const QRect frame = window.ControllerBox[23]->rect();
    EXPECT_TRUE(frame.contains(shown.geometry()));
    EXPECT_LT(shown.geometry().bottom(), window.CommandButton[61]->geometry().top());
}

// A server list that loaded, then a reload that fails: the list shows the failure
// alone, none of the old rows' cells beside it.
TEST(OnlineWindow, AFailedReloadOfTheServerListShowsNoneOfTheOldRows)
{
    QTemporaryDir root;
    const QDir site(QStringLiteral(BRONTAL_TOOLS_DIR "/site-standin/site"));
    for (const QString& name : site.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(site.filePath(name), root.filePath(name))) << name.toStdString();
    const QString listFile = root.filePath(QStringLiteral("brontcom.ini"));
    {
        QFile file(listFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Alpha;alpha.example;27960;First server;;;\r\nBeta;beta.example;27961;Second server;;;\r\n");
    }
    SiteStandIn standIn(root.path());
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    for (int n : { network::NotAServerListText, network::ServerListUnreachableText })
        w.world.state.texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    mainwindow::Manager& window = w.world.M();
    window.Frames().ShowFrame(23);
    controls::ComplexList& list = *window.FrameList[6];
    // Its columns as the language gives them: name, what the server says, port.
    controls::ColumnSpec columns(3, 2);
    for (int c = 0; c < 3; ++c) {
        columns.Cell(c, 0) = QStringLiteral("Column %1").arg(c);
        columns.Cell(c, 1) = QStringLiteral("1");
    }
    list.Setup_Cols_Headers(columns);

    w.online->GoOnline(0);
    w.online->LoadServerList(1);
    ASSERT_EQ(list.CxLColText[0]->Caption(), QStringLiteral("Alpha\rBeta"));
    ASSERT_EQ(list.CxLColText[2]->Caption(), QStringLiteral("27960\r27961"));

    ASSERT_TRUE(QFile::remove(listFile));
    w.online->LoadServerList(1);
    const QString failure = list.CxLColText[0]->Caption();
    EXPECT_TRUE(failure == QStringLiteral("T525") || failure == QStringLiteral("T526")) << failure.toStdString();
    for (int column = 1; column < controls::ComplexList::MaxColumns; ++column)
        EXPECT_EQ(list.CxLColText[size_t(column)]->Caption(), QString()) << column;
    EXPECT_FALSE(window.CommandButton[63]->isEnabled());
}

TEST(OnlineWindow, TheWebPagesLabelStandsBesideTheLinkList)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    const QRect label = window.LightLabel[3]->geometry();
    const QRect list = window.FrameList[2]->geometry();
    EXPECT_EQ(label.top(), list.top());
    EXPECT_LT(label.right(), list.left());
    EXPECT_GT(list.height(), label.height());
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

// The window goes to the task bar for the mail program; a mail that did not go
// brings it back before the message says so.
TEST(OnlineWindow, AFailedMailShowsItsMessageInARestoredWindow)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn, platform::mail::MailResult::SignOnFailed);
    mainwindow::Manager& window = w.world.M();
    w.world.state.texts.SetLanguageText(390, "No mail program.");
    const QString report = w.folder.filePath("report.rtf");
    for (const auto& mail : std::vector<std::function<bool()>> { [&] { return w.online->MailReport(report); },
             [&] { return w.online->MailResultFile(report); }, [&] { return w.online->MailSupport(); } }) {
        window.showNormal();
        EXPECT_FALSE(mail());
        EXPECT_FALSE(window.isMinimized());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.ControllerBox[mainwindow::MessageFrame]->isVisible());
        EXPECT_EQ(window.FrameLabel[25]->Caption(), "No mail program.");
        window.DialogButton(mainwindow::MessageOkButton);
    }
    EXPECT_EQ(w.sender.sent.size(), 3u);
}

// At exit the window is gone: an update that passed its check and did not start is
// removed and told in a box of its own.
TEST(OnlineWindow, AnUpdateThatDoesNotStartAtExitIsRemovedAndTold)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    w.world.state.core.userDataFolder = w.folder.filePath("data") + "/";
    w.world.state.texts.SetLanguageText(395, "Not started.");
    const QString updates = w.world.state.core.userDataFolder + "updates/";
    QDir().mkpath(updates + "update");
    for (const QString& file : { updates + "update.upd", updates + "update.upd.sig", updates + "update/install" }) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    QStringList told;
    w.online->SetExitTeller([&](const QString& text, const QString&) { told << text; });
    w.online->UpdateDidNotStart();
    EXPECT_EQ(told, QStringList { "Not started." });
    EXPECT_FALSE(QFileInfo::exists(updates + "update.upd"));
    EXPECT_FALSE(QFileInfo::exists(updates + "update.upd.sig"));
    EXPECT_FALSE(QFileInfo::exists(updates + "update"));
}

// The window never waits on a page of page 4: the navigation returns at once,
// nothing is locked and no wait panel shows while the page is awaited, and the
// page that does not come is stopped at the view's bound, said in the view.
TEST(OnlineWindow, TheWindowNeverWaitsOnAPageAndAPageThatDoesNotComeIsStopped)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    int requests = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, [&requests] { ++requests; });
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/slow?id=7").arg(silent.serverPort());
    window.WebTransfer().SetRequestTimeoutSeconds(3600);
    w.online->WebWaits().SetPanelDelayMs(0);
    window.WeBrowser->SetOffline(false);
    window.WeBrowser->SetTexts(platform::webview::PageTexts());

    // Awaited until its request is seen, however long a busy machine takes to send it.
    window.WeBrowser->SetPageTimeoutMs(120000);
    EXPECT_TRUE(window.WeBrowser->Navigate(address));
    EXPECT_TRUE(window.WeBrowser->Busy());
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests > 0; }, 30000));
    EXPECT_TRUE(window.WeBrowser->Busy());
    EXPECT_EQ(window.Frames().LockDepth(), 0);
    EXPECT_FALSE(window.ControllerBox[mainwindow::WebProgressFrame]->isVisible());
    // The next one, within a short bound, is stopped at it.
    window.WeBrowser->SetPageTimeoutMs(1000);
    EXPECT_TRUE(window.WeBrowser->Navigate(address + QStringLiteral("&next")));
    EXPECT_EQ(Shown(*window.WeBrowser), platform::webview::PageTexts().stopped);
    EXPECT_FALSE(window.WeBrowser->Busy());
}

// Asked once: a mail that cannot go (no mail program) is told, and the question
// is not asked again either way.
TEST(OnlineWindow, TheProcessorIsAskedAboutOnceWhetherOrNotItsMailWent)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    for (auto answer : { platform::mail::MailResult::SignOnFailed, platform::mail::MailResult::HandedOver }) {
        const bool sent = answer == platform::mail::MailResult::HandedOver;
        OnlineWorld w(standIn, answer);
        mainwindow::Manager& window = w.world.M();
        w.world.state.core.userDataFolder = w.folder.filePath("data") + "/";
        w.world.state.texts.SetLanguageText(527, "Kept in:");
        window.Frames().ShowFrame(mainwindow::UnknownCpuFrame);
        window.WriteBox[25]->SetText("a fast one");
        window.DialogButton(47);
        ASSERT_EQ(w.sender.sent.size(), 1u);
        EXPECT_EQ(w.sender.sent[0].message.recipient, "hardware@brontal.invalid");
        EXPECT_EQ(core::ReadSetting(w.registry, core::SettingsKey, "SentCPUInfo"), "1") << sent;
        EXPECT_FALSE(window.ControllerBox[mainwindow::UnknownCpuFrame]->isVisible()) << sent;
        EXPECT_TRUE(window.ControllerBox[mainwindow::MessageFrame]->isVisible()) << sent;
        // A mail that did not go: what the user typed is kept, and the message says where.
        const QString kept = w.folder.filePath("data/processor-description.txt");
        EXPECT_EQ(window.FrameLabel[25]->Caption(), sent ? "T171" : "T390 Kept in: " + kept);
        QFile file(kept);
        EXPECT_EQ(file.open(QIODevice::ReadOnly), !sent);
        if (!sent) {
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("a fast one"));
        }
    }
}

// Brontal as main() starts it, on the staged tree, with a settings and data folder
// of its own whose processor list does not know this processor.
struct StagedProgram {
    explicit StagedProgram(const QString& home, SiteStandIn& standIn, platform::mail::RecordingMailSender& sender)
        : homeEnv("HOME", home.toLocal8Bit())
        , config("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit())
        , data("XDG_DATA_HOME", (home + "/data").toLocal8Bit())
        , site("BRONTAL_SITE", standIn.Base().toLocal8Bit())
        , program({ QStringLiteral("brontal") })
    {
        services.registry = &program.Registry();
        services.session = &program.Session();
        window = std::make_unique<mainwindow::Manager>(program.State(), services);
        online = std::make_unique<mainwindow::OnlineNetworkServices>(*window, program.Registry(), &sender);
        online->SetSession(&program.Session());
        program.UseNetwork(online.get());
        window->SetNetwork(online.get());
        program.Start(*window);
        program.StartupSequence().OnTimerTimer(0);
    }
    ~StagedProgram() { window->SetNetwork(nullptr); }

    ScopedEnv homeEnv;
    ScopedEnv config;
    ScopedEnv data;
    ScopedEnv site;
    mainwindow::BrontalProgram program;
    mainwindow::Manager::Services services;
    std::unique_ptr<mainwindow::Manager> window;
    std::unique_ptr<mainwindow::OnlineNetworkServices> online;
};

TEST(OnlineStartUp, ShowsTheLocalStartPageAndAsksAboutAnUnknownProcessorOnce)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    // Mailed, or not mailed for want of a mail program: the next start does not ask again.
    for (auto answer : { platform::mail::MailResult::HandedOver, platform::mail::MailResult::SignOnFailed }) {
        const bool mailed = answer == platform::mail::MailResult::HandedOver;
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(home.filePath("data/brontal")));
        QFile database(home.filePath("data/brontal/bntcpudb.dat"));
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        database.write("' No processor is known here\r\n1=Nothing Known\r\n");
        database.close();
        platform::mail::RecordingMailSender sender(answer);
        {
            StagedProgram brontal(home.path(), standIn, sender);
            mainwindow::Manager& window = *brontal.window;
            // Page 4's start page: the language folder by its real name on the staged tree.
            window.WeBrowser->SetLoadWhenShown(false);
            window.WeBrowser->SetPageTimeoutMs(LoadsMs);
            window.WeBrowser->Refresh();
            const QString page = Shown(*window.WeBrowser);
            EXPECT_TRUE(page.contains("Welcome to Brontal")) << page.toStdString();
            EXPECT_FALSE(page.contains("could not be read")) << page.toStdString();

            ASSERT_TRUE(window.ControllerBox[mainwindow::UnknownCpuFrame]->isVisible());
            EXPECT_FALSE(window.FrameLabel[39]->Caption().trimmed().isEmpty());
            EXPECT_FALSE(window.ControllerBox[mainwindow::MessageFrame]->isVisible()) << "no bare error box";
            window.WriteBox[25]->SetText("A test machine's processor");
            window.DialogButton(47);
            ASSERT_EQ(sender.sent.size(), 1u);
            EXPECT_EQ(sender.sent[0].message.subject, "CPU Info Update");
            EXPECT_TRUE(sender.sent[0].message.noteText.contains("A test machine's processor"));
            EXPECT_EQ(core::ReadSetting(brontal.program.Registry(), core::SettingsKey, "SentCPUInfo"), "1");
            EXPECT_FALSE(window.ControllerBox[mainwindow::UnknownCpuFrame]->isVisible());
            // Told once: the thanks, or why the mail did not go.
            EXPECT_TRUE(window.ControllerBox[mainwindow::MessageFrame]->isVisible());
            const QString told = window.FrameLabel[25]->Caption();
            EXPECT_TRUE(told.startsWith(brontal.program.State().texts.LanguageText(mailed ? 171 : 390))) << mailed;
            // The description that no mail took is kept, in the file the message names.
            const QString kept = home.filePath("data/brontal/processor-description.txt");
            EXPECT_EQ(told.contains(kept), !mailed) << told.toStdString();
            EXPECT_EQ(QFileInfo(kept).isFile(), !mailed);
        }
        StagedProgram again(home.path(), standIn, sender);
        EXPECT_FALSE(again.window->ControllerBox[mainwindow::UnknownCpuFrame]->isVisible()) << mailed;
        EXPECT_EQ(sender.sent.size(), 1u);
    }
}

// The settings dialog open with its three connection types, and site mirrors
// that only the stand-in's proxy reaches.
controls::WriteBox& OpenConnectionSettings(OnlineWorld& w)
{
    mainwindow::Manager& window = w.world.M();
    w.online->Site().SetMirrors({ "http://www.brontal.invalid/", "http://www.brontal.invalid/",
        "http://www.brontal.invalid/", "http://www.brontal.invalid/" });
    window.Frames().ShowFrame(14);
    controls::WriteBox& type = *window.WriteBox[18];
    type.DDList_Clear();
    type.DDList_Add("System default", "0");
    type.DDList_Add("Direct connection", "1");
    type.DDList_Add("Proxy server", "2");
    return type;
}

// OK and Apply put the typed proxy to use; a type chosen in the dialog waits for them.
TEST(OnlineWindow, OkAndApplyPutTheTypedProxyToUse)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    for (const int button : { 40, 42 }) {
        OnlineWorld w(standIn);
        mainwindow::Manager& window = w.world.M();
        controls::WriteBox& type = OpenConnectionSettings(w);
        // "Proxy server" first, then its host and port: the choice alone applied an empty proxy.
        type.SetListIndex(2);
        window.WriteBoxAction(18);
        window.WriteBox[19]->SetText("127.0.0.1");
        window.WriteBox[20]->SetText(QString::number(standIn.Port()));
        window.DialogButton(button);
        EXPECT_EQ(window.WebTransfer().ProxyText(), "127.0.0.1:" + QString::number(standIn.Port())) << button;
        const int before = standIn.Hits("proxied");
        w.online->GoOnline(0);
        EXPECT_EQ(w.online->LinkState(1), 2) << button;
        EXPECT_GT(standIn.Hits("proxied"), before) << "the site file came through the proxy, button " << button;

        // Another choice waits for OK or Apply: a page loaded meanwhile still goes through the proxy.
        type.SetListIndex(1);
        window.WriteBoxAction(18);
        EXPECT_EQ(window.WebTransfer().Access(), platform::inet::AccessType::NamedProxy) << button;
        const int open = standIn.Hits("proxied");
        w.online->GoOnline(0);
        EXPECT_EQ(w.online->LinkState(1), 2) << button;
        EXPECT_GT(standIn.Hits("proxied"), open) << "still through the proxy, button " << button;
        window.DialogButton(button);
        EXPECT_EQ(window.WebTransfer().Access(), platform::inet::AccessType::Direct) << button;
        w.online->GoOnline(0);
        EXPECT_EQ(w.online->LinkState(1), 1) << "the mirrors are reached only through the proxy, button " << button;
    }
}

// The update check tells the program update's end and then the data files' end:
// the second message waits for the first one's OK instead of replacing it.
TEST(OnlineWindow, EveryMessageOfTheUpdateCheckIsSeenInTurn)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    w.world.state.core.versionText = "1.0.0";
    w.world.state.core.userDataFolder = w.folder.path() + "/data/";
    w.online->GoOnline(0);
    ASSERT_EQ(w.online->LinkState(1), 2);
    // The user takes the offered update; without the maker's key nothing is installed.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (window.CommandButton[52]->isVisible()) {
            user.stop();
            window.DialogButton(52);
        }
    });
    user.start(5);
    int requested = -1;
    w.online->RunOnlineUpdate(requested);
    EXPECT_FALSE(user.isActive()) << "the update was offered";
    const QWidget& box = *window.ControllerBox[mainwindow::MessageFrame];
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(window.FrameLabel[25]->Caption(), "T392");
    window.DialogButton(39);
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(window.FrameLabel[25]->Caption(), "T393");
    window.DialogButton(39);
    EXPECT_FALSE(box.isVisible());
}

// A language that is not in the language list: the start page is looked for in
// the folder of its name, not beside it.
TEST(OnlineWindow, TheStartPageOfALanguageMissingFromTheListIsInItsFolder)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    const QString program = w.folder.path() + "/program/";
    ASSERT_TRUE(QDir().mkpath(program + "data/languages/Nowhere"));
    QFile page(program + "data/languages/Nowhere/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>The start page of Nowhere</p>");
    page.close();
    w.world.state.core.programFolder = program;
    w.world.state.CurrentLanguageName = "Nowhere";
    EXPECT_EQ(w.world.M().LanguageFolder(), program + "data/languages/Nowhere/");
    w.online->OpenWebPage(0, QString());
    const QString shown = Shown(*w.world.M().WeBrowser);
    EXPECT_TRUE(shown.contains("The start page of Nowhere")) << shown.toStdString();
}

// A language without a start page: the first language's stands in, and the
// address field names the page shown, never the first page it offers.
TEST(OnlineWindow, ALanguageWithoutAStartPageShowsTheFirstLanguagesAndTheFieldNamesIt)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    const QString program = w.folder.path() + "/program/";
    for (const char* language : { "Alpha", "Beta" }) {
        ASSERT_TRUE(QDir().mkpath(program + "data/languages/" + language));
        QFile config(program + "data/languages/" + language + "/config0.dat");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("lang21=Support Page\r\n");
    }
    QFile page(program + "data/languages/Alpha/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>The start page of Alpha</p>");
    page.close();
    w.world.state.core.programFolder = program;
    w.world.state.CurrentLanguageName = "Beta/";
    window.LoadAndApplyLanguage();
    ASSERT_EQ(window.LanguageFolder(), program + "data/languages/Beta/");

    window.ShowPage(mainwindow::WebPage);
    w.online->OpenWebPage(0, QString());
    const QString shown = Shown(*window.WeBrowser);
    EXPECT_TRUE(shown.contains("The start page of Alpha")) << shown.toStdString();
    controls::WriteBox& address = *window.WriteBox[0];
    EXPECT_EQ(address.Text(), program + "data/languages/Alpha/index.html");
    EXPECT_EQ(address.ClickTag(), QString());
    window.ShowPage(mainwindow::WebPage);
    EXPECT_EQ(address.Text(), program + "data/languages/Alpha/index.html");

    // No language has one: the page says its own is missing, and the field names that page.
    ASSERT_TRUE(QFile::remove(program + "data/languages/Alpha/index.html"));
    w.online->OpenWebPage(0, QString());
    EXPECT_TRUE(Shown(*window.WeBrowser).contains(program + "data/languages/Beta/index.html"));
    EXPECT_EQ(address.Text(), program + "data/languages/Beta/index.html");

    // The jump list's own choice still opens its page, and the field names that one.
    w.online->GoOnline(0);
    window.ShowPage(mainwindow::WebPage);
    w.online->OpenWebPage(1, QString());
    Shown(*window.WeBrowser);
    EXPECT_TRUE(address.Text().endsWith("support.html")) << address.Text().toStdString();
}

// "Found 2 servers" counts the server directory's list: Find Servers, which shows
// another list, does not keep it in the status bar.
TEST(OnlineWindow, FindServersTakesBackTheCountOfAnotherList)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    OnlineWorld w(standIn);
    mainwindow::Manager& window = w.world.M();
    commandtest::FakeChooser chooser;
    mainwindow::ProgramCommands commands(window, chooser);
    window.SetCommandSink(&commands);
    auto& status = w.world.state.window.StatusTexts;

    w.online->GoOnline(0);
    ASSERT_EQ(status[1], "T38");
    window.RunCommand(-1, 0, 110); // the server directory
    EXPECT_EQ(status[1], "T55 2 T56");
    window.Frames().HideFrame(23);
    window.RunCommand(-1, 0, 32); // find servers, with none found yet
    EXPECT_EQ(status[1], "T38");
    EXPECT_EQ(window.StatusLabel[1]->Caption(), "T38");

    // Its own search's count stays while its list shows those servers.
    w.online->Directory().ListServerPublicly(true, { "Lab", "127.0.0.1", "27960", false, "eu" });
    window.RunCommand(-1, 0, 110);
    w.online->LoadServerList(0);
    ASSERT_EQ(w.world.state.tables.foundServers.Cell(0, 0), "Lab");
    const QString found = status[1];
    window.RunCommand(-1, 0, 32);
    EXPECT_EQ(status[1], found);
    window.SetCommandSink(nullptr);
}

} // namespace
