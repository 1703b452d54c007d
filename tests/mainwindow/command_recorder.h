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

    QStringList calls;
};

} // namespace mainwindow::testing
