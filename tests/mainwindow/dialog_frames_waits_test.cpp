// The message box, question box and text prompt on their dialog frames: the
// message box's size and buttons, questions and prompts answered by the user
// while they wait, a message that arrives during a question, nested questions,
// the waits ending when the window closes, the pointer over the window while a
// question or prompt waits, and the file chooser.
#include "dialog_world.h"
#include "mainwindow/file_chooser.h"
#include "platform/forms/units.h"
#include "support/pointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::DialogWorld;

namespace {

// Fixture shared by the message box, question and prompt tests. Each test gets a fresh DialogWorld
// and a single-shot guard timer. If some wait is still running after 20 seconds, the guard records
// a failure and calls CancelWaits, so the nested wait returns instead of holding the test run
// forever.
class MessageBoxTest : public ::testing::Test {
protected:
    DialogWorld w;
    QTimer guard;

    // The guard is started before the test body runs, so its timeout can fire from inside
    // whichever wait the test is stuck in; the tests rely on waits handling events, because their
    // Soon callbacks answer from within AskYesNo and PromptForText.
    void SetUp() override
    {
        // A wait nobody answers would block the test for good: end it instead.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            ADD_FAILURE() << "a wait was never answered";
            w.messages->CancelWaits();
        });
        guard.start(20000);
    }

    // Frame13 and Frame8 pick the message and prompt frames out of w.frames by index. Shown reads
    // the message label, which during a question holds the question's text rather than any
    // message.
    controls::ControllerBox& Frame13() { return *w.frames[mainwindow::MessageFrame]; }
    controls::ControllerBox& Frame8() { return *w.frames[mainwindow::PromptFrame]; }
    QString Shown() const { return w.messageLabel->text(); }
};

// ShowMessage does not wait: it shows frame 13 without taking the window lock (depth stays 0) and
// returns. The caption's surrounding spaces are trimmed, OK is the only button, and kind 0 selects
// the icon colour checked at the end.
TEST_F(MessageBoxTest, MessageBoxIsSizedAroundItsTextAndReturnsAtOnce)
{
    w.messages->ShowMessage(QStringLiteral("Saved."), QStringLiteral("  Results  "), 0);

    EXPECT_TRUE(Frame13().isVisible());
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    EXPECT_EQ(Frame13().Caption(), QStringLiteral("Results"));
    EXPECT_EQ(w.okButton->Caption(), QStringLiteral("&OK"));
    EXPECT_FALSE(w.yesButton->isVisible());
    EXPECT_EQ(Shown(), QStringLiteral("Saved."));
    EXPECT_EQ(w.IconColour(), testing_support::IconKindColour(0));

    const QLabel& label = *w.messageLabel;
    EXPECT_GT(label.width(), 0);
    // Width: label width + label left + 16 px, or the title with the icon right of it
    // when that is wider; height: label height + label top + 3 x 16 px + 8 px.
    const controls::ControllerBox& frame = Frame13();
    // The title width is summed in twips and divided by 15 to get pixels: caption left plus
    // caption width plus icon width, then 8 + 8 + 1 px of margin. The frame must be within 1 px of
    // the larger of this and the label's right edge plus 16.
    const double titleWidth
        = (frame.ClBCaption1.Left() + frame.ClBCaption1.Width() + frame.ClBImage0.Width()) / 15.0 + 8 + 8 + 1;
    EXPECT_NEAR(Frame13().width(), std::max<double>(label.width() + label.x() + 16, titleWidth), 1.0);
    EXPECT_GT(frame.ClBImage0.Left(), frame.ClBCaption1.Left() + frame.ClBCaption1.Width());
    EXPECT_EQ(Frame13().height(), label.height() + label.y() + 3 * 16 + 8);
    // OK in the middle (plus 16 px), 16 px under the text.
    EXPECT_NEAR(w.okButton->x(), Frame13().width() / 2.0 - w.okButton->width() / 2.0 + 16, 0.5);
    EXPECT_EQ(w.okButton->y(), label.y() + label.height() + 16);
    // hasFocus can only hold while the application has a focus window; runs without one accept
    // either outcome.
    EXPECT_TRUE(w.okButton->hasFocus() || !QApplication::focusWindow());
}

