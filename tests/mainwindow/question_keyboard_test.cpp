// A question holds the keyboard and the mouse until it is answered: Tab and
// Shift+Tab go round its own buttons, keys and clicks aimed at the window behind
// it (a menu title, Run, the address field, Alt and a menu letter, the title
// bar's theme and help buttons and its window menu) do nothing,
// and the focus comes back to its first button when it has been taken away.
// Driven with the keys and clicks a user makes.
#include "command_world.h"

#include "mainwindow/message_boxes.h"
#include "mainwindow/text_fields.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using commandtest::CommandWorld;
using mainwindow::Manager;

namespace {

struct QuestionCase {
    const char* name;
    bool unsaved; // results that were never saved
    // Puts the question on screen; a question that waits calls check while it is up.
    std::function<void(CommandWorld&, const std::function<void()>& check)> ask;
    int frame;
    // The frame's controls in their order on screen.
    std::function<QList<QWidget*>(Manager&)> stops;
};

constexpr size_t RunTool = 2; // OtherTool(2): Run
constexpr int RunAllCommand = 50;

QList<QWidget*> Buttons(Manager& m, std::initializer_list<int> numbers)
{
    QList<QWidget*> buttons;
    for (int n : numbers)
        buttons << m.CommandButton[size_t(n)];
    return buttons;
}

// Runs check once the waiting question or prompt is on screen, then ends its wait.
void WhileWaiting(CommandWorld& w, int frame, const std::function<void()>& check)
{
    Manager& m = w.M();
    auto* timer = new QTimer(&m);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [&m, frame, timer, check] {
        if (!m.ControllerBox[size_t(frame)]->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        check();
        m.Messages().CancelWaits();
    });
    timer->start();
}

const QuestionCase Cases[] = {
    { "ExitWithUnsavedResults", true,
        [](CommandWorld& w, const std::function<void()>& check) {
            w.M().ShowExitDialog();
            check();
        },
        mainwindow::ExitFrame, [](Manager& m) { return Buttons(m, { 51, 2, 3 }); } },
    { "DoYouReallyWantToExit", false,
        [](CommandWorld& w, const std::function<void()>& check) {
            w.M().ShowExitDialog();
            check();
        },
        mainwindow::ExitFrame, [](Manager& m) { return Buttons(m, { 2, 3 }); } },
    // New, clicked while the exit question is up, asks about the unsaved results.
    { "SaveFirstOverTheExitQuestion", true,
        [](CommandWorld& w, const std::function<void()>& check) {
            w.M().ShowExitDialog();
            WhileWaiting(w, mainwindow::MessageFrame, check);
            w.Run(10);
        },
        mainwindow::MessageFrame,
        [](Manager& m) { return Buttons(m, { mainwindow::QuestionYesButton, 39, mainwindow::QuestionCancelButton }); } },
    { "YesNoOverTheExitQuestion", false,
        [](CommandWorld& w, const std::function<void()>& check) {
            w.M().ShowExitDialog();
            WhileWaiting(w, mainwindow::MessageFrame, check);
            w.M().Messages().AskYesNo(QStringLiteral("Go on?"), QStringLiteral("Network Session"), 2);
        },
        mainwindow::MessageFrame, [](Manager& m) { return Buttons(m, { mainwindow::QuestionYesButton, 39 }); } },
    { "PromptOverTheExitQuestion", false,
        [](CommandWorld& w, const std::function<void()>& check) {
            w.M().ShowExitDialog();
            WhileWaiting(w, mainwindow::PromptFrame, check);
            w.M().Messages().PromptForText();
        },
        mainwindow::PromptFrame,
        [](Manager& m) {
            return QList<QWidget*> { &m.WriteBox[10]->WrBText, m.CommandButton[mainwindow::PromptOkButton],
                m.CommandButton[mainwindow::PromptCancelButton] };
        } },
};

class QuestionKeyboard : public ::testing::TestWithParam<QuestionCase> {
protected:
    QuestionKeyboard()
    {
        QApplication::setActiveWindow(&w.M());
        const char* titles[] = { "File", "View", "Session", "Tests", "Run", "Tools", "Pages", "Help" };
        for (int n = 0; n < 8; ++n)
            w.M().MenuButton[size_t(n)]->SetCaption(QString::fromLatin1(titles[n]));
        w.M().OtherTool[RunTool]->ToolProperty(RunAllCommand, QStringLiteral("Run"), 28, true, 0);
        if (GetParam().unsaved) {
            auto& scores = w.State().tables.scoreTable;
            scores.Cell(2, 0, 0) = QStringLiteral("Eve");
            scores.Cell(2, 1, 0) = QStringLiteral("40 U");
        }
        // A key that reached the window behind and asked a question of its own
        // must not leave the test waiting for an answer.
        const int asked = GetParam().frame == mainwindow::MessageFrame ? 1 : 0;
        auto* guard = new QTimer(&w.M());
        guard->setInterval(1);
        QObject::connect(guard, &QTimer::timeout, guard, [this, asked] {
            if (w.M().Messages().QuestionsWaiting() > asked)
                w.M().Messages().CancelWaits();
        });
        guard->start();
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }
    bool MenuOpen() { return w.M().MenuBox[0]->isVisible(); }

