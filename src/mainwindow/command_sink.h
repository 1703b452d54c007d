// Where the main window hands the clicks and keys that run the program's
// commands: the numbered commands. The default does nothing, so the window
// works before the commands are there. Dialog buttons, option boxes and text
// fields are the window's own (dialog_buttons.h, options_presets.h, text_fields.h).
#pragma once

namespace mainwindow {

class CommandSink {
public:
    virtual ~CommandSink() = default;
    // A command from a tool button (source 0), an explorer button (1), the other
    // tool bar (2) or a menu (its click type), with the element clicked.
    virtual void RunCommand(int clickIndex, int source, int commandId)
    {
        (void)clickIndex;
        (void)source;
        (void)commandId;
    }
    // The chat panel's command button: the menu of ready-made chat commands.
    virtual void ChatCommandMenu() { }
};

} // namespace mainwindow
