// The text fields: the limits of the two count fields on leaving them and on
// Enter, Enter in the dialog fields, the buttons that follow typing, the shared
// drop-down's focus hand-over, the drive and connection-type fields, and the
// address field with its jump list.
#include "mainwindow/manager_world.h"
#include "mainwindow/recording_services.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/text_fields.h"
#include "support/qt_printers.h"

#include "core/registry_access.h"
#include "core/shared_tables.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow;
using namespace mainwindow::testing;
using testing_support::ManagerWorld;

namespace {

// Fixture that builds a 1024x768 manager world wired to recording doubles, all appending to the
// one log that tests compare. Members are initialized in declaration order, so log precedes the
// recorders, folder precedes registry, and session and commands exist before world calls
// Services() in its initializer.
class Fields : public ::testing::Test {
public:
    // Hands the world the addresses of the recording session and commands, so calls the manager
    // makes through them land in log; it runs while world is being built.
    Manager::Services Services()
    {
        Manager::Services services;
        services.session = &session;
        services.commands = &commands;
        return services;
    }

    // Hooks the network, settings store and engine into the manager, with engine.run pointing into
    // the world's own state, then creates the settings key and fully resets the shared tables.
    // Texts 162 and 400 become the prefixes of the raised and lowered messages, and 163 and 164
    // the message frame captions checked by the count tests.
    Fields()
    {
        m.SetNetwork(&online);
        m.SetSettingsStore(&store);
        engine.run = &world.state.run;
        m.SetEngine(&engine);
        core::CreateSettingsKey(registry, core::SettingsKey);
        core::ResetSharedTables(world.state.tables, core::FullReset);
        world.state.texts.SetLanguageText(162, QStringLiteral("Raised to"));
        world.state.texts.SetLanguageText(400, QStringLiteral("Lowered to"));
        world.state.texts.SetLanguageText(163, QStringLiteral("Chat lines"));
        world.state.texts.SetLanguageText(164, QStringLiteral("Score rows"));
        // The window is made active so focusWidget checks report the focus the handlers set.
        QApplication::setActiveWindow(&m);
        // Cleared last so that nothing the recorders logged during setup counts against a test.
        log.clear();
    }

    controls::WriteBox& Box(int n) { return *m.WriteBox[size_t(n)]; }
    // Reads the frame's own hidden flag, so the answer does not hang on whether the whole window
    // is on screen.
    bool Shown(int frame) { return !m.ControllerBox[size_t(frame)]->isHidden(); }
    bool Enabled(int button) { return m.CommandButton[size_t(button)]->isEnabled(); }
    // Emits the field's key signal directly with a zero second argument instead of sending a real
    // key event.
    void Key(int field, int keyCode) { emit Box(field).KeyPressed(keyCode, 0); }
    // The field loses the focus to another control of the window.
    void Leave(int field)
    {
        // A tab-reason focus-out goes straight to the inner text widget; processEvents then runs
        // any queued handling, such as a message or a focus move, before the test checks.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&Box(field).WrBText, &out);
        QApplication::processEvents();
    }
    // The label holding the text of the message frame, for example "Raised to 50.".
    QString MessageText() { return m.FrameLabel[25]->Caption(); }

