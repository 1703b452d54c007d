// The window and its peer session: the offline session that the program opens,
// hosting and joining through the dialogs, the chat panel's Send, the user list,
// the password prompt that waits without holding the window and the socket rows
// of the connection-status list, between two windows of this process on 127.0.0.1.
#include "manager_world.h"

#include "core/registry_access.h"
#include "mainwindow/about_info.h"
#include "mainwindow/command_states.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/network_services.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/online_services.h"
#include "mainwindow/program_commands.h"
#include "platform/mail/recording_mail_sender.h"
#include "support/qt_printers.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using testing_support::ManagerWorld;

constexpr int ChatField = 5;
constexpr int UsersList = 1;

bool RunUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

// A window with its own session and its own user.
struct Installation {
    explicit Installation(const QString& name, const QString& id)
        : world(ManagerWorld::WithSession {})
    {
        world.state.tables.userTable.Cell(0, 0) = name;
        world.state.tables.userTable.Cell(1, 0) = id;
        world.state.tables.hardwareTable.Cell(0, 0) = name;
    }
    Manager& M() { return world.M(); }
    WindowSession& Session() { return *world.session; }

    void Host(quint16 port, const QString& password = {})
    {
        M().WriteBox[1]->SetText(QStringLiteral("Test server"));
        M().WriteBox[2]->SetText(QString::number(port));
        M().WriteBox[3]->SetText(password);
        M().OptionBox[4]->SetValue(false);
        M().OptionBox[5]->SetValue(false);
        M().DialogButton(HostButton);
    }
    void Join(quint16 port)
    {
        M().WriteBox[8]->SetText(QStringLiteral("127.0.0.1"));
        M().WriteBox[9]->SetText(QString::number(port));
        M().DialogButton(JoinAddressButton);
    }
    // What the chat transcript shows: the rows the window handed to its chatter box.
    bool ChatShows(const QString& text)
    {
        const core::TextTable& chat = world.state.tables.chatTable;
        for (int row = 0; row < chat.Rows(); ++row)
            if (chat.CellOr(1, row) == text)
                return true;
        return false;
    }
    bool PromptShown() { return M().Frames().Frame(PromptFrame)->isVisible(); }

    ManagerWorld world;
};

// Until the user list's row is filled (or empty) in the table and laid out in the window.
bool UserRowShown(Installation& in, int row, bool filled)
{
    return RunUntil([&] {
        return in.world.state.tables.userList.CellOr(0, row).isEmpty() != filled && !in.Session().UserListsWaiting();
    });
}

struct NoFiles : FileChooser {
    QString Choose(int, const QString&, const QString&, const QString&) override { return {}; }
};

bool SessionCommandsAvailable(const SessionServices& session)
{
    CommandStateInputs in;
    in.OfflineSession = session.OfflineSession();
    in.Hosting = session.Hosting();
    in.Joined = session.Joined();
    const auto enabled = ComputeCommandStates(in);
    return enabled[14] && enabled[51]; // save, and the preset run
}

TEST(SessionWindow, TheOfflineSessionKeepsChatOnThisMachine)
{
    Installation own(QStringLiteral("Ola"), QStringLiteral("123456789A"));
    OfflineNetworkServices network(own.world.state.network);
    network.SetSession(&own.Session());
    EXPECT_FALSE(own.Session().SessionOpen());
    EXPECT_FALSE(SessionCommandsAvailable(own.Session()));

    network.ResetSession();
    EXPECT_TRUE(own.Session().OfflineSession());
    EXPECT_TRUE(SessionCommandsAvailable(own.Session()));

    own.M().WriteBox[ChatField]->SetText(QStringLiteral("a note to myself"));
    own.M().FrameButton[0]->ClickNow();
    EXPECT_TRUE(own.ChatShows(QStringLiteral("a note to myself")));
    EXPECT_TRUE(own.M().WriteBox[ChatField]->Text().isEmpty());

    // A command line offline is neither shown nor kept; the field empties all the same.
    own.M().WriteBox[ChatField]->SetText(QStringLiteral("/kick Ola"));
    own.M().FrameButton[0]->ClickNow();
    EXPECT_FALSE(own.ChatShows(QStringLiteral("/kick Ola")));
    EXPECT_TRUE(own.M().WriteBox[ChatField]->Text().isEmpty());

    own.Session().DisconnectAll(); // the disconnect command
    EXPECT_FALSE(own.Session().SessionOpen());
    EXPECT_FALSE(SessionCommandsAvailable(own.Session()));
}

