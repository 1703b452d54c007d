// Results that were never saved are not dropped without a word: New, Open, Close,
// Reopen, hosting and joining ask first (save, drop them, or call the command
// off), and the exit dialog says so. The question is answered with the keys a
// user presses in the window.
#include "command_world.h"

#include "bench/results_file.h"
#include "mainwindow/document_commands.h"
#include "mainwindow/message_boxes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using commandtest::CommandWorld;

namespace {

enum class Answer {
    SaveByReturn, // the focus is on Save: Return presses it
    DropByButton, // Return on the button that drops the results
    CancelByEscape,
    CancelByButton,
};

class UnsavedResults : public ::testing::Test {
protected:
    UnsavedResults()
    {
        auto& texts = w.State().texts;
        texts.SetLanguageText(121, "Brontal results (*.bnt)|*.bnt");
        texts.SetLanguageText(520, "Save the changed results first?");
        texts.SetLanguageText(521, "Unsaved Results");
        texts.SetLanguageText(522, "Save");
        texts.SetLanguageText(523, "Don't Save");
        texts.SetLanguageText(524, "Save the changed results before Brontal exits?");
        texts.SetLanguageText(10, "Cancel");
        w.network.onReset = [this] {
            w.State().tables.scoreTable = core::TextTable3D(24, 6, 10);
            w.State().tables.documentFileName.clear();
        };
        QApplication::setActiveWindow(&w.M());
        // A results file was opened, then a run added a row the file does not hold.
        opened = w.Path("Opened.bnt");
        auto& scores = w.State().tables.scoreTable;
        scores = core::TextTable3D(24, 6, 10);
        scores.Cell(2, 0, 0) = "Eve";
        scores.Cell(2, 1, 0) = "40 U";
        w.chooser.answers = { opened };
        w.Run(14);
        EXPECT_TRUE(QFile::exists(opened));
        w.chooser.asked.clear();
        AddRunResult("Alice");
    }

    void AddRunResult(const QString& user)
    {
        auto& scores = w.State().tables.scoreTable;
        scores.Cell(2, 0, 1) = user;
        scores.Cell(2, 1, 1) = "44 U";
    }
    bool RowKept() { return w.State().tables.scoreTable.Cell(2, 0, 1) == "Alice"; }

    // Answers the next question (every one, with repeat) with the keys a user
    // presses, once it is on screen.
    void AnswerWith(Answer answer, bool repeat = false)
    {
        auto* timer = new QTimer(&w.M());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, answer, repeat] {
            mainwindow::Manager& m = w.M();
            if (!m.ControllerBox[mainwindow::MessageFrame]->isVisible() || m.Messages().QuestionsWaiting() == 0
                || !m.Messages().QuestionTag().isEmpty())
                return;
            if (!repeat) {
                timer->deleteLater();
                timer->stop();
            }
            questions << m.FrameLabel[25]->Caption();
            buttons = QStringList { m.CommandButton[52]->Caption(), m.CommandButton[39]->Caption(),
                m.CommandButton[mainwindow::QuestionCancelButton]->Caption() };
            focusOnSave = QApplication::focusWidget() == m.CommandButton[52];
            switch (answer) {
            case Answer::SaveByReturn:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            case Answer::DropByButton:
                QTest::keyClick(m.CommandButton[39], Qt::Key_Return);
                break;
            case Answer::CancelByEscape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case Answer::CancelByButton:
                QTest::keyClick(m.CommandButton[mainwindow::QuestionCancelButton], Qt::Key_Return);
                break;
            }
        });
        timer->start();
    }

    CommandWorld w;
    QString opened;
    QStringList questions;
    QStringList buttons;
    bool focusOnSave = false;
};

// --- Each command that drops the document, answered each way ----------------------------

struct DropCase {
    const char* name;
    std::function<void(CommandWorld&)> command;
    // What the command did once it went on.
    std::function<bool(CommandWorld&)> wentOn;
};

struct CommandAnswer {
    DropCase command;
    Answer answer;
};

class EveryCommand : public UnsavedResults, public ::testing::WithParamInterface<CommandAnswer> { };

