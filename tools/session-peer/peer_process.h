// A session-peer process seen from the program that starts it: a command line
// in, one answer line out. The multi-process test, the session bench and the
// screenshot tool drive their peers through it.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace sessionpeer {

class PeerProcess {
public:
    // Starts program with arguments and waits for its "ready". The peer draws
    // nowhere, also when the one that starts it shows on a display, unless it is
    // given an X display of its own to show its window on.
    PeerProcess(const QString& program, const QStringList& arguments, int answerLimitMs = 120000,
        const QString& display = {})
        : answerLimitMs(answerLimitMs)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        started = process.waitForStarted(10000) && Answer() == QLatin1String("ready");
    }
    ~PeerProcess()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return started; }
    qint64 ProcessId() const { return process.processId(); }

    // Sends a command; its answer comes with the next Answer().
    void Send(const QString& command)
    {
        process.write((command + QLatin1Char('\n')).toUtf8());
        process.waitForBytesWritten(5000);
    }
    // The next answer line, or "no answer" when none comes in time or the process
    // ended. The caller's own events go on meanwhile (its session, its window).
    QString Answer()
    {
        QDeadlineTimer deadline(answerLimitMs);
        while (!process.canReadLine()) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return QStringLiteral("no answer");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!process.canReadLine())
                process.waitForReadyRead(5);
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    QString Ask(const QString& command)
    {
        Send(command);
        return Answer();
    }
    void Kill()
    {
        process.kill();
        process.waitForFinished(5000);
    }

private:
    QProcess process;
    int answerLimitMs;
    bool started = false;
};

} // namespace sessionpeer