TEST_F(MessageBoxTest, LongMessagesWrapToTheMessageWidth)
{
    const QString text = QStringLiteral("The results file could not be opened because it is damaged or was "
                                        "written by a program that this version does not understand at all.");
    w.messages->ShowMessage(text, QStringLiteral("Open"), 1);

    // Wrapping must insert at least one line break into this long text.
    EXPECT_GE(Shown().count(QLatin1Char('\n')), 1);
    // The label width is converted to twips (times 15) and may exceed MessageWrapWidth by at most
    // one pixel, 15 twips.
    EXPECT_LE(w.messageLabel->width() * 15, mainwindow::MessageWrapWidth + 15);
    EXPECT_EQ(Frame13().width(), w.messageLabel->width() + w.messageLabel->x() + 16);
    EXPECT_EQ(Frame13().height(), w.messageLabel->height() + w.messageLabel->y() + 3 * 16 + 8);
    EXPECT_EQ(w.IconColour(), testing_support::IconKindColour(1));
    // Spaces and line breaks are stripped from both sides. This proves that wrapping adds or loses
    // no other character and keeps their order.
    EXPECT_EQ(QString(Shown()).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
        QString(text).remove(QLatin1Char(' ')));
}

// A message shown while another is on screen is not queued behind it. It takes over the label and
// caption, so a single OK click closes the frame.
TEST_F(MessageBoxTest, ASecondMessageReplacesTheFirstAndOneOkClosesIt)
{
    w.messages->ShowMessage(QStringLiteral("first"), QStringLiteral("One"), 0);
    w.messages->ShowMessage(QStringLiteral("second"), QStringLiteral("Two"), 2);
    EXPECT_EQ(Shown(), QStringLiteral("second"));
    EXPECT_EQ(Frame13().Caption(), QStringLiteral("Two"));
    EXPECT_EQ(w.IconColour(), testing_support::IconKindColour(0)); // kind 2 keeps the icon shown
    DialogWorld::Click(*w.okButton);
    EXPECT_FALSE(Frame13().isVisible());
}

// With the icon picture deleted from the data folder, the icon pixmap stays null, but the message
// is still shown.
TEST_F(MessageBoxTest, AMissingIconPictureShowsNoIcon)
{
    QFile::remove(w.programFolder + QStringLiteral("data/graphic3.dat"));
    w.messages->ShowMessage(QStringLiteral("text"), QStringLiteral("title"), 1);
    EXPECT_TRUE(w.iconImage->pixmap().isNull());
    EXPECT_TRUE(Frame13().isVisible());
}

// button is the command button index to click: 52 clicks yesButton, and any other value clicks
// okButton, which a question relabels "&No". expected is what AskYesNo must return.
struct AnswerCase {
    const char* name;
    int button;
    bool expected;
};

class QuestionAnswers : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(QuestionAnswers, WaitsLockedUntilTheUserAnswers)
{
    bool lockedWhileWaiting = false;
    bool placed = false;
    // The lambda's checks run during AskYesNo's wait. Its click is what answers the question, and
    // its flags are read only after the question returns.
    DialogWorld::Soon([&] {
        // Only the question, the title bar and the exit question are usable now.
        lockedWhileWaiting = w.dialogs->LockDepth() == 1 && Frame13().Enabled() && !w.frames[5]->Enabled()
            && w.frames[0]->Enabled() && w.headers[0]->isEnabled() && !w.headers[1]->isEnabled()
            && !w.panels[0]->Enabled() && w.messages->QuestionTag().isEmpty();
        // Side by side about the middle, 8 px apart, the affirmative one on the left.
        const double half = Frame13().width() * 15 / 2.0;
        // Worked case: a 300 px frame gives half = 2250 twips, so No starts at 2250 + 300 = 2550
        // twips = 170 px. With an 80 px (1200 twip) button, Yes starts at 2250 - 1200 + 180 = 1230
        // twips = 82 px. That leaves 170 - 162 = 8 px between them.
        const int okLeft = platform::forms::TwipsToPixels(half + 240 + 60, 15);
        const int yesLeft = platform::forms::TwipsToPixels(half - w.okButton->width() * 15 + 240 - 60, 15);
        placed = w.yesButton->isVisible() && w.okButton->Caption() == QStringLiteral("&No")
            && w.okButton->x() == okLeft && w.yesButton->x() == yesLeft && w.okButton->y() == w.yesButton->y()
            && w.okButton->y() == w.messageLabel->y() + w.messageLabel->height() + 16;
        DialogWorld::Click(GetParam().button == 52 ? *w.yesButton : *w.okButton);
    });
    // Kind 2 is passed here. After the answer the lock is fully released (depth 0), frame 5 is
    // usable again, and the icon colour is the one for kind 2.
    const bool answer
        = w.messages->AskYesNo(QStringLiteral("Leave the session?"), QStringLiteral("Leave"), 2);