    // Shared by every recorder; each recorded call adds one entry such as "HostServer" or
    // "JoinServer -1".
    QStringList log;
    RecordingSession session { log };
    RecordingCommands commands { log };
    NetworkValues networkValues;
    RecordingOnline online { log, networkValues };
    RecordingEngine engine { log };
    // Holds the registry file and the drive paths; the folder goes away with the fixture.
    QTemporaryDir folder;
    core::Registry registry { folder.filePath(QStringLiteral("registry.ini")) };
    ManagerWorld world { 1024, 768, Services() };
    Manager& m = world.M();
    FixedCpu cpu;
    // The memory-status lambda returns a default-built value, and FixedCpu supplies the processor
    // side, so the store reads no live system values.
    SettingsStore store { world.state, registry, m, cpu, [] { return platform::sysinfo::MemoryStatus {}; } };
};

// --- The count fields --------------------------------------------------------------------

struct CountCase {
    // One row: the field, the text typed, the text expected after leaving, and the expected
    // message, empty when none may appear.
    const char* name;
    int field;
    const char* typed;
    const char* kept; // the text afterwards
    const char* message; // empty: none shown
};

class Counts : public Fields, public ::testing::WithParamInterface<CountCase> { };

TEST_P(Counts, LeavingAFieldKeepsItsCountInRange)
{
    const CountCase& c = GetParam();
    // The limits apply only while frame 16 is shown; the closed-dialog test shows that leaving
    // without it changes nothing.
    m.Frames().ShowFrame(16);
    Box(c.field).SetText(QString::fromLatin1(c.typed));
    Leave(c.field);
    EXPECT_EQ(Box(c.field).Text(), QString::fromLatin1(c.kept));
    // Checks only the first character, so an empty message string means the message frame must
    // stay hidden.
    if (*c.message) {
        ASSERT_TRUE(Shown(MessageFrame));
        EXPECT_EQ(MessageText(), QString::fromLatin1(c.message));
        // The frame's caption names the field: "Chat lines" for the chat field, "Score rows" for
        // the other.
        EXPECT_EQ(m.ControllerBox[MessageFrame]->Caption(),
            c.field == ChatLinesField ? QStringLiteral("Chat lines") : QStringLiteral("Score rows"));
        // The focus goes back to the field.
        EXPECT_EQ(m.focusWidget(), &Box(c.field).WrBText);
    } else {
        EXPECT_FALSE(Shown(MessageFrame));
    }
}

// Chat lines stay within 50..5000 and score rows within 10..1000. Text with no digits, or none at
// all, counts as below the minimum: "many" becomes "50" with "Raised to 50.", "" becomes "10".
// Each message is text 162 or 400 plus the limit and a period.
INSTANTIATE_TEST_SUITE_P(Limits, Counts,
    ::testing::Values(CountCase { "ChatBelowMinimum", 22, "49", "50", "Raised to 50." },
        CountCase { "ChatAtMinimum", 22, "50", "50", "" },
        CountCase { "ChatWithoutDigits", 22, "many", "50", "Raised to 50." },
        CountCase { "ChatAtMaximum", 22, "5000", "5000", "" },
        CountCase { "ChatAboveMaximum", 22, "99999", "5000", "Lowered to 5000." },
        CountCase { "ScoresBelowMinimum", 23, "9", "10", "Raised to 10." },
        CountCase { "ScoresEmpty", 23, "", "10", "Raised to 10." },
        CountCase { "ScoresInRange", 23, "250", "250", "" },
        CountCase { "ScoresAboveMaximum", 23, "1001", "1000", "Lowered to 1000." }),
    [](const auto& info) { return std::string(info.param.name); });

// Enter closes frame 16 and writes both settings clamped: "20" is stored as 50 and "99999" as
// 1000. The score table is resized to 1000 rows, and the message frame still shows.
TEST_F(Fields, EnterInACountFieldAppliesOnlyALimitedValue)
{
    m.Frames().ShowFrame(16);
    Box(ChatLinesField).SetText(QStringLiteral("20"));
    Box(ScoreRowsField).SetText(QStringLiteral("99999"));
    Key(ChatLinesField, EnterKeyCode);
    EXPECT_FALSE(Shown(16));
    EXPECT_EQ(
        core::ReadSetting(registry, core::SettingsKey, QStringLiteral("MaxChatLines")), QStringLiteral("50"));
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("MaxScoreLines")),
        QStringLiteral("1000"));
    EXPECT_EQ(world.state.tables.scoreTable.Rows(), 1000);
    EXPECT_TRUE(Shown(MessageFrame));
}