TEST(SessionWindow, AMemberJoinsThroughTheDialogsAndChats)
{
    Installation host(QStringLiteral("Hana"), QStringLiteral("123456789A"));
    Installation member(QStringLiteral("Arlo"), QStringLiteral("123456789B"));
    const quint16 port = FreePort();
    host.Host(port);
    ASSERT_TRUE(host.Session().Hosting());
    EXPECT_EQ(host.world.state.window.CurrentPage, ChatPage);

    member.Join(port);
    EXPECT_TRUE(member.Session().Joined());
    ASSERT_TRUE(RunUntil([&] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); }));
    ASSERT_TRUE(RunUntil([&] { return member.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); }));
    EXPECT_EQ(member.world.state.tables.userList.CellOr(0, 0), QStringLiteral("Hana"));

    // Send on the member's chat panel reaches the host's transcript.
    member.M().WriteBox[ChatField]->SetText(QStringLiteral("evening"));
    member.M().FrameButton[0]->ClickNow();
    EXPECT_TRUE(member.M().WriteBox[ChatField]->Text().isEmpty());
    EXPECT_TRUE(RunUntil([&] { return host.ChatShows(QStringLiteral("evening")); }));
    EXPECT_TRUE(member.ChatShows(QStringLiteral("evening")));

    // The run's side of the session is the same session.
    EXPECT_TRUE(member.Session().RunSession().IsJoined());
    EXPECT_EQ(member.Session().RunSession().PeerId(), QStringLiteral("123456789B"));
}

// Join by Address with the port field emptied by hand joins on the port setting
// (the usual port while there is none) and shows it, rather than refusing the
// port: the field is filled at Join as it is when the dialog opens.
TEST(SessionWindow, JoinByAddressWithAnEmptiedPortFieldJoinsOnThePortSetting)
{
    constexpr int HostPortField = 2;
    constexpr int JoinHostField = 8;
    constexpr int JoinPortField = 9;
    const auto joinTyped = [](Installation& member) {
        QApplication::setActiveWindow(&member.M());
        ShowJoinAddressDialog(member.M()); // the Join by Address command
        ASSERT_FALSE(member.M().ControllerBox[7]->isHidden());
        QLineEdit& host = member.M().WriteBox[JoinHostField]->WrBText;
        host.setFocus();
        QTest::keyClicks(&host, QStringLiteral("127.0.0.1"));
        QLineEdit& port = member.M().WriteBox[JoinPortField]->WrBText;
        port.setFocus();
        QTest::keyClick(&port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&port, Qt::Key_Backspace);
        ASSERT_TRUE(member.M().WriteBox[JoinPortField]->Text().isEmpty());
        QTest::keyClick(&port, Qt::Key_Return); // the dialog's Join
    };

    Installation host(QStringLiteral("Hana"), QStringLiteral("12345678CA"));
    const quint16 port = FreePort();
    host.Host(port);
    ASSERT_TRUE(host.Session().Hosting());
    Installation member(QStringLiteral("Arlo"), QStringLiteral("12345678CB"));
    member.M().WriteBox[HostPortField]->SetText(QString::number(port));
    joinTyped(member);
    EXPECT_FALSE(member.M().Frames().Frame(MessageFrame)->isVisible());
    EXPECT_TRUE(member.Session().Joined());
    EXPECT_EQ(member.M().WriteBox[JoinPortField]->Text(), QString::number(port));
    EXPECT_TRUE(RunUntil([&] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); }));

    // Without a port setting the usual one is taken.
    Installation other(QStringLiteral("Bea"), QStringLiteral("12345678CC"));
    other.M().WriteBox[HostPortField]->SetText(QString());
    joinTyped(other);
    EXPECT_EQ(other.M().WriteBox[JoinPortField]->Text(), QStringLiteral("27960"));
    EXPECT_EQ(other.Session().Peer().Values().ConnectPort, 27960);
}

