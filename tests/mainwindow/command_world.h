// A main window with its commands for tests: the engine, the online side, the
// session and the file dialog are fakes that write down what they were asked,
// and the commands run against a fresh program state.
#pragma once

#include "bench/fake_document_ui.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/program_commands.h"
#include "manager_world.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>

namespace commandtest {

// Answers the file dialog from a queue; an empty queue is a cancel.
class FakeChooser : public mainwindow::FileChooser {
public:
    // Each call is logged as mode|title|filter|startFolder before the queue is read, so a
    // cancelled dialog still appears in asked.
    QString Choose(int mode, const QString& title, const QString& filter, const QString& startFolder) override
    {
        // arg(mode) fills %1 first, then the three-string arg fills %2 to %4 in order.
        asked << QStringLiteral("%1|%2|%3|%4").arg(mode).arg(title, filter, startFolder);
        if (answers.empty())
            return QString();
        // Answers are used once each, oldest first.
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    QStringList asked;
};

class FakeEngine : public mainwindow::EngineServices {
public:
    // runFrameShown is asked at each run, so the log records whether the frame was visible at that
    // moment; for example, mode 2 with the frame visible logs "run 2 with frame 9".
    explicit FakeEngine(std::function<bool()> runFrameShown)
        : runFrameShown(std::move(runFrameShown))
    {
    }
    void RunBenchmarks(int mode) override
    {
        runs << QStringLiteral("run %1%2").arg(mode).arg(runFrameShown() ? " with frame 9" : "");
        // duringRun is called after the run is logged, so a test can change the window during a
        // run and still see the run recorded.
        if (duringRun)
            duringRun(mode);
    }
    std::function<bool()> runFrameShown;
    QStringList runs;
    std::function<void(int mode)> duringRun; // what the run does with the window
};

// Each call is written to calls as its name followed by its arguments; the three mail calls return
// mailsGo, so setting it to false makes a send report failure.
class FakeNetwork : public mainwindow::NetworkServices {
public:
    void FindLocalAddresses() override { calls << "FindLocalAddresses"; }
    void GoOnline(int mode) override { calls << QStringLiteral("GoOnline %1").arg(mode); }
    void ShowNetStatus() override { calls << "ShowNetStatus"; }
    void NextSiteAddress() override { calls << "NextSiteAddress"; }
    void OpenWebPage(int page, const QString& address) override
    {
        calls << QStringLiteral("OpenWebPage %1 %2").arg(page).arg(address);
    }
    void SendUserLists() override { calls << "SendUserLists"; }
    void ResetSession() override
    {
        calls << "ResetSession";
        // onReset runs after the log line, so a test can reproduce what a reset does to the
        // document.
        if (onReset)
            onReset();
    }
    void UnlistServer() override { calls << "UnlistServer"; }
    // Not logged, and it never reports a valid update.
    bool VerifyDownloadedUpdate(const QString&) override { return false; }
    void PrintPreviewWebPage() override { calls << "PrintPreviewWebPage"; }
    void RefreshWebPage() override { calls << "RefreshWebPage"; }
    void LoadServerList(int kind) override { calls << QStringLiteral("LoadServerList %1").arg(kind); }
    bool MailReport(const QString& path) override
    {
        calls << "MailReport " + path;
        return mailsGo;
    }
    bool MailResultFile(const QString& path) override
    {
        calls << "MailResultFile " + path;
        return mailsGo;
    }
    bool MailSupport() override
    {
        calls << "MailSupport";
        return mailsGo;
    }
    bool mailsGo = true; // what the mail program answers

    QStringList calls;
    std::function<void()> onReset; // what a reset does to the document
};

class FakeSession : public mainwindow::SessionServices {
public:
    // A session is open when hosting, joined or offline; dedicated alone opens none, which matches
    // the command-state case with the dedicated option and no session.
    bool SessionOpen() const override { return hosting || joined || offline; }
    bool Hosting() const override { return hosting; }
    bool Joined() const override { return joined; }
    bool OfflineSession() const override { return offline; }
    bool DedicatedServer() const override { return dedicated; }
    void DisconnectAll() override { calls << "DisconnectAll"; }
    void ResetChatLog(int kind) override { calls << QStringLiteral("ResetChatLog %1").arg(kind); }
    void SetConnectTarget(const QString& host, int port, bool internet) override
    {
        // The internet flag is logged as the word true or false.
        calls << QStringLiteral("SetConnectTarget %1 %2 %3")
                     .arg(host)
                     .arg(port)
                     .arg(internet ? "true" : "false");
    }
    void HostServer() override { calls << "HostServer"; }
    void JoinServer(int source) override { calls << QStringLiteral("JoinServer %1").arg(source); }
    void SendChat(const QString& text, bool privateMode, int selectedUserRow) override
    {
        calls << QStringLiteral("SendChat %1 %2 %3").arg(text).arg(privateMode ? "private" : "public").arg(selectedUserRow);
    }
    void EnableSearchControls(int kind, bool on) override
    {
        calls << QStringLiteral("EnableSearchControls %1 %2").arg(kind).arg(on ? "on" : "off");
    }
    core::TextTable RecentServers() const override { return recent; }