TEST_F(Fields, LeavingAFieldOfAClosedDialogChangesNothing)
{
    // "3" is under the 50 minimum, yet with frame 16 closed the text stays and no message appears.
    Box(ChatLinesField).SetText(QStringLiteral("3"));
    Leave(ChatLinesField);
    EXPECT_EQ(Box(ChatLinesField).Text(), QStringLiteral("3"));
    EXPECT_FALSE(Shown(MessageFrame));
}

// --- Enter in dialog fields ----------------------------------------------------------------

struct EnterCase {
    // The row names a field and the frame shown before Enter, an optional setup, the log expected,
    // and the frame that must be hidden afterwards.
    const char* name;
    int field;
    int frame; // the dialog shown
    std::function<void(Fields&)> setup;
    QStringList log;
    int hiddenAfter; // -1: the frame stays
};

class Enter : public Fields, public ::testing::WithParamInterface<EnterCase> { };

TEST_P(Enter, PressesTheDialogsButton)
{
    const EnterCase& c = GetParam();
    m.Frames().ShowFrame(c.frame);
    if (c.setup)
        c.setup(*this);
    // Cleared after setup so that only the calls caused by Enter are compared.
    log.clear();
    Key(c.field, EnterKeyCode);
    EXPECT_EQ(log, c.log);
    if (c.hiddenAfter >= 0) {
        EXPECT_FALSE(Shown(c.hiddenAfter));
    } else {
        EXPECT_TRUE(Shown(c.frame));
    }
}