TEST_P(EveryCommand, AsksFirstAndGoesOnOnlyWhenTheResultsMayGo)
{
    const DropCase& c = GetParam().command;
    const Answer answer = GetParam().answer;
    const QString savedAs = w.Path("Saved.bnt");
    // Save asks for a name where the document has none; Open asks for the file to open.
    w.State().tables.documentFileName.clear();
    if (answer == Answer::SaveByReturn)
        w.chooser.answers = { savedAs, opened };
    else
        w.chooser.answers = { opened };
    AnswerWith(answer);
    c.command(w);

    ASSERT_EQ(questions, QStringList { "Save the changed results first?" });
    EXPECT_EQ(buttons, (QStringList { "&Save", "&Don't Save", "&Cancel" }));
    EXPECT_TRUE(focusOnSave);
    EXPECT_FALSE(w.M().ControllerBox[mainwindow::MessageFrame]->isVisible());
    EXPECT_EQ(w.M().Frames().LockDepth(), 0);
    const bool cancelled = answer == Answer::CancelByEscape || answer == Answer::CancelByButton;
    EXPECT_EQ(c.wentOn(w), !cancelled);
    if (cancelled) {
        EXPECT_TRUE(RowKept());
    }
    if (answer == Answer::SaveByReturn) {
        ASSERT_GE(w.chooser.asked.size(), 1);
        EXPECT_TRUE(w.chooser.asked[0].startsWith("1|")) << w.chooser.asked[0].toStdString();
        EXPECT_TRUE(bench::DecodeResultsBytes(commandtest::ReadBytes(savedAs)).text.contains("Alice"));
    } else {
        EXPECT_FALSE(QFile::exists(savedAs));
    }
}

const DropCase DropCommands[] = {
    { "New", [](CommandWorld& w) { w.Run(10); },
        [](CommandWorld& w) { return w.network.calls.contains("ResetSession"); } },
    { "Open", [](CommandWorld& w) { w.Run(11); },
        [](CommandWorld& w) { return w.network.calls.contains("ResetSession"); } },
    { "Close", [](CommandWorld& w) { w.Run(12); },
        [](CommandWorld& w) { return w.session.calls.contains("ResetChatLog 0"); } },
    { "Reopen",
        [](CommandWorld& w) {
            w.State().window.LastOpenedFile = w.Path("Opened.bnt");
            w.Run(13);
        },
        [](CommandWorld& w) { return w.network.calls.contains("ResetSession"); } },
    { "Host",
        [](CommandWorld& w) {
            w.M().Frames().ShowFrame(3);
            w.M().PressButton(8);
        },
        [](CommandWorld& w) { return w.session.calls.contains("HostServer"); } },
    { "JoinByAddress",
        [](CommandWorld& w) {
            w.M().Frames().ShowFrame(7);
            w.M().PressButton(20);
        },
        [](CommandWorld& w) { return w.session.calls.contains("JoinServer -1"); } },
    { "JoinRecent",
        [](CommandWorld& w) {
            w.session.recent.Cell(0, 0) = "Lab";
            w.session.recent.Cell(1, 0) = "10.0.0.2";
            w.session.recent.Cell(2, 0) = "27960";
            w.session.recent.Cell(3, 0) = "False";
            w.Run(111);
        },
        [](CommandWorld& w) { return w.session.calls.contains("JoinServer -2"); } },
};

