// A command sink for tests that writes every call into a list of lines.
#pragma once

#include "mainwindow/command_sink.h"

#include <QString>
#include <QStringList>

namespace mainwindow::testing {

class CommandRecorder : public CommandSink {
public:
    void RunCommand(int clickIndex, int source, int commandId) override
    {
        calls << QStringLiteral("RunCommand %1 %2 %3").arg(clickIndex).arg(source).arg(commandId);
    }
    void DialogButton(int n) override { calls << QStringLiteral("DialogButton %1").arg(n); }
    void OptionClicked(int n) override { calls << QStringLiteral("OptionClicked %1").arg(n); }
    void WriteBoxAction(int n) override { calls << QStringLiteral("WriteBoxAction %1").arg(n); }
    void WriteBoxKeyPressed(int n, int keyCode, int shift) override
    {
        calls << QStringLiteral("WriteBoxKeyPressed %1 %2 %3").arg(n).arg(keyCode).arg(shift);
    }

    QStringList calls;
};

} // namespace mainwindow::testing