// For example, Enter in field 8 of frame 7 with button 20 on logs "JoinServer -1" and hides frame
// 7; with button 20 off nothing is logged and frame 7 stays. Field 15 of frame 11 logs three
// calls, in order.
INSTANTIATE_TEST_SUITE_P(Fields, Enter,
    ::testing::Values(EnterCase { "ServerName", 1, 3, {}, { "HostServer" }, 3 },
        EnterCase { "SessionPassword", 3, 3, {}, { "HostServer" }, 3 },
        EnterCase { "JoinHost", 8, 7, [](Fields& f) { f.m.CommandButton[20]->SetEnabled(true); },
            { "JoinServer -1" }, 7 },
        // A join without an address would drop the open document for nothing.
        EnterCase { "JoinHostWhileJoinIsOff", 8, 7, [](Fields& f) { f.m.CommandButton[20]->SetEnabled(false); },
            {}, -1 },
        EnterCase { "LinkWhileAddIsOn", 15, 11,
            [](Fields& f) { f.Box(15).SetText(QStringLiteral("http://a.example/")); },
            { "AddSharedLink http://a.example/", "SendLinkList -1", "CheckSharedLinks" }, 11 },
        EnterCase { "LinkWhileAddIsOff", 15, 11,
            [](Fields& f) {
                f.Box(15).SetText(QStringLiteral("http://a.example/"));
                f.m.CommandButton[35]->SetEnabled(false);
            },
            {}, -1 },
        EnterCase { "UsersPerGraph", 24, 16, {}, {}, 16 },
        // A typed field without a button of its own presses its dialog's default.
        EnterCase { "ProxyPort", 20, 14, [](Fields& f) { f.Box(20).SetEnabled(true); },
            { "ApplyProxySettings" }, 14 },
        EnterCase { "JoinPortWhileJoinIsOn", 9, 7, {}, { "JoinServer -1" }, 7 },
        // ... but never while that default is off: the join dialog's port with no host typed.
        EnterCase { "JoinPortWhileJoinIsOff", 9, 7, [](Fields& f) { f.m.CommandButton[20]->SetEnabled(false); },
            {}, -1 },
        // The unknown-processor dialog has none: Return there sends nothing.
        EnterCase { "ProcessorDescription", 25, 17, {}, {}, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// --- The focus of a dialog that opens -----------------------------------------------------

// What the user types reaches the dialog that opened, and Return presses its button,
// whichever control opened it.
TEST_F(Fields, ADialogTakesTypingAndReturnFromTheControlThatOpenedIt)
{
    // From frame 2, control 26 of group 0 gets the focus, and Return on it opens frame 11; the
    // typed keys then reach field 15 because the focus moved there.
    m.Frames().ShowFrame(2); // test options
    m.FocusControl(0, 26);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // its add-link button
    ASSERT_TRUE(Shown(11));
    log.clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a.example/"));
    EXPECT_EQ(Box(15).Text(), QStringLiteral("a.example/"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Shown(11));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.front(), QStringLiteral("AddSharedLink a.example/"));

    // Results settings chosen from the Tools menu: Return is the dialog's OK, and
    // the menu stays shut.
    m.FocusControl(1, 5);
    // Frame 16 opens while control 5 of group 1 holds the focus; Return must still close the
    // dialog, and MenuBox[0] must stay hidden.
    m.Frames().ShowFrame(16);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Shown(16));
    EXPECT_FALSE(m.MenuBox[0]->isVisible());
}

struct FirstFocus {
    // When field is true, index names a WriteBox whose inner text widget must get the focus;
    // otherwise it names a CommandButton.
    const char* name;
    int frame;
    bool field; // a WriteBox, else a CommandButton
    int index;
};

class OpenFocus : public Fields, public ::testing::WithParamInterface<FirstFocus> { };

TEST_P(OpenFocus, GoesToTheFirstTypedFieldElseTheDefaultButton)
{
    const FirstFocus& c = GetParam();
    // The focus starts on control 0 of group 1, so the check sees the opening frame move it.
    m.FocusControl(1, 0);
    m.Frames().ShowFrame(c.frame);
    QWidget* expected = c.field ? static_cast<QWidget*>(&Box(c.index).WrBText) : m.CommandButton[size_t(c.index)];
    EXPECT_EQ(QApplication::focusWidget(), expected);
    // Shown again while it holds the focus: the focus stays where the user moved it.
    m.FocusControl(0, FrameDefaultButton(c.frame));
    // Whatever focus the frame's default button left; showing the frame again must not pull it
    // back to the first field.
    QWidget* moved = QApplication::focusWidget();
    m.Frames().ShowFrame(c.frame);
    EXPECT_EQ(QApplication::focusWidget(), moved);
}

// For example, frame 3 focuses field 1, while frame 1, which has no typed field, focuses button 0.
INSTANTIATE_TEST_SUITE_P(Frames, OpenFocus,
    ::testing::Values(FirstFocus { "Host", 3, true, 1 }, FirstFocus { "User", 6, true, 6 },
        FirstFocus { "Join", 7, true, 8 }, FirstFocus { "AddLink", 11, true, 15 },
        FirstFocus { "ResultsSettings", 16, true, 22 }, FirstFocus { "UnknownProcessor", 17, true, 25 },
        FirstFocus { "Password", 18, true, 13 }, FirstFocus { "Tip", 1, false, 0 },
        FirstFocus { "Print", 5, false, 15 }, FirstFocus { "Tasks", 10, false, 32 },
        FirstFocus { "About", 19, false, 50 }, FirstFocus { "RepeatedRun", 20, false, 53 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fields, EnterInThePromptAnswersIt)
{
    // The prompt tag starts at "0", and Enter in field 10 sets it to "1".
    EXPECT_EQ(m.Messages().PromptTag(), QStringLiteral("0"));
    Key(10, EnterKeyCode);
    EXPECT_EQ(m.Messages().PromptTag(), QStringLiteral("1"));
}

// Password and confirmation compare without regard to case: "Secret" and "other" keep button 29
// off and frame 18 open, "SECRET" agrees, and the stored password is the lower-cased "secret". The
// key press after each change is what updates button 29 here.
TEST_F(Fields, PasswordFieldsSetOnEnterOnlyWhenBothAgree)
{
    m.Frames().ShowFrame(18);
    Box(13).SetText(QStringLiteral("Secret"));
    Box(26).SetText(QStringLiteral("other"));
    Key(26, EnterKeyCode);
    EXPECT_FALSE(Enabled(29));
    EXPECT_TRUE(Shown(18));
    Box(26).SetText(QStringLiteral("SECRET"));
    Key(26, 'T');
    EXPECT_TRUE(Enabled(29));
    Key(26, EnterKeyCode);
    EXPECT_FALSE(Shown(18));
    EXPECT_EQ(world.state.tables.documentPassword, QStringLiteral("secret"));
}

// Leaving field 13 keeps the focus there while the confirmation agrees ignoring case ("sEcReT"),
// and moves it to field 26 once they differ.
TEST_F(Fields, LeavingThePasswordSendsTheFocusToItsConfirmationWhenTheyDiffer)
{
    m.Frames().ShowFrame(18);
    Box(13).SetText(QStringLiteral("Secret"));
    Box(26).SetText(QStringLiteral("sEcReT"));
    m.FocusControl(3, 13);
    Leave(13);
    EXPECT_EQ(m.focusWidget(), &Box(13).WrBText);
    Box(26).SetText(QStringLiteral("other"));
    Leave(13);
    EXPECT_EQ(m.focusWidget(), &Box(26).WrBText);
}

// A name of spaces only keeps button 17 off; the key in field 7 rechecks it. Enter in field 6 then
// closes frame 6 and writes "Alice" to cell (0, 0) of the user table.
TEST_F(Fields, TheUserDetailsButtonFollowsTheName)
{
    m.Frames().ShowFrame(6);
    Box(6).SetText(QStringLiteral("   "));
    Key(7, 'x');
    EXPECT_FALSE(Enabled(17));
    Box(6).SetText(QStringLiteral("Alice"));
    Key(7, 'x');
    EXPECT_TRUE(Enabled(17));
    EXPECT_TRUE(Shown(6));
    Key(6, EnterKeyCode);
    EXPECT_FALSE(Shown(6));
    EXPECT_EQ(world.state.tables.userTable.Cell(0, 0), QStringLiteral("Alice"));
}

TEST_F(Fields, ButtonsFollowTypedText)
{
    struct Follow {
        int field;
        controls::CommandButton* button;
    };
    // Field 8 drives button 20, field 15 button 35, and field 5 frame button 0; text of spaces
    // only counts as empty for each.
    const Follow follows[]
        = { { 8, m.CommandButton[20] }, { 15, m.CommandButton[35] }, { 5, m.FrameButton[0] } };
    for (const Follow& f : follows) {
        Box(f.field).SetText(QStringLiteral("text"));
        EXPECT_TRUE(f.button->isEnabled()) << f.field;
        Box(f.field).SetText(QStringLiteral("  "));
        EXPECT_FALSE(f.button->isEnabled()) << f.field;
    }
    // The chat-command button is usable only while the chat line is empty.
    EXPECT_TRUE(m.FrameButton[1]->isEnabled());
    Box(5).SetText(QStringLiteral("hello"));
    EXPECT_FALSE(m.FrameButton[1]->isEnabled());
}

TEST_F(Fields, EnterInTheChatLinePressesSend)
{
    // Counts Click signals of frame button 0; a plain key sends none, Enter sends exactly one.
    int sends = 0;
    QObject::connect(m.FrameButton[0], &controls::CommandButton::Click, [&sends] { ++sends; });
    Key(ChatLineField, 'a');
    EXPECT_EQ(sends, 0);
    Key(ChatLineField, EnterKeyCode);
    EXPECT_EQ(sends, 1);
}

// --- Drop-down entries ------------------------------------------------------------------------

TEST_F(Fields, ACdRomDriveWithoutADiscShowsTheWarning)
{
    // Texts 13, 16 and 17 give the warning and disc captions. The first entry's path does not
    // exist, so the action shows "No disc" in the inverted theme colour; the second entry is the
    // temporary folder, so the caption starts with "Disc: " and the tag is empty.
    world.state.texts.SetLanguageText(13, QStringLiteral("No disc"));
    world.state.texts.SetLanguageText(16, QStringLiteral("Disc:"));
    world.state.texts.SetLanguageText(17, QStringLiteral("KB"));
    Box(12).DDList_Add(QStringLiteral("cd"), folder.filePath(QStringLiteral("no-disc")));
    Box(12).DDList_Add(QStringLiteral("here"), folder.path());
    m.WriteBoxAction(12);
    EXPECT_EQ(m.LightLabel[7]->Caption(), QStringLiteral("No disc"));
    EXPECT_EQ(m.LightLabel[7]->text.ForeColor(), appearance::ThemeColor(world.state.theme.theme_invert));
    Box(12).SwitchToIndex(1);
    m.WriteBoxAction(12);
    EXPECT_TRUE(m.LightLabel[7]->Caption().startsWith(QStringLiteral("Disc: ")));
    EXPECT_TRUE(m.LightLabel[7]->Tag().isEmpty());
}

// Choosing readies the fields only: the connection itself changes with OK or Apply.
TEST_F(Fields, ANamedProxyEnablesItsFields)
{
    // Three entries, 0 to 2; only entry 2 enables fields 19 and 20 and sets LightLabel[8]'s tag to
    // "True". Walking 2, 1, 0 checks that the fields are turned off again after being on, and no
    // step logs a call.
    for (int entry = 0; entry < 3; ++entry)
        Box(18).DDList_Add(QString::number(entry), QString::number(entry));
    for (int entry : { 2, 1, 0 }) {
        Box(18).SwitchToIndex(entry);
        log.clear();
        m.WriteBoxAction(18);
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        for (int field : { 19, 20 })
            EXPECT_EQ(Box(field).isEnabled(), entry == 2) << entry;
        EXPECT_EQ(m.LightLabel[8]->Tag(), entry == 2 ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

TEST_F(Fields, TheGoOnlineSearchSourceGoesOnline)
{
    // With the first entry current the action logs nothing; switching to entry 1 logs "GoOnline
    // 0".
    Box(4).DDList_Add(QStringLiteral("LAN"), QStringLiteral("lan"));
    Box(4).DDList_Add(QStringLiteral("Online"), QStringLiteral("\u00B1"));
    m.WriteBoxAction(4);
    EXPECT_TRUE(log.isEmpty());
    Box(4).SwitchToIndex(1);
    m.WriteBoxAction(4);
    EXPECT_EQ(log, QStringList { "GoOnline 0" });
}

// The shared drop-down: opened under a field with the focus, an entry taken with
// Enter acts and gives the focus back; Escape only gives it back; leaving the list closes it.
TEST_F(Fields, TheDropDownHandsTheFocusBackToItsField)
{
    // Text 14 gives the free-space caption. Opening the drop-down of field 11 shows the shared
    // list tagged 11 with both entries and the focus on the list.
    world.state.texts.SetLanguageText(14, QStringLiteral("Free:"));
    m.Frames().ShowFrame(2);
    controls::WriteBox& drives = Box(11);
    drives.DDList_Add(QStringLiteral("first"), QStringLiteral("/no/such/drive"));
    drives.DDList_Add(QStringLiteral("scratch"), folder.path());
    emit drives.DropClick(drives.DropDownList(), 0);
    controls::WriteBoxList& list = *m.WriteBoxList;
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.Tag(), 11);
    EXPECT_EQ(m.focusWidget(), &list);
    EXPECT_EQ(list.count(), 2);

    // Row 1 is the temporary folder: Return stores its path as the field's ClickTag, updates
    // LightLabel[0], closes the list and gives the focus back to the field.
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(drives.ClickTag(), folder.path());
    EXPECT_TRUE(m.LightLabel[0]->Caption().startsWith(QStringLiteral("Free: ")));
    EXPECT_EQ(m.focusWidget(), &drives.WrBText);
    EXPECT_FALSE(list.isVisible());

    // Opened again, Escape closes the list and returns the focus to the field.
    emit drives.DropClick(drives.DropDownList(), 1);
    ASSERT_TRUE(list.isVisible());
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_EQ(m.focusWidget(), &drives.WrBText);
    EXPECT_FALSE(list.isVisible());
}

// Thirty entries, with the window shrunk to 800x420; frame 16 is shown again after the resize so
// its layout follows the new size.
TEST_F(Fields, ADropDownNeverReachesBelowTheWindow)
{
    m.Frames().ShowFrame(16);
    controls::WriteBox& users = Box(24);
    for (int entry = 0; entry < 30; ++entry)
        users.DDList_Add(QString::number(entry), QString::number(entry));
    world.Resize(800, 420);
    m.Frames().ShowFrame(16);
    emit users.DropClick(users.DropDownList(), 0);
    const QRect list = m.WriteBoxList->geometry();
    EXPECT_LE(list.bottom(), m.height());
}

// --- The address field and its jump list -------------------------------------------------------

struct JumpCase {
    // The row gives the page shown, the tag of the single jump-list entry, and the log expected.
    const char* name;
    int page;
    const char* tag;
    QStringList log;
};

class Jump : public Fields, public ::testing::WithParamInterface<JumpCase> { };

TEST_P(Jump, TheChosenEntryActsByThePage)
{
    const JumpCase& c = GetParam();
    m.ShowPage(c.page);
    // Cleared first so the action works on the one entry added here.
    Box(AddressField).DDList_Clear();
    Box(AddressField).DDList_Add(QStringLiteral("entry"), QString::fromLatin1(c.tag));
    log.clear();
    m.WriteBoxAction(AddressField);
    EXPECT_EQ(log, c.log);
}

// Tags "17" and "150" each run "RunCommand 0 0" with the tag; an empty tag, "17x" and "999" log
// nothing, on either page.
INSTANTIATE_TEST_SUITE_P(Pages, Jump,
    ::testing::Values(JumpCase { "WebPageRunsTheCommand", 4, "17", { "RunCommand 0 0 17" } },
        JumpCase { "EmptyPageRunsTheCommand", 5, "150", { "RunCommand 0 0 150" } },
        JumpCase { "NoWholeNumberRunsNothing", 4, "", {} }, JumpCase { "TextRunsNothing", 5, "17x", {} },
        JumpCase { "OutOfRangeRunsNothing", 4, "999", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fields, TheJumpListShowsAPageFromTheChatPage)
{
    // From the chat page, an entry tagged "2" switches CurrentPage to 2 rather than running a
    // command.
    m.ShowPage(ChatPage);
    Box(AddressField).DDList_Clear();
    Box(AddressField).DDList_Add(QStringLiteral("scores"), QStringLiteral("2"));
    m.WriteBoxAction(AddressField);
    EXPECT_EQ(world.state.window.CurrentPage, 2);
}

TEST_F(Fields, EnterInTheAddressFieldOpensAnAddressAsTyped)
{
    m.ShowPage(ChatPage);
    // An address is opened exactly as typed, case included, and the web page is shown.
    Box(AddressField).SetText(QStringLiteral("HTTP://Bench.Example/Page"));
    Key(AddressField, EnterKeyCode);
    EXPECT_EQ(world.state.window.CurrentPage, WebPage);
    EXPECT_EQ(log, QStringList { "Navigate HTTP://Bench.Example/Page" });

    // Other text takes the entry last chosen in the jump list again.
    log.clear();
    m.ShowPage(4);
    Box(AddressField).DDList_Clear();
    // The jump list holds a single entry tagged "30", so text that is not an address runs
    // "RunCommand 0 0 30".
    Box(AddressField).DDList_Add(QStringLiteral("status"), QStringLiteral("30"));
    Box(AddressField).SetText(QStringLiteral("just words"));
    Key(AddressField, EnterKeyCode);
    EXPECT_EQ(log, QStringList { "RunCommand 0 0 30" });
}

} // namespace