    bool hosting = false;
    bool joined = false;
    bool offline = false;
    bool dedicated = false;
    // Sized by RecentServerFields and RecentServerCount; RecentServers returns it by value.
    core::TextTable recent { mainwindow::RecentServerFields, mainwindow::RecentServerCount };
    QStringList calls;
};

// Language text n reads "T<n>"; test names "Test <t>".
inline void NumberTexts(appearance::TextTables& texts)
{
    // Texts 1 to 310 become T1 to T310, so a caption shows which text number it came from; text
    // 120, for example, reads T120.
    for (int n = 1; n <= 310; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    // Test names run from "Test 0" to "Test <TestCount-1>".
    for (int t = 0; t < appearance::TestCount; ++t)
        texts.testTexts[size_t(t)] = QStringLiteral("Test %1").arg(t);
}

// The fakes are declared before engine, world and commands, so they are constructed before, and
// destroyed after, the objects that hold pointers to them.
struct CommandWorld {
    FakeSession session;
    FakeNetwork network;
    FakeChooser chooser;
    QStringList windowCommands;
    QStringList started; // programs the help launch started
    std::unique_ptr<FakeEngine> engine;
    std::unique_ptr<testing_support::ManagerWorld> world;
    std::unique_ptr<mainwindow::ProgramCommands> commands;
    QTemporaryDir dir;

    CommandWorld()
    {
        // The lambda calls M() only when a run happens, so it can be created before world exists;
        // it reports whether frame 9 is on screen.
        engine = std::make_unique<FakeEngine>([this] { return M().ControllerBox[9]->isVisible(); });
        mainwindow::Manager::Services services;
        services.session = &session;
        services.engine = engine.get();
        services.network = &network;
        // Window commands are logged as their number, and each started program is logged as one
        // space-joined line; every launch reports success.
        services.windowCommand = [this](int n) { windowCommands << QString::number(n); };
        services.startProgram = [this](const QString& program, const QStringList& arguments) {
            started << (QStringList { program } + arguments).join(QLatin1Char(' '));
            return true;
        };
        // A 1024 by 768 window with these services.
        world = std::make_unique<testing_support::ManagerWorld>(1024, 768, services);
        // The state is filled in after the window exists and before the commands are made.
        NumberTexts(State().texts);
        State().core.versionText = QStringLiteral("1.0.0");
        // The data and save folders lie inside the temporary folder and end in a slash, so paths
        // built by appending a name stay inside it.
        State().core.userDataFolder = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        State().core.lastSavePath = dir.path() + QLatin1Char('/');
        State().settings.maxChatLines = QStringLiteral("100");
        State().tables.chatTable.Reset(2, 1);
        // ProgramCommands needs the finished window; once it is set as the sink,
        // Manager::RunCommand reaches it.
        commands = std::make_unique<mainwindow::ProgramCommands>(M(), chooser);
        M().SetCommandSink(commands.get());
        // As at the end of the start-up.
        M().UpdateCommandStates();
    }

    mainwindow::Manager& M() { return world->M(); }
    mainwindow::DocumentCommands& Documents() { return commands->Documents(); }
    mainwindow::BrontalState& State() { return world->state; }
    // Takes the command first, unlike RunCommand, whose order is clickIndex, source, command; the
    // click index and the source default to 0.
    void Run(int command, int clickIndex = 0, int source = 0) { M().RunCommand(clickIndex, source, command); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The submenu as it stands: one "slot:command:caption[:off][:stays]" per item in use.
    QStringList Submenu()
    {
        QStringList items;
        controls::MenuBox& box = *M().MenuBox[1];
        for (int i = 0; i < controls::MenuBox::ItemCount; ++i) {
            controls::MenuList& item = box.Item(i);
            if (!item.InUse())
                continue;
            QString line = QStringLiteral("%1:%2:%3").arg(i).arg(item.CommandID()).arg(item.Caption());
            if (!item.Enabled())
                line += QStringLiteral(":off");
            if (item.StayOpen())
                line += QStringLiteral(":stays");
            items << line;
        }
        return items;
    }
    // The dialog frames on screen.
    QList<int> ShownFrames()
    {
        QList<int> frames;
        // The indices of the visible ControllerBox frames, in ascending order.
        for (int i = 0; i < int(M().ControllerBox.size()); ++i)
            if (M().ControllerBox[size_t(i)]->isVisible())
                frames << i;
        return frames;
    }
};

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folder first; if the file cannot be opened, nothing is written and no
    // error is reported.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace commandtest