    EXPECT_TRUE(lockedWhileWaiting);
    EXPECT_TRUE(placed);
    EXPECT_EQ(answer, GetParam().expected);
    EXPECT_FALSE(Frame13().isVisible());
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    EXPECT_TRUE(w.frames[5]->Enabled());
    EXPECT_EQ(w.IconColour(), testing_support::IconKindColour(2));
}

const AnswerCase answerCases[] = {
    { "AffirmativeButton", 52, true },
    { "NegativeButton", 39, false },
};

INSTANTIATE_TEST_SUITE_P(Question, QuestionAnswers, ::testing::ValuesIn(answerCases),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A message arriving while a question waits is held, not shown. The label keeps the question, and
// the held count becomes 1. Once the question is answered, the held message appears as an ordinary
// message with only OK.
TEST_F(MessageBoxTest, AMessageDuringAQuestionWaitsAndDoesNotAnswerIt)
{
    QString shownWhileHeld;
    DialogWorld::Soon([&] {
        // A message arrives from an event handled during the wait.
        w.messages->ShowMessage(QStringLiteral("A user joined."), QStringLiteral("Session"), 0);
        shownWhileHeld = Shown();
        EXPECT_EQ(w.messages->HeldMessages(), 1);
        EXPECT_TRUE(w.yesButton->isVisible());
        DialogWorld::Click(*w.yesButton);
    });
    const bool answer = w.messages->AskYesNo(QStringLiteral("Start the run?"), QStringLiteral("Run"), 0);

    EXPECT_TRUE(answer);
    EXPECT_EQ(shownWhileHeld, QStringLiteral("Start the run?"));
    // Then the message is shown, as a message.
    EXPECT_TRUE(Frame13().isVisible());
    EXPECT_EQ(Shown(), QStringLiteral("A user joined."));
    EXPECT_EQ(Frame13().Caption(), QStringLiteral("Session"));
    EXPECT_FALSE(w.yesButton->isVisible());
    EXPECT_EQ(w.okButton->Caption(), QStringLiteral("&OK"));
    EXPECT_EQ(w.messages->HeldMessages(), 0);
    DialogWorld::Click(*w.okButton);
    EXPECT_FALSE(Frame13().isVisible());
}

// Held messages come back in arrival order, one per OK click; the frame closes only after the
// last.
TEST_F(MessageBoxTest, HeldMessagesAreShownOneAfterAnother)
{
    DialogWorld::Soon([&] {
        w.messages->ShowMessage(QStringLiteral("one"), QStringLiteral("1"), 0);
        w.messages->ShowMessage(QStringLiteral("two"), QStringLiteral("2"), 0);
        DialogWorld::Click(*w.okButton); // "No"
    });
    EXPECT_FALSE(w.messages->AskYesNo(QStringLiteral("Ask"), QStringLiteral("Q"), 0));
    EXPECT_EQ(Shown(), QStringLiteral("one"));
    DialogWorld::Click(*w.okButton);
    EXPECT_EQ(Shown(), QStringLiteral("two"));
    EXPECT_TRUE(Frame13().isVisible());
    DialogWorld::Click(*w.okButton);
    EXPECT_FALSE(Frame13().isVisible());
}

// Messages 0 to 39 arrive during the question. Only the newest MaxHeldMessages are kept, and the
// oldest are dropped. With a cap of 10, messages 30 to 39 survive, so "30" is shown first after
// the answer.
TEST_F(MessageBoxTest, AFloodOfMessagesDuringAQuestionKeepsTheNewest)
{
    DialogWorld::Soon([&] {
        for (int i = 0; i < 40; ++i)
            w.messages->ShowMessage(QString::number(i), QStringLiteral("Notice"), 0);
        EXPECT_EQ(w.messages->HeldMessages(), mainwindow::MaxHeldMessages);
        DialogWorld::Click(*w.yesButton);
    });
    EXPECT_TRUE(w.messages->AskYesNo(QStringLiteral("Ask"), QStringLiteral("Q"), 0));
    EXPECT_EQ(Shown(), QString::number(40 - mainwindow::MaxHeldMessages));
}

// A message on screen when the question is asked is saved and shown again once the question ends.
TEST_F(MessageBoxTest, AMessageShownBeforeAQuestionComesBackAfterIt)
{
    w.messages->ShowMessage(QStringLiteral("Saved."), QStringLiteral("Results"), 0);
    DialogWorld::Soon([&] { DialogWorld::Click(*w.yesButton); });
    EXPECT_TRUE(w.messages->AskYesNo(QStringLiteral("Ask"), QStringLiteral("Q"), 0));
    EXPECT_TRUE(Frame13().isVisible());
    EXPECT_EQ(Shown(), QStringLiteral("Saved."));
}

// Hiding the message before the question means nothing is saved: the frame stays closed and the
// held count is 0.
TEST_F(MessageBoxTest, AMessageAlreadyClosedDoesNotComeBackAfterAQuestion)
{
    w.messages->ShowMessage(QStringLiteral("Saved."), QStringLiteral("Results"), 0);
    w.dialogs->HideFrame(mainwindow::MessageFrame);
    DialogWorld::Soon([&] { DialogWorld::Click(*w.yesButton); });
    EXPECT_TRUE(w.messages->AskYesNo(QStringLiteral("Ask"), QStringLiteral("Q"), 0));
    EXPECT_FALSE(Frame13().isVisible());
    EXPECT_EQ(w.messages->HeldMessages(), 0);
}

// The inner click is scheduled before the inner AskYesNo, so it answers the inner wait. The No
// click is scheduled after the inner question returns, so it answers the outer one. Between them
// the outer question's text and its single lock level (depth 1) must be back.
TEST_F(MessageBoxTest, AQuestionAskedDuringAQuestionGetsItsOwnAnswer)
{
    bool inner = false;
    QString outerShownAgain;
    DialogWorld::Soon([&] {
        DialogWorld::Soon([&] { DialogWorld::Click(*w.yesButton); });
        inner = w.messages->AskYesNo(QStringLiteral("inner"), QStringLiteral("Inner"), 0);
        outerShownAgain = Shown();
        EXPECT_TRUE(Frame13().isVisible());
        EXPECT_EQ(w.dialogs->LockDepth(), 1);
        DialogWorld::Soon([&] { DialogWorld::Click(*w.okButton); });
    });
    const bool outer = w.messages->AskYesNo(QStringLiteral("outer"), QStringLiteral("Outer"), 1);

    EXPECT_TRUE(inner);
    EXPECT_FALSE(outer);
    EXPECT_EQ(outerShownAgain, QStringLiteral("outer"));
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
}

// typed is keyed into the prompt field, confirm says how the prompt is closed, and expected is
// PromptForText's result as UTF-8.
struct PromptCase {
    const char* name;
    const char* typed;
    enum class Confirm { OkButton, CancelButton, EnterKey } confirm;
    const char* expected;
};

class PromptAnswers : public MessageBoxTest, public ::testing::WithParamInterface<PromptCase> { };

TEST_P(PromptAnswers, ReturnsWhatTheUserConfirmed)
{
    const PromptCase& c = GetParam();
    // Text left in the field beforehand must be cleared when the prompt opens; the lambda checks
    // the field is empty.
    w.promptField->SetText(QStringLiteral("left from last time"));
    bool lockedWhileWaiting = false;
    DialogWorld::Soon([&] {
        // While the prompt waits, frame 8 and frame 13 are usable while frame 2 is locked. Frame 0
        // stays usable, the field is empty, and the prompt tag is "0".
        lockedWhileWaiting = Frame8().isVisible() && Frame8().Enabled() && Frame13().Enabled()
            && !w.frames[2]->Enabled() && w.frames[0]->Enabled() && w.promptField->Text().isEmpty()
            && w.messages->PromptTag() == QStringLiteral("0");
        QTest::keyClicks(&w.promptField->WrBText, QString::fromUtf8(c.typed));
        switch (c.confirm) {
        case PromptCase::Confirm::OkButton:
            DialogWorld::Click(*w.promptOk);
            break;
        case PromptCase::Confirm::CancelButton:
            DialogWorld::Click(*w.promptCancel);
            break;
        case PromptCase::Confirm::EnterKey:
            QTest::keyClick(&w.promptField->WrBText, Qt::Key_Return);
            break;
        }
    });
    const QString answer = w.messages->PromptForText();

    EXPECT_TRUE(lockedWhileWaiting);
    EXPECT_EQ(answer, QString::fromUtf8(c.expected));
    EXPECT_FALSE(Frame8().isVisible());
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    EXPECT_TRUE(w.frames[2]->Enabled());
}

// Confirming an empty field with OK returns the empty text. Cancel discards what was typed and
// returns a marker string instead, so the two stay distinguishable.
const PromptCase promptCases[] = {
    { "OkReturnsTheText", "Secret Word", PromptCase::Confirm::OkButton, "Secret Word" },
    { "EnterActsAsOk", "by enter", PromptCase::Confirm::EnterKey, "by enter" },
    { "EmptyOkIsEmptyNotCancel", "", PromptCase::Confirm::OkButton, "" },
    { "CancelReturnsTheMarker", "typed", PromptCase::Confirm::CancelButton, "\xC2\xA1" },
};

INSTANTIATE_TEST_SUITE_P(Prompt, PromptAnswers, ::testing::ValuesIn(promptCases),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// While a question or prompt waits, the pointer says the rest of the window is
// blocked; the waiting frame and the title bar keep the ordinary pointer.
class WaitPointers : public MessageBoxTest, public ::testing::WithParamInterface<bool> { };

// The parameter picks a prompt (true) or a question (false). The bars and panel get real geometry
// so that PointerOver has somewhere to point. The pointers are sampled inside the wait and again
// after it, when every part must be back to the arrow.
TEST_P(WaitPointers, BlockedOverTheLockedPartsOnly)
{
    using testing_support::PointerOver;
    const bool prompt = GetParam();
    w.headers[0]->setGeometry(0, 0, 801, 20); // title bar
    w.headers[2]->setGeometry(0, 40, 801, 20); // menu bar
    w.panels[0]->setGeometry(0, 100, 150, 300);
    EXPECT_EQ(PointerOver(w.window, *w.panels[0]), Qt::ArrowCursor);
    Qt::CursorShape page {}, menuBar {}, titleBar {}, waiting {};
    DialogWorld::Soon([&] {
        page = PointerOver(w.window, *w.panels[0]);
        menuBar = PointerOver(w.window, *w.headers[2]);
        titleBar = PointerOver(w.window, *w.headers[0]);
        // (4, 4) is a point just inside the waiting frame's top-left corner.
        waiting = PointerOver(w.window, prompt ? Frame8() : Frame13(), QPoint(4, 4));
        DialogWorld::Click(prompt ? *w.promptCancel : *w.okButton);
    });
    if (prompt)
        w.messages->PromptForText();
    else
        w.messages->AskYesNo(QStringLiteral("Leave the session?"), QStringLiteral("Leave"), 2);

    EXPECT_EQ(page, Qt::ForbiddenCursor);
    EXPECT_EQ(menuBar, Qt::ForbiddenCursor);
    EXPECT_EQ(titleBar, Qt::ArrowCursor);
    EXPECT_EQ(waiting, Qt::ArrowCursor);
    EXPECT_EQ(PointerOver(w.window, *w.panels[0]), Qt::ArrowCursor);
    EXPECT_EQ(PointerOver(w.window, *w.headers[2]), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(Wait, WaitPointers, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Prompt" : "Question"); });

// Both prompts share one field. The inner prompt clears it and returns "inner". Afterwards the
// field must again hold "outer text" with frame 8 still shown, so the outer OK returns the outer
// text.
TEST_F(MessageBoxTest, APromptInsideAPromptGivesTheFirstItsTextBack)
{
    QString inner;
    DialogWorld::Soon([&] {
        QTest::keyClicks(&w.promptField->WrBText, QStringLiteral("outer text"));
        DialogWorld::Soon([&] {
            QTest::keyClicks(&w.promptField->WrBText, QStringLiteral("inner"));
            DialogWorld::Click(*w.promptOk);
        });
        inner = w.messages->PromptForText();
        EXPECT_TRUE(Frame8().isVisible());
        EXPECT_EQ(w.promptField->Text(), QStringLiteral("outer text"));
        DialogWorld::Soon([&] { DialogWorld::Click(*w.promptOk); });
    });
    EXPECT_EQ(w.messages->PromptForText(), QStringLiteral("outer text"));
    EXPECT_EQ(inner, QStringLiteral("inner"));
}

TEST_F(MessageBoxTest, ClosingTheWindowEndsTheWaitsWithTheNegativeAnswers)
{
    QString prompt;
    DialogWorld::Soon([&] {
        // The close is scheduled from the outer wait before the prompt starts, so it lands two
        // waits deep. Both the prompt and the question must end: the prompt with PromptCancelled,
        // the question with false.
        DialogWorld::Soon([&] { w.window.close(); });
        prompt = w.messages->PromptForText();
    });
    const bool answer = w.messages->AskYesNo(QStringLiteral("Save first?"), QStringLiteral("Exit"), 0);

    EXPECT_FALSE(answer);
    EXPECT_EQ(prompt, mainwindow::PromptCancelled);
    EXPECT_TRUE(w.messages->Closing());
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    // The program is ending: later questions and prompts do not wait.
    EXPECT_FALSE(w.messages->AskYesNo(QStringLiteral("again?"), QStringLiteral("Exit"), 0));
    EXPECT_EQ(w.messages->PromptForText(), mainwindow::PromptCancelled);
}

// Destroying the window's owner during a nested prompt ends both waits negatively. Frame lookups
// then give nullptr, and the later ShowMessage only has to return.
TEST_F(MessageBoxTest, TheWindowDestroyedDuringAQuestionEndsItSafely)
{
    DialogWorld::Soon([&] {
        DialogWorld::Soon([&] { w.owner.reset(); }); // the program unloads its window
        EXPECT_EQ(w.messages->PromptForText(), mainwindow::PromptCancelled);
    });
    EXPECT_FALSE(w.messages->AskYesNo(QStringLiteral("Save first?"), QStringLiteral("Exit"), 0));
    EXPECT_TRUE(w.messages->Closing());
    EXPECT_EQ(w.dialogs->Frame(mainwindow::MessageFrame), nullptr);
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    w.messages->ShowMessage(QStringLiteral("late"), QStringLiteral("late"), 0); // nothing left to show it on
}

// The close event is sent directly rather than through close(). The check is scheduled afterwards,
// so it runs once the event has been handled: Closing must still be false and the question still
// answerable.
TEST_F(MessageBoxTest, ARefusedCloseLeavesTheQuestionWaiting)
{
    DialogWorld::Soon([&] {
        // A close request that the window turns down: it stays on screen.
        QCloseEvent request;
        QApplication::sendEvent(&w.window, &request);
        DialogWorld::Soon([&] {
            EXPECT_FALSE(w.messages->Closing());
            DialogWorld::Click(*w.yesButton);
        });
    });
    EXPECT_TRUE(w.messages->AskYesNo(QStringLiteral("Still here?"), QStringLiteral("Q"), 0));
    EXPECT_TRUE(w.window.isVisible());
}

// CancelWaits ends a question with false and a prompt with PromptCancelled. Unlike a close, it
// leaves Closing false, so later waits still wait.
TEST_F(MessageBoxTest, CancellingTheWaitsAnswersNegatively)
{
    DialogWorld::Soon([&] { w.messages->CancelWaits(); });
    EXPECT_FALSE(w.messages->AskYesNo(QStringLiteral("Ask"), QStringLiteral("Q"), 0));
    EXPECT_FALSE(Frame13().isVisible());
    EXPECT_EQ(w.dialogs->LockDepth(), 0);
    EXPECT_FALSE(w.messages->Closing());

    DialogWorld::Soon([&] { w.messages->CancelWaits(); });
    EXPECT_EQ(w.messages->PromptForText(), mainwindow::PromptCancelled);
}

// WaitOutside polls its predicate until it holds (Answered), until CancelWaits (Cancelled), or
// until its time-out in milliseconds passes (TimedOut).
TEST_F(MessageBoxTest, WaitsOnTheOutsideEndOnTheirAnswerOnCancelAndOnClose)
{
    using Outcome = platform::forms::ModalWait::Outcome;
    bool arrived = false;
    DialogWorld::Soon([&] { arrived = true; });
    EXPECT_EQ(w.messages->WaitOutside([&] { return arrived; }, 60000), Outcome::Answered);

    DialogWorld::Soon([&] { w.messages->CancelWaits(); });
    EXPECT_EQ(w.messages->WaitOutside([] { return false; }, 60000), Outcome::Cancelled);

    // A peer that never answers: the wait gives up after its time-out (1 ms,
    // gone by the wait's first yield).
    EXPECT_EQ(w.messages->WaitOutside([] { return false; }, 1), Outcome::TimedOut);

    DialogWorld::Soon([&] { w.window.close(); });
    // With a close scheduled just before, a time-out of 0 must still give Cancelled, not TimedOut.
    // After that, Closing makes even a 60-second wait return Cancelled immediately.
    EXPECT_EQ(w.messages->WaitOutside([] { return false; }, 0), Outcome::Cancelled);
    EXPECT_EQ(w.messages->WaitOutside([] { return false; }, 60000), Outcome::Cancelled); // closing: at once
}

// FakeChooser records each call as mode (as a number), title, filter and start folder, and returns
// answer, which is empty unless a test sets it.
struct FakeChooser : mainwindow::FileChooser {
    QString answer;
    std::vector<QStringList> calls;
    QString Choose(int mode, const QString& title, const QString& filter, const QString& startFolder) override
    {
        calls.push_back({ QString::number(mode), title, filter, startFolder });
        return answer;
    }
};

// ChooseFile must hand back the chosen path unchanged, upper-case letters and extension included.
// The recorded call shows ChooseSave reaching the chooser as mode 1.
TEST(ChooseFile, KeepsTheCaseOfTheChosenPath)
{
    FakeChooser chooser;
    chooser.answer = QStringLiteral("/home/Ann/Results/Friday Night.BNT");
    EXPECT_EQ(mainwindow::ChooseFile(chooser, mainwindow::ChooseSave, QStringLiteral("Save"),
                  QStringLiteral("Results (*.bnt)"), QStringLiteral("/home/Ann/")),
        QStringLiteral("/home/Ann/Results/Friday Night.BNT"));
    ASSERT_EQ(chooser.calls.size(), 1u);
    EXPECT_EQ(chooser.calls[0], (QStringList { "1", "Save", "Results (*.bnt)", "/home/Ann/" }));
}

// An empty answer means cancel and gives the empty text. Mode 2 is neither open nor save, so the
// chooser is not called at all (one call recorded) and the result is empty even with an answer
// set.
TEST(ChooseFile, CancelGivesTheEmptyTextAndOtherModesShowNothing)
{
    FakeChooser chooser;
    EXPECT_EQ(mainwindow::ChooseFile(chooser, mainwindow::ChooseOpen, QStringLiteral("Open"),
                  QStringLiteral("Results (*.bnt)"), QString()),
        QString());
    chooser.answer = QStringLiteral("/x");
    EXPECT_EQ(mainwindow::ChooseFile(chooser, 2, QStringLiteral("?"), QString(), QString()), QString());
    EXPECT_EQ(chooser.calls.size(), 1u);
}

TEST(ChooseFile, TheRealDialogReturnsTheNameAsTyped)
{
    QTemporaryDir folder;
    const QString wanted = folder.path() + QStringLiteral("/Mixed Case.Bnt");
    // The single-shot runs once the modal QFileDialog's own event loop is running, which is why
    // activeModalWidget finds it. It selects the file and accepts the dialog as a user would.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save results"));
        dialog->selectFile(wanted);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    mainwindow::QtFileChooser chooser;
    EXPECT_EQ(mainwindow::ChooseFile(chooser, mainwindow::ChooseSave, QStringLiteral("Save results"),
                  QStringLiteral("Results (*.bnt)"), folder.path()),
        wanted);
}

// A name typed without an extension comes back with the first filter's, so the
// dialog's question about replacing a file is about the file that is written.
TEST(ChooseFile, TheRealSaveDialogAddsTheFiltersExtension)
{
    // "Results1" is typed without an extension. The result must carry ".bnt", taken from the first
    // filter, "*.bnt".
    QTemporaryDir folder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(folder.path() + QStringLiteral("/Results1"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    mainwindow::QtFileChooser chooser;
    EXPECT_EQ(mainwindow::ChooseFile(chooser, mainwindow::ChooseSave, QStringLiteral("Save results"),
                  QStringLiteral("Brontal results (*.bnt);;All files (*)"), folder.path()),
        folder.path() + QStringLiteral("/Results1.bnt"));
}

} // namespace