TEST(SessionWindow, TheChosenUserIsFollowedByIdentityWhenTheListChanges)
{
    Installation host(QStringLiteral("Hana"), QStringLiteral("12345678BA"));
    Installation arlo(QStringLiteral("Arlo"), QStringLiteral("12345678BB"));
    Installation bea(QStringLiteral("Bea"), QStringLiteral("12345678BC"));
    Installation cyd(QStringLiteral("Cyd"), QStringLiteral("12345678BD"));
    const quint16 port = FreePort();
    host.Host(port);
    for (Installation* member : { &arlo, &bea, &cyd }) {
        member->Join(port);
        const int rows = member == &arlo ? 2 : member == &bea ? 3 : 4;
        ASSERT_TRUE(UserRowShown(arlo, rows - 1, true));
    }
    // The chat mode's entries, as the language gives them: public "0", private "1".
    controls::WriteBox& mode = *arlo.M().WriteBox[14];
    if (mode.DropDownList().CellOr(1, 1) != QLatin1String("1")) {
        mode.DDList_Clear();
        mode.DDList_Add(QStringLiteral("public"), QStringLiteral("0"));
        mode.DDList_Add(QStringLiteral("private"), QStringLiteral("1"));
    }
    const auto whisper = [&](const QString& text) {
        arlo.M().WriteBox[14]->SwitchToIndex(1);
        arlo.M().WriteBox[ChatField]->SetText(text);
        arlo.M().FrameButton[0]->ClickNow();
    };
    controls::ComplexList& users = *arlo.M().FrameList[UsersList];
    users.SetListIndex(3); // Cyd, after Hana, Arlo and Bea
    bea.Session().DisconnectAll();
    ASSERT_TRUE(UserRowShown(arlo, 3, false));
    EXPECT_EQ(users.ListIndex(), 2);
    whisper(QStringLiteral("still for cyd"));
    EXPECT_TRUE(RunUntil([&] { return cyd.ChatShows(QStringLiteral("still for cyd")); }));
    EXPECT_FALSE(arlo.ChatShows(QStringLiteral("still for cyd"))); // a private line is not echoed

    // Cyd leaves: nobody takes the choice, and a line for Cyd goes nowhere.
    cyd.Session().DisconnectAll();
    ASSERT_TRUE(UserRowShown(arlo, 2, false));
    EXPECT_EQ(users.ListIndex(), -1);
    whisper(QStringLiteral("for cyd, who left"));
    EXPECT_TRUE(arlo.ChatShows(
        QStringLiteral("** \u2068Cyd\u2069 ") + arlo.world.state.texts.LanguageText(354) + QStringLiteral(" **")));
    arlo.M().WriteBox[14]->SwitchToIndex(0);
    arlo.M().WriteBox[ChatField]->SetText(QStringLiteral("public after"));
    arlo.M().FrameButton[0]->ClickNow();
    ASSERT_TRUE(RunUntil([&] { return host.ChatShows(QStringLiteral("public after")); }));
    EXPECT_FALSE(host.ChatShows(QStringLiteral("for cyd, who left")));

    // The choice ends with the session: the next one starts on the first row.
    arlo.Session().DisconnectAll();
    EXPECT_EQ(users.ListIndex(), 0);
}

TEST(SessionWindow, AServerSearchKeepsTheIntroAndTheListInPlace)
{
    Installation finder(QStringLiteral("Finn"), QStringLiteral("123456789F"));
    Manager& m = finder.M();
    m.Frames().ShowFrame(4);
    QWidget& list = *m.FrameList[0];
    QWidget& intro = *m.FrameLabel[8];
    ASSERT_TRUE(list.isVisible());
    finder.Session().EnableSearchControls(0, false);
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(intro.isVisible());
    EXPECT_FALSE(list.isEnabled());
    finder.Session().EnableSearchControls(0, true);
    EXPECT_TRUE(list.isEnabled());
}