std::vector<CommandAnswer> AllCases()
{
    std::vector<CommandAnswer> cases;
    for (const DropCase& command : DropCommands)
        for (Answer answer :
            { Answer::SaveByReturn, Answer::DropByButton, Answer::CancelByEscape, Answer::CancelByButton })
            cases.push_back({ command, answer });
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<CommandAnswer>& info)
{
    static const char* answers[] = { "SaveByReturn", "DropByButton", "CancelByEscape", "CancelByButton" };
    return std::string(info.param.command.name) + "_" + answers[int(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand, ::testing::ValuesIn(AllCases()), CaseName);

// --- When nothing would be lost, nothing is asked ------------------------------------------

TEST_F(UnsavedResults, ResultsAsSavedOrOpenedOrSortedAreNotAskedAbout)
{
    AnswerWith(Answer::CancelByEscape, true);
    // Saved under the document's name: New goes on at once.
    w.State().tables.documentFileName = opened;
    w.Run(14);
    w.Run(10);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(w.network.calls.contains("ResetSession"));

    // Opened and only sorted: the same results.
    w.network.calls.clear();
    w.chooser.answers = { opened };
    w.Run(11);
    ASSERT_EQ(w.State().tables.scoreTable.Cell(2, 0, 0), "Eve");
    ASSERT_EQ(w.State().tables.scoreTable.Cell(2, 0, 1), "Alice");
    w.State().tables.scoreTable.SwapRows(2, 0, 1);
    w.Run(12);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(w.session.calls.contains("ResetChatLog 0"));

    // A new document without results.
    w.network.onReset();
    w.Run(10);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(UnsavedResults, ASaveThatDoesNotReachTheDiskKeepsTheDocument)
{
    w.State().tables.documentFileName.clear();
    w.chooser.answers = {}; // the save dialog is cancelled
    AnswerWith(Answer::SaveByReturn);
    w.Run(10);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_FALSE(w.network.calls.contains("ResetSession"));
    EXPECT_TRUE(RowKept());
}

// The steps: a file opened, a test run, then one Return after New.
TEST_F(UnsavedResults, OneReturnAfterNewSavesTheRunBeforeTheDocumentGoes)
{
    AnswerWith(Answer::SaveByReturn);
    w.Run(10);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(w.chooser.asked.isEmpty()); // saved under the opened file's name
    EXPECT_TRUE(bench::DecodeResultsBytes(commandtest::ReadBytes(opened)).text.contains("Alice"));
    EXPECT_TRUE(w.network.calls.contains("ResetSession"));
}

// Tab and Shift+Tab go through the three buttons in the order they stand in, left
// to right: Save, Don't Save, Cancel.
TEST_F(UnsavedResults, TabVisitsTheButtonsInTheirOrderOnScreen)
{
    mainwindow::Manager& m = w.M();
    QList<QWidget*> forward;
    QList<QWidget*> backward;
    auto* timer = new QTimer(&m);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [&m, &forward, &backward, timer] {
        if (!m.ControllerBox[mainwindow::MessageFrame]->isVisible() || m.Messages().QuestionsWaiting() == 0
            || !m.Messages().QuestionTag().isEmpty())
            return;
        timer->stop();
        timer->deleteLater();
        forward << QApplication::focusWidget();
        for (int k = 0; k < 3; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget();
        }
        for (int k = 0; k < 3; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    timer->start();
    w.Run(10);

    QWidget* save = m.CommandButton[52];
    QWidget* drop = m.CommandButton[39];
    QWidget* cancel = m.CommandButton[mainwindow::QuestionCancelButton];
    // The order on screen.
    EXPECT_LT(save->geometry().x(), drop->geometry().x());
    EXPECT_LT(drop->geometry().x(), cancel->geometry().x());
    EXPECT_EQ(forward, (QList<QWidget*> { save, drop, cancel, save }));
    EXPECT_EQ(backward, (QList<QWidget*> { cancel, drop, save }));
    EXPECT_TRUE(RowKept()); // Escape called New off
}

// --- The exit dialog --------------------------------------------------------------------------

TEST_F(UnsavedResults, TheExitDialogSaysSoAndOffersSavingFirst)
{
    mainwindow::Manager& m = w.M();
    m.FrameLabel[2]->SetCaption("Do you really want to exit?");
    m.ShowExitDialog();
    EXPECT_EQ(m.FrameLabel[2]->Caption(), "Save the changed results before Brontal exits?");
    EXPECT_TRUE(m.CommandButton[51]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton[51]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m.ControllerBox[0]->isVisible());

    // Saved: the language's question again, and no save button outside a session.
    w.Run(14);
    m.ShowExitDialog();
    EXPECT_EQ(m.FrameLabel[2]->Caption(), "Do you really want to exit?");
    EXPECT_FALSE(m.CommandButton[51]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton[2]);
}

TEST(ResultsFingerprint, CountsEachRowOnceWhereverItStands)
{
    core::TextTable3D a(24, 6, 4);
    EXPECT_EQ(mainwindow::ResultsFingerprint(a), 0u);
    a.Cell(0, 0, 0) = "Eve";
    a.Cell(0, 1, 0) = "1 U";
    a.Cell(0, 0, 1) = "Bob";
    a.Cell(0, 1, 1) = "2 U";
    core::TextTable3D sorted = a;
    sorted.SwapRows(0, 0, 1);
    EXPECT_EQ(mainwindow::ResultsFingerprint(a), mainwindow::ResultsFingerprint(sorted));
    core::TextTable3D moved(24, 6, 4);
    moved.Cell(1, 0, 0) = "Eve";
    moved.Cell(1, 1, 0) = "1 U";
    moved.Cell(1, 0, 1) = "Bob";
    moved.Cell(1, 1, 1) = "2 U";
    EXPECT_NE(mainwindow::ResultsFingerprint(a), mainwindow::ResultsFingerprint(moved));
    core::TextTable3D changed = a;
    changed.Cell(0, 1, 1) = "3 U";
    EXPECT_NE(mainwindow::ResultsFingerprint(a), mainwindow::ResultsFingerprint(changed));
    // Two cells' texts swapped within a row are another row.
    core::TextTable3D swapped = a;
    swapped.Cell(0, 0, 0) = "1 U";
    swapped.Cell(0, 1, 0) = "Eve";
    EXPECT_NE(mainwindow::ResultsFingerprint(a), mainwindow::ResultsFingerprint(swapped));
}

} // namespace
