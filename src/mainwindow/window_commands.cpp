// The window commands of the title-bar buttons (next theme, help, to the task
// bar, maximise or restore, exit), the start of the help program, and where the
// dialog buttons and option boxes go.
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/manager.h"
#include "mainwindow/options_presets.h"

#include "controls/complex_list.h"

#include "core/registry_access.h"
#include "core/text_helpers.h"

#include <QFileInfo>
#include <QProcess>

namespace mainwindow {

namespace {

constexpr int NoHelpProgramText = 397;
constexpr int HelpProgramMissingText = 398;
constexpr int HelpNotStartedText = 399;
const QString StartPageName = QStringLiteral("index.html");
constexpr int ExitButton = 2;
constexpr int SaveAndExitButton = 51;
constexpr int SendButton = 0; // FrameButton(0)
constexpr int ChatCommandButton = 1; // FrameButton(1)
constexpr int ChatLineField = 5;
constexpr int ChatModeField = 14; // ClickTag "0" public, "1" private
constexpr int ChatUsersList = 1;

bool StartDetachedProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace

// When services.windowCommand is set it takes every command number, and none of the cases below
// run; numbers outside 0 to 4 do nothing.
void Manager::WindowCommand(int n)
{
    if (services.windowCommand) {
        services.windowCommand(n);
        return;
    }
    switch (n) {
    case 0:
        NextTheme();
        break;
    case 1:
        LaunchHelp(0);
        break;
    case 2:
        // The program shows only as its task-bar entry; restoring it shows the window.
        showMinimized();
        // Placing the toolbar follows the minimise, so it is placed for the window state just set.
        PlaceToolbarForWindowState();
        break;
    case 3:
        if (windowState() == Qt::WindowNoState)
            showMaximized();
        else
            showNormal();
        // The layout is resized at once after the state toggles, and only then is the frame
        // centred.
        Form_Resize_Now();
        frames->CentreFrame(-1);
        break;
    case 4:
        // Without an exit sequence, command 4 falls back to the exit dialog.
        if (exitSequence)
            exitSequence->ExitCommand();
        else
            ShowExitDialog();
        break;
    default:
        break;
    }
}

QString Manager::LanguageFolder() const
{
    // A missing language list or an empty folder from it both lead to the folder built from the
    // current language's name.
    const QString folder = languages ? languages->LanguageFolder() : QString();
    if (!folder.isEmpty())
        return folder;
    // A language missing from the list: its folder by name, ended as the listed ones are.
    QString named = state.core.programFolder + QStringLiteral("data/languages/") + state.CurrentLanguageName;
    return core::AddBackslash(named);
}

QString Manager::StartPagePath() const
{
    const QString own = LanguageFolder() + StartPageName;
    // The own page is returned when it exists, and also when there is no list to search; if
    // neither it nor the first language's page exists, the missing own path is still returned.
    if (QFileInfo(own).isFile() || !languages)
        return own;
    // A language without a start page: the first language's stands in, where it has one.
    const QString first = languages->LanguageList().FolderPath(
                              appearance::LanguagesRoot(state.core.programFolder), 0)
        + StartPageName;
    return QFileInfo(first).isFile() ? first : own;
}

QStringList Manager::HelpCommandLine(int helpSwitch) const
{
    // Slot 0 is empty and is never appended. A switch of 1 to 3 adds one argument, so 2 adds
    // "-search", while 0 or any other value adds nothing.
    static const QString switches[]
        = { QString(), QStringLiteral("-index"), QStringLiteral("-search"), QStringLiteral("-qrv") };
    // The program path comes first and the rest are its arguments; LaunchHelp relies on this order
    // when it takes the first entry.
    QStringList line { state.settings.helpProgramPath, LanguageFolder() + QStringLiteral("brontal.rlp") };
    if (helpSwitch >= 1 && helpSwitch <= 3)
        line << switches[helpSwitch];
    return line;
}

void Manager::WriteHelpSummary()
{
    // Without a registry nothing is written, and the help still starts.
    if (!services.registry)
        return;
    const core::TextTable& hardware = state.tables.hardwareTable;
    const QString marker = QStringLiteral("</b>");
    // Row 0's cells from columns 0, 2, 1 and 4, in that order, are joined by the "</b>" marker.
    const QString summary = hardware.CellOr(0, 0) + marker + hardware.CellOr(2, 0) + marker
        + hardware.CellOr(1, 0) + marker + hardware.CellOr(4, 0);
    core::WriteSetting(*services.registry, core::SharedSettingsKey, QStringLiteral("QRVCPUInfo"), summary);
}

void Manager::LaunchHelp(int helpSwitch)
{
    WriteHelpSummary();
    QStringList line = HelpCommandLine(helpSwitch);
    // takeFirst leaves only the arguments in line.
    const QString program = line.takeFirst();
    // A help program that is not installed is not started; the user is told why
    // nothing opens.
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        messages->ShowMessage(program.isEmpty() ? state.texts.LanguageText(NoHelpProgramText)
                                                : state.texts.LanguageText(HelpProgramMissingText) + QLatin1Char('\n') + program,
            state.window.WindowTitle, 0);
        return;
    }
    // An injected starter replaces QProcess when one is given; a false result from either shows
    // the not-started text with the program path.
    const auto start = services.startProgram ? services.startProgram : &StartDetachedProgram;
    if (!start(program, line))
        messages->ShowMessage(state.texts.LanguageText(HelpNotStartedText) + QLatin1Char('\n') + program,
            state.window.WindowTitle, 0);
}

void Manager::DialogButton(int n)
{
    // The message box gets the first chance at every button number; a button it answers goes no
    // further.
    if (messages->AnswerButton(n))
        return;
    switch (n) {
    case ExitButton:
        // Without an exit sequence, the exit and save-and-exit buttons do nothing.
        if (exitSequence)
            exitSequence->ExitButton();
        return;
    case SaveAndExitButton:
        if (exitSequence)
            exitSequence->SaveAndExitButton();
        return;
    default:
        PressDialogButton(*this, n);
        return;
    }
}

void Manager::FrameButtonClick(int n)
{
    if (n == ChatCommandButton) {
        Commands().ChatCommandMenu();
        return;
    }
    // Only frame buttons 0 and 1 act; every other number is ignored.
    if (n != SendButton)
        return;
    controls::WriteBox& field = *WriteBox[ChatLineField];
    const QString text = field.Text();
    // An empty line is not sent.
    if (text.isEmpty())
        return;
    const bool privateMode = WriteBox[ChatModeField]->ClickTag() == QLatin1String("1");
    // The list's display index is turned into a table row; a negative result means SendChat has no
    // picked row.
    const int selected
        = controls::DisplayRowToTableRow(state.tables.userList, FrameList[ChatUsersList]->ListIndex());
    Session().SendChat(text, privateMode, selected);
    // The field is cleared only after the line has been handed to the session.
    field.SetText(QString());
}

void Manager::PressButton(int n)
{
    // Unlike a direct DialogButton call, highlights are cleared and popups closed before the
    // button is handled.
    ClearHighlights(0);
    ClosePopups();
    DialogButton(n);
}

void Manager::OptionClicked(int n)
{
    ClickOption(*this, n);
}

void Manager::RunCommand(int clickIndex, int source, int commandId)
{
    Commands().RunCommand(clickIndex, source, commandId);
}

} // namespace mainwindow