TEST(SessionWindow, TheHostsUserListSelectionFollowsAMemberWhoLeft)
{
    Installation host(QStringLiteral("Hana"), QStringLiteral("123456789A"));
    Installation arlo(QStringLiteral("Arlo"), QStringLiteral("123456789B"));
    Installation bea(QStringLiteral("Bea"), QStringLiteral("123456789C"));
    const quint16 port = FreePort();
    host.Host(port);
    arlo.Join(port);
    ASSERT_TRUE(RunUntil([&] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); }));
    bea.Join(port);
    ASSERT_TRUE(UserRowShown(host, 2, true));
    ASSERT_EQ(host.world.state.tables.userList.CellOr(0, 2), QStringLiteral("Bea"));
    controls::ComplexList& users = *host.M().FrameList[UsersList];
    users.SetListIndex(2);
    // Bea goes (kicked or gone): no empty row stays selected, and no other member
    // takes her place as the one chosen, so nothing meant for her reaches another.
    bea.Session().DisconnectAll();
    ASSERT_TRUE(UserRowShown(host, 2, false));
    EXPECT_EQ(users.ListIndex(), -1);
    EXPECT_FALSE(users.CxLSelector->Visible());
    users.SetListIndex(1);
    EXPECT_EQ(host.world.state.tables.userList.CellOr(0, users.ListIndex()), QStringLiteral("Arlo"));
}

