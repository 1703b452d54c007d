// The real program's window after its start, with the staged data: a notice of
// the start drawn in the middle of the page area, a smallest size at which the
// menu titles and the questions' buttons stay inside, and the hosting dialog's
// Host greyed without a port and naming the port it could not host on.
#include "mainwindow/brontal_program.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/program_commands.h"
#include "mainwindow/startup.h"
#include "support/scoped_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mainwindow;

namespace {

class NoFiles : public FileChooser {
public:
    QString Choose(int, const QString&, const QString&, const QString&) override { return QString(); }
};

// The program as main() starts it, in a home of its own, its window handed over.
class FirstWindow : public ::testing::Test {
protected:
    // settingsFile: what the settings file holds before the start (nothing: a first run).
    void Start(const QByteArray& settingsFile = QByteArray())
    {
        ASSERT_TRUE(home.isValid());
        if (!settingsFile.isEmpty()) {
            const QString folder = home.filePath(QStringLiteral("config/Velmori Software"));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(folder + QStringLiteral("/registry.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(settingsFile);
        }
        program = std::make_unique<BrontalProgram>(QStringList { QStringLiteral("brontal") });
        Manager::Services services;
        services.registry = &program->Registry();
        services.session = &program->Session();
        window = std::make_unique<Manager>(program->State(), services);
        window->SetNetwork(&program->Network());
        program->Start(*window);
        window->SetExitSequence(&program->Exit());
        commands = std::make_unique<ProgramCommands>(*window, chooser, &program->Exit());
        window->SetCommandSink(commands.get());
        program->StartupSequence().OnTimerTimer(0);
        QApplication::setActiveWindow(window.get());
        // The tip of the day of a first run goes.
        window->Frames().HideFrame(TipFrame);
    }
    Manager& M() { return *window; }
    BrontalState& State() { return program->State(); }
    // A control's place in the window, in pixels.
    QRect InWindow(const QWidget& control)
    {
        return QRect(control.mapTo(window.get(), QPoint(0, 0)), control.size());
    }
    QString Message() { return M().FrameLabel[25]->property("text").toString(); }

    QTemporaryDir home;
    ScopedEnv homeEnv { "HOME", home.path().toLocal8Bit() };
    ScopedEnv config { "XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit() };
    ScopedEnv data { "XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit() };
    NoFiles chooser;
    std::unique_ptr<BrontalProgram> program;
    std::unique_ptr<Manager> window;
    std::unique_ptr<ProgramCommands> commands;
};

// The notice of a damaged settings file is said while the window is being built;
// it is drawn in the middle of the page area of the window as it shows.
TEST_F(FirstWindow, TheStartsSettingsNoticeIsCentredOnThePageArea)
{
    Start("[SOFTWARE\n\x01\x02 garbage\n[broken\n");
    controls::ControllerBox& notice = *M().ControllerBox[MessageFrame];
    ASSERT_TRUE(notice.isVisible());
    const ContentArea& area = State().window.contentArea;
    const double tpp = notice.Tpp();
    const QRect frame = InWindow(notice);
    const double areaMiddleX = (area.ContentLeft + area.ContentWidth / 2.0) / tpp;
    const double areaMiddleY = (area.ContentTop + area.ContentHeight / 2.0) / tpp;
    EXPECT_NEAR(frame.x() + frame.width() / 2.0, areaMiddleX, 1.0)
        << "page area from " << area.ContentLeft / tpp;
    EXPECT_NEAR(frame.y() + frame.height() / 2.0, areaMiddleY, 1.0);
    EXPECT_GE(frame.x(), InWindow(*M().ExplorerHolder).right()) << "over the explorer bar";
}

// Made as small as the window goes, every menu title and every button of the
// exit question and of the save-first question asked over it lie inside the
// window, above the status bar.
TEST_F(FirstWindow, AtItsSmallestTheMenuTitlesAndTheQuestionsButtonsAreInside)
{
    Start();
    M().resize(200, 150);
    QApplication::processEvents();
    ASSERT_GT(M().width(), 200);
    ASSERT_GT(M().height(), 150);
    const QRect inside(0, 0, M().width(), InWindow(*M().FormHeader[1]).top());
    for (controls::MenuButton* title : M().MenuButton)
        EXPECT_TRUE(inside.contains(InWindow(*title))) << title->MuBLabel.Caption().toStdString();

    const auto buttonsInside = [&](int frame) {
        int buttons = 0;
        for (controls::CommandButton* button :
            M().ControllerBox[size_t(frame)]->findChildren<controls::CommandButton*>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            EXPECT_TRUE(inside.contains(InWindow(*button)))
                << "frame " << frame << " " << button->Caption().toStdString();
        }
        EXPECT_GE(buttons, 2) << "frame " << frame;
    };
    auto& scores = State().tables.scoreTable;
    scores.Cell(2, 0, 0) = QStringLiteral("Eve");
    scores.Cell(2, 1, 0) = QStringLiteral("40 U");
    M().ShowExitDialog();
    buttonsInside(ExitFrame);

    bool asked = false;
    QTimer::singleShot(0, window.get(), [&] {
        asked = M().ControllerBox[MessageFrame]->isVisible();
        buttonsInside(MessageFrame);
        M().Messages().CancelWaits();
    });
    M().RunCommand(0, 0, 10); // New, over the exit question: save the results first?
    EXPECT_TRUE(asked);
}

// Host stays greyed while the port field is empty, so Return in the name field
// hosts nothing; a port it cannot host on is named in the message.
TEST_F(FirstWindow, HostNeedsAPortAndNamesTheOneItCouldNotHostOn)
{
    Start();
    M().RunCommand(0, 0, 101); // Host a LAN session
    ASSERT_TRUE(M().ControllerBox[3]->isVisible());
    controls::CommandButton& host = *M().CommandButton[8];
    EXPECT_TRUE(host.Enabled());
    M().WriteBox[2]->SetText(QString());
    EXPECT_FALSE(host.Enabled());
    M().WriteBox[1]->WrBText.setFocus();
    QTest::keyClick(&M().WriteBox[1]->WrBText, Qt::Key_Return);
    EXPECT_FALSE(program->Session().Hosting());
    EXPECT_FALSE(M().ControllerBox[MessageFrame]->isVisible()) << Message().toStdString();
    EXPECT_TRUE(M().ControllerBox[3]->isVisible());

    M().WriteBox[2]->SetText(QStringLiteral("70000"));
    EXPECT_TRUE(host.Enabled());
    QTest::keyClick(&M().WriteBox[1]->WrBText, Qt::Key_Return);
    EXPECT_FALSE(program->Session().Hosting());
    ASSERT_TRUE(M().ControllerBox[MessageFrame]->isVisible());
    EXPECT_TRUE(Message().contains(QStringLiteral("70000"))) << Message().toStdString();
    EXPECT_TRUE(M().ControllerBox[MessageFrame]->Caption().endsWith(QStringLiteral("10055")));
}

} // namespace
