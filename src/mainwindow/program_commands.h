// ProgramCommands: where every numbered command of Brontal runs. A click on a
// tool, explorer or menu item, a jump-list entry or a dialog shortcut ends in
// RunCommand, which first flips a test item's selection, then carries out the
// command (windows, pages, dialogs, files, report, graph options, tests and
// runs, themes and languages, the session and the web), and last recomputes
// which commands are available. Commands with a submenu fill the second menu
// box and open it.
#pragma once

#include "mainwindow/command_sink.h"
#include "mainwindow/document_commands.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace appearance {
class FolderList;
}

namespace mainwindow {

class ExitSequence;
class FileChooser;
class Manager;

// One row of a submenu that a command fills.
struct SubmenuRow {
    int slot = 0; // 0 to 9
    int commandId = 0;
    QString caption;
    int image = 1; // -1: a check item showing the selection of test commandId - 120
    int newCategory = 0; // 1: a gap above the row
    bool stayOpen = false;
};

// The tests of the test-group submenus of commands 40 to 48, in test order.
const std::vector<int>& TestGroup(int groupCommand);

class ProgramCommands : public CommandSink {
public:
    // exit may be null; when given, its save-and-exit button ends the program only
    // after the results document was saved.
    ProgramCommands(Manager& window, FileChooser& chooser, ExitSequence* exit = nullptr);
    ~ProgramCommands() override;
    ProgramCommands(const ProgramCommands&) = delete;
    ProgramCommands& operator=(const ProgramCommands&) = delete;

    // The document commands, whose folders and report writer tests replace.
    DocumentCommands& Documents() { return documents; }

    void RunCommand(int clickIndex, int source, int commandId) override;
    // The six ready-made chat commands (190 to 195), opened at the pointer.
    void ChatCommandMenu() override;
    // For test items 120 to 143: flips the test's selection and redraws the item's
    // check mark in the submenu. Other ids: nothing.
    void ToggleTestSelection(int clickIndex, int commandId);

    // The results file last chosen with the open command; empty until then.
    const QString& LastOpenedFile() const;
    // Whether the most recent save of the results document (command 14) reached the disk.
    bool LastSaveSucceeded() const { return documents.LastSaveSucceeded(); }

    // The rows the theme (1, 24), language (25), send (18), test-group (40-48),
    // selection-file (49, 200), web (84), host (31) and recent-server (34) commands
    // put into the submenu; empty for any other command.
    std::vector<SubmenuRow> SubmenuRows(int commandId) const;

private:
    // The command table; false for an id it does not name.
    bool LocalCommand(int clickIndex, int source, int commandId);
    bool SessionCommand(int clickIndex, int commandId);
    bool WebCommand(int clickIndex, int commandId);
    void OpenSubmenu(int clickIndex, int kind, const std::vector<SubmenuRow>& rows);
    void FillSubmenu(const std::vector<SubmenuRow>& rows);
    std::vector<SubmenuRow> FolderRows(const appearance::FolderList& list, int firstCommand) const;
    void RunTests(int mode);
    void ChooseTheme(int index);
    void ChooseLanguage(int index);
    void HostDialog(int commandId);
    void JoinRecentServer(int record);
    void PrepareChatCommand(int commandId);
    void GroupOptionFollowsTests(int option, std::initializer_list<int> tests);

    Manager& window;
    ExitSequence* exit;
    DocumentCommands documents;
};

} // namespace mainwindow