    // Everything a user tries while the question is up.
    void TryToLeave()
    {
        Manager& m = w.M();
        const QuestionCase& c = GetParam();
        const QList<QWidget*> stops = c.stops(m);
        ASSERT_EQ(Focus(), stops.front());
        const QList<int> framesBefore = w.ShownFrames();

        // Tab and Shift+Tab go round the question's controls, in their order on screen.
        QList<QWidget*> forward { Focus() };
        for (int k = 0; k < stops.size(); ++k) {
            QTest::keyClick(Focus(), Qt::Key_Tab);
            forward << Focus();
        }
        QList<QWidget*> backward;
        for (int k = 0; k < stops.size(); ++k) {
            QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << Focus();
        }
        EXPECT_EQ(forward, stops + QList<QWidget*> { stops.front() });
        QList<QWidget*> reversed(stops.rbegin(), stops.rend() - 1);
        reversed << stops.front();
        EXPECT_EQ(backward, reversed);

        // The focus put on a menu title (as a click gives it) comes back to the question.
        for (int n = 0; n < int(m.MenuButton.size()); ++n) {
            m.FocusControl(1, n);
            EXPECT_EQ(Focus(), stops.front()) << "menu title " << n;
        }
        // Clicks behind the question reach nothing there: a menu title (File, Run)
        // opens no menu, Run on the tool bar runs nothing, a click in the address
        // field leaves the focus with the question.
        for (const int title : { 0, 4 }) {
            QTest::mouseClick(m.MenuButton[size_t(title)], Qt::LeftButton, {}, QPoint(6, 6));
            EXPECT_FALSE(MenuOpen()) << "menu title " << title;
            EXPECT_EQ(Focus(), stops.front()) << "menu title " << title;
        }
        QTest::mouseClick(m.OtherTool[RunTool], Qt::LeftButton, {}, m.OtherTool[RunTool]->rect().center());
        QTest::mouseClick(&m.WriteBox[mainwindow::AddressField]->WrBText, Qt::LeftButton);
        EXPECT_EQ(Focus(), stops.front());
        // The title bar's own commands (the next theme, help, the window menu) start
        // nothing behind the question; the rest of it stays usable, so the window
        // can still be moved, sized and closed.
        const std::initializer_list<QWidget*> commands { m.FormControl[0], m.FormControl[1], m.FormIcon };
        for (QWidget* command : commands) {
            QTest::mouseClick(command, Qt::LeftButton, {}, command->rect().center());
            EXPECT_EQ(Focus(), stops.front());
        }
        EXPECT_FALSE(MenuOpen());
        QTest::mouseClick(m.FormControl[3], Qt::LeftButton, {}, m.FormControl[3]->rect().center());
        EXPECT_EQ(w.windowCommands, QStringList { QStringLiteral("3") });
        // Keys aimed at the window behind the question reach nothing there.
        for (controls::MenuButton* title : m.MenuButton) {
            QTest::keyClick(title, Qt::Key_Return);
            QTest::keyClick(title, Qt::Key_Space);
        }
        controls::WriteBox& address = *m.WriteBox[mainwindow::AddressField];
        address.WrBText.setText(QStringLiteral("x"));
        QTest::keyClick(&address.WrBText, Qt::Key_Return);
        // Alt and a menu's letter, as the window sees them before its focused control.
        for (Qt::Key letter : { Qt::Key_F, Qt::Key_T, Qt::Key_R }) {
            QTest::keyPress(m.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyClick(m.windowHandle(), letter, Qt::AltModifier);
            QTest::keyRelease(m.windowHandle(), Qt::Key_Alt);
        }
        EXPECT_FALSE(MenuOpen());
        EXPECT_TRUE(w.engine->runs.isEmpty()) << w.engine->runs.join(", ").toStdString();
        EXPECT_EQ(w.ShownFrames(), framesBefore);
        EXPECT_TRUE(m.ControllerBox[size_t(c.frame)]->isAncestorOf(Focus()));
        checked = true;
    }

    CommandWorld w;
    bool checked = false;
};

TEST_P(QuestionKeyboard, HoldsTheKeyboardUntilAnswered)
{
    GetParam().ask(w, [this] { TryToLeave(); });
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Questions, QuestionKeyboard, ::testing::ValuesIn(Cases),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

// A run started with the mouse while the exit question is up locks it away; once
// the run's dialog is closed the question has the keyboard again, on its first
// button (Save and Exit), not on Exit, which would drop the results.
TEST(ExitQuestion, ComesBackOnItsFirstButtonAfterARun)
{
    CommandWorld w;
    Manager& m = w.M();
    QApplication::setActiveWindow(&m);
    auto& scores = w.State().tables.scoreTable;
    scores.Cell(2, 0, 0) = QStringLiteral("Eve");
    scores.Cell(2, 1, 0) = QStringLiteral("40 U");
    m.ShowExitDialog();
    ASSERT_EQ(QApplication::focusWidget(), m.CommandButton[51]);

    // The run: its dialog on top, the whole window locked but for it.
    m.Frames().EnableMainWindow(false, mainwindow::RunFrame, 0);
    m.Frames().ShowFrame(mainwindow::RunFrame);
    m.Frames().EnableMainWindow(true, -1, 0);
    // Closed with Return on its Close button.
    m.FocusControl(0, 25);
    ASSERT_EQ(QApplication::focusWidget(), m.CommandButton[25]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(m.ControllerBox[mainwindow::RunFrame]->isVisible());
    ASSERT_TRUE(m.ControllerBox[mainwindow::ExitFrame]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton[51]);
}

} // namespace
