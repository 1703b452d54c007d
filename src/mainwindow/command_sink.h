// Where the main window hands the clicks and keys that run the program's
// commands: the numbered commands, the dialog buttons it does not answer itself,
// the option boxes and the text fields' actions. The default does
// nothing, so the window works before the commands are there.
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
    virtual void DialogButton(int n) { (void)n; }
    virtual void OptionClicked(int n) { (void)n; }
    virtual void WriteBoxAction(int n) { (void)n; }
    virtual void WriteBoxKeyPressed(int n, int keyCode, int shift)
    {
        (void)n;
        (void)keyCode;
        (void)shift;
    }
};

} // namespace mainwindow
