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
    void ShowMenu(int n, int kind) override { calls << QStringLiteral("ShowMenu %1 %2").arg(n).arg(kind); }
    void HandleAltKeys(int keyCode) override { calls << QStringLiteral("HandleAltKeys %1").arg(keyCode); }

    QStringList calls;
};

} // namespace mainwindow::testing