TEST(SessionWindow, ThePasswordPromptWaitsWithoutHoldingTheWindow)
{
    Installation host(QStringLiteral("Hedda"), QStringLiteral("123456789C"));
    Installation member(QStringLiteral("Dov"), QStringLiteral("123456789D"));
    const quint16 port = FreePort();
    host.Host(port, QStringLiteral("Sesame"));
    member.Join(port);

    // The prompt opens, locks the window and returns: the session goes on meanwhile.
    ASSERT_TRUE(RunUntil([&] { return member.PromptShown(); }));
    EXPECT_EQ(member.M().Frames().LockDepth(), 1);
    const QString words = member.M().FrameLabel[15]->Caption();
    member.M().WriteBox[10]->SetText(QStringLiteral("guess"));
    member.M().DialogButton(PromptOkButton);
    EXPECT_EQ(member.M().Frames().LockDepth(), 0);
    // The prompt comes back saying the answer was wrong and how many tries are left.
    ASSERT_TRUE(RunUntil([&] { return member.PromptShown(); }));
    EXPECT_EQ(member.M().FrameLabel[15]->Caption(),
        member.world.state.texts.LanguageText(363) + QStringLiteral(" 2. ") + words);
    member.M().WriteBox[10]->SetText(QStringLiteral(" SESAME "));
    member.M().DialogButton(PromptOkButton);
    EXPECT_TRUE(RunUntil([&] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Dov"); }));
    EXPECT_FALSE(member.PromptShown());
    EXPECT_EQ(member.M().Frames().LockDepth(), 0);
    EXPECT_EQ(member.M().FrameLabel[15]->Caption(), words);
}

TEST(SessionWindow, APromptWhoseHostLeftClosesAndGivesTheWindowBack)
{
    Installation host(QStringLiteral("Hedda"), QStringLiteral("123456789E"));
    Installation member(QStringLiteral("Dov"), QStringLiteral("123456789F"));
    const quint16 port = FreePort();
    host.Host(port, QStringLiteral("sesame"));
    member.Join(port);
    ASSERT_TRUE(RunUntil([&] { return member.PromptShown(); }));

    host.Session().DisconnectAll(); // the host disconnects
    EXPECT_TRUE(RunUntil([&] { return !member.PromptShown(); }));
    EXPECT_EQ(member.M().Frames().LockDepth(), 0);
    // The member is told, and its session, status and commands are offline again.
    EXPECT_TRUE(member.M().Frames().Frame(MessageFrame)->isVisible());
    EXPECT_TRUE(member.Session().OfflineSession());
    EXPECT_TRUE(RunUntil([&] { return !member.world.state.window.CommandEnabled[36]; }));
}

TEST(SessionWindow, HostingTakesTheCatchUpOptionIntoItsSetting)
{
    Installation host(QStringLiteral("Hana"), QStringLiteral("12345678AC"));
    for (const bool catchup : { false, true, false }) {
        host.M().OptionBox[7]->SetValue(catchup);
        host.Host(FreePort());
        ASSERT_TRUE(host.Session().Hosting());
        EXPECT_EQ(host.world.state.settings.chatCatchup, catchup);
    }
}

// Status cell 0 says the session is hosted while it is, and nothing once it is
// left or this window joins another session as a member.
TEST(SessionWindow, TheHostingStatusGoesWithTheHostedSession)
{
    struct Case {
        const char* name;
        bool join; // joins another host, else disconnects
    };
    for (const Case& c : { Case { "disconnect", false }, Case { "join as a member", true } }) {
        SCOPED_TRACE(c.name);
        Installation host(QStringLiteral("Hana"), QStringLiteral("12345678AD"));
        Installation other(QStringLiteral("Otto"), QStringLiteral("12345678AE"));
        const QString hosting = QStringLiteral("Hosting a session");
        host.world.state.texts.SetLanguageText(167, hosting);
        host.Host(FreePort());
        ASSERT_TRUE(host.Session().Hosting());
        EXPECT_EQ(host.world.state.window.StatusTexts[0], hosting);
        if (c.join) {
            const quint16 port = FreePort();
            other.Host(port);
            host.Join(port);
            ASSERT_TRUE(host.Session().Joined());
            ASSERT_TRUE(RunUntil([&] { return other.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Hana"); }));
        } else {
            host.Session().DisconnectAll();
        }
        RunUntil([] { return false; }, 50);
        EXPECT_TRUE(host.world.state.window.StatusTexts[0].isEmpty()) << host.world.state.window.StatusTexts[0].toStdString();
    }
}

TEST(SessionWindow, CancellingThePasswordPromptEndsTheJoin)
{
    Installation host(QStringLiteral("Hedda"), QStringLiteral("12345678AA"));
    Installation member(QStringLiteral("Dov"), QStringLiteral("12345678AB"));
    const quint16 port = FreePort();
    host.Host(port, QStringLiteral("sesame"));
    member.Join(port);
    ASSERT_TRUE(RunUntil([&] { return member.PromptShown(); }));

    member.M().DialogButton(PromptCancelButton);
    EXPECT_FALSE(member.Session().SessionOpen());
    EXPECT_FALSE(member.PromptShown());
    EXPECT_EQ(member.M().Frames().LockDepth(), 0);
}

// An installation with the program's online side, which keeps the connection-status list.
struct OnlineInstallation : Installation {
    OnlineInstallation(const QString& name, const QString& id)
        : Installation(name, id)
        , registry(folder.filePath("registry.ini"))
    {
        for (int n : { 0, 43, 44, 46, 47, 48, 49, 50 })
            world.state.texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
        online = std::make_unique<OnlineNetworkServices>(M(), registry, &sender);
        M().SetNetwork(online.get());
        M().FrameList[5]->Setup_Cols_Headers(testing_support::ColumnSpec({ { "Subject", "3" }, { "State", "2" } }));
    }
    ~OnlineInstallation() { M().SetNetwork(nullptr); }

    // The list as shown: its subjects, then its states, rows apart by "|".
    QString StatusList()
    {
        const controls::ComplexList& list = *M().FrameList[5];
        QString shown = list.CxLColText[0]->Caption() + "=" + list.CxLColText[1]->Caption();
        return shown.replace('\r', '|');
    }

    QTemporaryDir folder;
    core::Registry registry;
    platform::mail::RecordingMailSender sender;
    std::unique_ptr<OnlineNetworkServices> online;
};

TEST(SessionWindow, TheConnectionStatusListShowsTheSessionsSockets)
{
    OnlineInstallation host(QStringLiteral("Ines"), QStringLiteral("12345678BA"));
    OnlineInstallation member(QStringLiteral("Olek"), QStringLiteral("12345678BB"));
    const QString fixedRows = QStringLiteral("T46|T47|");
    const QString fixedStates = QStringLiteral("T0|T0|");
    const quint16 port = FreePort();
    host.Host(port);
    ASSERT_TRUE(host.Session().Hosting());
    // Shown once the window's queue has turned.
    EXPECT_TRUE(RunUntil([&] { return host.StatusList() == fixedRows + "T48 1=" + fixedStates + "T50"; }))
        << host.StatusList().toStdString();

    member.Join(port);
    ASSERT_TRUE(RunUntil([&] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Olek"); }));
    EXPECT_TRUE(RunUntil([&] { return member.StatusList() == fixedRows + "T48 0=" + fixedStates + "T49"; }))
        << member.StatusList().toStdString();
    EXPECT_TRUE(RunUntil([&] { return host.StatusList() == fixedRows + "T48 1|T48 2=" + fixedStates + "T49|T50"; }))
        << host.StatusList().toStdString();

    // The member's slot closes; the listener stays where it was.
    member.Session().DisconnectAll();
    EXPECT_TRUE(RunUntil([&] { return member.StatusList() == "T46|T47=T0|T0"; })) << member.StatusList().toStdString();
    EXPECT_TRUE(RunUntil([&] { return host.StatusList() == fixedRows + "T48 2=" + fixedStates + "T50"; }))
        << host.StatusList().toStdString();
}

// New and Open empty the shared links with the session's lists: the Test Options
// list shows what the web page test will use, and its buttons agree.
TEST(SessionWindow, ANewDocumentEmptiesTheSharedLinksOnScreenToo)
{
    OnlineInstallation own(QStringLiteral("Ola"), QStringLiteral("123456789A"));
    own.online->SetSession(&own.Session());
    own.M().FrameList[2]->Setup_Cols_Headers(testing_support::ColumnSpec({ { "Address", "3" }, { "State", "2" } }));
    NoFiles noFiles;
    ProgramCommands commands(own.M(), noFiles);
    own.M().SetCommandSink(&commands);
    own.M().RunCommand(-1, 0, 10);
    ASSERT_TRUE(own.Session().OfflineSession());
    own.online->AddSharedLink(QStringLiteral("http://pages.example/"));
    const controls::ComplexList& list = *own.M().FrameList[2];
    ASSERT_FALSE(list.CxLColText[0]->Caption().isEmpty());
    ASSERT_TRUE(own.M().CommandButton[RemoveLinkButton]->Enabled());
    ASSERT_TRUE(own.M().CommandButton[CheckLinksButton]->Enabled());

    own.M().RunCommand(-1, 0, 10);
    EXPECT_TRUE(own.world.state.tables.linkList.CellOr(0, 0).isEmpty());
    EXPECT_TRUE(list.CxLColText[0]->Caption().isEmpty());
    EXPECT_FALSE(own.M().CommandButton[RemoveLinkButton]->Enabled());
    EXPECT_FALSE(own.M().CommandButton[CheckLinksButton]->Enabled());
    own.M().SetCommandSink(nullptr);
}

} // namespace
} // namespace mainwindow

namespace mainwindow {
namespace {

TEST(SessionWindow, JoinedServersAreRememberedNewestFirstAndTheRecentMenuJoinsThemAgain)
{
    Installation first(QStringLiteral("Hana"), QStringLiteral("123456789A"));
    Installation second(QStringLiteral("Hedda"), QStringLiteral("123456789C"));
    Installation member(QStringLiteral("Arlo"), QStringLiteral("123456789B"));
    const quint16 firstPort = FreePort();
    first.Host(firstPort);
    const quint16 secondPort = FreePort();
    second.Host(secondPort);
    ASSERT_TRUE(first.Session().Hosting() && second.Session().Hosting());
    const auto hasArlo = [](Installation& host) {
        return [&host] { return host.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); };
    };

    member.Join(firstPort);
    ASSERT_TRUE(RunUntil(hasArlo(first)));
    member.Join(secondPort);
    ASSERT_TRUE(RunUntil(hasArlo(second)));

    const QString label = QStringLiteral("127.0.0.1") + member.world.state.texts.LanguageText(11);
    core::TextTable recent = member.Session().RecentServers();
    const QStringList newest { recent.CellOr(0, 0), recent.CellOr(1, 0), recent.CellOr(2, 0), recent.CellOr(3, 0) };
    EXPECT_EQ(newest, (QStringList { label, QStringLiteral("127.0.0.1"), QString::number(secondPort), QStringLiteral("False") }));
    EXPECT_EQ(recent.CellOr(2, 1), QString::number(firstPort));
    EXPECT_TRUE(recent.CellOr(2, 2).isEmpty());

    // The recent-servers menu's second row joins the first host again.
    NoFiles noFiles;
    ProgramCommands commands(member.M(), noFiles);
    member.M().SetCommandSink(&commands);
    member.M().RunCommand(-1, 0, 112);
    EXPECT_TRUE(member.Session().Joined());
    EXPECT_TRUE(RunUntil([&] { return first.world.state.tables.userList.CellOr(0, 1) == QLatin1String("Arlo"); }));
    EXPECT_TRUE(RunUntil([&] { return second.world.state.tables.userList.CellOr(0, 1).isEmpty(); }));
    member.M().SetCommandSink(nullptr);
}

} // namespace
} // namespace mainwindow
